/*
 * Turns a tween's progress into rotations, path positions, punches, shakes and typed text. In each
 * track, begin() captures the start state when the tween starts, and apply() computes every frame
 * from that stored state rather than from the last frame, so frames can be shown in any order and
 * replayed. Rotations and paths write to a Transform held by reference, while the others go
 * through a getter and a setter. Where `cycle` is used, it adds whole repeats of the movement on
 * top of `t`.
 */
#include "engine/tween/tracks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/random/random.h"
#include "engine/scene/maths.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Maps an angle into (-180, 180] by dropping whole turns: 270 becomes -90, -190 becomes 170, and
// -180 becomes 180.
float shortest(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

glm::quat turn(glm::vec3 degrees) { return euler_to_quat(degrees); }

}  // namespace

// Rotation.

RotationTrack::RotationTrack(Transform& transform, bool local, glm::vec3 end, RotateMode mode)
    : OwnedTrack(reflect::Ref<reflect::Object>(&transform)),
      transform_(transform),
      local_(local),
      end_(end),
      mode_(mode) {}

// Stores both rotations as well as the Euler angles, because apply() picks a different base for
// each mode. For Euler modes the change is the difference from the start, or the given angles
// themselves when relative.
void RotationTrack::begin() {
  start_local_ = transform_.local_rotation();
  start_world_ = transform_.rotation();
  start_euler_ = local_ ? transform_.local_euler() : transform_.euler();
  switch (mode_) {
    case RotateMode::Fast:
      change_ = relative_ ? end_ : end_ - start_euler_;
      // Each axis is shortened by itself: from 350 to 10 the difference is -340, which becomes 20.
      // FastBeyond360 keeps the -340.
      change_ = {shortest(change_.x), shortest(change_.y), shortest(change_.z)};
      break;
    case RotateMode::FastBeyond360:
      change_ = relative_ ? end_ : end_ - start_euler_;
      break;
    default:
      change_ = end_;
      break;
  }
}

// At t 0.25 in cycle 2 the turn is 2.25 times the change.
void RotationTrack::apply(float t, int32_t cycle) {
  const glm::vec3 by = change_ * (t + static_cast<float>(cycle));
  switch (mode_) {
    case RotateMode::WorldAxisAdd:
      // Multiplying on the left turns about the world's axes; the local mode multiplies on the
      // right to turn about the object's own. Swapping the operands would swap the two modes.
      transform_.set_rotation(turn(by) * start_world_);
      break;
    case RotateMode::LocalAxisAdd:
      transform_.set_local_rotation(start_local_ * turn(by));
      break;
    default:
      if (local_)
        transform_.set_local_euler(start_euler_ + by);
      else
        transform_.set_euler(start_euler_ + by);
  }
}

// Path.

PathTrack::PathTrack(Transform& transform, bool local, std::vector<glm::vec3> waypoints, PathType type,
                     PathMode mode, int32_t resolution)
    : OwnedTrack(reflect::Ref<reflect::Object>(&transform)),
      transform_(transform),
      local_(local),
      waypoints_(std::move(waypoints)),
      type_(type),
      mode_(mode),
      resolution_(resolution) {}

glm::vec3 PathTrack::position() const { return local_ ? transform_.local_position() : transform_.position(); }

void PathTrack::set_position(glm::vec3 p) {
  if (local_)
    transform_.set_local_position(p);
  else
    transform_.set_position(p);
}

// Builds the path late because its first point is where the object stands now. The closed flag is
// read here, so it has to be set before the start. The waypoints are released afterwards, so a
// second call would find none.
void PathTrack::begin() {
  std::vector<glm::vec3> points;
  points.reserve(waypoints_.size() + 1);
  points.push_back(position());
  points.insert(points.end(), waypoints_.begin(), waypoints_.end());
  path_ = Path(type_, std::move(points), closed_, resolution_);
  waypoints_ = {};
}

// Each further cycle is shifted by the distance from the path's first point to its last, so that
// it carries on where the one before ended.
void PathTrack::apply(float t, int32_t cycle) {
  const glm::vec3 shift = (path_.last() - path_.first()) * static_cast<float>(cycle);
  const glm::vec3 at = path_.at(t) + shift;
  // The position is set before looking, since look_towards() aims from where the transform then
  // stands.
  set_position(at);
  if (look_ahead_ <= 0 || mode_ == PathMode::Ignore) return;
  // With t 0.95 and a look-ahead of 0.1, a closed path wraps round to 0.05. An open one has no
  // point there, so the point at 0.85 is mirrored through the current position.
  float ahead = t + look_ahead_;
  glm::vec3 target;
  if (ahead > 1 && closed_)
    target = path_.at(ahead - 1) + shift;
  else if (ahead > 1)
    target = at + (at - path_.at(std::max(0.0f, t - look_ahead_)) - shift);  // keep heading at the end
  else
    target = path_.at(ahead) + shift;
  look_towards(at, target);
}

// Turns the object along from-to. Points of a local path are first taken through the parent,
// because the rotation is set in world space. A direction too short to define a heading leaves the
// rotation as it was.
void PathTrack::look_towards(glm::vec3 from, glm::vec3 to) {
  const Transform* parent = transform_.parent();
  if (local_ && parent) {
    from = parent->TransformPoint(from);
    to = parent->TransformPoint(to);
  }
  const glm::vec3 direction = to - from;
  if (mode_ == PathMode::TopDown2D) {
    if (std::abs(direction.x) + std::abs(direction.y) < 1e-6f) return;
    const float degrees = glm::degrees(std::atan2(direction.y, direction.x));
    transform_.set_rotation(euler_to_quat({0, 0, degrees}));  // the object's x axis leads
    return;
  }
  if (glm::length(direction) < 1e-6f) return;
  transform_.LookAt(transform_.position() + direction);
}

// Punch.

PunchTrack::PunchTrack(reflect::Ref<reflect::Object> owner, Getter get, Setter set, glm::vec3 punch,
                       int32_t vibrato, float elasticity)
    : OwnedTrack(std::move(owner)),
      get_(std::move(get)),
      set_(std::move(set)),
      punch_(punch),
      vibrato_(std::max(1, vibrato)),
      elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

// A sine of `vibrato_` half-waves under a straight fade to zero. With vibrato 4 and elasticity
// 0.5, t 0.125 gives 0.875 of the punch, and t 0.375 gives -1 * 0.5 * 0.625 = -0.3125 of it. The
// factor 1 - t brings the value back to the start at t 1.
void PunchTrack::apply(float t, int32_t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float wave = std::sin(t * static_cast<float>(vibrato_) * glm::pi<float>());
  if (wave < 0) wave *= elasticity_;
  set_(start_ + punch_ * (wave * (1 - t)));
}

// Shake.

ShakeTrack::ShakeTrack(reflect::Ref<reflect::Object> owner, Getter get, Setter set, glm::vec3 strength,
                       int32_t vibrato, float randomness, bool fade_out)
    : OwnedTrack(std::move(owner)),
      get_(std::move(get)),
      set_(std::move(set)),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fade_out_(fade_out) {}

// Draws all offsets once, so replaying the tween repeats the same shake.
void ShakeTrack::begin() {
  start_ = get_();
  Random& random = Random::current();
  auto unit = [&] {
    for (;;) {  // uniform in the ball, then pushed to its surface
      const glm::vec3 v(random.value() * 2 - 1, random.value() * 2 - 1, random.value() * 2 - 1);
      const float l = glm::length(v);
      // Very short vectors are drawn again, as dividing by their length would be unstable.
      if (l > 1e-3f && l <= 1) return v / l;
    }
  };
  offsets_.clear();
  glm::vec3 direction = unit();
  for (int32_t i = 0; i < vibrato_; ++i) {
    if (i > 0) {
      const float degrees = (random.value() * 2 - 1) * randomness_;
      // Starts from the opposite of the last direction, so successive offsets swing across the
      // rest position. With randomness 0 they simply alternate between two opposite directions.
      direction = glm::angleAxis(glm::radians(degrees), unit()) * -direction;
    }
    // With vibrato 4 and fading, the sizes are 1, 0.75, 0.5 and 0.25.
    const float size = fade_out_ ? static_cast<float>(vibrato_ - i) / static_cast<float>(vibrato_) : 1;
    offsets_.push_back(strength_ * direction * size);
  }
}

void ShakeTrack::apply(float t, int32_t) {
  // From rest through each offset and back to rest.
  const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(offsets_.size() + 1);
  // Four offsets make five stretches: t 0.5 gives 2.5, halfway between the second offset and the
  // third. Index 0 and indices past the last offset stand for rest, which also covers k + 1 at t
  // 1.
  const auto k = static_cast<size_t>(at);
  const float within = at - static_cast<float>(k);
  auto offset = [&](size_t i) { return i == 0 || i > offsets_.size() ? glm::vec3(0) : offsets_[i - 1]; };
  set_(start_ + glm::mix(offset(k), offset(k + 1), within));
}

// Text.

namespace {

// Names not listed here are ordinary text, so their brackets are typed and counted like other
// characters.
constexpr std::array<std::string_view, 10> kTags = {"b",    "i",        "u",    "s",   "color",
                                                    "size", "material", "quad", "sub", "sup"};

/// The length of the rich-text tag at `at`, or 0; `name` and `closing` describe it.
size_t tag_at(std::string_view text, size_t at, std::string_view& name, bool& closing) {
  if (text[at] != '<') return 0;
  const size_t end = text.find('>', at + 1);
  if (end == std::string_view::npos) return 0;
  std::string_view inner = text.substr(at + 1, end - at - 1);
  // A second '<' before the '>' means that this one is literal; a real tag after it is still found
  // when the caller gets there.
  if (inner.find('<') != std::string_view::npos) return 0;
  closing = !inner.empty() && inner[0] == '/';
  if (closing) inner.remove_prefix(1);
  // Cuts off any value, so that "size=20" gives "size". The name is a view into `text` and lives
  // no longer than it.
  name = inner.substr(0, std::min(inner.find_first_of("= "), inner.size()));
  const bool known = std::find(kTags.begin(), kTags.end(), name) != kTags.end();
  return known ? end - at + 1 : 0;
}

// Bytes in the UTF-8 character at `at`, counting the continuation bytes that follow. It is at
// least 1, so the loops built on it move on even over malformed input.
size_t char_length(std::string_view text, size_t at) {
  size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

TextTrack::TextTrack(reflect::Ref<reflect::Object> owner, Getter get, Setter set, std::string end)
    : OwnedTrack(std::move(owner)), get_(std::move(get)), set_(std::move(set)), end_(std::move(end)) {}

size_t TextTrack::visible_length(const std::string& text) {
  size_t n = 0;
  std::string_view name;
  bool closing = false;
  for (size_t at = 0; at < text.size();) {
    if (const size_t tag = tag_at(text, at, name, closing)) {
      at += tag;
      continue;
    }
    at += char_length(text, at);
    ++n;
  }
  return n;
}

// Typing one character of "<b>Hi</b>" over "Old" gives "<b>H</b>ld": the open tag is closed at the
// cut, then the old text follows from its second character.
std::string TextTrack::typed(const std::string& end, const std::string& start, size_t shown) {
  std::string out;
  std::vector<std::string_view> open;
  std::string_view name;
  bool closing = false;
  size_t count = 0, at = 0;
  while (at < end.size()) {
    if (const size_t tag = tag_at(end, at, name, closing)) {
      // Closing tags still pass at the cut, so a finished word takes its own closing tag.
      if (count == shown && !closing) break;  // an opening tag waits for its first character
      out.append(end, at, tag);
      if (closing) {
        if (!open.empty() && open.back() == name) open.pop_back();
      } else if (name != "quad") {
        open.push_back(name);
      }
      at += tag;
      continue;
    }
    if (count == shown) break;
    const size_t n = char_length(end, at);
    out.append(end, at, n);
    at += n;
    ++count;
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) out.append("</").append(*it).append(">");
  // The old text's characters beyond those typed, its tags dropped.
  size_t skipped = 0;
  for (size_t i = 0; i < start.size();) {
    if (const size_t tag = tag_at(start, i, name, closing)) {
      i += tag;
      continue;
    }
    const size_t n = char_length(start, i);
    if (skipped++ >= shown) out.append(start, i, n);
    i += n;
  }
  return out;
}

void TextTrack::begin() {
  start_ = get_();
  length_ = visible_length(end_);
}

void TextTrack::apply(float t, int32_t) {
  const auto shown =
      t >= 1 ? length_ : static_cast<size_t>(std::clamp(t, 0.0f, 1.0f) * static_cast<float>(length_));
  std::string text = typed(end_, start_, shown);
  if (text == last_) return;  // the setter may rebuild a mesh: only on change
  last_ = text;
  set_(last_);
}

}  // namespace engine
