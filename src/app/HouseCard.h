#pragma once
// The common look of the house cards (interstitial, rewarded, review thanks): a dark layer that
// takes every touch, a card with a title, and a "close" button.

#include <string>

#include "platform/Math.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Mahjong::HouseCard {

constexpr float Width = 900;

// Builds the card inside `panel`; returns the card, `close` its button.
Platform::GameObject& Build(Platform::GameObject& panel, const std::string& title, Platform::Color color,
                            Platform::Button*& close);
// The card's message under its title: wrapped inside the card.
void Body(Platform::GameObject& card, const std::string& text);
// The popup's object under the canvas, named `name`, with its panel (inactive until shown).
Platform::GameObject& Root(Platform::GameObject& canvas, const std::string& name);

}  // namespace Mahjong::HouseCard
