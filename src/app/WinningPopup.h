#pragma once
// The plain "won" overlay until the result popup exists: the stars won, the time left, and the
// keys (or buttons) to play the next map or replay this one, in the current language. On a wide
// screen the card stands over the board, clear of the column of bars beside it.

#include <functional>
#include <memory>
#include <optional>

#include "app/BasePopup.h"
#include "gameplay/ResultInfo.h"

namespace Platform {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Platform

namespace Mahjong {

class FitToCanvas;

class WinningPopupParam : public BasePopupParam {
 public:
  // onHome is the popup's exit callback.
  WinningPopupParam(std::function<void()> onHome, std::function<void()> onReplay, std::function<void()> onNext,
                    ResultInfo resultInfo, bool isDaily, float secondsLeft)
      : BasePopupParam(std::move(onHome)),
        onReplay(std::move(onReplay)),
        onNext(std::move(onNext)),
        resultInfo(resultInfo),
        isDaily(isDaily),
        secondsLeft(secondsLeft) {}

  const std::function<void()> onReplay;
  const std::function<void()> onNext;
  const ResultInfo resultInfo;
  const bool isDaily;
  const float secondsLeft;
};

class WinningPopup : public BasePopup {
 public:
  // Builds the overlay under the popup's object (a child of a canvas). column: the bars' column at
  // the left of a wide screen (optional, not owned); while it shows, the card is centred on the
  // rest of the canvas and fits there.
  static WinningPopup& Build(Platform::GameObject& canvas, const Platform::RectTransform* column = nullptr);

  void Show(std::shared_ptr<const BasePopupParam> param) override;
  const std::string& TitleShown() const;
  const std::string& StarsShown() const;
  const std::string& DetailShown() const;
  const std::string& NextShown() const;
  // The card, where it stands on screen.
  const Platform::RectTransform& Card() const { return *card; }

 protected:
  void Init() override;
  void Update() override;

 private:
  void PlaceButtons();
  void KeepClearOfColumn();
  void Choose(const std::function<void()>* action);
  Platform::Routine DelayedChoice(std::function<void()> action);

  const Platform::RectTransform* column = nullptr;
  Platform::RectTransform* card = nullptr;
  FitToCanvas* cardFit = nullptr;
  Platform::Text* title = nullptr;
  Platform::Text* starsText = nullptr;
  Platform::Text* detail = nullptr;
  Platform::Button* nextBtn = nullptr;
  Platform::Button* replayBtn = nullptr;
  Platform::Button* homeBtn = nullptr;
  std::shared_ptr<const WinningPopupParam> current;
};

}  // namespace Mahjong
