#pragma once
// What the steps of the content patch run share.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "host/analytics/event_post_manager.h"
#include "launch/launch_events.h"

namespace VUSK::Engine::patch_run {

using Body = EventPostManager::Body;
using launch_events::fresh_body;
using launch_events::post;
using launch_events::trace;

inline constexpr const char* kRefused = "refused: content is fetched over https only";

inline int32_t saturated(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace VUSK::Engine::patch_run
