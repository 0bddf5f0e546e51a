#pragma once
// Components that change how a text shows without the scripts driving it: a growing ellipsis, the
// largest size that fits, a two-phase pop-in, no-break spaces, an animated font size, and outline
// and shadow alphas that follow a canvas group.
#include <array>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/scene/component.h"
#include "engine/text/text.h"

/// ".", "..", "..." in fixed steps, once or looping.
class SimpleTextTyper final : public engine::Component {
 public:
  static constexpr int32_t c_SIZE = 3;
  static inline const std::array<std::string, c_SIZE> s_TextString{".", "..", "..."};

  void Awake() override;
  void OnDisable() override { reset(); }
  void Update() override;
  /// `duration` seconds a step; it must be above 0.
  void StartTyperEffect(bool loop, float duration);

  reflect::Ref<engine::Text> _text;
  bool _ticking = false;
  float _tickingTime = 0;
  bool _loopCfg = false;
  float _durationCfg = 0;

 private:
  void reset();
  void show(const std::string& text) const;
};

/// The largest font size at which the whole text fits its box, whenever the text changes.
class TextFontSizeFitter final : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  int32_t _maxLines = 99;
  reflect::Ref<engine::Text> _text;
  bool _bestFitBackup = false;
  int32_t _resizeTextMinSizeBackup = 0;
  int32_t _resizeTextMaxSizeBackup = 0;
  std::string _lastContent;

 private:
  void fit();
};

/// Font size and outline width along one curve, then the scale along a second.
class TextSizeAnim final : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override { elapsedTime = 0; }
  void Update() override;

  reflect::Ref<engine::Text> CurText;
  reflect::Ref<engine::Outline> CurOutline;
  reflect::Ref<engine::AnimationCurve> FirstCurve, SecondCurve;
  float FirstAnimTime = 1;
  float SecondAnimTime = 1;
  engine::Vector2 SizeBetween{1, 100};
  engine::Vector2 OutlineSizeBetween{2, 6};
  float elapsedTime = 0;

 private:
  void size_step(float r) const;
  void scale_step(float r) const;
};

/// Keeps ordinary spaces of the text from breaking lines, by replacing them with U+00A0.
class TextSpaceReplacementUtil final : public engine::Component {
 public:
  static inline const std::string no_breaking_space = "\u00A0";

  void Awake() override;
  void OnDestroy() override;

  reflect::Ref<engine::Text> text;

 private:
  void replace();
};

/// Lets an animation drive the font size through an integer field.
class KAGUTextSizeAnimation final : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

  reflect::Ref<engine::Text> TextCom;
  int32_t TextSize = 0;
};

/// Fades the outline and shadow effects of a text with the alpha of a canvas group.
class KAGUAnimatorHelper4Text final : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  reflect::Ref<engine::CanvasGroup> ParentCanvasGroup;
  std::vector<reflect::Ref<engine::Outline>> m_OutlineList;
  std::vector<float> m_OutlineRawAlphaList;
  /// Every shadow-type effect, outlines included.
  std::vector<reflect::Ref<engine::Shadow>> m_ShadowList;
  std::vector<float> m_ShadowRawAlphaList;
  float m_LastCanvasAlpha = -1;
};
