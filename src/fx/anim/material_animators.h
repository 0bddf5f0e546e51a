#pragma once
// Components that copy values, set by templates or animated by clips, into UI materials each
// frame; and the forward and backward play of one clip.
#include <limits>
#include <string>

#include "engine/animation/animation.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

/// One material property of the image on the same object, written when its value changed; the
/// material is the one the image rendered with when the component was made.
template <class V>
class AnimateImageMaterialValue : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;

  std::string _name;  ///< a label only
  std::string _propertyName;
  V _value{};
  reflect::Ref<engine::Image> _image;
  reflect::Ref<engine::Material> _materialForRendering;
  int32_t _propertyId = 0;
  V _valueOld;

 protected:
  explicit AnimateImageMaterialValue(V old) : _valueOld(old) {}
};

class AnimateImageMaterialColor final : public AnimateImageMaterialValue<engine::Color> {
 public:
  AnimateImageMaterialColor() : AnimateImageMaterialValue(engine::Color{0, 0, 0, 0}) { _value = _valueOld; }
};
class AnimateImageMaterialFloat final : public AnimateImageMaterialValue<float> {
 public:
  AnimateImageMaterialFloat() : AnimateImageMaterialValue(std::numeric_limits<float>::lowest()) {}
};
class AnimateImageMaterialVector final : public AnimateImageMaterialValue<engine::Vector4> {
 public:
  AnimateImageMaterialVector() : AnimateImageMaterialValue(engine::Vector4{0, 0, 0, 0}) {}
};

/// "_Clip" and "_RampColor" of the image's current material.
class AnimateMaterial final : public engine::Component {
 public:
  static const int32_t ID_CLIP;
  static const int32_t ID_RAMP_COLOR;

  void Awake() override;
  void LateUpdate() override;
  void ChangeMaterialClip(bool force);
  void ChangeMaterialRampColor(bool force);

  float _clip = 0;
  engine::Color _rampColor;
  float _oldClip = 0;
  engine::Color _oldRampColor;
  reflect::Ref<engine::Image> _image;
};

/// A float of the graphic's material, written every frame.
class AnimationMaterialFloatCatch final : public engine::Component {
 public:
  void LateUpdate() override;

  std::string propertyName;
  float value = 0;
  reflect::Ref<engine::Material> mat;
  reflect::Ref<engine::Material> new_mat;  ///< kept from the templates
};

/// Plays one clip forward, and back again from where it is.
class AnimationSpeepUp final : public engine::Component {
 public:
  void SpeedFast();
  void SpeedReset();

  reflect::Ref<engine::Animation> Animation;
  std::string ClipName;
  bool _speedUp = false;

 private:
  void play(float speed);
};
