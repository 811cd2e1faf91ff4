#pragma once
// The set of live scene objects, their per-frame steps and the frame's destroy point.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;
class GameObject;
class Component;
class Transform;
class Camera;
class SpriteRenderer;
class Canvas;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // A new active object, a root when parent is null.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // The first live object with that name (roots first, then in creation order), or null.
  GameObject* Find(std::string_view name) const;
  int ObjectCount() const { return static_cast<int>(objects_.size()); }

  // The camera that draws the world; the first Camera added becomes it.
  Camera* MainCamera() const { return mainCamera_; }
  void SetMainCamera(Camera* camera) { mainCamera_ = camera; }

  // Frame steps, called by the engine in this order.
  void StartAndUpdate();
  void LateUpdate();
  // The destroy point: removes every object and component marked since the last one.
  void FlushDestroyed();
  // Destroys every object at once (engine shutdown or a test reset).
  void Clear();

  // Registries of the built-in components.
  const std::vector<SpriteRenderer*>& Sprites() const { return sprites_; }
  const std::vector<Canvas*>& Canvases() const { return canvases_; }
  void Register(SpriteRenderer& r) { sprites_.push_back(&r); }
  void Unregister(SpriteRenderer& r);
  void Register(Canvas& c) { canvases_.push_back(&c); }
  void Unregister(Canvas& c);
  void Forget(Camera& c) {
    if (mainCamera_ == &c) mainCamera_ = nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  void AddComponent(Component& c) { components_.push_back(&c); }
  void QueueDestroy(GameObject& o);
  void QueueDestroy(Component& c);
  void DestroyNow(GameObject& o);
  void DestroyComponentNow(Component& c);

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // in the order they were added
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<Canvas*> canvases_;
  Camera* mainCamera_ = nullptr;
};

}  // namespace Platform
