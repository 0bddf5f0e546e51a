/*
 * Forwards events of UI controls to one handler in the notification table of LumoManager, together
 * with the control and SoundType. Awake picks the controls, listen attaches a listener to each and
 * stores the matching removal, and OnDestroy runs those removals. Trigger looks the handler up at
 * each event, so it may be registered after the controls are hooked.
 */
#include "ui/widgets/kagu_sound_effect_unit.h"

#include "engine/canvas/vertex_helper.h"
#include "engine/scene/scene_object.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

namespace VUSK::UI {

using VUSK::Engine::Common::LumoManager;

// A null widget or event is skipped, which lets Awake pass every target without testing it first.
// The stored removal keeps the event and the same listener, so it still works if the Dest fields
// are pointed elsewhere later.
template <class Widget, class Event>
void KAGUSoundEffectUnit::listen(const reflect::Ref<Widget>& widget, const reflect::Ref<Event>& event,
                                 bool only_on) {
  if (!widget || !event) return;
  reflect::Ref<KAGUSoundEffectUnit> self(this);
  reflect::Ref<engine::Component> control(widget);
  // A click carries nothing; a toggle or tab carries its new state, which must be on when asked.
  const auto listener = Event::Listener::from([self, control, only_on](auto... value) {
    // The fold over no values is true, so a click passes even when only_on is set; a toggle
    // sending false is stopped.
    if (self && (!only_on || (value && ...))) self->Trigger(control);
  });
  event->AddListener(listener);
  unhook_.push_back([event, listener] { event->RemoveListener(listener); });
}

void KAGUSoundEffectUnit::Awake() {
  listen(DestButton, DestButton ? DestButton->onClick() : nullptr, false);
  listen(DestToggle, DestToggle ? DestToggle->onValueChanged() : nullptr, true);
  listen(DestTabButton, DestTabButton ? DestTabButton->onValueChanged() : nullptr, true);
  // The dropdown passes false so that its value is not tested as an on state.
  listen(DestDropDown, DestDropDown ? DestDropDown->onValueChanged() : nullptr, false);
  // One set target is enough to rule out the fallback to the object's own controls. In the
  // fallback the button wins and the tab is not looked up.
  if (DestButton || DestToggle || DestTabButton || DestDropDown) return;
  _selfButton = object()->GetComponent<engine::Button>();
  if (_selfButton) {
    listen(_selfButton, _selfButton->onClick(), false);
    return;
  }
  _selfTabButton = object()->GetComponent<TabButton>();
  if (_selfTabButton) listen(_selfTabButton, _selfTabButton->onValueChanged(), true);
}

void KAGUSoundEffectUnit::OnDestroy() {
  for (const auto& unhook : unhook_) unhook();
  // Clearing also releases the events and listeners that the stored removals hold.
  unhook_.clear();
}

void KAGUSoundEffectUnit::Trigger(const reflect::Ref<engine::Component>& control) {
  // Tested at each event, so sound can be switched off and on without hooking again.
  if (!_enableSound) return;
  const auto& notify = LumoManager::get_notifyCallback();
  if (notify && notify->KAGUSoundEffectUnit_OnSoundEffectTriggerHandle)
    notify->KAGUSoundEffectUnit_OnSoundEffectTriggerHandle(control, SoundType);
}

void KAGUSoundEffectUnit::RegistSoundEffectTriggerHandle(const TriggerHandle& handle) {
  // The slot holds one handler: a later registration replaces the earlier one, and without a table
  // the handle is dropped.
  if (const auto& notify = LumoManager::get_notifyCallback())
    notify->KAGUSoundEffectUnit_OnSoundEffectTriggerHandle = handle;
}

}  // namespace VUSK::UI

void EmptyRaycastGraphic::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

VUSK_CLASS(VUSK::UI::KAGUSoundEffectUnit, engine::Component) {
  type.field("DestTabButton", &Self::DestTabButton);
  type.field("DestToggle", &Self::DestToggle);
  type.field("DestButton", &Self::DestButton);
  type.field("DestDropDown", &Self::DestDropDown);
  type.field("SoundType", &Self::SoundType);
  type.field("_selfButton", &Self::_selfButton);
  type.field("_selfTabButton", &Self::_selfTabButton);
  type.field("_enableSound", &Self::_enableSound);
  type.property("EnableSound", &Self::get_EnableSound, &Self::set_EnableSound);
  type.method("RegistSoundEffectTriggerHandle", &Self::RegistSoundEffectTriggerHandle);
}

VUSK_CLASS(EmptyRaycastGraphic, engine::Graphic) {}

VUSK_CLASS(Empty4Raycast, EmptyRaycastGraphic) {}
