#pragma once
// How a placed effect is known to whoever holds it: the effect manager makes the handles, render
// objects keep those of the effects attached to them.
#include <cstdint>
#include <string>

#include "engine/scene/scene_object.h"

namespace VUSK::Engine {

class IFX {
 public:
  virtual ~IFX() = default;
  /// The effect-table id of the placed effect; 0 stands for no effect.
  virtual uint32_t GetFxId() const = 0;
  /// The id reported for the effect that follows this one; 0 when none.
  virtual uint32_t GetEndFxId() const = 0;
  virtual bool get_Visible() const = 0;
  virtual void set_Visible(bool visible) = 0;
  /// The playing effect's object; none before its instance has arrived.
  virtual reflect::Ref<engine::SceneObject> get_gameObject() const = 0;
  /// Switches the named child on or off once the effect's object exists; the last command for a
  /// name wins.
  virtual void SetChildActiveCmd(const std::string& childName, bool bActive) = 0;
  /// Carries out the stored child commands on the effect's object, then forgets them.
  virtual void ApplyChildActiveCmd() = 0;
  /// Ends the placed effect: unloads its playing component, hands its instance back and detaches the
  /// handle from every render object that holds it.
  virtual void Destroy() = 0;
};

}  // namespace VUSK::Engine
