/*
 * Drives two kinds of bar from a value clamped to [0, 1]. KAGUProgressBar stores it and copies it
 * to the image's fill amount in Update, or at once when forced. KAGUAdpterSlicedProgressBar
 * instead resizes a mask over a front image that keeps its full inner width.
 */
#include "ui/widgets/kagu_progress_bar.h"

#include "reflect/builder.h"
#include "ui/widgets/progress_bar_frame.h"

namespace VUSK::UI {

void KAGUProgressBar::set_Progress(float value) { mProgress = progress_bar::clamp01(value); }

void KAGUProgressBar::UpdateProgress() {
  // This runs every frame, so the image is written only when the value differs.
  if (progressBar && progressBar->fillAmount() != mProgress) progressBar->set_fillAmount(mProgress);
}

void KAGUProgressBar::UpdateProgressForce(float progress) {
  set_Progress(progress);
  UpdateProgress();
}

void KAGUAdpterSlicedProgressBar::set_Progress(float value) {
  mProgress = progress_bar::clamp01(value);
  SetProgressWidth(mProgress);
}

void KAGUAdpterSlicedProgressBar::SetProgressWidth(float p) {
  // p is not clamped here; set_Progress does that before calling. With the default width 200 and
  // Edge 2, p = 0.5 gives (200 - 4) x 0.5 = 98.
  if (Mask) progress_bar::set_length(*Mask, true, (mMaxWidth - 2 * Edge) * p);
  FixProgressNotUpdate();
}

void KAGUAdpterSlicedProgressBar::FixProgressNotUpdate() {
  progress_bar::redraw(Fix_Progress_Update, Mask ? Mask->object() : nullptr);
}

void KAGUAdpterSlicedProgressBar::UpdateProgressContent(float maxWidth) {
  mMaxWidth = maxWidth;
  const float inner = maxWidth - 2 * Edge;
  if (Bg) progress_bar::set_length(*Bg, true, maxWidth);
  if (Mask) {
    // The mask is left at full inner width whatever mProgress holds, so set the progress after the
    // layout, not before.
    progress_bar::set_length(*Mask, true, inner);
    // inner is short by Edge on both sides: a width of 200 gives 196, moved in by 2.
    Mask->set_anchored_position({Edge, 0});
  }
  if (progressBar) {
    engine::RectTransform& front = progressBar->rectTransform();
    progress_bar::set_length(front, true, inner);
    front.set_anchored_position({0, 0});
  }
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUProgressBar, engine::Component) {
  type.field("progressBar", &Self::progressBar);
  type.field("mProgress", &Self::mProgress);
  type.property("Progress", &Self::get_Progress, &Self::set_Progress);
  type.method("UpdateProgress", &Self::UpdateProgress);
  type.method("UpdateProgressForce", &Self::UpdateProgressForce);
}

VUSK_CLASS(VUSK::UI::KAGUAdpterSlicedProgressBar, engine::Component) {
  type.static_field("Fix_Progress_Update", &Self::Fix_Progress_Update);
  type.field("Bg", &Self::Bg);
  type.field("Mask", &Self::Mask);
  type.field("progressBar", &Self::progressBar);
  type.field("mMaxWidth", &Self::mMaxWidth);
  type.field("mMinWidth", &Self::mMinWidth);
  type.field("mProgress", &Self::mProgress);
  type.field("Edge", &Self::Edge);
  type.property("Progress", &Self::get_Progress, &Self::set_Progress);
  type.property("MaxWidth", &Self::get_MaxWidth);
  type.property("MinWidth", &Self::get_MinWidth);
  type.method("SetProgressWidth", &Self::SetProgressWidth);
  type.method("UpdateProgressContent", &Self::UpdateProgressContent);
  type.method("SetMaxWidth", &Self::SetMaxWidth);
  type.method("SetMinWidth", &Self::SetMinWidth);
  type.method("SetFrontImage", &Self::SetFrontImage);
  type.method("GetProgressBarImg", &Self::GetProgressBarImg);
}
