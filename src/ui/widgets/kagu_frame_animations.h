#pragma once
// Flip-book animations on a UI image: a numbered series of sprites ("{prefix}_{n}.png") or of
// materials ("{prefix}_{n}.mat"), loaded at run time and stepped at a frame rate, forwards or
// backwards, once or looping.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/step/step_handle.h"
#include "resource/resource_owner.h"

namespace VUSK::UI {

/// What the two flip-books share. Frame index -1 is the default frame; the index stays within
/// -1 .. FrameCount, so that after an end the other direction plays at once. A load runs on the
/// shared step host, so it goes on while the image's object is inactive; `Play` before the load
/// has ended takes effect once it has. Every path requested is released when the component goes.
template <class Frame>
class KAGUFrameAnimation : public engine::Component {
 public:
  using FrameRef = reflect::Ref<Frame>;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Loads `frameCount` frames named from `imagePrefix` (numbered from 1) and takes `fpsValue`;
  /// a load still running is dropped. Nothing happens for no frames or an empty prefix. The first
  /// frame shows when the load ends; playing is left to the caller.
  virtual void InitSpriteAniInfo(float fpsValue, int32_t frameCount, const std::string& imagePrefix);
  /// The load itself, unstarted.
  engine::Step DoInitSpriteAniInfo(int32_t frameCount, std::string imagePrefix);
  /// The same as scripts get it, to start on a component of their choice.
  reflect::Ref<engine::StepHandle> DoInitSpriteAniInfoForScripts(int32_t frameCount, std::string imagePrefix);

  void Play();
  void PlayReverse();
  /// With `setDefault` the default frame shows, else the current one stays.
  void Pause(bool setDefault);
  void Resume();
  /// Shows the default frame and stays still until the next InitSpriteAniInfo.
  void Stop();
  /// Frame 0, then forwards.
  void Rewind();
  int32_t get_FrameCount() const { return static_cast<int32_t>(frames().size()); }
  std::vector<std::string> get_LoadList() const { return mLoadList; }

  reflect::Ref<engine::Image> ImageSource;  ///< the image on the same object
  bool ImageSourceEnabled = false;          ///< a frame has switched the image on
  int32_t mCurFrame = 0;
  float mDelta = 0;  ///< seconds since the last frame change
  float FPS = 5;
  bool IsPlaying = false;
  bool Foward = true;
  bool Loop = false;
  bool bInitialized = false;  ///< loaded, or the load failed
  bool bNativeSize = false;   ///< the image takes each frame's native size
  reflect::Ref<engine::StepHandle> mLoadHandle;
  std::vector<std::string> mLoadList;  ///< every path requested so far

 protected:
  /// Shows frame `idx` (-1: the default frame).
  void show(int32_t idx);
  void ReleaseAll();

  virtual std::vector<FrameRef>& frames() = 0;
  const std::vector<FrameRef>& frames() const { return const_cast<KAGUFrameAnimation*>(this)->frames(); }
  virtual FrameRef default_frame() const = 0;
  virtual void put(engine::Image& image, const FrameRef& frame) = 0;
  virtual std::string frame_path(const std::string& prefix, int32_t n) const = 0;
  virtual RoviraDezeri::Engine::ResourceOwner owner() const = 0;
  /// Whether a load for `prefix` that has just ended may still show.
  virtual bool still_wanted(const std::string&) const { return true; }
  virtual void loaded() {}

 private:
  static engine::Step load(reflect::Ref<KAGUFrameAnimation> self, int32_t frameCount,
                           std::string imagePrefix);
};

/// Swaps the image's override sprite. Loads for the owner "KAGUSpriteAnimation", and keeps what it
/// loaded until it goes.
class KAGUSpriteAnimation final : public KAGUFrameAnimation<engine::Sprite> {
 public:
  static inline const std::string KAGUSpriteAnimation_OWNER = "KAGUSpriteAnimation";

  /// An image without a sprite is switched off until the first frame, so nothing empty is drawn.
  void Start() override;
  void SetSprite(int32_t idx) { show(idx); }
  std::vector<reflect::Ref<engine::Sprite>> get_SpriteFrames() const { return SpriteFrames; }

  reflect::Ref<engine::Sprite> m_DefaultSprite;
  std::vector<reflect::Ref<engine::Sprite>> SpriteFrames;

 protected:
  std::vector<FrameRef>& frames() override { return SpriteFrames; }
  FrameRef default_frame() const override { return m_DefaultSprite; }
  void put(engine::Image& image, const FrameRef& frame) override { image.set_overrideSprite(frame); }
  std::string frame_path(const std::string& prefix, int32_t n) const override;
  RoviraDezeri::Engine::ResourceOwner owner() const override { return KAGUSpriteAnimation_OWNER; }
};

/// Swaps the image's material. Loads for itself as owner; each new series releases the last and
/// stamps the object's KeyInfo, so that the late answer of an older series never shows.
class KAGUMaterialAnimation final : public KAGUFrameAnimation<engine::Material> {
 public:
  void Awake() override;
  void InitSpriteAniInfo(float fpsValue, int32_t frameCount, const std::string& imagePrefix) override;
  /// Releases every path requested so far.
  void ClearCurrentRes();
  std::vector<reflect::Ref<engine::Material>> get_MaterialFrames() const { return MaterialFrames; }

  reflect::Ref<engine::Material> m_DefaultMaterial;
  std::vector<reflect::Ref<engine::Material>> MaterialFrames;

 protected:
  std::vector<FrameRef>& frames() override { return MaterialFrames; }
  FrameRef default_frame() const override { return m_DefaultMaterial; }
  void put(engine::Image& image, const FrameRef& frame) override { image.set_material(frame); }
  std::string frame_path(const std::string& prefix, int32_t n) const override;
  RoviraDezeri::Engine::ResourceOwner owner() const override { return this; }
  bool still_wanted(const std::string& prefix) const override;
  void loaded() override;
};

}  // namespace VUSK::UI
