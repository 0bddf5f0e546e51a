#include "host/app/game_main.h"

#include "reflect/builder.h"

namespace VUSK::Game {

GameMain* GameMain::Inst = nullptr;

void GameMain::Awake() { Inst = this; }

void GameMain::OnDestroy() {
  if (Inst == this) Inst = nullptr;
}

}  // namespace VUSK::Game

VUSK_CLASS(VUSK::Game::GameMain, engine::Component) {}
