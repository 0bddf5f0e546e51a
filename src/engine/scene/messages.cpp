// Calls by method name on an object's components, through the registry.
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scratch_lists.h"
#include "reflect/value_stack.h"

namespace engine {

namespace {

// Looks the method up in the component's type description and makes at most one call. A component
// without such a method is skipped without a log entry, so one message can go to components of
// unlike types.
void deliver(Component& c, std::string_view method, const std::optional<reflect::Value>& argument) {
  const reflect::Member* member = c.type_info().find(method);
  if (!member || member->kind != reflect::MemberKind::Method) return;
  // With an argument, prefer an overload that takes it; a method without parameters still receives.
  const reflect::Overload* chosen = nullptr;
  // The count really passed, which may be lower than the count supplied: given an argument and a
  // method with only a parameterless overload, it stays 0 and the argument is dropped.
  int argc = 0;
  for (const auto& o : member->overloads) {
    if (argument && o.accepts_count(1)) {
      chosen = &o;
      argc = 1;
      break;
    }
  }
  for (const auto& o : member->overloads) {
    if (!chosen && o.accepts_count(0)) chosen = &o;
  }
  if (!chosen) {
    Log::write(LogType::Error, fmt::format("SendMessage {}: {} has no overload for {} argument(s)", method,
                                           c.type_info().name(), argument ? 1 : 0));
    return;
  }
  reflect::ValueStack stack;
  if (argc) stack.push(*argument);
  // A receiver's exception is logged here, so the caller's loop goes on to the remaining
  // components.
  try {
    chosen->thunk(*chosen, stack, static_cast<reflect::Object*>(&c), 1, argc);
  } catch (const std::exception& e) {
    Log::write(LogType::Exception, fmt::format("SendMessage {} to {} on '{}': {}", method,
                                               c.type_info().name(), c.name(), e.what()));
  }
}

}  // namespace

void SceneObject::SendMessage(std::string_view method, const std::optional<reflect::Value>& argument) {
  if (destroyed()) base::fail(base::FailureKind::Destroyed, "SendMessage to destroyed object '{}'", name_);
  // The receivers as they are now: a receiver may add or remove components, or send messages.
  thread_local ScratchLists<reflect::Ref<Component>> lists;
  const ScratchLists<reflect::Ref<Component>>::Lease components(lists);
  components->assign(components_.begin(), components_.end());
  for (const auto& c : *components) {
    // An earlier receiver may have destroyed this one since the list was copied.
    if (!c->destroyed()) deliver(*c, method, argument);
  }
}

// Goes depth first: this object's components, then each child's whole subtree. An inactive object
// ends its branch, whereas a direct SendMessage does not look at the active state.
void SceneObject::BroadcastMessage(std::string_view method, const std::optional<reflect::Value>& argument) {
  if (destroyed())
    base::fail(base::FailureKind::Destroyed, "BroadcastMessage to destroyed object '{}'", name_);
  if (!activeInHierarchy()) return;
  SendMessage(method, argument);
  const auto children = transform().children();
  for (const auto& child : children) {
    if (!child->destroyed()) child->BroadcastMessage(method, argument);
  }
}

}  // namespace engine
