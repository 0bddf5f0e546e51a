#pragma once
// The reel of player heads shown while the game looks for opponents: two stacked cells scroll up
// through a list of head textures, slow down along a curve on a signal, and come to rest on the
// stop texture, after which the scripts are called back.
#include <cstdint>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/assets/texture.h"
#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "reflect/delegate.h"

/// The first child is the reel; `Image1` sits at its origin and `Image2` one cell below, so that
/// moving the reel back by a cell as `Image1` takes over `Image2`'s texture shows no jump.
class VYKHeadScrollMgr final : public engine::Component {
 public:
  reflect::Ref<engine::AnimationCurve> AniCur;  ///< speed factor over the slow-down
  float SpeedCoeff = 450;                       ///< local units a second at factor 1
  reflect::Ref<engine::RawImage> Image1, Image2;
  bool StartScroll = false;
  bool AutoStop = false;  ///< the stop texture is on its way in
  std::vector<reflect::Ref<engine::Texture>> TextureList;
  reflect::Delegate<void()> StopTexFinish;
  bool IsPausing = false;
  float mScrollTime = 0;
  int32_t mHeadImIdx = 0;
  bool mInDecState = false;
  float mEndCurveXVal = 5;
  engine::Vector2 mScrollSize;
  reflect::Ref<engine::Transform> mScrollTrans;
  reflect::Ref<engine::Texture> mStopTex;

  void AddTexture(const reflect::Ref<engine::Texture>& texture);
  void ClearTextures() { TextureList.clear(); }
  void SetStopTexture(const reflect::Ref<engine::Texture>& texture) { mStopTex = texture; }
  void StartRandomScroll();
  void StartMatchDecScroll() { mInDecState = true; }
  void StopScroll();
  void InitImageMaterials();
  void CheckScrollEdge();
  /// Holds the slow-down clock at 0 until the slow-down begins.
  void CalScrollCurveXValue();
  void CallStopTexFinishAction();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override { IsPausing = paused; }
  void OnApplicationFocus(bool focused) override { IsPausing = !focused; }

 private:
  void ResetCells();
  /// Shows texture `index` of the list; an index outside it leaves the image as it is.
  void Show(const reflect::Ref<engine::RawImage>& image, int32_t index) const;
  int32_t Next(int32_t index) const { return (index + 1) % static_cast<int32_t>(TextureList.size()); }
};
