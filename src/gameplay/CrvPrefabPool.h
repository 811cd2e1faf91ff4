#pragma once
// Named pools of ready-made copies of template objects, so short-lived effects (the floating
// added-time text, the match clap, the bomb) are shown without creating objects during play.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Mahjong {

enum class SpawnState { Spawned = 0, Despawned = 1, Unknown = 2 };
enum class InitialisationPoint { SceneLoaded = 0, OnFirstUse = 1, OnDemand = 2 };

// Builds one copy of a template under the given parent and returns its root.
using Prefab = std::function<Platform::GameObject&(Platform::Transform& parent)>;

struct PoolProperties {
  enum class Source { Prefab = 0, Resource = 1, AssetBundle = 2 };
  enum Behaviour : int {
    CycleUsed = 1,            // a full pool hands out again the copy handed out longest ago
    ExternalOwnership = 2,    // a copy given back stays under its current parent
    ExpandIfFull = 4,         // a full pool makes one more copy beyond its maximum
    UnloadAssets = 8,         // resetting a resource pool forgets its loaded template
    AutomaticCulling = 16,    // giving copies back may cut the pool down to m_cullSize
    Expanded = 32,            // no effect
    IgnoreTimeScale = 64,     // delays count real time
    ActiveForOneFrame = 128,  // at creation every copy is shown for one frame
  };

  PoolProperties() = default;
  PoolProperties(std::string name, Source source, std::string resourceName, Prefab prefab, int initialSize,
                 int maximumSize, int behaviour)
      : m_poolName(std::move(name)),
        m_poolSource(source),
        m_resourceName(std::move(resourceName)),
        m_prefab(std::move(prefab)),
        m_initialSize(initialSize),
        m_maximumSize(maximumSize),
        m_behaviour(behaviour) {}

  std::string m_poolName;
  Source m_poolSource = Source::Prefab;
  std::string m_resourceName;
  Prefab m_prefab;
  std::string m_prefabName;  // the template's name, used for logs and DeletePool
  int m_initialSize = 0;
  int m_maximumSize = 0;
  int m_behaviour = 0;
  int m_cullSize = 0;
  float m_cullDelay = 0;
  bool m_keepObjectsEnabled = false;
};

struct PoolIdentifier {
  int Index = -1;
  bool operator==(const PoolIdentifier&) const = default;
};

class CrvPrefabPool : public Platform::Component {
 public:
  static constexpr float MaximumDelta = 1.0f;

  explicit CrvPrefabPool(std::vector<PoolProperties> pools = {},
                         InitialisationPoint point = InitialisationPoint::SceneLoaded);

  // Templates of Resource pools, by resource path (registered by the app at start).
  static void RegisterResource(const std::string& path, Prefab prefab);
  static void ForgetResources();

  // The first pool whose name equals the text, ignoring case.
  std::optional<PoolIdentifier> GetPool(const std::string& name) const;
  // A shown copy, or null when the pool cannot deliver (callers must not use it then).
  Platform::GameObject* Spawn(PoolIdentifier pool);
  // False for an object the pool does not know (or, with an identifier, of another pool).
  bool Despawn(Platform::GameObject& object, float delay = 0);
  bool Despawn(PoolIdentifier pool, Platform::GameObject& object, float delay = 0);
  SpawnState GetState(const Platform::GameObject& object) const;
  SpawnState GetState(PoolIdentifier pool, const Platform::GameObject& object) const;

  PoolIdentifier AddPool(PoolProperties properties);
  // The pool's slot stays (empty and nameless), so identifiers of later pools keep working.
  void DeletePool(PoolIdentifier pool);
  void InitialisePool();
  void InitialisePool(PoolIdentifier pool);
  bool AreAllPrefabPoolsPrepared();
  // Only when no copy of the pool is handed out.
  void ResetPool();
  void ResetPool(PoolIdentifier pool);
  void CullPool();
  void CullPool(PoolIdentifier pool);
  void DespawnPool();
  void DespawnPool(PoolIdentifier pool);

  int InstanceCount(PoolIdentifier pool) const;
  int SpawnedCount(PoolIdentifier pool) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  enum InstanceFlags : int { Spawned = 1, DelayedDespawning = 2, IgnoreTime = 4 };
  enum PoolState : int { Initialised = 1, Culling = 2 };
  struct PoolContent {
    std::vector<Platform::GameObject*> m_instances;
    std::vector<std::int64_t> m_birthTime;
    std::vector<int> m_instanceState;
    PoolIdentifier m_identifier;
    int m_poolState = 0;
    Prefab loaded;  // the template of a Resource pool once loaded
    bool deleted = false;
  };

  bool Valid(PoolIdentifier pool) const;
  void EnsureContents();
  void CreateInstances(int poolIndex);
  int AddInstance(int poolIndex);
  void HandOut(int poolIndex, int slot);
  void TakeBack(int poolIndex, int slot);
  bool CullRequired(int poolIndex) const;
  void CullNow(int poolIndex);
  void Relookup(int poolIndex);
  float FrameDelta(int poolIndex) const;
  Platform::Routine DelayedDespawn(int poolIndex, Platform::GameObject* object, float delay);
  Platform::Routine DelayedCull(int poolIndex);
  Platform::Routine HideAfterOneFrame(std::vector<Platform::GameObject*> objects);

  std::vector<PoolProperties> m_poolProperties;
  std::vector<PoolContent> m_poolContent;
  std::unordered_map<const Platform::GameObject*, int> m_objectLookup;  // slot | pool << 16
  InitialisationPoint m_initialisationPoint;
  double m_timeLastFrame = 0;
  float m_independentDelta = 0;
  std::int64_t birthClock = 0;  // hand-out order; deterministic where wall ticks are not
  bool started = false;
};

}  // namespace Mahjong
