#pragma once
// Feeds a colour and an unlock-progress array to an image's material, and sweeps one entry's
// progress across its areas, jumping the gaps between them.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "reflect/delegate.h"

struct PointColorItemRect {
  using IsReflectedValue = void;
  float MinX = 0, MaxX = 0;
};

/// The areas of entry `Idx`, swept in order; the sweep state lives here while it runs.
struct PointColorItemRectList {
  using IsReflectedValue = void;
  int32_t Idx = 0;
  std::vector<PointColorItemRect> ItemRectList;
  int32_t mAreaRangeIdx = 0;
  float mUnlockProgress = 0;
};

class PointColorCtrl final : public engine::Component {
 public:
  static constexpr int32_t kMaxColorArrayCount = 32;
  /// What the shader reads as "fully unlocked".
  static constexpr float kUnlocked = 1.1f;

  reflect::Ref<engine::Image> _attachImage;  ///< empty: the image on this object
  reflect::Ref<engine::Material> mMat;
  std::vector<engine::Color> mColorList;
  std::vector<float> mUnlockUProgressList;
  std::vector<PointColorItemRectList> ItemRectList;
  int32_t UnlockIdx = -1;
  bool IsUnlocking = false;
  float UnlockAniSpeed = 0.5f;
  reflect::Delegate<void(int32_t)> OnFinishPlayUnlockAni;

  /// The entry being swept, or an empty record when none is.
  PointColorItemRectList get_CrtUnlockItemRect() const;

  void InitArrays();
  void SetColorIndex(int32_t idx, engine::Color color, bool immediatelyUpdateMat);
  void UpdateColorArray();
  void SetUnlockProgressAtIndex(int32_t idx, float value, bool immediatelyUpdateMat);
  void UpdateUnlockProgressArray();
  void StartPlayUnlockAni(int32_t idx, float unlockSpeed, const reflect::Delegate<void(int32_t)>& onFinish);
  /// Ends the sweep, then tells the callback which entry finished.
  void InvokeOnFinishAction();

  void Awake() override;
  void Update() override;

 private:
  int32_t crt_ = -1;  ///< index into ItemRectList of the entry being swept
};
