/*
 * Times a single track: begin has it read its start, and render hands it eased progress, or kills
 * the tween once the target or the track is gone.
 */
#include "engine/tween/tweener.h"

#include <algorithm>
#include <cmath>

namespace engine {

Tweener::Tweener(std::unique_ptr<Track> track, float duration) : track_(std::move(track)) {
  // A negative, infinite or NaN duration becomes 0, while 1.5 stays 1.5.
  duration_ = std::isfinite(duration) ? std::max(0.0f, duration) : 0;
}

Tweener* Tweener::SetRelative(bool relative) {
  if (track_ && !IsInitialized()) track_->set_relative(relative);
  return this;
}

Tweener* Tweener::SetClosed(bool closed) {
  if (track_ && !IsInitialized()) track_->set_closed(closed);
  return this;
}

// Unlike the relative and closed settings, this one may still change after the tween has started.
Tweener* Tweener::SetLookAhead(float share) {
  if (track_) track_->set_look_ahead(std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0);
  return this;
}

bool Tweener::target_alive() const { return Tween::target_alive() && track_ && track_->alive(); }

void Tweener::begin() { track_->begin(); }

void Tweener::render(int32_t cycle, float position, bool) {
  if (!target_alive()) {
    Kill();
    return;
  }
  track_->apply(eased(position), loop_type_ == LoopType::Incremental ? cycle : 0);
}

}  // namespace engine
