#include "app/InterstitialAd.h"

#include "app/HouseCard.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace Mahjong {

using namespace Platform;

InterstitialAd& InterstitialAd::Build(GameObject& canvas) {
  GameObject& root = HouseCard::Root(canvas, "InterstitialAd");
  auto& popup = root.AddComponent<InterstitialAd>();
  GameObject& panel = UiKit::Fill(root, "Panel");
  popup.SetPanel(&panel);
  GameObject& card = HouseCard::Build(panel, "Lumora", Color::Hex(0x3a5a3aff), popup.exitBtn);
  GameObject& body = UiKit::Rect(card, "Body", {0.5f, 0.5f}, {0, 60}, {HouseCard::Width - 80, 400});
  UiKit::Label(body, "Text", "New tile sets and packs in every update.", 44);
  GameObject& unitBox = UiKit::Rect(card, "Unit", {0.5f, 0}, {0, 300}, {HouseCard::Width - 80, 60});
  popup.unitTxt = &UiKit::Label(unitBox, "Text", "", 30, Color::Hex(0xc8d8c8ff));
  panel.SetActive(false);
  return popup;
}

void InterstitialAd::Init() {
  BasePopup::Init();
  exitBtn->onClick.Join([this] { ToExit(); });
}

void InterstitialAd::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  onExit = param ? param->onExit : nullptr;
  if (auto p = std::dynamic_pointer_cast<const InterstitialAdParam>(param)) unitTxt->SetText(p->unit);
}

}  // namespace Mahjong
