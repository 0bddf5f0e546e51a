#pragma once
// The kinds of track: plain values through a getter and a setter, rotations, paths, punches,
// shakes and typed text.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/path.h"
#include "engine/tween/tweener.h"
#include "reflect/object.h"

namespace engine {

class Transform;

/// Alive while its owner is (or always, with no owner: script getters and setters fail by themselves).
class OwnedTrack : public Track {
 public:
  explicit OwnedTrack(reflect::Ref<reflect::Object> owner) : owner_(std::move(owner)) {}
  bool alive() const override { return owner_.none() || owner_.alive(); }

 protected:
  reflect::Ref<reflect::Object> owner_;
};

/// float, glm::vec2, glm::vec3 or glm::vec4, moved in a straight line (eases may overshoot).
template <class T>
class ValueTrack final : public OwnedTrack {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  ValueTrack(reflect::Ref<reflect::Object> owner, Getter get, Setter set, T end)
      : OwnedTrack(std::move(owner)), get_(std::move(get)), set_(std::move(set)), end_(end) {}

  void begin() override {
    start_ = get_();
    change_ = relative_ ? end_ : end_ - start_;
  }
  void apply(float t, int32_t cycle) override { set_(start_ + change_ * (t + static_cast<float>(cycle))); }
  void set_relative(bool relative) override { relative_ = relative; }

 private:
  Getter get_;
  Setter set_;
  T end_, start_{}, change_{};
  bool relative_ = false;
};

enum class RotateMode : int32_t { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

/// Fast takes the shortest way to the Euler angles; FastBeyond360 turns through the difference as
/// given, whole turns included; the Add modes turn by the angles about the world or the object's
/// own axes.
class RotationTrack final : public OwnedTrack {
 public:
  RotationTrack(Transform& transform, bool local, glm::vec3 end, RotateMode mode);
  void begin() override;
  void apply(float t, int32_t cycle) override;
  void set_relative(bool relative) override { relative_ = relative; }

 private:
  Transform& transform_;
  bool local_;
  glm::vec3 end_, start_euler_{0}, change_{0};
  glm::quat start_local_{1, 0, 0, 0}, start_world_{1, 0, 0, 0};
  RotateMode mode_;
  bool relative_ = false;
};

/// Moves along waypoints; the position at the start becomes the first point.
class PathTrack final : public OwnedTrack {
 public:
  PathTrack(Transform& transform, bool local, std::vector<glm::vec3> waypoints, PathType type, PathMode mode,
            int32_t resolution);
  void begin() override;
  void apply(float t, int32_t cycle) override;
  void set_closed(bool closed) override { closed_ = closed; }
  void set_look_ahead(float share) override { look_ahead_ = share; }

 private:
  glm::vec3 position() const;
  void set_position(glm::vec3 p);
  void look_towards(glm::vec3 from, glm::vec3 to);

  Transform& transform_;
  bool local_;
  std::vector<glm::vec3> waypoints_;
  PathType type_;
  PathMode mode_;
  int32_t resolution_;
  bool closed_ = false;
  float look_ahead_ = 0;
  Path path_;
};

/// A vector value that springs out by `punch` and back, `vibrato` half-waves, swinging past the
/// start by `elasticity` (0..1) of each swing; it ends where it began.
class PunchTrack final : public OwnedTrack {
 public:
  using Getter = std::function<glm::vec3()>;
  using Setter = std::function<void(const glm::vec3&)>;
  PunchTrack(reflect::Ref<reflect::Object> owner, Getter get, Setter set, glm::vec3 punch, int32_t vibrato,
             float elasticity);
  void begin() override { start_ = get_(); }
  void apply(float t, int32_t cycle) override;

 private:
  Getter get_;
  Setter set_;
  glm::vec3 punch_, start_{0};
  int32_t vibrato_;
  float elasticity_;
};

/// A vector value that jumps between `vibrato` random offsets within `strength`, each turned from
/// the opposite of the last by up to `randomness` degrees, shrinking towards the end when it fades
/// out; it ends where it began. Offsets come from the engine's random generator.
class ShakeTrack final : public OwnedTrack {
 public:
  using Getter = std::function<glm::vec3()>;
  using Setter = std::function<void(const glm::vec3&)>;
  ShakeTrack(reflect::Ref<reflect::Object> owner, Getter get, Setter set, glm::vec3 strength, int32_t vibrato,
             float randomness, bool fade_out);
  void begin() override;
  void apply(float t, int32_t cycle) override;

 private:
  Getter get_;
  Setter set_;
  glm::vec3 strength_, start_{0};
  int32_t vibrato_;
  float randomness_;
  bool fade_out_;
  std::vector<glm::vec3> offsets_;
};

/// Types `end` out character by character. Rich-text tags count as no characters, appear whole,
/// and any left open at the cut are closed; what is not yet typed shows the old text's characters.
class TextTrack final : public OwnedTrack {
 public:
  using Getter = std::function<std::string()>;
  using Setter = std::function<void(const std::string&)>;
  TextTrack(reflect::Ref<reflect::Object> owner, Getter get, Setter set, std::string end);
  void begin() override;
  void apply(float t, int32_t cycle) override;

  /// The text shown after `shown` characters of `end` over `start` (tags removed from it).
  static std::string typed(const std::string& end, const std::string& start, size_t shown);
  /// Characters of `text`, tags not counted.
  static size_t visible_length(const std::string& text);

 private:
  Getter get_;
  Setter set_;
  std::string end_, start_;
  size_t length_ = 0;
  std::string last_;
};

}  // namespace engine
