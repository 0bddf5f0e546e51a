// Script-facing descriptions of tweens, sequences and their enumerations. The makers are described in
// tweens_registration.cpp.
#include "engine/animation/animation_curve.h"
#include "engine/tween/tweens.h"
#include "reflect/builder.h"

VUSK_ENUM(engine::Ease) {
  using engine::Ease;
  // The position in this list is the enum's number: "Unset" is 0, "OutBack" 27 and
  // "INTERNAL_Custom" 37. A new ease must go into the enum and into this list at the same place;
  // otherwise later names are tied to the wrong curve, or the loop reads past the list's end.
  static constexpr const char* names[] = {
      "Unset",         "Linear",         "InSine",  "OutSine",  "InOutSine",  "InQuad",
      "OutQuad",       "InOutQuad",      "InCubic", "OutCubic", "InOutCubic", "InQuart",
      "OutQuart",      "InOutQuart",     "InQuint", "OutQuint", "InOutQuint", "InExpo",
      "OutExpo",       "InOutExpo",      "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
      "OutElastic",    "InOutElastic",   "InBack",  "OutBack",  "InOutBack",  "InBounce",
      "OutBounce",     "InOutBounce",    "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
      "INTERNAL_Zero", "INTERNAL_Custom"};
  for (int i = 0; i <= static_cast<int>(Ease::INTERNAL_Custom); ++i)
    type.value(names[i], static_cast<Ease>(i));
}

// For sequences the choice matters in Sequence::render(): Restart and Incremental play a cycle out
// and begin again, while Yoyo just follows the position back.
VUSK_ENUM(engine::LoopType) {
  type.value("Restart", engine::LoopType::Restart);
  type.value("Yoyo", engine::LoopType::Yoyo);
  type.value("Incremental", engine::LoopType::Incremental);
}

VUSK_ENUM(engine::RotateMode) {
  type.value("Fast", engine::RotateMode::Fast);
  type.value("FastBeyond360", engine::RotateMode::FastBeyond360);
  type.value("WorldAxisAdd", engine::RotateMode::WorldAxisAdd);
  type.value("LocalAxisAdd", engine::RotateMode::LocalAxisAdd);
}

// CubicBezier reads its points as control triples, so a point list made for one of the other two
// types gives a different path under it.
VUSK_ENUM(engine::PathType) {
  type.value("Linear", engine::PathType::Linear);
  type.value("CatmullRom", engine::PathType::CatmullRom);
  type.value("CubicBezier", engine::PathType::CubicBezier);
}

VUSK_ENUM(engine::PathMode) {
  type.value("Ignore", engine::PathMode::Ignore);
  type.value("Full3D", engine::PathMode::Full3D);
  type.value("TopDown2D", engine::PathMode::TopDown2D);
}

// No constructor is registered for Tween, nor for the two classes derived from it below.
VUSK_CLASS(engine::Tween, reflect::Object) {
  using engine::Tween;
  // A pointer to a method carries no C++ default arguments, so those a script may leave out are
  // given here, for the last parameters. SetLoops with a count alone thus uses Restart, passed as
  // an integer.
  type.method("SetLoops", &Self::SetLoops).defaults(static_cast<int64_t>(engine::LoopType::Restart));
  type.method("SetDelay", &Self::SetDelay);
  type.method("SetAutoKill", &Self::SetAutoKill).defaults(true);
  type.method("SetUpdate", &Self::SetUpdate);
  type.method("SetTarget", &Self::SetTarget);
  // SetEase is overloaded in C++, and the cast picks the form meant. Scripts see three forms under
  // one name: an ease with two optional numbers, a function and a curve. The default period 0
  // makes elastic eases use 0.3 and flashes keep their full depth.
  type.method("SetEase", static_cast<Tween* (Tween::*)(engine::Ease, float, float)>(&Self::SetEase))
      .defaults(engine::kDefaultOvershoot, 0.0f);
  // This form has a C++ name of its own and needs no cast.
  type.method("SetEase", &Self::SetEaseFunction);
  type.method("SetEase",
              static_cast<Tween* (Tween::*)(const reflect::Ref<engine::AnimationCurve>&)>(&Self::SetEase));
  type.method("OnStart", &Self::OnStart);
  type.method("OnUpdate", &Self::OnUpdate);
  type.method("OnComplete", &Self::OnComplete);
  type.method("OnKill", &Self::OnKill);
  type.method("Play", &Self::Play);
  type.method("Pause", &Self::Pause);
  type.method("TogglePause", &Self::TogglePause);
  type.method("PlayForward", &Self::PlayForward);
  type.method("PlayBackwards", &Self::PlayBackwards);
  type.method("Rewind", &Self::Rewind).defaults(true);
  type.method("Restart", &Self::Restart).defaults(true);
  // Called without an argument, Rewind, Restart and Complete pass true, while Kill and Goto pass
  // false; changing one changes scripts that rely on the short call.
  type.method("Complete", &Self::Complete).defaults(true);
  type.method("Kill", &Self::Kill).defaults(false);
  type.method("Goto", &Self::Goto).defaults(false);
  type.method("IsActive", &Self::IsActive);
  type.method("IsPlaying", &Self::IsPlaying);
  type.method("IsComplete", &Self::IsComplete);
  type.method("IsBackwards", &Self::IsBackwards);
  type.method("IsInitialized", &Self::IsInitialized);
  type.method("Duration", &Self::Duration).defaults(true);
  type.method("Elapsed", &Self::Elapsed).defaults(true);
  type.method("Delay", &Self::Delay);
  type.method("Loops", &Self::Loops);
  type.method("CompletedLoops", &Self::CompletedLoops);
  // A plain field: a script's write reaches the member without passing through a setter.
  type.field("timeScale", &Self::timeScale);
}

// These settings are described here and not on Tween, so a Sequence, which derives from Tween
// directly, does not offer them.
VUSK_CLASS(engine::Tweener, engine::Tween) {
  type.method("SetRelative", &Self::SetRelative).defaults(true);
  type.method("SetClosed", &Self::SetClosed).defaults(true);
  type.method("SetLookAhead", &Self::SetLookAhead);
}

// Each of these methods returns the sequence, also when it refuses the addition, so a chain of
// calls goes on and the refusal shows in the log alone. They have to be called before the sequence
// starts.
VUSK_CLASS(engine::Sequence, engine::Tween) {
  type.method("Append", &Self::Append);
  type.method("Join", &Self::Join);
  type.method("Insert", &Self::Insert);
  type.method("AppendInterval", &Self::AppendInterval);
  type.method("InsertCallback", &Self::InsertCallback);
  type.method("AppendCallback", &Self::AppendCallback);
}
