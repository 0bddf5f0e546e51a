#pragma once
// The stamp of the newest load request on a scene object, so that an older result is dropped.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

/// At most one per scene object, shared by every loader that targets it and never removed by them.
/// Main thread only.
class KeyInfo final : public engine::Component {
 public:
  const std::string& get_KeyValue() const { return m_KeyValue; }
  void set_KeyValue(const std::string& value) { m_KeyValue = value; }

  /// Before a load starts: the target's stamp, added when missing, now holding `key`.
  static reflect::Ref<KeyInfo> Stamp(const reflect::Ref<engine::SceneObject>& target, const std::string& key);
  /// When a load ends: whether its result may be applied, that is the target lives and still
  /// carries `key` (ordinal comparison).
  static bool IsCurrent(const reflect::Ref<engine::SceneObject>& target, const std::string& key);

  std::string m_KeyValue;
};
