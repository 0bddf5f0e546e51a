#pragma once
// The launch window's one message box: a title and two button labels given as launch-text keys, a
// finished message, and the actions the buttons run. Showing a new message replaces the old one.
#include <string>

#include "engine/canvas/text_anchor.h"
#include "engine/scene/component.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "launch/patch_wnd/launch_button.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

class CLaunchMessageBox final : public engine::Component {
 public:
  using Action = reflect::Delegate<void()>;

  /// The box's widgets, built under `parent` (a canvas or a child of one), hidden.
  static reflect::Ref<CLaunchMessageBox> Create(engine::SceneObject& parent);

  /// The launch text of `key` in the preferences record's language ("EN" before it is read).
  static std::string GetLanguage_String(const std::string& key);

  /// Empty keys take the defaults "PATCH_WND_TITLE_DOWNLOAD", "PATCH_WND_BTN_DOWNLOAD" and
  /// "PATCH_WND_BTN_EXIT". A button shows exactly when it has an action.
  void ShowMessage(const std::string& titleKey, const std::string& message, const std::string& okKey,
                   const std::string& cancelKey, Action onOk, Action onCancel, engine::TextAnchor alignment);
  void ShowMessageOK(const std::string& titleKey, const std::string& message, const std::string& okKey,
                     Action onOk, engine::TextAnchor alignment);
  void ShowMessageCancel(const std::string& titleKey, const std::string& message,
                         const std::string& cancelKey, Action onCancel, engine::TextAnchor alignment);
  void Close();
  /// Sets the font of the message and of both labels.
  void Init(const reflect::Ref<engine::Font>& font);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  reflect::Ref<engine::Text> m_MessageText;
  reflect::Ref<engine::Text> m_TitleText;
  reflect::Ref<CLaunchButton> m_OkButton;
  reflect::Ref<engine::Text> m_OkText;
  reflect::Ref<CLaunchButton> m_CancelButton;
  reflect::Ref<engine::Text> m_CancelText;
  Action OnOkButtonClick;
  Action OnCancelButtonClick;

 private:
  void show(std::string titleKey, const std::string& message, std::string okKey, std::string cancelKey,
            Action onOk, Action onCancel, engine::TextAnchor alignment);
  void on_ok(reflect::Ref<CLaunchButton> button);
  void on_cancel(reflect::Ref<CLaunchButton> button);
  CLaunchButton::ClickHandler ok_handler_{this, &CLaunchMessageBox::on_ok};
  CLaunchButton::ClickHandler cancel_handler_{this, &CLaunchMessageBox::on_cancel};
};

}  // namespace VUSK::Engine
