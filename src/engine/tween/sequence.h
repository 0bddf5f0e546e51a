#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween.
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

/// Adding a tween takes it over: it stops running alone (a running one stops where it is) and plays
/// when the timeline reaches it, reading its start values then and keeping its own callbacks. Content is
/// added before the sequence starts; later additions are refused with a warning, as are killed tweens, tweens
/// already in a sequence and a sequence into itself. A nested tween with endless loops plays once.
/// Killing the sequence kills its content. Incremental loops of a sequence replay as restarts.
class Sequence final : public Tween {
 public:
  /// Made by TweenManager::create_sequence(), so that every sequence runs.
  explicit Sequence(TweenKey);

  /// At the current end.
  Sequence* Append(Tween* tween);
  /// At the start of the last tween appended, joined or inserted.
  Sequence* Join(Tween* tween);
  Sequence* Insert(float at, Tween* tween);
  /// Empty time at the end.
  Sequence* AppendInterval(float seconds);
  Sequence* InsertCallback(float at, Callback callback);
  Sequence* AppendCallback(Callback callback);

 protected:
  void render(int32_t cycle, float position, bool callbacks) override;
  void on_killed() override;
  void drop_targets() override;

 private:
  struct Item {
    float at = 0;
    reflect::Ref<Tween> tween;  ///< none for a callback
    Callback callback;
  };
  bool open(const char* what) const;
  bool adopt(Tween* tween);
  void place(Item item);
  /// Plays the timeline from one position to another, forwards or backwards.
  void sweep(float from, float to, bool callbacks);
  /// Back to the start pose, silently, for a new cycle.
  void reset();

  std::vector<Item> items_;  ///< by start time, then order of addition
  float last_at_ = 0;
  float position_ = 0;
  int32_t cycle_ = 0;
  bool fresh_ = true;  ///< callbacks at 0 are still due
};

}  // namespace engine
