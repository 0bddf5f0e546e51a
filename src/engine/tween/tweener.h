#pragma once
// A tween of one property: a track reads the start and writes each value, the tween times it.
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

/// What a tweener animates. Its target is checked for life before every read and write.
class Track {
 public:
  virtual ~Track() = default;
  /// False once what it writes is gone.
  virtual bool alive() const = 0;
  /// Reads the start values; called once, when the tween starts.
  virtual void begin() = 0;
  /// Writes the value at eased progress `t`; `cycle` counts completed cycles of an incremental
  /// loop (0 otherwise), each adding the whole change once more.
  virtual void apply(float t, int32_t cycle) = 0;
  /// The end value is an offset from the start rather than a place.
  virtual void set_relative(bool) {}
  /// Paths only: return to the first point.
  virtual void set_closed(bool) {}
  /// Paths only: turn the target towards the point this share of the path ahead (0 turns nothing).
  virtual void set_look_ahead(float) {}
};

class Tweener final : public Tween {
 public:
  Tweener(std::unique_ptr<Track> track, float duration);

  Tweener* SetRelative(bool relative = true);
  Tweener* SetClosed(bool closed = true);
  Tweener* SetLookAhead(float share);

 protected:
  void begin() override;
  void render(int32_t cycle, float position, bool callbacks) override;
  bool target_alive() const override;
  void drop_targets() override { track_.reset(); }

 private:
  std::unique_ptr<Track> track_;
};

}  // namespace engine
