#pragma once
// A pressable UI piece that raises onClick.

#include "platform/Event.h"
#include "platform/Selectable.h"

namespace Platform {

class Button : public Selectable {
 public:
  Event<> onClick;
  void Click() override {
    if (IsInteractable()) onClick.Raise();
  }
};

}  // namespace Platform
