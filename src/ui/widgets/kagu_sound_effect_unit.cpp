#include "ui/widgets/kagu_sound_effect_unit.h"

#include "engine/canvas/vertex_helper.h"
#include "engine/scene/scene_object.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

void KAGUSoundEffectUnit::OnEnable() {
  heard_ = DestButton ? DestButton : object()->GetComponent<engine::Button>();
  if (!heard_ || !heard_->onClick()) return;
  reflect::Ref<KAGUSoundEffectUnit> self(this);
  listener_ = engine::UIEvent<>::Listener::from([self] {
    if (self) self->OnClick();
  });
  heard_->onClick()->AddListener(listener_);
}

void KAGUSoundEffectUnit::OnDisable() {
  if (heard_ && heard_->onClick() && !listener_.empty()) heard_->onClick()->RemoveListener(listener_);
  heard_ = nullptr;
  listener_ = {};
}

void KAGUSoundEffectUnit::OnClick() {
  if (!m_EnableSound) return;
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (notify && notify->KAGUSoundEffectUnit_OnSoundEffectTriggerHandle)
    notify->KAGUSoundEffectUnit_OnSoundEffectTriggerHandle(reflect::Ref<engine::Component>(heard_),
                                                           SoundType);
}

void EmptyRaycastGraphic::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

VUSK_CLASS(KAGUSoundEffectUnit, engine::Component) {
  type.field("DestButton", &Self::DestButton);
  type.field("SoundType", &Self::SoundType);
  type.property("EnableSound", &Self::get_EnableSound, &Self::set_EnableSound);
}

VUSK_CLASS(EmptyRaycastGraphic, engine::Graphic) {}
