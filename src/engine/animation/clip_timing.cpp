#include "engine/animation/clip_timing.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace engine {

namespace {
constexpr int kMaxCyclesPerStep = 32;
}

bool repeats(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

float clip_time(float time, float length, WrapMode mode) {
  if (!(length > 0)) return 0;
  if (mode == WrapMode::Loop) {
    float r = std::fmod(time, length);
    if (r < 0) r += length;
    // The last moment of a cycle shows the clip's end rather than its start.
    return r == 0 && time > 0 ? length : r;
  }
  if (mode == WrapMode::PingPong) {
    float r = std::fmod(time, 2 * length);
    if (r < 0) r += 2 * length;
    return r > length ? 2 * length - r : r;
  }
  return std::clamp(time, 0.f, length);
}

void fire_events(const EventWindow& w, SceneObject& target) {
  if (!w.clip || w.clip->events().empty()) return;
  if (w.from == w.to && !w.include_from) return;
  const float length = w.clip->length();
  const bool forward = w.to >= w.from;
  const float lo = std::min(w.from, w.to), hi = std::max(w.from, w.to);
  const auto inside = [&](float u) {
    if (u < lo || u > hi) return false;
    return u != w.from || w.include_from;
  };
  struct Hit {
    float at;
    size_t order;
  };
  const auto events = w.clip->events();  // handlers may add events
  std::vector<Hit> hits;
  const bool cycles = repeats(w.mode) && length > 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const float t = std::clamp(events[i]->time, 0.f, std::max(length, 0.f));
    if (!cycles) {
      if (inside(t)) hits.push_back({t, i});
      continue;
    }
    const float period = w.mode == WrapMode::PingPong ? 2 * length : length;
    // Where in each period the event sits: once going out, once coming back in ping-pong.
    float bases[2] = {t, 2 * length - t};
    const int count = w.mode == WrapMode::PingPong && t > 0 && t < length ? 2 : 1;
    for (int b = 0; b < count; ++b) {
      const float first = std::ceil((lo - bases[b]) / period), last = std::floor((hi - bases[b]) / period);
      if (!(last >= first)) continue;
      const float from_k = std::max(first, last - kMaxCyclesPerStep + 1);
      for (float k = from_k; k <= last; ++k) {
        const float u = bases[b] + k * period;
        if (inside(u)) hits.push_back({u, i});
      }
    }
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [&](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
  reflect::Ref<SceneObject> hold(&target);
  for (const Hit& h : hits) {
    if (target.destroyed()) return;
    send_animation_event(target, events[h.order]);
  }
}

}  // namespace engine
