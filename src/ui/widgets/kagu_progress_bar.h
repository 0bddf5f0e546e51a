#pragma once
// Progress bars shown by a filled front image, and by the width of a mask over the front image.
#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"

namespace VUSK::UI {

/// The progress is the front image's fill amount, caught up each frame.
class KAGUProgressBar final : public engine::Component {
 public:
  float get_Progress() const { return mProgress; }
  /// Clamped to [0, 1]; shown in the next frame.
  void set_Progress(float value);
  void UpdateProgress();
  void UpdateProgressForce(float progress);
  void Update() override { UpdateProgress(); }

  reflect::Ref<engine::Image> progressBar;
  float mProgress = 1;
};

/// The progress is the width of the mask that clips the front image; it acts only when called.
class KAGUAdpterSlicedProgressBar final : public engine::Component {
 public:
  float get_Progress() const { return mProgress; }
  /// Clamped to [0, 1], stored and shown at once.
  void set_Progress(float value);
  /// The mask becomes (mMaxWidth - 2 Edge) x p wide.
  void SetProgressWidth(float p);
  /// Switches the mask off and on, so that what it clips is redrawn.
  void FixProgressNotUpdate();
  /// Lays the background, the mask and the front image out for a bar maxWidth wide.
  void UpdateProgressContent(float maxWidth);
  float get_MaxWidth() const { return mMaxWidth; }
  float get_MinWidth() const { return mMinWidth; }
  void SetMaxWidth(float width) { mMaxWidth = width; }
  void SetMinWidth(float width) { mMinWidth = width; }
  void SetFrontImage(const reflect::Ref<engine::Image>& image) { progressBar = image; }
  reflect::Ref<engine::Image> GetProgressBarImg() const { return progressBar; }

  static inline bool Fix_Progress_Update = true;
  reflect::Ref<engine::RectTransform> Bg;
  reflect::Ref<engine::RectTransform> Mask;
  reflect::Ref<engine::Image> progressBar;
  float mMaxWidth = 200;
  float mMinWidth = 200;  ///< kept and reported only
  float mProgress = 1;
  float Edge = 2;
};

}  // namespace VUSK::UI
