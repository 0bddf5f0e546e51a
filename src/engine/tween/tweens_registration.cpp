// Script-facing description of the tween makers and of the statics that reach every tween at once.
#include "engine/animation/animation_curve.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"
#include "engine/tween/tweens.h"
#include "reflect/builder.h"

namespace engine {

namespace {

using ObjectRef = reflect::Ref<reflect::Object>;
// Looked up again on each call and not cached, so every helper below acts on whichever manager is
// current when the script calls it.
TweenManager& manager() { return TweenManager::current(); }

// Kill, Complete, Pause and Play are members of the manager, not of Tweens, so these free
// functions give the builder a plain address to bind. The manager's count goes back to the script
// unchanged.
int32_t kill_target(const ObjectRef& target, bool complete) { return manager().Kill(target, complete); }
int32_t complete_target(const ObjectRef& target) { return manager().Complete(target); }
int32_t pause_target(const ObjectRef& target) { return manager().Pause(target); }
int32_t play_target(const ObjectRef& target) { return manager().Play(target); }
bool is_tweening(const ObjectRef& target) { return manager().IsTweening(target); }
// The flag is passed straight to the manager; a script that leaves it out gets true from the
// registration below.
int32_t complete_all(bool with_inner_callbacks) { return manager().CompleteAll(with_inner_callbacks); }
int32_t kill_all(bool complete) { return manager().KillAll(complete); }
int32_t pause_all() { return manager().PauseAll(); }
int32_t play_all() { return manager().PlayAll(); }
int32_t total_active() { return manager().TotalActive(); }
int32_t total_playing() { return manager().TotalPlaying(); }

// The default settings live in the manager as plain fields. These getter and setter pairs make
// them look like static properties, and a value set here belongs to the manager that was current
// at the time.
Ease default_ease() { return manager().default_ease; }
// Unset is not stored as a default: writing it selects OutQuad, so reading the property after that
// gives OutQuad and not Unset. Other eases are stored as given.
void set_default_ease(Ease ease) { manager().default_ease = ease == Ease::Unset ? Ease::OutQuad : ease; }
bool default_auto_play() { return manager().default_auto_play; }
void set_default_auto_play(bool on) { manager().default_auto_play = on; }
bool default_auto_kill() { return manager().default_auto_kill; }
void set_default_auto_kill(bool on) { manager().default_auto_kill = on; }
LoopType default_loop_type() { return manager().default_loop_type; }
void set_default_loop_type(LoopType type) { manager().default_loop_type = type; }

// Enum defaults are handed to the builder as 64-bit integers, so the enumerators are converted
// once here and shared by the registrations that need them.
constexpr auto kFast = static_cast<int64_t>(RotateMode::Fast);
constexpr auto kLinear = static_cast<int64_t>(PathType::Linear);
constexpr auto kFull3D = static_cast<int64_t>(PathMode::Full3D);

}  // namespace

}  // namespace engine

// Binds each script name to its function. The names are what scripts call, so renaming a string
// breaks them even when the C++ side still builds. The using directive also brings the helpers of
// the unnamed namespace above into reach.
VUSK_CLASS(engine::Tweens, void) {
  using namespace engine;
  type.method("Move", &Self::Move);
  type.method("LocalMove", &Self::LocalMove);
  type.method("MoveX", &Self::MoveX);
  type.method("MoveY", &Self::MoveY);
  type.method("MoveZ", &Self::MoveZ);
  type.method("LocalMoveX", &Self::LocalMoveX);
  type.method("LocalMoveY", &Self::LocalMoveY);
  type.method("LocalMoveZ", &Self::LocalMoveZ);
  type.method("AnchorPos", &Self::AnchorPos);
  type.method("AnchorPos3D", &Self::AnchorPos3D);
  type.method("AnchorPosX", &Self::AnchorPosX);
  type.method("AnchorPosY", &Self::AnchorPosY);
  // The default stands for the last parameter, so a script may leave out the rotate mode and get
  // Fast.
  type.method("Rotate", &Self::Rotate).defaults(kFast);
  type.method("LocalRotate", &Self::LocalRotate).defaults(kFast);
  type.method("Scale", &Self::Scale);
  // Second overload under the name Scale, next to the one above; the two must differ in their
  // parameters for a call to pick one.
  type.method("Scale", &Self::ScaleUniform);
  // Defaults are listed in parameter order and carry exact types: int32_t{10} and 1.0f match an
  // integer followed by a float.
  type.method("PunchPosition", &Self::PunchPosition).defaults(int32_t{10}, 1.0f);
  type.method("PunchRotation", &Self::PunchRotation).defaults(int32_t{10}, 1.0f);
  type.method("PunchScale", &Self::PunchScale).defaults(int32_t{10}, 1.0f);
  // The three shakes share one set of defaults, 10, 90 and true; change them together to keep the
  // calls alike.
  type.method("ShakePosition", &Self::ShakePosition).defaults(int32_t{10}, 90.0f, true);
  type.method("ShakeRotation", &Self::ShakeRotation).defaults(int32_t{10}, 90.0f, true);
  type.method("ShakeScale", &Self::ShakeScale).defaults(int32_t{10}, 90.0f, true);
  // With nothing given, a path is Linear and Full3D with 10 as the last argument. LocalPath
  // repeats the same three.
  type.method("Path", &Self::Path).defaults(kLinear, kFull3D, int32_t{10});
  type.method("LocalPath", &Self::LocalPath).defaults(kLinear, kFull3D, int32_t{10});
  type.method("Float", &Self::Float);
  type.method("Pair", &Self::Pair);
  type.method("Vector", &Self::Vector);
  type.method("Colour", &Self::Colour);
  type.method("Text", &Self::Text);
  type.method("Color", &Self::GraphicColor);
  type.method("Fade", &Self::GraphicFade);
  // Fade is registered twice, for a graphic and for a group, so the target passed by the script
  // decides which one runs.
  type.method("Fade", &Self::GroupFade);
  type.method("FillAmount", &Self::FillAmount);
  // Shares the name Text with the registration of Self::Text above, though it binds a different
  // function, TypeText.
  type.method("Text", &Self::TypeText);
  type.method("MaterialColor", &Self::MaterialColor);
  type.method("MaterialFloat", &Self::MaterialFloat);
  type.method("MaterialOffset", &Self::MaterialOffset);
  type.method("Sequence", &Self::CreateSequence);
  // Kill leaves complete at false unless the script asks otherwise, and KillAll below does the
  // same, whereas CompleteAll defaults its flag to true.
  type.method("Kill", &kill_target).defaults(false);
  type.method("Complete", &complete_target);
  type.method("Pause", &pause_target);
  type.method("Play", &play_target);
  type.method("IsTweening", &is_tweening);
  type.method("CompleteAll", &complete_all).defaults(true);
  type.method("KillAll", &kill_all).defaults(false);
  type.method("PauseAll", &pause_all);
  type.method("PlayAll", &play_all);
  type.method("TotalActive", &total_active);
  type.method("TotalPlaying", &total_playing);
  // Each static property takes the getter first and the setter second; both go through the current
  // manager.
  type.static_property("defaultEase", &default_ease, &set_default_ease);
  type.static_property("defaultAutoPlay", &default_auto_play, &set_default_auto_play);
  type.static_property("defaultAutoKill", &default_auto_kill, &set_default_auto_kill);
  type.static_property("defaultLoopType", &default_loop_type, &set_default_loop_type);
}
