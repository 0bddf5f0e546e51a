#pragma once
// The story-mode loading window: a hint typed with running dots, an earth and smoke effect and an
// airplane circling, loaded when the scripts ask and kept across scenes until they clear it.
#include <optional>
#include <string>

#include "engine/tween/tweener.h"
#include "fx/c_fx.h"
#include "launch/loading_wnd.h"

namespace VUSK::UI {

class CStoryModeLoadingWnd final : public LoadingWindowBase {
 public:
  static inline const std::string kEarthFx = "fx/ui/prefab/juqing_jiazai_jiemian.prefab";
  static inline const std::string kSmokeFx = "fx/ui/prefab/juqing_jiazai_yanwu.prefab";

  static const std::string& get_Tip() { return m_strTip; }
  static void set_Tip(const std::string& tip) { m_strTip = tip; }
  /// The live window, or none when it was never made, is cleared or destroyed.
  static CStoryModeLoadingWnd* Live();

  void UpdateLoadingBg(int32_t scene_type) override;
  /// Ends both effects and the airplane's flight.
  void ClearFx();

  static inline std::string m_strTip;
  reflect::Ref<engine::SceneObject> storyLoadingObj;
  reflect::Ref<engine::SceneObject> earthBirthObj;
  reflect::Ref<engine::SceneObject> smokeObj;
  reflect::Ref<engine::SceneObject> airplaneObj;
  float airplaneDuration = 10;  ///< seconds a round
  reflect::Ref<Engine::CFX> earthFxHandler;
  reflect::Ref<Engine::CFX> smokeFxHandler;
  reflect::Ref<engine::Tweener> airplaneTweener;
  /// Never destroyed: a component must not be released after the engine's statics are gone.
  static inline reflect::Ref<CStoryModeLoadingWnd>& Inst = *new reflect::Ref<CStoryModeLoadingWnd>();

 protected:
  void Awake() override;
  void OnDestroy() override;
  const std::string& tip() const override { return m_strTip; }
  void ShowProgress() override;
  void OnHidden() override;

 private:
  /// The hint of the player's language from the scripts' design data; none without it.
  static std::optional<std::string> LocalizedHint();
};

}  // namespace VUSK::UI
