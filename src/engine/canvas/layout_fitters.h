/*
 * Declares a fitter that works inside the layout pass and one that works outside it.
 * ContentSizeFitter answers events with SetDirty and does its sizing later, through the SetLayout
 * methods; AspectRatioFitter sizes on the event itself and leaves those methods empty.
 */
#pragma once
// Fitters: components that size their own rectangle, from its content or from an aspect ratio.
#include <cstdint>

#include "engine/canvas/layout_element.h"
#include "engine/scene/rect_transform.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
 public:
  // Each axis has its own mode, so width can follow the content while height stays free.
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode m_HorizontalFit = FitMode::Unconstrained;
  FitMode m_VerticalFit = FitMode::Unconstrained;

  FitMode horizontalFit() const { return m_HorizontalFit; }
  void set_horizontalFit(FitMode mode);
  FitMode verticalFit() const { return m_VerticalFit; }
  void set_verticalFit(FitMode mode);

  void SetLayoutHorizontal() override { fit(0); }
  void SetLayoutVertical() override { fit(1); }
  void SetDirty();

  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  // A rectangle resized from elsewhere is queued again, so that the fit is restored.
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 private:
  void fit(int axis);
};

class AspectRatioFitter : public Component, public ILayoutSelfController {
 public:
  // The two Controls modes leave the named side alone and derive the other; the parent modes also
  // take over anchors and position.
  enum class AspectMode : int32_t {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    /// Covers the parent, overhanging on one axis.
    EnvelopeParent = 4,
  };
  AspectMode m_AspectMode = AspectMode::None;
  // Width divided by height: 2 means twice as wide as high.
  float m_AspectRatio = 1;

  AspectMode aspectMode() const { return m_AspectMode; }
  void set_aspectMode(AspectMode mode);
  float aspectRatio() const { return m_AspectRatio; }
  void set_aspectRatio(float ratio);

  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}
  /// Applies the mode to the rectangle now.
  void UpdateRect();

  void OnEnable() override { UpdateRect(); }
  void OnRectTransformDimensionsChange() override { UpdateRect(); }

 private:
  // Set while UpdateRect changes the rectangle, whose own change notices lead back to it.
  bool updating_ = false;
};

}  // namespace engine
