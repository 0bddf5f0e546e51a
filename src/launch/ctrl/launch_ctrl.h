#pragma once
// The launch controller of the first scene: fixes the culture, writes the start-up preferences,
// starts logging, records the first activation, then runs the splash while the launch texts, the
// preferences record and the build configuration load, and hands over to the launch window.
#include <cstdint>

#include "base/date_time.h"
#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/step/step_handle.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "launch/patch_wnd/launch_progress_bar.h"

namespace VUSK::Engine {

class CLaunchCtrl final : public engine::Component {
 public:
  /// The controller of the running scene; none once it is destroyed.
  static reflect::Ref<CLaunchCtrl> Inst() { return s_Inst; }

  void Awake() override;
  void OnDestroy() override;

  /// The invariant culture for every thread of the process.
  static void SetupCulture();
  /// Unless this installation was activated before, the patch manager's StartActivateTime becomes
  /// the Unix seconds of StartGameTime and the preference "activated" becomes 1. Never throws.
  static void StartActivatGame();
  /// Unix seconds of a local date and time.
  static uint32_t ConvertToTimestamp(const base::DateTime& localDateTime);
  void StartSplash();
  /// An unstarted step: the splash sequence and the hand-over.
  reflect::Ref<::engine::StepHandle> DoLaunchAni();
  /// An unstarted step: each logo faded in, held for shortWait and faded out.
  reflect::Ref<::engine::StepHandle> ShowSplashEnumerator();
  /// The first logo fully opaque, in its own colour.
  void ResetColor();

  reflect::Ref<engine::Image> m_FirstLogo;
  reflect::Ref<engine::Image> m_SecLogo;  ///< may be none
  reflect::Ref<CLaunchPatchWnd> m_LaunchWnd;
  reflect::Ref<CLaunchProgressBar> m_LaunchProgressBar;
  engine::WaitForSeconds shortWait{1.5f};
  reflect::Ref<::engine::StepHandle> m_LoadLanguageDataCo;
  reflect::Ref<::engine::StepHandle> m_LoadLocalDataCo;

 private:
  static inline reflect::Ref<CLaunchCtrl>& s_Inst = *new reflect::Ref<CLaunchCtrl>();

  ::engine::Step do_launch_ani();
  ::engine::Step show_splash();
  ::engine::Step fade(reflect::Ref<engine::Image> logo);
};

}  // namespace VUSK::Engine
