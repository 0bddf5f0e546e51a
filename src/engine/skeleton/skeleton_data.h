#pragma once
// The shared, read-only half of a 2D skeleton: bones, slots, region attachments, events and
// animations, read from a hand-written `.skeleton` file (docs/content.md). Poses (Skeleton) and
// playback (SkeletonState) refer to it and never change it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/maths.h"
#include "engine/scene/template_loader.h"
#include "reflect/object.h"

namespace engine {

struct BoneData {
  std::string name;
  int32_t parent = -1;  ///< index of a bone listed earlier; -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
  std::string name;
  int32_t bone = 0;
  int32_t attachment = -1;  ///< the region shown in the setup pose, -1 for none
  Color color{1, 1, 1, 1};
};

/// A textured quad placed in its slot's bone: `uv` is the rectangle in the page (0..1, y down).
struct RegionAttachment {
  std::string name;
  glm::vec4 uv{0, 0, 1, 1};  ///< u0, v0, u1, v1
  float x = 0, y = 0, rotation = 0, width = 1, height = 1;
  /// The rectangle turned and moved into its bone's space, lower left first, counter-clockwise.
  std::array<glm::vec2, 4> corners{};
  void place();
};

struct EventData {
  std::string name;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

/// One occurrence of an event in an animation; values default to the event's own.
struct EventKey {
  float time = 0;
  int32_t event = 0;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

enum class CurveKind : uint8_t { Linear, Stepped };

/// An angle difference brought into -180..180 degrees, without a library call: poses ask for it
/// for every rotation key and mix each frame.
inline float wrap_degrees(float d) {
  while (d > 180.f) d -= 360.f;
  while (d < -180.f) d += 360.f;
  return d;
}

/// Keys of up to four values, laid out for posing: their times in one array, and in another, per
/// key, the seconds to the next key, its values, and what they move by on the way to the next
/// (nothing for a stepped key or the last), so that a pose reads two short runs of memory and
/// does no more than a sum.
struct Timeline {
  enum class Kind : uint8_t { Rotate, Translate, Scale, Attachment, Color };
  static constexpr size_t kKinds = 5;
  /// Values a key of `kind` has: an angle; x and y; none (see `attachments`); r, g, b and a.
  static constexpr int32_t width(Kind kind) { return kWidths[static_cast<size_t>(kind)]; }

  Kind kind = Kind::Rotate;
  int32_t target = 0;                ///< bone index, or slot index for attachment and colour
  std::vector<int32_t> attachments;  ///< attachment keys: region index or -1

  /// Appends a key, no earlier than the last; `curve` shapes the way from it to the next one.
  /// Only the first `width(kind)` values are kept, so `kind` is set first.
  void add_key(float time, glm::vec4 value, CurveKind curve);
  int32_t size() const { return static_cast<int32_t>(times_.size()); }
  float time(int32_t key) const { return times_[static_cast<size_t>(key)]; }
  /// Index of the last key at or before `time`, -1 before the first.
  int32_t key_at(float time) const;
  /// The same, from `from`, an earlier answer: time mostly moves forward by less than a key, so
  /// the answer is mostly `from` again or one of the next few. A jump back or far ahead, or any
  /// other `from`, searches.
  int32_t key_at(float time, int32_t from) const {
    const auto n = static_cast<int32_t>(times_.size());
    const float* times = times_.data();
    if (from >= 0 && from < n && times[from] <= time && (from + 1 == n || time < times[from + 1]))
      return from;
    return walk(time, from);
  }
  /// The values at `time`, with `key` the key_at(time): clamped to the first and last keys. N is
  /// the kind's width.
  template <int N>
  glm::vec<N, float> sample(int32_t key, float time) const {
    const float* k = steps_.data() + static_cast<size_t>(std::max(key, 0)) * (1 + 2 * N);
    if (key < 0) return read<N>(k + 1);
    const float span = k[0];
    const float t = span > 0 ? (time - times_[static_cast<size_t>(key)]) / span : 1;
    return read<N>(k + 1) + read<N>(k + 1 + N) * t;
  }

 private:
  static constexpr int32_t kWidths[kKinds] = {1, 2, 2, 0, 4};
  int32_t walk(float time, int32_t from) const;
  template <int N>
  static glm::vec<N, float> read(const float* at) {
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) v[i] = at[i];
    return v;
  }
  std::vector<float> times_;
  std::vector<float> steps_;  // per key: span, values, slopes
  CurveKind last_curve_ = CurveKind::Linear;
};

struct SkeletonAnimationData {
  std::string name;
  int32_t nameHash = 0;  ///< animator_hash of the name, for animator states of that name
  float duration = 0;
  std::vector<Timeline> timelines;
  std::vector<EventKey> events;  ///< by time
  /// The timeline of a kind for a bone or slot, or null.
  const Timeline* find(Timeline::Kind kind, int32_t target) const {
    const size_t at = static_cast<size_t>(target) * Timeline::kKinds + static_cast<size_t>(kind);
    return at < keyed_.size() && keyed_[at] >= 0 ? &timelines[static_cast<size_t>(keyed_[at])] : nullptr;
  }
  /// Indexes of the first and one past the last timeline of `kind`.
  std::pair<size_t, size_t> of_kind(Timeline::Kind kind) const {
    return {kinds_[static_cast<size_t>(kind)], kinds_[static_cast<size_t>(kind) + 1]};
  }
  /// Groups the timelines by kind, keeping their order within a kind (what a kind writes no other
  /// reads), and indexes them.
  void index_timelines();

 private:
  std::vector<int32_t> keyed_;  // by target and kind: timeline index or -1
  std::array<size_t, Timeline::kKinds + 1> kinds_{};
};

/// Loaded from a bundle; every skeleton that plays it shares one instance.
class SkeletonData : public reflect::Object {
 public:
  std::string name;
  /// The page every region comes from, drawn with this material.
  reflect::Ref<Material> material;
  float scale = 1;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  ///< in draw order
  std::vector<RegionAttachment> regions;
  std::vector<EventData> events;
  std::vector<SkeletonAnimationData> animations;  ///< in file order

  /// Null for a name none has.
  const SkeletonAnimationData* FindAnimation(std::string_view animation) const;
  const EventData* FindEvent(std::string_view event) const;
  int32_t FindBone(std::string_view bone) const;
  int32_t FindSlot(std::string_view slot) const;
  int32_t FindRegion(std::string_view region) const;
  /// The animation with no keys: playing it lets the tracks below, or the setup pose, show.
  static const SkeletonAnimationData& Empty();

  // Script-facing.
  float GetDuration(const std::string& animation) const;
  std::vector<std::string> GetAnimationNames() const;
};

/// Reads a `.skeleton` file; `assets` answers the material reference. Throws base::Failure (Parse)
/// naming the file and the field at fault.
reflect::Ref<SkeletonData> load_skeleton_data(const nlohmann::ordered_json& json, std::string_view file,
                                              const AssetResolver& assets);
reflect::Ref<SkeletonData> load_skeleton_data(std::string_view text, std::string_view file,
                                              const AssetResolver& assets);

}  // namespace engine
