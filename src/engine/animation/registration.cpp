// Script-facing descriptions of curves and their keys.
#include "engine/animation/animation_curve.h"
#include "reflect/builder.h"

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
