/*
 * Tries on each Update until the main manager has a LevelFlow, then enables its cheats once, with
 * a callback that quits through the manager.
 */
#include "CheatsHook.h"

#include "app/LevelFlow.h"
#include "app/MainManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Lumora {

void CheatsHook::Update() {
  if (done) return;
  Mahjong::LevelFlow* flow = manager.Flow();
  if (!flow) return;
  flow->EnableCheats([m = &manager] { m->Quit(); });
  done = true;
}

void AddCheatsHook(Platform::Engine& engine, Mahjong::MainManager& manager, bool cheats) {
  if (cheats) engine.scene().CreateObject("CheatsHook").AddComponent<CheatsHook>(manager);
}

}  // namespace Lumora
