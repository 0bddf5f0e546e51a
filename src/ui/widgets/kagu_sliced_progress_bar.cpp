#include "ui/widgets/kagu_sliced_progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void KAGUSlicedProgressBar::set_Progress(float value) {
  mProgress = std::clamp(value, 0.0f, 1.0f);
  mDirty = true;
  Update();
}

void KAGUSlicedProgressBar::Update() {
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
  const float length = std::max(mMinWidth, mProgress * mMaxWidth);
  engine::RectTransform& rect = progressBar->rectTransform();
  glm::vec2 size = rect.size_delta();
  (bWidth ? size.x : size.y) = length;
  rect.set_size_delta(size);
  FixProgressNotUpdate();
}

void KAGUSlicedProgressBar::FixProgressNotUpdate() {
  if (!Fix_Progress_Update || !progressBar || !progressBar->object()) return;
  const auto& target = progressBar->object();
  target->SetActive(false);
  target->SetActive(true);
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
}
