/*
 * Keeps the scene's pages and popups in maps keyed by runtime class and lets popups take turns. A
 * request goes through the Find methods, which log an unregistered class and return null.
 * ShowPopupNow opens or queues, and Update polls for the open popup's closing.
 */
#include "app/BaseUIMain.h"

#include <cxxabi.h>

#include <cstdlib>

#include "base/Log.h"

namespace Mahjong {

std::string ShortTypeName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

void BaseUIMain::Init(const std::vector<BaseScreen*>& screenList, const std::vector<BasePopup*>& popupList) {
  for (BaseScreen* s : screenList) {
    if (!s) continue;
    s->Connect(*this);
    // emplace keeps the first entry, so a second object of the same class is connected but cannot
    // be looked up.
    screenDict.emplace(std::type_index(typeid(*s)), s);
  }
  for (BasePopup* p : popupList)
    if (p) popupDict.emplace(std::type_index(typeid(*p)), p);
}

BaseScreen* BaseUIMain::FindScreen(std::type_index type) const {
  BaseScreen* s = Lookup(screenDict, type);
  if (!s) ErrorLog(ShortTypeName(type) + " has not been registerd!!!");
  return s;
}

BasePopup* BaseUIMain::FindPopup(std::type_index type) const {
  BasePopup* p = Lookup(popupDict, type);
  if (!p) ErrorLog(ShortTypeName(type) + " has not been registerd!!!");
  return p;
}

void BaseUIMain::ShowPopupNow(BasePopup& popup, std::shared_ptr<const BasePopupParam> param) {
  if (currentPopup) {
    popups.push_back({&popup, std::move(param)});
    return;
  }
  // Set before Show, so a popup requested from inside Show is queued instead of opening on top.
  currentPopup = &popup;
  popup.Show(std::move(param));
}

void BaseUIMain::Update() {
  if (!popups.empty()) {
    // With a request waiting, closing seen in frame 10 only frees the slot; the request opens in
    // frame 11.
    if (currentPopup && !currentPopup->IsActive()) {
      currentPopup = nullptr;  // the next request opens one frame later
    } else if (!currentPopup) {
      PopupData next = std::move(popups.front());
      popups.pop_front();
      currentPopup = next.popup;
      next.popup->Show(std::move(next.param));
    }
    return;
  }
  if (currentPopup && !currentPopup->IsActive()) currentPopup = nullptr;
}

}  // namespace Mahjong
