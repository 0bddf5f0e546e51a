/*
 * Turns a progress value into the length of a front image and redraws it only when needed. The
 * setter and the per-frame Update share one gate made of mDirty and m_LastProgress, and Apply does
 * the sizing behind it. The setters for the image and the width limits do not raise mDirty, so
 * what they change shows at the next apply.
 */
#include "ui/widgets/kagu_sliced_progress_bar.h"

#include <algorithm>
#include <cmath>

#include "reflect/builder.h"
#include "ui/widgets/progress_bar_frame.h"

namespace VUSK::UI {

void KAGUSlicedProgressBar::set_Progress(float value) {
  mProgress = progress_bar::clamp01(value);
  mDirty = true;
  Update();
}

void KAGUSlicedProgressBar::Update() {
  // The change is measured from m_LastProgress, which moves only when the threshold is reached, so
  // a slow drift written straight into the mProgress field adds up until it is applied.
  if (std::abs(double(mProgress) - double(m_LastProgress)) >= 0.000001) {
    mDirty = true;
    m_LastProgress = mProgress;
  } else if (!mDirty) {
    return;
  }
  mDirty = false;
  Apply();
}

void KAGUSlicedProgressBar::Apply() {
  if (!progressBar) return;
  // With mMinWidth 10 and mMaxWidth 200, a progress of 0.5 gives 100, while 0.02 gives 4 and is
  // raised to 10.
  progress_bar::set_length(progressBar->rectTransform(), bWidth, std::max(mMinWidth, mProgress * mMaxWidth));
  FixProgressNotUpdate();
}

void KAGUSlicedProgressBar::FixProgressNotUpdate() {
  progress_bar::redraw(Fix_Progress_Update, progressBar ? progressBar->object() : nullptr);
}

void KAGUSlicedProgressBar::UpdateProgressContent(float maxWidth) {
  engine::Transform* parent = transform().parent();
  progress_bar::set_length(parent, bWidth, maxWidth);
  // A missing parent is checked here before it is asked for its own parent.
  progress_bar::set_length(parent ? parent->parent() : nullptr, bWidth, maxWidth);
  progress_bar::set_length(&transform(), bWidth, maxWidth - rightBorder);
  mMaxWidth = maxWidth;
}

void KAGUSlicedProgressBar::SetProgressWidth(float p) {
  // There is no lower limit and no redraw here, and the next apply overwrites this length because
  // mProgress is unchanged.
  if (progressBar) progress_bar::set_length(progressBar->rectTransform(), bWidth, std::min(p, mMaxWidth));
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUSlicedProgressBar, engine::Component) {
  type.static_field("Fix_Progress_Update", &Self::Fix_Progress_Update);
  type.field("progressBar", &Self::progressBar);
  type.field("bWidth", &Self::bWidth);
  type.field("mMaxWidth", &Self::mMaxWidth);
  type.field("mMinWidth", &Self::mMinWidth);
  type.field("mProgress", &Self::mProgress);
  type.field("m_LastProgress", &Self::m_LastProgress);
  type.field("mDirty", &Self::mDirty);
  type.field("rightBorder", &Self::rightBorder);
  type.property("Progress", &Self::get_Progress, &Self::set_Progress);
  type.property("MaxWidth", &Self::get_MaxWidth);
  type.method("Update", &Self::Update);
  type.method("UpdateProgressContent", &Self::UpdateProgressContent);
  type.method("SetProgressWidth", &Self::SetProgressWidth);
  type.method("SetFrontImage", &Self::SetFrontImage);
  type.method("SetMaxWidth", &Self::SetMaxWidth);
  type.method("SetMinWidth", &Self::SetMinWidth);
  type.method("GetProgressBarImg", &Self::GetProgressBarImg);
}
