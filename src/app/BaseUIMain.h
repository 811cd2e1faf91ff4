#pragma once
// Owns every screen and popup of the scene: finds them by their concrete class, shows them with a
// param, and serialises popups: one is open at a time, further requests wait in order.

#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app/BasePopup.h"
#include "app/BaseScreen.h"
#include "platform/Component.h"

namespace Mahjong {

class BaseUIMain : public Platform::Component {
 public:
  // Registers every screen (connecting it to this owner) and every popup under its concrete
  // class; a class is registered once.
  void Init(const std::vector<BaseScreen*>& screenList, const std::vector<BasePopup*>& popupList);

  template <typename T>
  void Show(std::shared_ptr<const BaseScreenParam> param) {
    if (auto* s = FindScreen(typeid(T))) s->Show(std::move(param));
  }
  template <typename T>
  void Hide() {
    if (auto* s = FindScreen(typeid(T))) s->Hide();
  }
  // Opens the popup now, or queues it behind the open one.
  template <typename T>
  void ShowPopup(std::shared_ptr<const BasePopupParam> param) {
    if (auto* p = FindPopup(typeid(T))) ShowPopupNow(*p, std::move(param));
  }
  template <typename T>
  T* GetScreen() const {
    return dynamic_cast<T*>(Lookup(screenDict, typeid(T)));
  }
  template <typename T>
  T* GetPopup() const {
    return dynamic_cast<T*>(Lookup(popupDict, typeid(T)));
  }

  bool HasPopupShowed() const { return currentPopup != nullptr; }
  BasePopup* CurrentPopup() const { return currentPopup; }
  size_t QueuedPopups() const { return popups.size(); }

 protected:
  void Update() override;

 private:
  struct PopupData {
    BasePopup* popup;
    std::shared_ptr<const BasePopupParam> param;
  };
  template <typename Map>
  static typename Map::mapped_type Lookup(const Map& map, std::type_index type) {
    auto found = map.find(type);
    return found == map.end() ? nullptr : found->second;
  }
  BaseScreen* FindScreen(std::type_index type) const;
  BasePopup* FindPopup(std::type_index type) const;
  void ShowPopupNow(BasePopup& popup, std::shared_ptr<const BasePopupParam> param);

  std::unordered_map<std::type_index, BaseScreen*> screenDict;
  std::unordered_map<std::type_index, BasePopup*> popupDict;
  std::deque<PopupData> popups;
  BasePopup* currentPopup = nullptr;
};

// The class's name without namespaces ("GamePlayScreen").
std::string ShortTypeName(std::type_index type);

}  // namespace Mahjong
