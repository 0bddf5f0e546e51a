#pragma once
// Layout components that size or place rectangles by rules the engine's layout groups lack.
#include <array>

#include "engine/canvas/layout_group.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"
#include "engine/text/text_generator.h"

/// A vertical layout group that leaves its children's horizontal placement alone unless locked.
class AutoVerticalLayoutGroup final : public engine::VerticalLayoutGroup {
 public:
  bool lockHorizontal = false;
  void SetLayoutHorizontal() override;
};

/// A horizontal layout group that leaves its children's vertical placement alone unless locked.
class AutoHorizontalLayoutGroup final : public engine::HorizontalLayoutGroup {
 public:
  bool lockVertical = false;
  void SetLayoutVertical() override;
};

/// Each frame sizes its rectangle to the box around its active descendants' rectangles, each taken
/// at its local position, and the origin; never below `MinSize`.
class AutoCalcSizeDelta final : public engine::Component {
 public:
  engine::Vector2 MinSize;
  void Update() override;
};

/// Wraps its rectangle around its children plus the padding, and moves itself and them so that the
/// children keep their places on screen. Runs in its first frame and on ForceCalcOnce.
class AutoLayoutBackground final : public engine::Component {
 public:
  bool m_Dirty = false;
  engine::RectOffset m_Padding;
  std::array<engine::Vector3, 4> m_Corners{};  ///< scratch: the last child's corners, in own space
  reflect::Ref<engine::RectTransform> m_CacheRect;

  void Start() override { m_Dirty = true; }
  void Update() override;
  void ForceCalcOnce();
};

/// Narrows a text's rectangle to the width its string needs, never past the width it was made with.
class AutoShrunkTextWidth final : public engine::Component {
 public:
  reflect::Ref<engine::Text> m_Text;
  float allTextWidth = 0;
  reflect::Ref<engine::RectTransform> m_Rect;
  engine::Vector2 m_OriginSize;
  reflect::Ref<engine::TextGenerator> textGenerator;
  engine::TextGenerationSettings textGenerationSettings;

  void Awake() override;
  void Update() override { Vello_ForceShrunk(); }
  /// One shrink step now.
  void Vello_ForceShrunk();
};

/// Makes a large background envelope the screen when the screen's aspect ratio falls outside the
/// range the background covers at the facade's reference size.
class BigBackgroundAdapter final : public engine::Component {
 public:
  void Awake() override { DoFitScreen(); }
  void DoFitScreen();
};
