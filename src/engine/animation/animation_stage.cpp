#include "engine/animation/animation_stage.h"

#include <algorithm>
#include <vector>

#include "engine/log/log.h"

namespace engine {

namespace {

struct Entry {
  reflect::Ref<Component> player;
  AnimationStage::Step step;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

void AnimationStage::join(Component& player, Step step) {
  auto& list = entries();
  const bool joined =
      std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.player.get() == &player; });
  if (!joined) list.push_back({reflect::Ref<Component>(&player), step});
}

void AnimationStage::leave(Component& player) {
  std::erase_if(entries(), [&](const Entry& e) { return e.player.get() == &player; });
}

void AnimationStage::run(float seconds) {
  const std::vector<Entry> now = entries();
  for (const Entry& e : now) {
    const auto& list = entries();
    const bool still =
        std::any_of(list.begin(), list.end(), [&](const Entry& x) { return x.player == e.player; });
    if (!still || e.player->destroyed() || !e.player->isActiveAndEnabled()) continue;
    try {
      e.step(*e.player, seconds);
    } catch (const std::exception& failure) {
      Log::write(LogType::Exception, fmt::format("animation of '{}': {}", e.player->name(), failure.what()));
    }
  }
}

}  // namespace engine
