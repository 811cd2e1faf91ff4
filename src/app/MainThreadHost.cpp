/*
 * Forwards the component's per-frame update to the shared thread manager.
 */
#include "app/MainThreadHost.h"

#include "services/ThreadManager.h"

namespace Mahjong {

void MainThreadHost::Update() { General::ThreadManager::Instance().Update(); }

}  // namespace Mahjong
