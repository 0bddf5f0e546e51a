#pragma once
// A loading window whose bar is the weighted sum of several modules' progress events, above a
// start value, with an opening splash. It serves the edition in which the launch reports its
// modules as events; this edition's launch drives its own bar.
#include <map>
#include <string>

#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/step/step.h"
#include "engine/text/text.h"
#include "host/events/event_manager.h"
#include "ui/widgets/kagu_sliced_progress_bar.h"
#include "ui/widgets/text_typer.h"

namespace VUSK::UI {

class UniLoadingWnd final : public engine::Component {
 public:
  using ModuleWeights = std::map<EnumEventType, float>;

  /// Listens to each module's float event and shows start + (1 - start) x the weighted reports;
  /// the start is clamped to [0, 1].
  void StartShowLoading(const ModuleWeights& listenModule, float startProgress);
  /// StartShowLoading, then the splash; ends when the splash has.
  engine::Step StartShowLoading_Splash(ModuleWeights listenModule, float startProgress);
  engine::Step DoShowAni();
  /// Shows the splash for `splashFixedWaitingTime`, then the animated background.
  engine::Step ShowSplashEnumerator();
  void SetFirstSplashVisible();

  void ShowView();
  void HideView();
  /// Stops listening to every module event, with whatever else listens to them, and forgets the
  /// modules and their reports.
  void RemoveProgressListener();
  void OnProgressUpdate(EnumEventType eventType, float value);
  float get_m_CurProgress() const;
  static void BroadCastProgress(int32_t eventType, float value);
  void OnLoadingTextChange(const std::string& str);
  void ResetLoadingText();
  void Init(const reflect::Ref<engine::Font>& font);
  void ActiveProgressGo(bool b);

  /// Never destroyed: a component must not be released after the engine's statics are gone.
  static inline reflect::Ref<UniLoadingWnd>& Inst = *new reflect::Ref<UniLoadingWnd>();
  reflect::Ref<engine::SceneObject> loadingProgressGo;
  reflect::Ref<engine::Image> m_FirstLogo;
  reflect::Ref<engine::Image> m_SecLogo;
  reflect::Ref<engine::SceneObject> m_SplashRoot;
  float splashFixedWaitingTime = 1.5f;
  reflect::Ref<KAGUSlicedProgressBar> progressBar;
  reflect::Ref<engine::Text> tipsLabel;
  reflect::Ref<TextTyper> tipsTyper;
  reflect::Ref<engine::Image> tipsIcon;
  reflect::Ref<engine::SceneObject> m_NewLoading;
  float m_MaxProgress = 1;
  float m_StartProgress = 0;
  ModuleWeights m_ModuleProgressDic;
  std::map<EnumEventType, float> m_CurProgressDic;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ListenToText();
  reflect::Delegate<void(std::string)> textChanged_;
};

}  // namespace VUSK::UI
