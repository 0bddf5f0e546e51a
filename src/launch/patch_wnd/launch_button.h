#pragma once
// A button of the launch message box: its label and the click it forwards, with itself, to whoever
// listens (the box).
#include "engine/canvas/selectable.h"
#include "engine/scene/component.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

class CLaunchButton final : public engine::Component {
 public:
  using ClickHandler = reflect::Delegate<void(reflect::Ref<CLaunchButton>)>;

  /// Sets the label's font.
  void Init(const reflect::Ref<engine::Font>& font);

  void add_OnClick(const ClickHandler& handler) { OnClick.add(handler); }
  void remove_OnClick(const ClickHandler& handler) { OnClick.remove(handler); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  reflect::Ref<engine::Text> m_Text;
  reflect::Ref<engine::Button> m_Button;
  reflect::Multicast<reflect::Ref<CLaunchButton>> OnClick;

 private:
  void forward_click();
  engine::ButtonClickedEvent::Listener listener_{this, &CLaunchButton::forward_click};
};

}  // namespace VUSK::Engine
