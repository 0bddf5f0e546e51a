/*
 * Marks a scene object with the key of its latest load: Stamp overwrites the key when a load
 * starts, and IsCurrent compares it when one ends.
 */
#include "ui/widgets/key_info.h"

#include "reflect/builder.h"

reflect::Ref<KeyInfo> KeyInfo::Stamp(const reflect::Ref<engine::SceneObject>& target,
                                     const std::string& key) {
  // Stamping "a" and then "b" leaves one component holding "b", so "a" is no longer current.
  auto info = target->GetComponent(reflect::type_of<KeyInfo>()).as<KeyInfo>();
  if (!info) info = target->AddComponent<KeyInfo>();
  info->m_KeyValue = key;
  return info;
}

bool KeyInfo::IsCurrent(const reflect::Ref<engine::SceneObject>& target, const std::string& key) {
  if (!target) return false;
  const auto info = target->GetComponent(reflect::type_of<KeyInfo>()).as<KeyInfo>();
  // An object without a stamp is not current for any key.
  return info && info->m_KeyValue == key;
}

VUSK_CLASS(KeyInfo, engine::Component) {
  type.field("m_KeyValue", &Self::m_KeyValue);
  type.property("KeyValue", &Self::get_KeyValue, &Self::set_KeyValue);
  type.method("Stamp", &Self::Stamp);
  type.method("IsCurrent", &Self::IsCurrent);
}
