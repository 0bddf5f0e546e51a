#pragma once
// The loading background image: while it shows, the UI camera draws above everything else; in the
// overseas edition the scripts may also have stored a material and an effect to dress it with.
#include <cstdint>
#include <string>

#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/step/step.h"

class CLoadingSpecailBg final : public engine::Component {
 public:
  static inline const std::string kLoadingLocalKey = "ClientSpecialBgMgr_LoadingLocalKey";
  static inline const std::string kLoadingDefaultPath = "Assets/Res/UI/Texture/VYK/Material/LoadingBg.mat";
  static inline const std::string kLoadingLocalPrefabKey = "ClientSpecialBgMgr_Loading_Prefab_LocalKey";

  reflect::Ref<engine::Image> mBgImage;
  int32_t HIGH_DEPTH = 10;
  int32_t UI_DEPTH = 3;
  bool isDoneDepth = false;
  std::string mBgAssetPath;      ///< released when the background hides
  std::string mPrefabAssetPath;  ///< released when the effect is cleared
  reflect::Ref<engine::SceneObject> mFxGo;
  reflect::Ref<engine::StepHandle> mCoroutine;

  /// The stored material, else the default one unless the image already draws with it.
  void UpdateBg();
  /// Creates the stored effect once, and shows it again a frame later.
  void UpdateFx();
  void StartFxCoroutine();
  void CancelFxCoroutine();
  void ClearFx();
  engine::Step DelayShowFx();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
};
