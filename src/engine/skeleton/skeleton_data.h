#pragma once
// The shared, read-only half of a 2D skeleton: bones, slots, region attachments, events and
// animations, read from a hand-written `.skeleton` file (docs/content.md). Poses (Skeleton) and
// playback (SkeletonState) refer to it and never change it.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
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

/// Keys of up to four values; `curve` of a key shapes the way to the next one.
struct Timeline {
  enum class Kind : uint8_t { Rotate, Translate, Scale, Attachment, Color };
  Kind kind = Kind::Rotate;
  int32_t target = 0;  ///< bone index, or slot index for attachment and colour
  std::vector<float> times;
  std::vector<glm::vec4> values;     ///< rotate: x; translate, scale: x, y; colour: r, g, b, a
  std::vector<int32_t> attachments;  ///< attachment keys: region index or -1
  std::vector<CurveKind> curves;
  /// The value at `time`, clamped to the first and last keys.
  glm::vec4 value_at(float time) const { return value_at(key_at(time), time); }
  /// The same, with `key` the key_at(time).
  glm::vec4 value_at(int32_t key, float time) const;
  /// Index of the last key at or before `time`, -1 before the first.
  int32_t key_at(float time) const;
  /// The same, walking on from `from`, an earlier answer: time mostly moves forward by less than a
  /// key, so this is cheaper than a search. A jump back or far ahead, or any other `from`, searches.
  int32_t key_at(float time, int32_t from) const;
};

inline int32_t Timeline::key_at(float time, int32_t from) const {
  const auto n = static_cast<int32_t>(times.size());
  if (from < -1 || from >= n || (from >= 0 && !(times[static_cast<size_t>(from)] <= time)))
    return key_at(time);
  for (int step = 0; step < 4; ++step, ++from)
    if (from + 1 == n || time < times[static_cast<size_t>(from) + 1]) return from;
  return key_at(time);
}

inline glm::vec4 Timeline::value_at(int32_t key, float time) const {
  if (key < 0) return values.front();
  const auto i = static_cast<size_t>(key);
  if (i + 1 >= times.size() || curves[i] == CurveKind::Stepped) return values[i];
  const float span = times[i + 1] - times[i];
  const float t = span > 0 ? (time - times[i]) / span : 1;
  if (kind == Kind::Rotate) {
    // The short way round.
    const float from = values[i].x;
    const float delta = wrap_degrees(values[i + 1].x - from);
    return {from + delta * t, 0, 0, 0};
  }
  return values[i] + (values[i + 1] - values[i]) * t;
}

struct SkeletonAnimationData {
  std::string name;
  int32_t nameHash = 0;  ///< animator_hash of the name, for animator states of that name
  float duration = 0;
  std::vector<Timeline> timelines;
  std::vector<EventKey> events;  ///< by time
  /// The timeline of a kind for a bone or slot, or null.
  const Timeline* find(Timeline::Kind kind, int32_t target) const {
    const size_t at = static_cast<size_t>(target) * kKinds + static_cast<size_t>(kind);
    return at < keyed_.size() && keyed_[at] >= 0 ? &timelines[static_cast<size_t>(keyed_[at])] : nullptr;
  }
  void index_timelines();

 private:
  static constexpr size_t kKinds = 5;
  std::vector<int32_t> keyed_;  // by target and kind: timeline index or -1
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
