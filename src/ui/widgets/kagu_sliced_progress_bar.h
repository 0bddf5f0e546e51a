#pragma once
// A progress bar shown by the length of a sliced front image along one axis.
#include "engine/canvas/image.h"
#include "engine/scene/component.h"

namespace VUSK::UI {

class KAGUSlicedProgressBar final : public engine::Component {
 public:
  float get_Progress() const { return mProgress; }
  /// Clamped to [0, 1] and shown at once, however small the change.
  void set_Progress(float value);
  float get_MaxWidth() const { return mMaxWidth; }

  /// Applies the progress when it moved since the last apply or an apply is due.
  void Update() override;
  /// The front image's length becomes max(mMinWidth, mProgress x mMaxWidth) along the bar's axis.
  void Apply();
  /// Switches the front image off and on, so that its sliced mesh is rebuilt at the new size.
  void FixProgressNotUpdate();
  /// Resizes the frame along the axis: parent and grandparent to maxWidth, this object to maxWidth
  /// less rightBorder. The front image keeps its size until the next apply.
  void UpdateProgressContent(float maxWidth);
  /// Sizes the front image to min(p, mMaxWidth) directly, leaving the progress aside.
  void SetProgressWidth(float p);
  void SetFrontImage(const reflect::Ref<engine::Image>& image) { progressBar = image; }
  void SetMaxWidth(float width) { mMaxWidth = width; }
  void SetMinWidth(float width) { mMinWidth = width; }
  reflect::Ref<engine::Image> GetProgressBarImg() const { return progressBar; }

  static inline bool Fix_Progress_Update = true;
  reflect::Ref<engine::Image> progressBar;
  bool bWidth = true;
  float mMaxWidth = 1;
  float mMinWidth = 0;
  float mProgress = 1;
  float m_LastProgress = 1;
  bool mDirty = false;
  float rightBorder = 2;
};

}  // namespace VUSK::UI
