/*
 * Plays tweens and callbacks along one shared timeline. Adding goes through adopt(), which checks
 * and claims a tween, and place(), which keeps the items sorted by start time and stretches the
 * duration. Playing goes through render(), which settles changes of cycle and then lets sweep()
 * carry the items from the old position to the new. The items must be complete before the start,
 * since later additions are refused.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"

namespace engine {

// Linear, so that the sequence's own ease does not bend time on top of its tweens' eases.
Sequence::Sequence(TweenKey) { ease_ = Ease::Linear; }

bool Sequence::open(const char* what) const {
  if (killed_ || started_) {
    Log::write(LogType::Warning,
               std::string("Sequence: ") + what + " refused, the sequence has started or was killed");
    return false;
  }
  return true;
}

bool Sequence::adopt(Tween* tween) {
  if (!open("adding a tween")) return false;
  const char* problem = nullptr;
  if (!tween)
    problem = "no tween";
  else if (tween->killed_)
    problem = "the tween was killed";
  else if (tween->sequence_)
    problem = "the tween is already in a sequence";
  // Climbs from this sequence through its holders: if A holds B, adding A to B is refused, as the
  // two would otherwise render each other without end.
  for (const Tween* up = this; up && !problem; up = up->sequence_) {
    if (up == tween) problem = "a sequence cannot hold itself";
  }
  if (problem) {
    Log::write(LogType::Warning, std::string("Sequence: ") + problem);
    return false;
  }
  tween->sequence_ = this;
  // Keeps a negative loop count out of the span that place() adds to the duration.
  if (tween->loops_ < 0) tween->loops_ = 1;
  // A running tween stops where it is and starts afresh when the timeline reaches it.
  tween->started_ = tween->completed_ = tween->backwards_ = false;
  tween->elapsed_ = tween->delay_elapsed_ = 0;
  return true;
}

void Sequence::place(Item item) {
  // Items with equal starts keep the order in which they were added.
  const auto after = std::upper_bound(items_.begin(), items_.end(), item.at,
                                      [](float at, const Item& i) { return at < i.at; });
  // Worked out before the move below empties the item.
  const float end = item.at + (item.tween ? item.tween->span() : 0);
  items_.insert(after, std::move(item));
  duration_ = std::max(duration_, end);
}

Sequence* Sequence::Append(Tween* tween) { return Insert(duration_, tween); }

// If the last tween was placed at 2 and the duration is 5, Join starts at 2 and Append at 5.
// Intervals and callbacks leave that 2 unchanged.
Sequence* Sequence::Join(Tween* tween) { return Insert(last_at_, tween); }

Sequence* Sequence::Insert(float at, Tween* tween) {
  if (!adopt(tween)) return this;
  // NaN would break the sorted order, so a start that is not finite becomes 0, as does a negative
  // one.
  at = std::isfinite(at) ? std::max(0.0f, at) : 0;
  last_at_ = at;
  place({at, reflect::Ref<Tween>(tween), nullptr});
  return this;
}

Sequence* Sequence::AppendInterval(float seconds) {
  if (open("an interval") && std::isfinite(seconds)) duration_ += std::max(0.0f, seconds);
  return this;
}

Sequence* Sequence::InsertCallback(float at, Callback callback) {
  if (!open("a callback")) return this;
  place({std::isfinite(at) ? std::max(0.0f, at) : 0, nullptr, std::move(callback)});
  return this;
}

Sequence* Sequence::AppendCallback(Callback callback) {
  return InsertCallback(duration_, std::move(callback));
}

void Sequence::render(int32_t cycle, float position, bool callbacks) {
  if (cycle != cycle_ && loop_type_ != LoopType::Yoyo) {
    // A new cycle of a restarting sequence: play out the old one, then begin again from the start.
    if (cycle > cycle_) {
      // With duration 4, going from 3.5 to 0.5 of the next cycle sweeps 3.5 to 4, rewinds, then
      // sweeps 0 to 0.5, so callbacks near the end still fire.
      sweep(position_, duration_, callbacks);
      if (killed_) return;
      reset();
    } else {
      sweep(position_, 0, callbacks);
      if (killed_) return;
      // Stepping back a cycle: the items are brought to their ends silently, ready to be played
      // backwards from there.
      sweep(0, duration_, false);
      position_ = duration_;
    }
    cycle_ = cycle;
  }
  cycle_ = cycle;
  sweep(position_, position, callbacks);
  if (!killed_) position_ = position;
}

void Sequence::sweep(float from, float to, bool callbacks) {
  if (to >= from) {
    for (size_t i = 0; i < items_.size() && !killed_; ++i) {
      const Item& item = items_[i];
      if (item.at > to) break;
      if (!item.tween) {
        // A callback exactly at `from` was fired by the sweep that ended there; only a fresh start
        // fires it. One at 1 fires in 0 to 1 and not in 1 to 2.
        if (callbacks && (item.at > from || (fresh_ && item.at == from))) fire(item.callback);
        continue;
      }
      const float span = item.tween->span();
      if (from - item.at >= span && item.tween->completed_) continue;  // already at its end
      // Rendering may run callbacks that empty the item list; this reference keeps the tween alive
      // until the call returns.
      const reflect::Ref<Tween> hold = item.tween;
      hold->render_nested(std::min(to - item.at, span), callbacks);
    }
    fresh_ = false;
  } else {
    // Last to first, so that where two tweens change the same value, the earlier one restores its
    // start last.
    for (size_t i = items_.size(); i-- > 0 && !killed_;) {
      const Item& item = items_[i];
      if (item.at > from) continue;
      if (!item.tween) {
        // A callback exactly at `to` waits for the next sweep back, so it fires once.
        if (callbacks && item.at > to) fire(item.callback);
        continue;
      }
      if (!item.tween->started_) continue;
      const reflect::Ref<Tween> hold = item.tween;
      hold->render_nested(std::clamp(to - item.at, 0.0f, hold->span()), callbacks);
    }
    // Back at the start, callbacks placed at 0 may fire again.
    if (to <= 0) fresh_ = true;
  }
}

void Sequence::reset() {
  for (size_t i = items_.size(); i-- > 0 && !killed_;) {
    const Item& item = items_[i];
    if (item.tween && item.tween->started_) {
      const reflect::Ref<Tween> hold = item.tween;
      hold->render_nested(0, false);
    }
  }
  position_ = 0;
  fresh_ = true;
}

void Sequence::on_killed() {
  // A copy, because killing a tween may change the list during the loop.
  const auto items = items_;
  for (const Item& item : items) {
    if (item.tween) item.tween->Kill();
  }
}

void Sequence::drop_targets() { items_.clear(); }

}  // namespace engine
