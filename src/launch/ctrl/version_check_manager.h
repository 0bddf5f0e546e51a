#pragma once
// The scene component through which scripts ask, while the game runs, whether the application or
// its patch is out of date.
#include "engine/scene/component.h"
#include "launch/patch_mgr.h"

namespace VUSK::Engine {

class VersionCheckManager final : public engine::Component {
 public:
  static reflect::Ref<VersionCheckManager> Inst() { return s_Inst; }

  void Awake() override;
  void OnDestroy() override;

  void Initialize() {}
  /// Fetches the version file again and answers through OnVersionCheckFinish; a development build
  /// answers Succeeded at once.
  void CheckMinEngineVersion();
  /// Hands the result to the scripts' VersionCheckManager_OnVersionCheckCallback, when they set one.
  void OnVersionCheckFinish(EnumPatchResult result);

 private:
  static inline reflect::Ref<VersionCheckManager>& s_Inst = *new reflect::Ref<VersionCheckManager>();
};

}  // namespace VUSK::Engine
