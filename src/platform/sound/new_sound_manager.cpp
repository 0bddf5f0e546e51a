#include "platform/sound/new_sound_manager.h"

#include "host/app/app_client.h"
#include "host/lua/lumo_manager.h"
#include "host/preferences/local_data.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace RoviraDezeri::Engine {

namespace {

reflect::Ref<VUSK::Engine::LocalData> preferences() {
  auto* app = VUSK::Engine::CAppClient::get_Inst();
  return app ? app->GetLocalData() : nullptr;
}

}  // namespace

bool NewSoundManager::get_EnableSfx() const {
  VUSK_HOTFIX(&NewSoundManager::get_EnableSfx);
  const auto data = preferences();
  return data && data->get_SoundOn();
}

void NewSoundManager::set_EnableSfx(bool enable) {
  VUSK_HOTFIX(&NewSoundManager::set_EnableSfx, enable);
  if (const auto data = preferences()) data->set_SoundOn(enable);
}

bool NewSoundManager::get_IsRecordingOrSpeaking() const {
  VUSK_HOTFIX(&NewSoundManager::get_IsRecordingOrSpeaking);
  return IsRecordingOrSpeaking;
}

void NewSoundManager::set_IsRecordingOrSpeaking(bool value) {
  VUSK_HOTFIX(&NewSoundManager::set_IsRecordingOrSpeaking, value);
  IsRecordingOrSpeaking = value;
}

int32_t NewSoundManager::Vello_PlayerSound(const std::string& eventName) {
  VUSK_HOTFIX(&NewSoundManager::Vello_PlayerSound, eventName);
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (!notify || !notify->NewSoundManager_PlaySound) return -1;
  return notify->NewSoundManager_PlaySound(eventName);
}

void NewSoundManager::Vello_StopSound(int32_t handle) {
  VUSK_HOTFIX(&NewSoundManager::Vello_StopSound, handle);
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (notify && notify->NewSoundManager_StopSound) notify->NewSoundManager_StopSound(handle);
}

void NewSoundManager::Awake() {
  VUSK_HOTFIX(&NewSoundManager::Awake);
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(Inst));
  Inst = reflect::Ref<NewSoundManager>(this);
}

void NewSoundManager::OnDestroy() {
  VUSK_HOTFIX(&NewSoundManager::OnDestroy);
  if (Inst.get() == this) Inst = nullptr;
}

}  // namespace RoviraDezeri::Engine

VUSK_CLASS(RoviraDezeri::Engine::NewSoundManager, engine::Component) {
  type.static_property("Inst", &Self::get_Inst);
  type.property("EnableSfx", &Self::get_EnableSfx, &Self::set_EnableSfx);
  type.property("IsRecordingOrSpeaking", &Self::get_IsRecordingOrSpeaking, &Self::set_IsRecordingOrSpeaking);
  type.method("Vello_PlayerSound", &Self::Vello_PlayerSound);
  type.method("Vello_StopSound", &Self::Vello_StopSound);
  type.method("Awake", &Self::Awake).hidden();
  type.method("OnDestroy", &Self::OnDestroy).hidden();
}
