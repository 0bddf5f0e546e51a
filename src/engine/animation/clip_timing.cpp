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
  const float period = w.mode == WrapMode::PingPong ? 2 * length : length;
  for (size_t i = 0; i < events.size(); ++i) {
    const float t = std::clamp(events[i]->time, 0.f, std::max(length, 0.f));
    if (!cycles) {
      if (inside(t)) hits.push_back({t, i});
      continue;
    }
    // Where in a period the event sits: once going out and once coming back in ping-pong; an event
    // on a period's edge sits on both edges.
    std::vector<float> bases{t};
    if (w.mode == WrapMode::PingPong) bases.push_back(2 * length - t);
    if (t == 0) bases.push_back(period);
    if (t == period) bases.push_back(0);
    for (const float base : bases) {
      const float first = std::ceil((lo - base) / period), last = std::floor((hi - base) / period);
      if (!(last >= first)) continue;
      for (float k = std::max(first, last - kMaxCyclesPerStep + 1); k <= last; ++k) {
        const float u = base + k * period;
        if (!inside(u)) continue;
        // A loop's edge is the end of one cycle and the start of the next: a play that starts on
        // it enters only the one it moves into.
        if (u == w.from && w.mode == WrapMode::Loop && t == (forward ? length : 0)) continue;
        hits.push_back({u, i});
      }
    }
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [&](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const Hit& a, const Hit& b) { return a.at == b.at && a.order == b.order; }),
             hits.end());
  reflect::Ref<SceneObject> hold(&target);
  for (const Hit& h : hits) {
    if (target.destroyed()) return;
    send_animation_event(target, events[h.order]);
  }
}

}  // namespace engine
