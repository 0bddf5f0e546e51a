#pragma once
// Behaviours attached to animator states: a registered class named in the controller file, made
// once per animator and state, called as the state is entered, updated and left.
#include <cstdint>

#include "reflect/object.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

/// Subclass and register it; the animator makes it with the class's default constructor. Enter
/// comes in the update that starts the state (with a cross-fade, when it begins), Update in every
/// later update while the state plays (both states during a cross-fade), Exit when it has ended.
class StateMachineBehaviour : public reflect::Object {
 public:
  virtual void OnStateEnter(const reflect::Ref<Animator>&, const AnimatorStateInfo&, int32_t /*layer*/) {}
  virtual void OnStateUpdate(const reflect::Ref<Animator>&, const AnimatorStateInfo&, int32_t /*layer*/) {}
  virtual void OnStateExit(const reflect::Ref<Animator>&, const AnimatorStateInfo&, int32_t /*layer*/) {}
};

}  // namespace engine
