#pragma once
// The recording overlay's component: tracks the pointer over the recording area, shows the
// animated recording icon while the finger is inside and the release-to-cancel icon while it is
// outside, and closes the overlay when a recording fails or the finger is gone without a release.
#include "engine/input/event_data.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/widgets/kagu_frame_animations.h"

namespace VUSK::UI {

class CRecordingWnd final : public engine::Component,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
 public:
  /// A press that lost its pointer (no touch left) finishes the recording.
  static inline bool ENABLE_INVALID_CHECK = true;

  // Set in the template.
  reflect::Ref<engine::SceneObject> RecordingRoot;    ///< shown while a recording runs
  reflect::Ref<engine::SceneObject> recordIconRoot;   ///< the recording icon
  reflect::Ref<engine::SceneObject> cancelIconRoot;   ///< the release-to-cancel icon
  reflect::Ref<KAGUSpriteAnimation> m_RecordingAnim;  ///< the recording icon's frames

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Init() {}  ///< the template's hook; the overlay needs nothing more

  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  void OnVocieRecordStart();
  /// True after a successful recording changes nothing; false closes the overlay.
  void OnVoiceRecordFinish(bool cancel);

 private:
  void ShowRecordingState();
  void ShowCancelState();
  void Listen(bool listen);
};

}  // namespace VUSK::UI
