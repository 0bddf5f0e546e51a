#pragma once
// The loading windows shown while a scene changes: what the normal and the story-mode window share,
// and the normal window, which the launcher creates hidden at start-up.
#include <string>

#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/text/text.h"
#include "launch/patch_wnd/launch_progress_bar.h"
#include "reflect/delegate.h"
#include "ui/widgets/text_typer.h"

namespace VUSK::UI {

/// A window shows while the loader's flags say a scene or a UI load is running and hides itself
/// when both are clear; it listens to the UI facade's "queue finished" from its first frame on.
class LoadingWindowBase : public engine::Component {
 public:
  /// Shows the window for a load of this kind, with an empty bar and the pending tip.
  void UpdateComponent(int32_t scene_type);
  /// Switches the window's parts for this kind of load.
  virtual void UpdateLoadingBg(int32_t scene_type);
  void UpdateProgress(float progress);
  /// Hides the window, unless a load is pending or it is hidden already.
  void HideLoadingView();
  /// The UI facade's load queue has finished.
  void LoadUIFinished();
  void SetResolution();

  reflect::Ref<Engine::CLaunchProgressBar> progressBar;
  reflect::Ref<engine::Text> tipsLabel;
  reflect::Ref<TextTyper> tipsTyper;
  reflect::Ref<engine::Image> tipsIcon;
  bool m_ResInited = false;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  /// The tip to show at the next UpdateComponent.
  virtual const std::string& tip() const;
  /// Sets the bar from the running load, once a frame while the window shows.
  virtual void ShowProgress();
  /// Resets what the window's load view changed, as it hides.
  virtual void OnHidden() {}
  /// Shows or hides one part of the window; a part that is gone is left alone.
  static void show(engine::Component* part, bool visible);

 private:
  reflect::Delegate<void()> uiQueueFinished_;
  bool listening_ = false;
};

class CLoadingWnd final : public LoadingWindowBase {
 public:
  static const std::string& get_Tip() { return m_strTip; }
  static void set_Tip(const std::string& tip) { m_strTip = tip; }
  /// The live window, or none when it was never made or is destroyed.
  static CLoadingWnd* Live();

  void UpdateLoadingBg(int32_t scene_type) override;

  static inline std::string m_strTip;
  reflect::Ref<engine::SceneObject> newLoadingObj;  ///< the animated background
  /// Never destroyed: a component must not be released after the engine's statics are gone.
  static inline reflect::Ref<CLoadingWnd>& Inst = *new reflect::Ref<CLoadingWnd>();

 protected:
  void Awake() override;
  const std::string& tip() const override { return m_strTip; }
  void ShowProgress() override;
};

}  // namespace VUSK::UI
