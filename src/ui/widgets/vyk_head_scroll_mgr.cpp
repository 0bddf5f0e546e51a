/*
 * Moves a two-cell reel upward frame by frame and recycles it at a cell boundary.
 * StartRandomScroll resets the state and starts the motion, StartMatchDecScroll lets the curve
 * clock run, and Update moves the reel, then hands over to CheckScrollEdge. Once the clock has
 * passed the curve's end, the next boundary queues the stop texture in the lower cell, unless the
 * upper one already shows it, and the boundary after that ends the scroll and fires StopTexFinish.
 * Awake must have found the reel child, or nothing moves.
 */
#include "ui/widgets/vyk_head_scroll_mgr.h"

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace {
void set_size(const reflect::Ref<engine::RawImage>& image, engine::Vector2 size) {
  if (image) image->rectTransform().set_size_delta(size.glm());
}
}  // namespace

void VYKHeadScrollMgr::Awake() {
  if (const auto* rect = transform().as_rect()) mScrollSize = engine::Vector2(rect->size());
  // The last key's time marks the end of the slow-down; without a curve or keys the field keeps
  // its value.
  if (AniCur && AniCur->length() > 0) mEndCurveXVal = AniCur->keys().back().time;
  if (transform().childCount() > 0) mScrollTrans = reflect::Ref<engine::Transform>(&transform().GetChild(0));
  ResetCells();
}

void VYKHeadScrollMgr::ResetCells() {
  set_size(Image1, mScrollSize);
  if (Image2) Image2->transform().set_local_position({0, -mScrollSize.y, 0});
  set_size(Image2, mScrollSize);
}

void VYKHeadScrollMgr::AddTexture(const reflect::Ref<engine::Texture>& texture) {
  if (texture) TextureList.push_back(texture);
}

void VYKHeadScrollMgr::Show(const reflect::Ref<engine::RawImage>& image, int32_t index) const {
  if (image && index >= 0 && index < static_cast<int32_t>(TextureList.size()))
    image->set_texture(TextureList[static_cast<size_t>(index)]);
}

void VYKHeadScrollMgr::StartRandomScroll() {
  ResetCells();
  mScrollTime = 0;
  mHeadImIdx = 0;
  mInDecState = false;
  StartScroll = true;
  AutoStop = false;
  IsPausing = false;
  InitImageMaterials();
}

void VYKHeadScrollMgr::InitImageMaterials() {
  Show(Image1, mHeadImIdx);
  // With a single texture, index 1 lies outside the list, so the lower cell keeps its picture
  // until the first wrap.
  Show(Image2, mHeadImIdx + 1);
}

void VYKHeadScrollMgr::CalScrollCurveXValue() {
  if (StartScroll && !mInDecState) mScrollTime = 0;
}

void VYKHeadScrollMgr::Update() {
  if (IsPausing || !StartScroll || !mScrollTrans) return;
  CalScrollCurveXValue();
  const float step = engine::Time::current().smooth_delta_time();
  const float factor = AniCur ? AniCur->Evaluate(mScrollTime) : 1;
  glm::vec3 at = mScrollTrans->local_position();
  at.y += factor * step * SpeedCoeff;
  mScrollTrans->set_local_position(at);
  mScrollTime += step;
  CheckScrollEdge();
}

void VYKHeadScrollMgr::CheckScrollEdge() {
  if (!StartScroll || !mScrollTrans) return;
  const float height = mScrollSize.y;
  const float y = mScrollTrans->local_position().y;
  if (y < height) return;
  if (AutoStop) {
    // Stopping comes before the callback, so a callback that starts a new scroll is not undone.
    StopScroll();
    CallStopTexFinishAction();
    return;
  }
  // An empty list turns the reel on without changing what it shows.
  const bool heads = !TextureList.empty();
  if (heads) {
    // Next() takes a remainder by the list size, hence the check for an empty list.
    mHeadImIdx = Next(mHeadImIdx);
    Show(Image1, mHeadImIdx);
  }
  // Subtracting the height keeps the overshoot: with cells 100 high, y = 104 becomes 4, so the
  // motion stays even.
  mScrollTrans->set_local_position({0, y - height, 0});
  if (mScrollTime <= mEndCurveXVal) {
    if (heads) Show(Image2, Next(mHeadImIdx));
    return;
  }
  if (Image1 && Image1->texture() == mStopTex) {
    StopScroll();
    CallStopTexFinishAction();
    return;
  }
  // The stop texture enters from below and reaches the upper position at the next edge, where the
  // AutoStop branch ends the scroll.
  AutoStop = true;
  if (Image2) Image2->set_texture(mStopTex);
}

// Called on its own, this ends the scroll without the callback. The upper cell takes the stop
// texture as the reel returns to 0, so the picture that scrolled in stays in place.
void VYKHeadScrollMgr::StopScroll() {
  StartScroll = false;
  if (Image1 && mStopTex) Image1->set_texture(mStopTex);
  if (mScrollTrans) mScrollTrans->set_local_position({0, 0, 0});
}

void VYKHeadScrollMgr::CallStopTexFinishAction() {
  if (StopTexFinish) StopTexFinish();
}

VUSK_CLASS(VYKHeadScrollMgr, engine::Component) {
  type.field("AniCur", &Self::AniCur);
  type.field("SpeedCoeff", &Self::SpeedCoeff);
  type.field("Image1", &Self::Image1);
  type.field("Image2", &Self::Image2);
  type.field("StartScroll", &Self::StartScroll);
  type.field("AutoStop", &Self::AutoStop);
  type.field("TextureList", &Self::TextureList);
  type.field("StopTexFinish", &Self::StopTexFinish);
  type.field("IsPausing", &Self::IsPausing);
  type.field("mScrollTime", &Self::mScrollTime);
  type.field("mHeadImIdx", &Self::mHeadImIdx);
  type.field("mInDecState", &Self::mInDecState);
  type.field("mEndCurveXVal", &Self::mEndCurveXVal);
  type.field("mScrollSize", &Self::mScrollSize);
  type.field("mScrollTrans", &Self::mScrollTrans);
  type.field("mStopTex", &Self::mStopTex);
  type.method("AddTexture", &Self::AddTexture);
  type.method("ClearTextures", &Self::ClearTextures);
  type.method("SetStopTexture", &Self::SetStopTexture);
  type.method("StartRandomScroll", &Self::StartRandomScroll);
  type.method("StartMatchDecScroll", &Self::StartMatchDecScroll);
  type.method("StopScroll", &Self::StopScroll);
  type.method("InitImageMaterials", &Self::InitImageMaterials);
  type.method("CheckScrollEdge", &Self::CheckScrollEdge);
  type.method("CalScrollCurveXValue", &Self::CalScrollCurveXValue);
  type.method("CallStopTexFinishAction", &Self::CallStopTexFinishAction);
}
