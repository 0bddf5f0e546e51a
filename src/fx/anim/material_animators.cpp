/*
 * Carries plain component fields into materials in LateUpdate, and plays a clip in either
 * direction. The image animators remember the last value they handled and write again when it
 * differs, while AnimationMaterialFloatCatch writes without comparing. Awake must come first for
 * the image animators, as it finds the image and the property id.
 */
#include "fx/anim/material_animators.h"

#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "fx/anim/animation_events.h"
#include "reflect/builder.h"

namespace {

// Floats are compared with a tolerance. The old value moves on only when a change is seen, so a
// slow drift adds up until it counts.
bool changed(float value, float old) { return !nearly_equal(value, old); }
template <class V>
bool changed(const V& value, const V& old) {
  return !(value == old);
}

void write(engine::Material& m, int32_t id, float v) { m.SetFloat(id, v); }
void write(engine::Material& m, int32_t id, engine::Color v) { m.SetColor(id, v); }
void write(engine::Material& m, int32_t id, engine::Vector4 v) { m.SetVector(id, v); }

}  // namespace

template <class V>
void AnimateImageMaterialValue<V>::Awake() {
  _image = object()->template GetComponent<engine::Image>();
  if (_image) _materialForRendering = _image->materialForRendering();
  _propertyId = engine::Shader::PropertyToID(_propertyName);
}

template <class V>
void AnimateImageMaterialValue<V>::LateUpdate() {
  // The float's old value starts at the lowest float, so even 0 is written in the first frame.
  // Colour and vector start from zeros, so a zero value leaves the material as it is until the
  // value changes.
  if (!changed(_value, _valueOld)) return;
  if (_materialForRendering) write(*_materialForRendering, _propertyId, _value);
  _valueOld = _value;
}

// The member bodies live in this file, so each value type has to be instantiated here; a new one
// also needs a write overload above.
template class AnimateImageMaterialValue<engine::Color>;
template class AnimateImageMaterialValue<float>;
template class AnimateImageMaterialValue<engine::Vector4>;

const int32_t AnimateMaterial::ID_CLIP = engine::Shader::PropertyToID("_Clip");
const int32_t AnimateMaterial::ID_RAMP_COLOR = engine::Shader::PropertyToID("_RampColor");

void AnimateMaterial::Awake() {
  _image = object()->GetComponent<engine::Image>();
  // Forced, because a starting value equal to the old one, such as a clip of 0, would otherwise
  // never reach the material.
  ChangeMaterialClip(true);
  ChangeMaterialRampColor(true);
}

void AnimateMaterial::LateUpdate() {
  ChangeMaterialClip(false);
  ChangeMaterialRampColor(false);
}

void AnimateMaterial::ChangeMaterialClip(bool force) {
  if (!force && !changed(_clip, _oldClip)) return;
  // The material is asked for at each write rather than kept. A material swapped in later gets the
  // value at its next change, since only the value is compared.
  if (const auto m = _image ? _image->materialForRendering() : nullptr) m->SetFloat(ID_CLIP, _clip);
  _oldClip = _clip;
}

void AnimateMaterial::ChangeMaterialRampColor(bool force) {
  if (!force && !changed(_rampColor, _oldRampColor)) return;
  if (const auto m = _image ? _image->materialForRendering() : nullptr)
    m->SetColor(ID_RAMP_COLOR, _rampColor);
  _oldRampColor = _rampColor;
}

void AnimationMaterialFloatCatch::LateUpdate() {
  const auto graphic = object()->GetComponent<engine::Graphic>();
  // A material set beforehand wins over the graphic's. Once found it is kept; until then the
  // search repeats each frame.
  if (!mat) mat = graphic ? graphic->material() : nullptr;
  if (!mat) return;
  mat->SetFloat(propertyName, value);
}

void AnimationSpeepUp::play(float speed) {
  if (!Animation) return;
  Animation->wrapMode = engine::WrapMode::Once;
  // The speed sits on the clip's state, 1 for forward and -1 for backward, and is set before the
  // clip is played.
  if (const auto state = Animation->get_Item(ClipName)) state->speed = speed;
  Animation->Play(ClipName);
}

void AnimationSpeepUp::SpeedFast() {
  if (_speedUp) return;
  _speedUp = true;
  play(1);
}

void AnimationSpeepUp::SpeedReset() {
  // The flag makes the two calls alternate: a reset before the first SpeedFast, or a second one in
  // a row, does nothing.
  if (!_speedUp) return;
  _speedUp = false;
  play(-1);
}

namespace {
template <class T>
void describe_material_value(reflect::TypeBuilder<T>& type) {
  type.field("_name", &T::_name);
  type.field("_propertyName", &T::_propertyName);
  type.field("_value", &T::_value);
  type.field("_image", &T::_image);
}
}  // namespace

VUSK_CLASS(AnimateImageMaterialColor, engine::Component) { describe_material_value(type); }
VUSK_CLASS(AnimateImageMaterialFloat, engine::Component) { describe_material_value(type); }
VUSK_CLASS(AnimateImageMaterialVector, engine::Component) { describe_material_value(type); }

VUSK_CLASS(AnimateMaterial, engine::Component) {
  type.field("_clip", &Self::_clip);
  type.field("_rampColor", &Self::_rampColor);
}

VUSK_CLASS(AnimationMaterialFloatCatch, engine::Component) {
  type.field("propertyName", &Self::propertyName);
  type.field("value", &Self::value);
  type.field("mat", &Self::mat);
  type.field("new_mat", &Self::new_mat);
}

VUSK_CLASS(AnimationSpeepUp, engine::Component) {
  type.field("Animation", &Self::Animation);
  type.field("ClipName", &Self::ClipName);
  type.method("SpeedFast", &Self::SpeedFast);
  type.method("SpeedReset", &Self::SpeedReset);
}
