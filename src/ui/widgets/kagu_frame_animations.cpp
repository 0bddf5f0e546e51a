/*
 * Loads a numbered series of sprites or materials and steps an image through it at a given rate.
 * InitSpriteAniInfo starts a coroutine that requests all frames, waits until each has answered,
 * keeps them only if the series is complete, and then sets the flag without which Update does not
 * advance. Play, PlayReverse and Resume just set flags that Update reads, and frames reach the
 * image through show. The base template holds this flow; the subclasses supply paths, owner and
 * the way a frame is put on the image. Requested paths are recorded for their later release.
 */
#include "ui/widgets/kagu_frame_animations.h"

#include <algorithm>
#include <exception>

#include "base/failure.h"
#include "base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"
#include "ui/widgets/key_info.h"

namespace VUSK::UI {

using RoviraDezeri::Engine::ResourceManager;

// ---- what both share ----

template <class Frame>
void KAGUFrameAnimation<Frame>::Awake() {
  ImageSource = object()->GetComponent<engine::Image>();
}

template <class Frame>
void KAGUFrameAnimation<Frame>::show(int32_t idx) {
  if (!ImageSource) {
    IsPlaying = false;
    return;
  }
  // Done once per component, so code that switches the image off later is not overruled by the
  // next frame.
  if (!ImageSourceEnabled) {
    ImageSource->set_enabled(true);
    ImageSourceEnabled = true;
  }
  const auto& list = frames();
  // An index outside the list is no error: the default frame shows, and mCurFrame still takes the
  // index as given.
  const bool framed = idx >= 0 && static_cast<size_t>(idx) < list.size();
  put(*ImageSource, framed ? list[static_cast<size_t>(idx)] : default_frame());
  mCurFrame = idx;
  if (bNativeSize) ImageSource->SetNativeSize();
}

template <class Frame>
void KAGUFrameAnimation<Frame>::Update() {
  const auto count = static_cast<int32_t>(frames().size());
  if (!bInitialized || !IsPlaying || count == 0) return;
  mDelta += engine::Time::current().delta_time();
  // At FPS 5 a change needs more than 0.2 seconds. One update moves by one frame at most, however
  // long it took; at FPS 0 the limit is infinite and nothing moves.
  if (mDelta <= 1 / FPS) return;
  mDelta = 0;  // the excess is dropped, not carried
  // The clamp pulls in an index left by SetSprite or by a longer series. With 4 frames, 9 becomes
  // 4; forwards that gives 5, past the end, and backwards 3, the last frame.
  mCurFrame = std::clamp(mCurFrame, -1, count) + (Foward ? 1 : -1);
  if (mCurFrame >= 0 && mCurFrame < count) return show(mCurFrame);
  const bool past_end = mCurFrame >= count;
  // With 4 frames, looping goes from 3 to 0 forwards and from 0 to 3 backwards.
  if (Loop) return show(past_end ? 0 : count - 1);
  // The last frame shown stays; the index waits just outside, for the way back.
  IsPlaying = false;
  mCurFrame = past_end ? count : -1;
}

template <class Frame>
void KAGUFrameAnimation<Frame>::Play() {
  // The index stays where it is. After a forward end without Loop it is already past the last
  // frame, so Play stops again at the next step; Rewind is the way to start over.
  IsPlaying = true;
  Foward = true;
}

template <class Frame>
void KAGUFrameAnimation<Frame>::PlayReverse() {
  IsPlaying = true;
  Foward = false;
}

template <class Frame>
void KAGUFrameAnimation<Frame>::Pause(bool setDefault) {
  IsPlaying = false;
  // This also sets the index to -1, so a forward Resume goes on with frame 0.
  if (setDefault) show(-1);
}

template <class Frame>
void KAGUFrameAnimation<Frame>::Resume() {
  // Keeps the direction of the last Play or PlayReverse.
  IsPlaying = true;
}

template <class Frame>
void KAGUFrameAnimation<Frame>::Stop() {
  if (!frames().empty()) {
    mCurFrame = 0;
    show(-1);
  }
  IsPlaying = false;
  // Blocks Update even if Play is called afterwards, until the end of a load sets the flag again.
  bInitialized = false;
}

template <class Frame>
void KAGUFrameAnimation<Frame>::Rewind() {
  // Before the frames are there this does nothing at all, so unlike Play it leaves no request to
  // start later.
  if (!ImageSource || frames().empty()) return;
  show(0);
  Play();
}

template <class Frame>
void KAGUFrameAnimation<Frame>::InitSpriteAniInfo(float fpsValue, int32_t frameCount,
                                                  const std::string& imagePrefix) {
  if (frameCount <= 0 || imagePrefix.empty()) return;
  FPS = fpsValue;
  // Two loads must not fill the same list. Paths the stopped one requested stay in mLoadList and
  // are released with the rest.
  if (mLoadHandle) mLoadHandle->stop();
  mLoadHandle = nullptr;
  CoroutineStarter* host = CoroutineStarter::Instance();
  if (!host) throw base::Failure(base::FailureKind::NullReference, "InitSpriteAniInfo: no CoroutineStarter");
  mLoadHandle = host->StartCoroutine(DoInitSpriteAniInfo(frameCount, imagePrefix));
}

template <class Frame>
engine::Step KAGUFrameAnimation<Frame>::DoInitSpriteAniInfo(int32_t frameCount, std::string imagePrefix) {
  return load(reflect::Ref<KAGUFrameAnimation>(this), frameCount, std::move(imagePrefix));
}

template <class Frame>
reflect::Ref<engine::StepHandle> KAGUFrameAnimation<Frame>::DoInitSpriteAniInfoForScripts(
    int32_t frameCount, std::string imagePrefix) {
  return DoInitSpriteAniInfo(frameCount, std::move(imagePrefix)).unstarted();
}

// Prefix and reference are taken by value because the coroutine outlives the call that made it; a
// reference to the caller's string could dangle after the first wait.
template <class Frame>
engine::Step KAGUFrameAnimation<Frame>::load(reflect::Ref<KAGUFrameAnimation> self, int32_t frameCount,
                                             std::string imagePrefix) {
  // During a second load bInitialized may still be true; the empty list is what keeps Update still
  // until the new frames arrive.
  self->frames().clear();
  // Pooled promises are reused once settled, so the answers are kept as they come rather than read
  // from the promises afterwards; a stopped load leaves them to this record alone.
  struct Answers {
    std::vector<reflect::Ref<Frame>> frames;
    std::vector<PromiseFailure> failures;
    size_t left = 0;
  };
  const auto answers = std::make_shared<Answers>();
  // Sized before any request, because answers may come in any order and each writes to its own
  // slot.
  answers->frames.resize(static_cast<size_t>(frameCount));
  answers->failures.resize(static_cast<size_t>(frameCount));
  answers->left = static_cast<size_t>(frameCount);
  std::vector<std::string> paths;
  auto& resources = ResourceManager::Instance();
  for (int32_t n = 1; n <= frameCount; ++n) {
    // Names count from 1 and slots from 0: sprite prefix "run" puts "run_1.png" in slot 0.
    const auto at = static_cast<size_t>(n - 1);
    paths.push_back(self->frame_path(imagePrefix, n));
    // Recorded before the request is made, so that ReleaseAll also covers a path still loading.
    self->mLoadList.push_back(paths.back());
    resources.GetAsset<Frame>(paths.back(), self->owner())
        ->OnPromiseEvent(
            [answers, at](const reflect::Ref<Frame>& frame) {
              answers->frames[at] = frame;
              --answers->left;
            },
            [answers, at](PromiseFailure failure) {
              // A failure without an exception gets one here, since a non-null entry is what marks
              // the slot as failed below.
              answers->failures[at] = failure ? failure : std::make_exception_ptr(base::Failure("null"));
              --answers->left;
            });
  }
  while (answers->left > 0) co_await engine::NextFrame{};
  // The component may have been destroyed during the wait, so this is tested before any member is
  // used. A load no longer wanted leaves the flag and the handle alone.
  if (!self.alive() || !self->still_wanted(imagePrefix)) co_return;
  bool complete = true;
  // Ends at the first bad frame, so a load logs one problem at most.
  for (size_t i = 0; i < paths.size() && complete; ++i) {
    complete = answers->frames[i] && !answers->failures[i];
    if (answers->failures[i])
      ResourceManager::LogException(answers->failures[i]);
    else if (!answers->frames[i])
      D::LogException(std::string_view("frame not found: " + paths[i]));
  }
  // All or nothing: one missing frame leaves the list empty, and Update then has nothing to step
  // through.
  if (complete) {
    self->frames() = std::move(answers->frames);
    if (self->ImageSource) self->show(0);
    self->loaded();
  }
  self->bInitialized = true;
  self->mLoadHandle = nullptr;
}

template <class Frame>
void KAGUFrameAnimation<Frame>::ReleaseAll() {
  auto& resources = ResourceManager::Instance();
  const auto owner = this->owner();
  // A path requested twice is listed twice and so released twice.
  for (const auto& path : mLoadList) resources.DestroyOrCancelAssetIgnoreError(path, owner);
  // Without this, OnDestroy would release the same paths again after ClearCurrentRes.
  mLoadList.clear();
}

template <class Frame>
void KAGUFrameAnimation<Frame>::OnDestroy() {
  // The load runs on the shared CoroutineStarter and would not end with this component by itself.
  // It is stopped before its paths are released.
  if (mLoadHandle) mLoadHandle->stop();
  mLoadHandle = nullptr;
  ReleaseAll();
}

// The member bodies are defined in this source file, so each frame type in use needs its
// instantiation here.
template class KAGUFrameAnimation<engine::Sprite>;
template class KAGUFrameAnimation<engine::Material>;

// ---- sprites ----

void KAGUSpriteAnimation::Start() {
  // show switches the image on again with the first frame.
  if (ImageSource && !ImageSource->sprite()) ImageSource->set_enabled(false);
}

std::string KAGUSpriteAnimation::frame_path(const std::string& prefix, int32_t n) const {
  return base::compose("{0}_{1}.png", prefix, n);
}

// ---- materials ----

void KAGUMaterialAnimation::Awake() {
  // The base call finds ImageSource, so it has to come first.
  KAGUFrameAnimation::Awake();
  if (ImageSource && m_DefaultMaterial) ImageSource->set_material(m_DefaultMaterial);
}

void KAGUMaterialAnimation::InitSpriteAniInfo(float fpsValue, int32_t frameCount,
                                              const std::string& imagePrefix) {
  // Comes before the check of the arguments, so a call with 0 frames or an empty prefix still
  // releases the old series and hides the image.
  ClearCurrentRes();
  if (ImageSource) ImageSource->set_enabled(false);
  if (frameCount <= 0 || imagePrefix.empty()) return;
  // Stamped before the load starts, because still_wanted compares against it when the load ends.
  // Loads that scripts start through DoInitSpriteAniInfo are not held in mLoadHandle, so stopping
  // that handle does not reach them.
  KeyInfo::Stamp(gameObject(), imagePrefix);
  KAGUFrameAnimation::InitSpriteAniInfo(fpsValue, frameCount, imagePrefix);
}

void KAGUMaterialAnimation::ClearCurrentRes() { ReleaseAll(); }

std::string KAGUMaterialAnimation::frame_path(const std::string& prefix, int32_t n) const {
  return base::compose("{0}_{1}.mat", prefix, n);
}

bool KAGUMaterialAnimation::still_wanted(const std::string& prefix) const {
  return KeyInfo::IsCurrent(gameObject(), prefix);
}

void KAGUMaterialAnimation::loaded() {
  // show enables the image only once, so from the second series on this is what makes it visible
  // again. After a failed load it stays off.
  if (ImageSource) ImageSource->set_enabled(true);
}

}  // namespace VUSK::UI

namespace {

/// The members both flip-books show to scripts and templates. The frames and the paths are read
/// only: a copy of the object must not release what it never requested.
template <class C>
void describe_frame_animation(reflect::TypeBuilder<C>& type) {
  type.field("ImageSource", &C::ImageSource);
  type.field("ImageSourceEnabled", &C::ImageSourceEnabled);
  type.field("mCurFrame", &C::mCurFrame);
  type.field("mDelta", &C::mDelta);
  type.field("FPS", &C::FPS);
  type.field("IsPlaying", &C::IsPlaying);
  type.field("Foward", &C::Foward);
  type.field("Loop", &C::Loop);
  type.field("bInitialized", &C::bInitialized);
  type.field("bNativeSize", &C::bNativeSize);
  type.property("mLoadList", &C::get_LoadList);
  type.property("FrameCount", &C::get_FrameCount);
  type.method("InitSpriteAniInfo", &C::InitSpriteAniInfo);
  // Scripts get the variant that returns an unstarted handle under the plain name.
  type.method("DoInitSpriteAniInfo", &C::DoInitSpriteAniInfoForScripts);
  type.method("Play", &C::Play);
  type.method("PlayReverse", &C::PlayReverse);
  type.method("Pause", &C::Pause);
  type.method("Resume", &C::Resume);
  type.method("Stop", &C::Stop);
  type.method("Rewind", &C::Rewind);
}

}  // namespace

VUSK_CLASS(VUSK::UI::KAGUSpriteAnimation, engine::Component) {
  type.static_field("KAGUSpriteAnimation_OWNER", &Self::KAGUSpriteAnimation_OWNER);
  type.field("m_DefaultSprite", &Self::m_DefaultSprite);
  type.property("SpriteFrames", &Self::get_SpriteFrames);
  describe_frame_animation(type);
  type.method("SetSprite", &Self::SetSprite);
}

VUSK_CLASS(VUSK::UI::KAGUMaterialAnimation, engine::Component) {
  type.field("m_DefaultMaterial", &Self::m_DefaultMaterial);
  type.property("MaterialFrames", &Self::get_MaterialFrames);
  describe_frame_animation(type);
  type.method("ClearCurrentRes", &Self::ClearCurrentRes);
}
