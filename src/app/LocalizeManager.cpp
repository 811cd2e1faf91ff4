/*
 * Takes the text key out of an object's name, fills each matching text below a root, and remembers
 * those texts for later refills.
 */
#include "app/LocalizeManager.h"

#include "platform/GameObject.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

// Cuts out the third piece only: "Text title settings_title" gives "settings_title", and in "a b c
// d" the key is "c". The view points into the name passed in.
std::string_view LocalizeManager::KeyOf(std::string_view name) {
  const auto first = name.find(' ');
  if (first == std::string_view::npos) return {};
  const auto second = name.find(' ', first + 1);
  if (second == std::string_view::npos) return {};
  const auto third = name.find(' ', second + 1);
  return name.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
}

void LocalizeManager::Collect(Platform::GameObject& root) {
  if (auto* text = root.GetComponent<Platform::Text>(); text && !KeyOf(root.Name()).empty()) {
    staticTexts.emplace_back(text);
    text->SetText(Localization::LocalizeUtils::GetText(KeyOf(root.Name())));
  }
  for (Platform::Transform* child : root.transform().Children()) Collect(child->gameObject());
}

// A text destroyed since Collect gives null here and is passed over.
void LocalizeManager::Refresh() {
  for (auto& handle : staticTexts)
    if (Platform::Text* text = handle.Get())
      text->SetText(Localization::LocalizeUtils::GetText(KeyOf(text->gameObject().Name())));
}

}  // namespace Mahjong
