#include "engine/animation/animation_stage.h"

#include <algorithm>
#include <vector>

#include "engine/log/log.h"

namespace engine {

namespace {

struct Entry {
  reflect::Ref<Component> player;
  AnimationStage::Step step;
  AnimationBand band;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

void AnimationStage::join(Component& player, Step step, AnimationBand band) {
  auto& list = entries();
  const bool joined =
      std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.player.get() == &player; });
  if (joined) return;
  // After the last of its band: bands stay in order, joiners in their order within one.
  const auto at = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.band > band; });
  list.insert(at, {reflect::Ref<Component>(&player), step, band});
}

void AnimationStage::leave(Component& player) {
  std::erase_if(entries(), [&](const Entry& e) { return e.player.get() == &player; });
}

void AnimationStage::run(float seconds) {
  // Kept between frames, so that a steady frame allocates nothing; a nested run gets its own.
  static std::vector<Entry> now;
  static int depth = 0;
  std::vector<Entry> nested;
  std::vector<Entry>& list = depth == 0 ? now : nested;
  ++depth;
  list.assign(entries().begin(), entries().end());
  for (const Entry& e : list) {
    const auto& live = entries();
    const bool still =
        std::any_of(live.begin(), live.end(), [&](const Entry& x) { return x.player == e.player; });
    if (!still || e.player->destroyed() || !e.player->isActiveAndEnabled()) continue;
    try {
      e.step(*e.player, seconds);
    } catch (const std::exception& failure) {
      Log::write(LogType::Exception, fmt::format("animation of '{}': {}", e.player->name(), failure.what()));
    }
  }
  list.clear();
  --depth;
}

}  // namespace engine
