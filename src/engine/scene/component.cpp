/*
 * Implements what components share: a process-wide register of live instances, access to the
 * owning object, and the hand-over of lifecycle changes to the World. life_ holds the state that
 * both sides work on. Coroutines go through a StepRunner made on first use, and on_destroyed takes
 * the component out of the frame loop, stops its steps and cuts the link to its object.
 */
#include "engine/scene/component.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "reflect/builder.h"

namespace engine {

namespace {
// Every component alive in the process, for queries that reach templates and objects in no scene.
std::mutex all_mutex;
std::set<Component*>& all() {
  static std::set<Component*> set;
  return set;
}
}  // namespace

Component::Component() {
  std::lock_guard lock(all_mutex);
  all().insert(this);
}

Component::~Component() {
  std::lock_guard lock(all_mutex);
  all().erase(this);
}

// Walks the register instead of a scene, so inactive objects and templates are found too. The lock
// covers the walk only; by the time of the sort, the result holds its own references.
std::vector<reflect::Ref<Component>> SceneObject::FindObjectsOfTypeAll(const reflect::TypeInfo& type) {
  std::vector<reflect::Ref<Component>> out;
  {
    std::lock_guard lock(all_mutex);
    for (Component* c : all()) {
      // A component registers in its constructor, so it can be listed while no Ref holds it yet.
      // Taking and releasing the first Ref here would end its life, hence the count check.
      if (!c->destroyed() && c->ref_count() > 0 && c->type_info().is_a(type)) out.emplace_back(c);
    }
  }
  // The set is ordered by address, which varies between runs; sorting by instance id gives a
  // stable order.
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a->instance_id() < b->instance_id(); });
  return out;
}

reflect::Ref<SceneObject> Component::gameObject() const { return reflect::Ref<SceneObject>(life_.object); }

Transform& Component::transform() const {
  if (!life_.object) base::fail(base::FailureKind::Destroyed, "{} has no object", type_info().name());
  return life_.object->transform();
}

Transform* Component::get_transform() const { return life_.object ? &life_.object->transform() : nullptr; }

const std::string& Component::name() const {
  // Returned by reference when there is no object, so it must outlive the call.
  static const std::string none;
  return life_.object ? life_.object->name() : none;
}

void Component::set_enabled(bool enabled) {
  if (life_.enabled == enabled) return;
  life_.enabled = enabled;
  // The flag is stored even when there is no World; with one, refresh is called right after the
  // change.
  if (World* world = World::current()) world->refresh(*this, false);
}

void Component::unsubscribe(FrameHook hook) {
  // One bit for each hook: kFixedUpdate is 2, so it sets the value 4. The bit is recorded whether
  // or not a World exists.
  life_.unsubscribed |= static_cast<uint8_t>(1u << hook);
  if (World* world = World::current()) world->unsubscribe(*this, hook);
}

void Component::Update() { unsubscribe(kUpdate); }
void Component::LateUpdate() { unsubscribe(kLateUpdate); }
void Component::FixedUpdate() { unsubscribe(kFixedUpdate); }

StepRunner& Component::steps() {
  if (destroyed())
    base::fail(base::FailureKind::Destroyed, "StartCoroutine on a destroyed {}", type_info().name());
  if (!life_.object || !life_.object->live())
    base::fail(base::FailureKind::InvalidOperation, "cannot start a step: object '{}' is inactive", name());
  if (!life_.steps) {
    // The runner is made once and kept, so host_steps is called only on the first start, not for
    // each coroutine.
    life_.steps = std::make_unique<StepRunner>();
    World::get().host_steps(*this);
  }
  return *life_.steps;
}

reflect::Ref<StepHandle> Component::StartCoroutine(Step step) { return steps().start(std::move(step)); }

reflect::Ref<StepHandle> Component::StartCoroutine(const reflect::Ref<StepHandle>& unstarted) {
  if (!unstarted) base::fail(base::FailureKind::NullReference, "StartCoroutine without a step");
  return steps().start(unstarted);
}

void Component::StopCoroutine(const reflect::Ref<StepHandle>& handle) {
  // Goes to life_.steps directly, since steps() would throw for an inactive host and create a
  // runner just to stop nothing.
  if (life_.steps && handle) life_.steps->stop(*handle);
}

void Component::StopAllCoroutines() {
  if (life_.steps) life_.steps->stop_all();
}

void Component::on_destroyed() {
  if (World* world = World::current()) world->unsubscribe_all(*this);
  if (life_.steps) life_.steps->stop_all();
  // Cleared last, so the object is still reachable while the steps are stopped. From here on
  // transform() throws, get_transform() gives null and name() is empty.
  life_.object = nullptr;
}

}  // namespace engine

VUSK_CLASS(engine::Component, reflect::Object) {
  type.property("enabled", &Self::enabled, &Self::set_enabled);
  type.property("isActiveAndEnabled", &Self::isActiveAndEnabled);
  type.property("gameObject", &Self::gameObject);
  type.property("name", &Self::name);
  // StartCoroutine is overloaded, so the cast picks the version that takes a handle.
  type.method(
      "StartCoroutine",
      static_cast<reflect::Ref<engine::StepHandle> (Self::*)(const reflect::Ref<engine::StepHandle>&)>(
          &Self::StartCoroutine));
  type.method("StopCoroutine", &Self::StopCoroutine);
  type.method("StopAllCoroutines", &Self::StopAllCoroutines);
  // Registers the variant that returns null, so reading the property on a detached component does
  // not throw.
  type.property("transform", &Self::get_transform);
}
