// Script-facing descriptions of curves, clips, the clip player and the animator.
#include "engine/animation/animation.h"
#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "reflect/builder.h"

// The strings here and below are what scripts and data know these types by, and clip bindings look
// fields up by them too. A string can't be changed together with its C++ member alone: whatever
// was written with the old name would no longer find it.
VUSK_ENUM(engine::WeightedMode) {
  type.value("None", engine::WeightedMode::None);
  type.value("In", engine::WeightedMode::In);
  type.value("Out", engine::WeightedMode::Out);
  type.value("Both", engine::WeightedMode::Both);
}

VUSK_ENUM(engine::WrapMode) {
  type.value("Default", engine::WrapMode::Default);
  type.value("Once", engine::WrapMode::Once);
  type.value("Clamp", engine::WrapMode::Clamp);
  type.value("Loop", engine::WrapMode::Loop);
  type.value("PingPong", engine::WrapMode::PingPong);
  type.value("ClampForever", engine::WrapMode::ClampForever);
}

// The void base makes this a plain value without reflect::Object behind it, so no Ref can point at
// one. The constructors take zero, two, four or six arguments, so weightedMode can be set only
// through its field.
VUSK_CLASS(engine::Keyframe, void) {
  type.constructor<>();
  type.constructor<float, float>();
  type.constructor<float, float, float, float>();
  type.constructor<float, float, float, float, float, float>();
  type.field("time", &Self::time);
  type.field("value", &Self::value);
  type.field("inTangent", &Self::inTangent);
  type.field("outTangent", &Self::outTangent);
  type.field("inWeight", &Self::inWeight);
  type.field("outWeight", &Self::outWeight);
  type.field("weightedMode", &Self::weightedMode);
}

// Keys go through keys and set_keys as a whole list, while the two wrap modes are bare members, so
// assigning them runs no code of the curve. A length without a setter can only be read; it changes
// through the key methods or a new list.
VUSK_CLASS(engine::AnimationCurve, reflect::Object) {
  using engine::Keyframe;
  type.constructor<>();
  type.constructor<std::vector<Keyframe>>();
  // Keys as separate arguments, as far as short curves go; longer ones come as a list.
  type.constructor<Keyframe>();
  type.constructor<Keyframe, Keyframe>();
  type.constructor<Keyframe, Keyframe, Keyframe>();
  type.constructor<Keyframe, Keyframe, Keyframe, Keyframe>();
  type.method("Evaluate", &Self::Evaluate);
  type.property("keys", &Self::keys, &Self::set_keys);
  type.property("length", &Self::length);
  // Two C++ methods share one script name and are told apart by their arguments. They have
  // different names in C++, so no cast is needed to select either.
  type.method("AddKey", &Self::AddKey);
  type.method("AddKey", &Self::AddKeyAt);
  type.method("MoveKey", &Self::MoveKey);
  type.method("RemoveKey", &Self::RemoveKey);
  type.method("Linear", &Self::Linear);
  type.method("EaseInOut", &Self::EaseInOut);
  type.method("Constant", &Self::Constant);
  type.field("preWrapMode", &Self::preWrapMode);
  type.field("postWrapMode", &Self::postWrapMode);
}

// The string, float and int parameters are separate fields, so one event can carry a value in each
// of them at once.
VUSK_CLASS(engine::AnimationEvent, reflect::Object) {
  type.constructor<>();
  type.field("time", &Self::time);
  type.field("functionName", &Self::functionName);
  type.field("stringParameter", &Self::stringParameter);
  type.field("floatParameter", &Self::floatParameter);
  type.field("intParameter", &Self::intParameter);
}

// Members registered as a field are written straight to memory, while length and events pass
// through their setters. A member that starts to need work on assignment has to move from field to
// property here, or scripts will bypass that work.
VUSK_CLASS(engine::AnimationClip, reflect::Object) {
  type.constructor<>();
  type.field("name", &Self::name);
  type.property("length", &Self::length, &Self::set_length);
  type.field("frameRate", &Self::frameRate);
  type.field("wrapMode", &Self::wrapMode);
  type.field("legacy", &Self::legacy);
  type.property("empty", &Self::empty);
  type.property("events", &Self::events, &Self::set_events);
  type.method("SetCurve", &Self::SetCurve);
  type.method("ClearCurves", &Self::ClearCurves);
  type.method("AddEvent", &Self::AddEvent);
  type.method("SampleAnimation", &Self::SampleAnimation);
}

// time, normalizedTime and enabled have setters that run on assignment; speed, weight, layer and
// wrapMode are bare members, so a new value is simply there when the state is next read. name,
// clip and length have no setter.
VUSK_CLASS(engine::AnimationState, reflect::Object) {
  type.property("name", &Self::name);
  type.property("clip", &Self::clip);
  type.property("length", &Self::length);
  type.property("time", &Self::time, &Self::set_time);
  type.property("normalizedTime", &Self::normalizedTime, &Self::set_normalizedTime);
  type.property("enabled", &Self::enabled, &Self::set_enabled);
  type.field("speed", &Self::speed);
  type.field("weight", &Self::weight);
  type.field("layer", &Self::layer);
  type.field("wrapMode", &Self::wrapMode);
}

VUSK_CLASS(engine::Animation, engine::Component) {
  using engine::Animation;
  type.field("clip", &Self::clip);
  type.field("playAutomatically", &Self::playAutomatically);
  type.field("wrapMode", &Self::wrapMode);
  type.property("clips", &Self::clips, &Self::set_clips);
  // The clips property works through methods, but these two entries bind the stored lists
  // themselves. Names are held apart from the clips, so both lists have to be carried, or a copy
  // would have clips without the names they were added under.
  type.field("m_Animations", &Self::listed_).hidden();  // what copies carry: clips and their names
  type.field("m_AnimationNames", &Self::listed_names_).hidden();
  type.property("isPlaying", &Self::isPlaying);
  type.method("AddClip", &Self::AddClip);
  type.method("RemoveClip", &Self::RemoveClip);
  type.method("GetClip", &Self::GetClip);
  type.method("GetClipCount", &Self::GetClipCount);
  type.method("get_Item", &Self::get_Item);
  // Play, Stop and Rewind are each overloaded in C++, and the bare address of an overloaded method
  // is ambiguous. Each cast names the one signature to register; a new overload needs a line of
  // its own, with its own cast.
  type.method("Play", static_cast<bool (Animation::*)()>(&Self::Play));
  type.method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Self::Play));
  // The default fills the last argument: a call that leaves it out passes 0.3.
  type.method("CrossFade", &Self::CrossFade).defaults(0.3f);
  type.method("Stop", static_cast<void (Animation::*)()>(&Self::Stop));
  type.method("Stop", static_cast<void (Animation::*)(const std::string&)>(&Self::Stop));
  type.method("Rewind", static_cast<void (Animation::*)()>(&Self::Rewind));
  type.method("Rewind", static_cast<void (Animation::*)(const std::string&)>(&Self::Rewind));
  type.method("Sample", &Self::Sample);
  type.method("IsPlaying", &Self::IsPlaying);
}

// The kinds line up with the accessor groups of the animator below: SetFloat, SetInteger, SetBool
// and SetTrigger. A trigger has a reset in place of a getter.
VUSK_ENUM(engine::AnimatorControllerParameterType) {
  type.value("Float", engine::AnimatorControllerParameterType::Float);
  type.value("Int", engine::AnimatorControllerParameterType::Int);
  type.value("Bool", engine::AnimatorControllerParameterType::Bool);
  type.value("Trigger", engine::AnimatorControllerParameterType::Trigger);
}

// The spelling is uneven, Equals with an s and NotEqual without, and has to stay so for as long as
// data uses these names.
VUSK_ENUM(engine::AnimatorConditionMode) {
  type.value("If", engine::AnimatorConditionMode::If);
  type.value("IfNot", engine::AnimatorConditionMode::IfNot);
  type.value("Greater", engine::AnimatorConditionMode::Greater);
  type.value("Less", engine::AnimatorConditionMode::Less);
  type.value("Equals", engine::AnimatorConditionMode::Equals);
  type.value("NotEqual", engine::AnimatorConditionMode::NotEqual);
}

// A value type like Keyframe: with no reflect::Object base there is no Ref to it.
VUSK_CLASS(engine::AnimatorStateInfo, void) {
  type.constructor<>();
  type.field("fullPathHash", &Self::fullPathHash);
  type.field("shortNameHash", &Self::shortNameHash);
  type.field("normalizedTime", &Self::normalizedTime);
  type.field("length", &Self::length);
  type.field("speed", &Self::speed);
  type.field("speedMultiplier", &Self::speedMultiplier);
  type.field("loop", &Self::loop);
  type.method("IsName", &Self::IsName);
}

VUSK_CLASS(engine::AnimatorClipInfo, void) {
  type.constructor<>();
  type.field("clip", &Self::clip);
  type.field("weight", &Self::weight);
}

VUSK_CLASS(engine::RuntimeAnimatorController, reflect::Object) {
  type.field("name", &Self::name);
  type.property("animationClips", &Self::animationClips);
}

// The base versions are empty virtual methods. A pointer to a virtual method still dispatches on
// the object, so a call through these entries reaches the override of a subclass. No constructor
// is registered here; a subclass brings its own registration, with the default constructor that
// the animator uses to make it.
VUSK_CLASS(engine::StateMachineBehaviour, reflect::Object) {
  type.method("OnStateEnter", &Self::OnStateEnter);
  type.method("OnStateUpdate", &Self::OnStateUpdate);
  type.method("OnStateExit", &Self::OnStateExit);
}

VUSK_CLASS(engine::Animator, engine::Component) {
  using engine::Animator;
  using Text = const std::string&;
  // A local name for the animator's marker value, so that the defaults below hand over the very
  // constant that its methods compare with or pass on.
  constexpr float keep = Animator::kKeep;
  type.property("runtimeAnimatorController", &Self::runtimeAnimatorController,
                &Self::set_runtimeAnimatorController);
  // Binds the same controller that the property above sets, but as a bare member: filling it this
  // way doesn't run set_runtimeAnimatorController.
  type.field("m_Controller", &Self::controller_).hidden();  // what copies carry
  type.field("speed", &Self::speed);
  type.field("keepAnimatorStateOnDisable", &Self::keepAnimatorStateOnDisable);
  type.method("StringToHash", &Self::StringToHash);
  // Each parameter accessor is registered twice under one name, once for the plain method and once
  // for its ById twin. The argument types of the call decide between them, so the two signatures
  // have to stay distinguishable.
  type.method("SetFloat", &Self::SetFloat);
  type.method("SetFloat", &Self::SetFloatById);
  type.method("GetFloat", &Self::GetFloat);
  type.method("GetFloat", &Self::GetFloatById);
  type.method("SetInteger", &Self::SetInteger);
  type.method("SetInteger", &Self::SetIntegerById);
  type.method("GetInteger", &Self::GetInteger);
  type.method("GetInteger", &Self::GetIntegerById);
  type.method("SetBool", &Self::SetBool);
  type.method("SetBool", &Self::SetBoolById);
  type.method("GetBool", &Self::GetBool);
  type.method("GetBool", &Self::GetBoolById);
  type.method("SetTrigger", &Self::SetTrigger);
  type.method("SetTrigger", &Self::SetTriggerById);
  type.method("ResetTrigger", &Self::ResetTrigger);
  type.method("ResetTrigger", &Self::ResetTriggerById);
  // Defaults fill the arguments from the end: Play with a name alone passes -1 and keep, and Play
  // with a name and 2 passes 2 and keep. The cast is needed because Play is overloaded; PlayById
  // has a name of its own and goes without.
  type.method("Play", static_cast<void (Animator::*)(Text, int32_t, float)>(&Self::Play)).defaults(-1, keep);
  type.method("Play", &Self::PlayById).defaults(-1, keep);
  type.method("CrossFade", &Self::CrossFade).defaults(-1, keep);
  // Unlike its neighbours, this one starts from 0 when the last argument is left out, not from the
  // marker. It is written as a float to match the parameter type.
  type.method("CrossFadeInFixedTime", &Self::CrossFadeInFixedTime).defaults(-1, 0.f);
  // The cast selects the overload that takes a float.
  type.method("Update", static_cast<void (Animator::*)(float)>(&Self::Update));
  type.method("Rebind", &Self::Rebind);
  type.property("layerCount", &Self::layerCount);
  type.method("GetLayerIndex", &Self::GetLayerIndex);
  type.method("GetLayerName", &Self::GetLayerName);
  type.method("GetLayerWeight", &Self::GetLayerWeight);
  type.method("SetLayerWeight", &Self::SetLayerWeight);
  type.method("GetCurrentAnimatorStateInfo", &Self::GetCurrentAnimatorStateInfo);
  type.method("GetNextAnimatorStateInfo", &Self::GetNextAnimatorStateInfo);
  type.method("IsInTransition", &Self::IsInTransition);
  type.method("GetCurrentAnimatorClipInfo", &Self::GetCurrentAnimatorClipInfo);
  type.method("GetNextAnimatorClipInfo", &Self::GetNextAnimatorClipInfo);
}
