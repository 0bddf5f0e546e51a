// Hooks in their fixed order, the per-frame lists and destruction.
#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/scratch_lists.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Hooks are a boundary: a failing one is logged and the frame goes on.
template <class Call>
void guarded(Component& c, const char* hook, const Call& call) {
  // Only exceptions derived from std::exception stop here; anything else thrown travels on to the
  // caller.
  try {
    call();
  } catch (const std::exception& e) {
    Log::write(LogType::Exception,
               fmt::format("{} of {} on '{}': {}", hook, c.type_info().name(), c.name(), e.what()));
  }
}

// Work queued by a hook is taken up in the next round of the same call; what is left after 64
// rounds stays queued for the next call.
constexpr int kMaxRounds = 64;  // bounds work that keeps queueing more of itself

}  // namespace

// Brings one component in line with its flags and its object's state, calling Awake, OnEnable or
// OnDisable where they are due. Each flag flips before its hook runs, so a hook that leads back
// here finds the new state and is not called twice, and a hook that throws is not repeated.
void World::refresh(Component& c, bool kill_steps) {
  if (c.destroyed() || !c.life_.object) return;
  // A hook may drop the last other reference to the component; this one keeps it alive until the
  // end.
  reflect::Ref<Component> hold(&c);
  if (!c.life_.awake && !c.life_.tearing_down && c.life_.object->live()) {
    c.life_.awake = true;
    guarded(c, "Awake", [&] { c.Awake(); });
  }
  // Hooks may have changed anything: decide from the state as it is now.
  const bool should = c.life_.awake && c.life_.enabled && !c.life_.tearing_down && !c.destroyed() &&
                      c.life_.object && c.life_.object->live();
  if (should && !c.life_.on) {
    c.life_.on = true;
    subscribe(c);
    if (!c.life_.started && !c.life_.start_queued) {
      // A component switched off and on again before run_starts would otherwise be queued twice.
      c.life_.start_queued = true;
      starts_.push_back(hold);
    }
    guarded(c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!should && c.life_.on) {
    c.life_.on = false;
    unsubscribe_all(c);
    guarded(c, "OnDisable", [&] { c.OnDisable(); });
  }
  // Steps end when the object goes inactive, also for a component that was already disabled.
  if (kill_steps && c.life_.steps && (!c.life_.object || !c.life_.object->live())) c.life_.steps->stop_all();
}

// Refreshes an object's own components first and then its children, so parents are enabled and
// disabled before what hangs below them.
void World::refresh_tree(SceneObject& object, bool kill_steps) {
  // Hooks may change the tree under the walk: it visits what was there when it came.
  thread_local ScratchLists<reflect::Ref<Component>> component_lists;
  thread_local ScratchLists<reflect::Ref<SceneObject>> child_lists;
  reflect::Ref<SceneObject> hold(&object);
  {
    // The lease ends with this block, so no component list is held while the walk goes down into
    // the children.
    const ScratchLists<reflect::Ref<Component>>::Lease components(component_lists);
    components->assign(object.components().begin(), object.components().end());
    for (const auto& c : *components) refresh(*c, kill_steps);
  }
  if (!object.transform_) return;
  const ScratchLists<reflect::Ref<SceneObject>>::Lease children(child_lists);
  const auto& now = object.transform_->children();
  children->assign(now.begin(), now.end());
  for (const auto& child : *children) refresh_tree(*child, kill_steps);
}

void World::subscribe(Component& c) {
  for (int hook = 0; hook < Component::kFrameHooks; ++hook) {
    // A set bit in `unsubscribed` leaves that hook out: a value of 5 skips hooks 0 and 2. A slot
    // of 0 or more means the component is already listed.
    if (c.life_.unsubscribed & (1u << hook) || c.life_.slots[hook] >= 0) continue;
    c.life_.slots[hook] = static_cast<int>(lists_[hook].size());
    lists_[hook].push_back(&c);
  }
}

void World::unsubscribe(Component& c, int hook) {
  int& slot = c.life_.slots[hook];
  if (slot < 0) return;
  // The entry is emptied instead of erased because run_list may be walking this list by index;
  // erasing would shift later components and make their stored slots wrong. run_list closes the
  // gap afterwards.
  lists_[hook][static_cast<size_t>(slot)] = nullptr;
  slot = -1;
}

void World::unsubscribe_all(Component& c) {
  for (int hook = 0; hook < Component::kFrameHooks; ++hook) unsubscribe(c, hook);
}

// The lists hold plain pointers, so a component has to be unsubscribed before it is released.
void World::run_list(int hook, void (Component::*call)()) {
  auto& list = lists_[hook];
  const size_t count = list.size();  // components subscribed meanwhile wait for their Start anyway
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // A component gets its slot when enabled but waits here until run_starts has marked it
    // started. Entries emptied by an earlier hook of this pass are skipped too.
    if (!c || !c->life_.started || !c->life_.on) continue;
    reflect::Ref<Component> hold(c);
    guarded(*c, "frame hook", [&] { (c->*call)(); });
  }
  // Close the gaps left by components that left the list.
  size_t kept = 0;
  // Order is kept and every slot is rewritten: [A, empty, B] becomes [A, B], and B's slot goes
  // from 2 to 1. Components added during the pass are beyond `count` but are kept here as well.
  for (Component* c : list) {
    if (!c) continue;
    c->life_.slots[hook] = static_cast<int>(kept);
    list[kept++] = c;
  }
  list.resize(kept);
}

void World::run_starts() {
  for (int round = 0; round < kMaxRounds && !starts_.empty(); ++round) {
    // Taking the whole queue lets a Start enable further components, which append to the fresh
    // starts_ and not to the list being walked.
    const auto batch = std::exchange(starts_, {});
    for (const auto& c : batch) {
      // Cleared before the checks, so a component disabled before its Start can be queued again
      // when next enabled.
      c->life_.start_queued = false;
      if (c->destroyed() || !c->life_.on || c->life_.started) continue;
      c->life_.started = true;
      guarded(*c, "Start", [&] { c->Start(); });
    }
  }
}

// Destruction waits for run_destroys. The flag keeps an object or component from being queued
// twice; other reflected objects carry no flag here and rely on the destroyed() check there.
void World::queue_destroy(reflect::Object& target) {
  if (auto* object = dynamic_cast<SceneObject*>(&target)) {
    if (object->destroy_queued_) return;
    object->destroy_queued_ = true;
  } else if (auto* component = dynamic_cast<Component*>(&target)) {
    if (dynamic_cast<Transform*>(component))
      base::fail(base::FailureKind::InvalidOperation, "a transform cannot be destroyed; destroy its object");
    if (component->life_.destroy_queued) return;
    component->life_.destroy_queued = true;
  }
  destroys_.emplace_back(&target);
}

void World::run_destroys() {
  for (int round = 0; round < kMaxRounds && !destroys_.empty(); ++round) {
    const auto batch = std::exchange(destroys_, {});
    for (const auto& target : batch) {
      // An earlier target may have taken this one with it, as when a component and its object are
      // both queued.
      if (target->destroyed()) continue;
      if (auto* object = dynamic_cast<SceneObject*>(target.get())) {
        destroy_now(*object);
      } else if (auto* component = dynamic_cast<Component*>(target.get())) {
        destroy_now(*component);
      } else {
        target->destroy();
      }
    }
  }
}

void World::destroy_now(Component& c) {
  if (c.destroyed() || c.life_.tearing_down) return;
  if (dynamic_cast<Transform*>(&c))
    base::fail(base::FailureKind::InvalidOperation, "a transform cannot be destroyed; destroy its object");
  reflect::Ref<Component> hold(&c);
  // Set before refresh, which then finds that the component should be off: it calls OnDisable if
  // it was on, and never wakes a component that had not woken. OnDestroy therefore goes only to
  // components that had their Awake.
  c.life_.tearing_down = true;
  refresh(c, true);
  if (c.life_.awake) guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  // `hold` serves as the value to erase and keeps the component alive once the object's list has
  // let go of it.
  if (SceneObject* object = c.life_.object) std::erase(object->components_, hold);
  unsubscribe_all(c);
  c.destroy();
}

// Runs OnDestroy over the tree, parents first, without destroying anything yet, so a hook can
// still reach its siblings and children. The lists are copied because hooks may change them.
void World::tear_down(SceneObject& object) {
  object.tearing_down_ = true;
  const auto components = object.components();
  for (const auto& c : components) {
    // Already being destroyed on its own, so its OnDestroy is left to that call.
    if (c->life_.tearing_down) continue;
    c->life_.tearing_down = true;
    if (c->life_.awake) guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  const auto children = object.transform().children();
  for (const auto& child : children) tear_down(*child);
}

namespace {
// The second pass destroys from the leaves up, after every OnDestroy of the tree has run.
void finish(SceneObject& object) {
  const auto children = object.transform().children();
  for (const auto& child : children) finish(*child);
  const auto components = object.components();
  for (const auto& c : components) c->destroy();
  object.destroy();
}
}  // namespace

void World::destroy_now(SceneObject& object) {
  if (object.destroyed() || object.tearing_down_) return;
  reflect::Ref<SceneObject> hold(&object);
  object.tearing_down_ = true;
  refresh_tree(object, true);  // OnDisable and steps ended, parents first
  // Detached after the OnDisable hooks but before the OnDestroy ones, which find the object
  // already gone from its parent or from the scene's roots.
  if (Transform* parent = object.transform().parent()) {
    parent->detach_child(object);
  } else if (object.scene_) {
    object.scene_->remove_root(object);
  }
  tear_down(object);
  const auto components = object.components();
  for (const auto& c : components) unsubscribe_all(*c);
  finish(object);
}

}  // namespace engine
