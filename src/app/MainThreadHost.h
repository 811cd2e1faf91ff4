#pragma once
// Steps the hand-over queue of other threads' work once per frame on the main thread, so an
// outside service's callback runs inside the frame loop (at most one action per frame).

#include "platform/Component.h"

namespace Mahjong {

class MainThreadHost : public Platform::Component {
 protected:
  void Update() override;
};

}  // namespace Mahjong
