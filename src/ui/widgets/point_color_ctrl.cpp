/*
 * Keeps two lists and sends each one whole to the material as a shader array; a setter changes one
 * slot and can put the sending off. Awake picks the material before it fills the lists, since
 * nothing is sent without one. StartPlayUnlockAni readies a sweep, Update advances it and writes
 * its progress to the slot, and InvokeOnFinishAction ends it. During a sweep crt_ is a position in
 * ItemRectList and UnlockIdx a slot of the arrays, and the two may differ.
 */
#include "ui/widgets/point_color_ctrl.h"

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace {
bool in_range(int32_t idx) { return idx >= 0 && idx < PointColorCtrl::kMaxColorArrayCount; }
}  // namespace

void PointColorCtrl::Awake() {
  // An image set beforehand wins over the one on this object. With neither, mMat stays as it was
  // and the lists are filled all the same.
  const auto image = _attachImage ? _attachImage : object()->GetComponent<engine::Image>();
  // The image's own material only: writing arrays into the shared default would reach every image.
  if (image) mMat = image->m_Material;
  InitArrays();
}

void PointColorCtrl::InitArrays() {
  mColorList.assign(kMaxColorArrayCount, engine::Color{1, 1, 1, 1});
  mUnlockUProgressList.assign(kMaxColorArrayCount, kUnlocked);
  UpdateColorArray();
  UpdateUnlockProgressArray();
}

void PointColorCtrl::SetColorIndex(int32_t idx, engine::Color color, bool immediatelyUpdateMat) {
  // The second test is needed because mColorList is a public field that may have been replaced by
  // a shorter list. A bad index is dropped silently.
  if (!in_range(idx) || idx >= static_cast<int32_t>(mColorList.size())) return;
  mColorList[static_cast<size_t>(idx)] = color;
  // Passing false lets a caller change several slots and send them with one UpdateColorArray.
  if (immediatelyUpdateMat) UpdateColorArray();
}

void PointColorCtrl::UpdateColorArray() {
  if (mMat) mMat->SetColorArray("_ColorArray", mColorList);
}

void PointColorCtrl::SetUnlockProgressAtIndex(int32_t idx, float value, bool immediatelyUpdateMat) {
  if (!in_range(idx) || idx >= static_cast<int32_t>(mUnlockUProgressList.size())) return;
  mUnlockUProgressList[static_cast<size_t>(idx)] = value;
  if (immediatelyUpdateMat) UpdateUnlockProgressArray();
}

void PointColorCtrl::UpdateUnlockProgressArray() {
  if (mMat) mMat->SetFloatArray("_UnlockProgressArray", mUnlockUProgressList);
}

PointColorItemRectList PointColorCtrl::get_CrtUnlockItemRect() const {
  if (crt_ < 0 || crt_ >= static_cast<int32_t>(ItemRectList.size())) return {};
  // A copy, so changing it does not steer the sweep.
  return ItemRectList[static_cast<size_t>(crt_)];
}

void PointColorCtrl::StartPlayUnlockAni(int32_t idx, float unlockSpeed,
                                        const reflect::Delegate<void(int32_t)>& onFinish) {
  if (idx < 0 || idx >= static_cast<int32_t>(mUnlockUProgressList.size())) return;
  int32_t found = -1;
  // The first entry with this Idx wins. Slot 7 may be described at position 0, which gives crt_ 0
  // and UnlockIdx 7.
  for (size_t i = 0; i < ItemRectList.size() && found < 0; ++i)
    if (ItemRectList[i].Idx == idx) found = static_cast<int32_t>(i);
  // A rejected start changes nothing: onFinish is not called and a sweep already running goes on.
  if (found < 0) return;
  UnlockAniSpeed = unlockSpeed;
  UnlockIdx = idx;
  IsUnlocking = true;
  OnFinishPlayUnlockAni = onFinish;
  crt_ = found;
  auto& entry = ItemRectList[static_cast<size_t>(found)];
  entry.mAreaRangeIdx = 0;
  // Without areas the sweep finishes at once and the slot keeps its value. The state is set before
  // this because the callback may start another sweep.
  if (entry.ItemRectList.empty()) return InvokeOnFinishAction();
  entry.mUnlockProgress = entry.ItemRectList.front().MinX;
}

void PointColorCtrl::Update() {
  if (!IsUnlocking || crt_ < 0 || crt_ >= static_cast<int32_t>(ItemRectList.size())) return;
  auto& entry = ItemRectList[static_cast<size_t>(crt_)];
  const auto& areas = entry.ItemRectList;
  entry.mUnlockProgress += engine::Time::current().delta_time() * UnlockAniSpeed;
  // At most one area ends per frame, and the overshoot is dropped. With areas 0 to 0.2 and 0.6 to
  // 1, speed 0.5 and a 0.1 s frame, 0.19 becomes 0.24, passes 0.2 and jumps to 0.6.
  if (entry.mAreaRangeIdx < static_cast<int32_t>(areas.size()) &&
      entry.mUnlockProgress >= areas[static_cast<size_t>(entry.mAreaRangeIdx)].MaxX) {
    ++entry.mAreaRangeIdx;
    if (entry.mAreaRangeIdx < static_cast<int32_t>(areas.size()))
      entry.mUnlockProgress = areas[static_cast<size_t>(entry.mAreaRangeIdx)].MinX;
  }
  if (entry.mAreaRangeIdx >= static_cast<int32_t>(areas.size())) {
    SetUnlockProgressAtIndex(UnlockIdx, kUnlocked, true);
    // The callback may change ItemRectList, which entry and areas refer into, so neither is read
    // after this call.
    InvokeOnFinishAction();
    return;
  }
  SetUnlockProgressAtIndex(UnlockIdx, entry.mUnlockProgress, true);
}

void PointColorCtrl::InvokeOnFinishAction() {
  // Cleared first: a callback that starts the next sweep keeps it running.
  IsUnlocking = false;
  crt_ = -1;
  // UnlockIdx is not reset, so it still names the last slot swept. Called in mid-sweep, this
  // leaves the slot at its last written progress.
  if (OnFinishPlayUnlockAni) OnFinishPlayUnlockAni(UnlockIdx);
}

VUSK_CLASS(PointColorItemRect, void) {
  type.constructor<>();
  type.field("MinX", &Self::MinX);
  type.field("MaxX", &Self::MaxX);
}

VUSK_CLASS(PointColorItemRectList, void) {
  type.constructor<>();
  type.field("Idx", &Self::Idx);
  type.field("ItemRectList", &Self::ItemRectList);
  type.field("mAreaRangeIdx", &Self::mAreaRangeIdx);
  type.field("mUnlockProgress", &Self::mUnlockProgress);
}

VUSK_CLASS(PointColorCtrl, engine::Component) {
  type.constant("kMaxColorArrayCount", reflect::Value(int64_t{PointColorCtrl::kMaxColorArrayCount}));
  type.field("_attachImage", &Self::_attachImage);
  type.field("mMat", &Self::mMat);
  type.field("mColorList", &Self::mColorList);
  type.field("mUnlockUProgressList", &Self::mUnlockUProgressList);
  type.field("ItemRectList", &Self::ItemRectList);
  type.field("UnlockIdx", &Self::UnlockIdx);
  type.field("IsUnlocking", &Self::IsUnlocking);
  type.field("UnlockAniSpeed", &Self::UnlockAniSpeed);
  type.property("CrtUnlockItemRect", &Self::get_CrtUnlockItemRect);
  type.field("OnFinishPlayUnlockAni", &Self::OnFinishPlayUnlockAni);
  type.method("InitArrays", &Self::InitArrays);
  type.method("SetColorIndex", &Self::SetColorIndex);
  type.method("UpdateColorArray", &Self::UpdateColorArray);
  type.method("SetUnlockProgressAtIndex", &Self::SetUnlockProgressAtIndex);
  type.method("UpdateUnlockProgressArray", &Self::UpdateUnlockProgressArray);
  type.method("StartPlayUnlockAni", &Self::StartPlayUnlockAni);
  type.method("InvokeOnFinishAction", &Self::InvokeOnFinishAction);
}
