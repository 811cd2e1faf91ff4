#pragma once
// The app's small popups: a card with a title, a message and one or two buttons. Each kind is
// its own class, so that the registry finds it by class; the texts come from the text table
// and follow the language when shown.

#include <functional>
#include <memory>
#include <string>

#include "app/BasePopup.h"
#include "data/LevelUtils.h"
#include "platform/GameObject.h"

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

namespace Mahjong {

class MessagePopup : public BasePopup {
 public:
  const std::string& TitleShown() const;
  const std::string& BodyShown() const;

 protected:
  struct Look {
    const char* titleKey;
    const char* bodyKey;
    const char* closeKey;    // the close button's text ("close")
    const char* confirmKey;  // the second button ("confirm"); none when null
  };
  // Builds the card under a new object of the canvas named after the popup's class.
  template <typename T>
  static T& Make(Platform::GameObject& canvas, const char* name, Look look) {
    auto& root = MakeRoot(canvas, name);
    T& popup = root.template AddComponent<T>();
    popup.Lay(root, look);
    return popup;
  }
  void Show(std::shared_ptr<const BasePopupParam> param) override;
  void Init() override;
  // The confirm button, through the press-to-action delay.
  virtual void OnConfirm() {}
  void SetTexts(const std::string& title, const std::string& body);

  Platform::GameObject* card = nullptr;
  Platform::Text* title = nullptr;
  Platform::Text* body = nullptr;
  Platform::Button* confirmBtn = nullptr;
  bool winSound = false;

 private:
  static Platform::GameObject& MakeRoot(Platform::GameObject& canvas, const char* name);
  void Lay(Platform::GameObject& root, Look look);
  Platform::Routine DelayedConfirm();
  Look look{};
};

// Every map of a pack now holds three stars.
class CollectAllStarsPopup : public MessagePopup {
 public:
  static CollectAllStarsPopup& Build(Platform::GameObject& canvas);
};

class CompletingPackPopupParam : public BasePopupParam {
 public:
  // allDone: the pack was the last one shipped.
  explicit CompletingPackPopupParam(bool allDone) : allDone(allDone) {}
  const bool allDone;
};

// A pack was just finished; after the last pack it says that every pack is done.
class CompletingPackPopup : public MessagePopup {
 public:
  static CompletingPackPopup& Build(Platform::GameObject& canvas);
  void Show(std::shared_ptr<const BasePopupParam> param) override;
};

class RankUpPopupParam : public BasePopupParam {
 public:
  RankUpPopupParam(LevelInfo info, std::function<void()> onExit) : BasePopupParam(std::move(onExit)), info(info) {}
  const LevelInfo info;
};

// The player reached a new rank; its close runs the param's callback (the star bar goes on).
class RankUpPopup : public MessagePopup {
 public:
  static RankUpPopup& Build(Platform::GameObject& canvas);
  void Show(std::shared_ptr<const BasePopupParam> param) override;
};

// "Leaving already?": confirm quits (onQuit, given when built).
class QuitingPopup : public MessagePopup {
 public:
  static QuitingPopup& Build(Platform::GameObject& canvas, std::function<void()> onQuit);

 protected:
  void OnConfirm() override;

 private:
  std::function<void()> onQuit;
};

// The rank name shown for a rank: the table's text of "rank_<level>", else the rank table's name.
std::string RankName(const LevelInfo& info);

}  // namespace Mahjong
