#pragma once
// The cell of a snapping carousel whose look is an animation controller: the scroll position scrubs
// the default moving state, the chosen cell enters a selected state, and two one-off plays, unlock
// and mystery, reveal new content, the mystery one through a material holding both pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/canvas/carousel_view.h"
#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "engine/render/material.h"
#include "windows/cell_context.h"

class CellItem final : public engine::CarouselCellOf<int32_t, CellContext> {
 public:
  static inline const std::string DefaultMoving = "DefaultMoving";
  static inline const std::string UnLock = "UnLock";
  static inline const std::string Mystery = "Mystery";
  static const int32_t DefaultMovingHash, UnLockHash, MysteryHash;
  static const int32_t ID_CLIP, ID_RAMP_COLOR, ID_Src_MainTex, ID_Src_MainTexAlpha, ID_Dst_MainTex,
      ID_Dst_MainTexAlpha, ID_Dst_UnderTex, ID_Dst_UnderTexAlpha;

  reflect::Ref<engine::Button> _button;
  reflect::Ref<engine::Material> _mysteryMaterial;
  reflect::Ref<engine::Material> _mysteryMaterialInst;
  std::vector<reflect::Ref<engine::SceneObject>> _activeList;
  std::vector<reflect::Ref<engine::SceneObject>> _inActiveList;
  reflect::Ref<engine::Animator> _animator;
  std::string _selectedName;
  int32_t _selectHash = 0;
  std::string _movingName;
  int32_t _movingHash = 0;
  bool _selectMovingTriggered = false;
  float _currentPosition = 0;

  void Awake() override;
  void OnDestroy() override;
  void Initialize() override;
  void UpdateContent(const int32_t& index) override;
  void UpdatePosition(float position) override;

  // Each does nothing unless the controller is active and enabled, but where said.
  /// Works with the controller off too.
  void SetupTriggerAction(const std::string& selectedType, const std::string& movingType);
  /// Only while layer 0 is in "DefaultMoving".
  void TriggerUnLock();
  void TriggerMystery();
  void TriggerSelected(bool forceTrigger);
  void TriggerMoving();
  void ResetUI();
  void ResetDefaultMoving();
  void SetToDefaultMovingState(float position);
  /// The current picture of `srcImage` over the new one of `newMaterial`; works with the controller off.
  void SetupMysteryMaterial(const reflect::Ref<engine::Image>& srcImage,
                            const reflect::Ref<engine::Material>& newMaterial);

  // Called from the cell's animation clips, or by the scripts.
  void UnLockPlayBegin();
  void UnLockPlayFinish();
  void MysteryPlayBegin();
  void MysteryPlayFinish();
  void OnPlayMysteryBG();

 private:
  void OnButtonClicked();
  bool Playing() const { return _animator && _animator->isActiveAndEnabled(); }
  /// The context's action, with this cell's item, when set.
  void Tell(CellContext::ItemCallback CellContext::*action) const;
};
