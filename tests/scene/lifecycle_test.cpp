/*
 * Checks when the world calls component hooks and how long coroutine steps live. Most cases build
 * a small scene, drive it with frames or activation changes, and compare the shared record, joined
 * with spaces, to an expected string. Probes append to that record from every hook they override,
 * so it has to be cleared between cases. The last two tests cover components without frame hooks
 * and steps that wait across frames.
 */
#include <gtest/gtest.h>

#include "probe.h"

using engine::SceneObject;
using engine::World;
using reflect::Ref;
using scenetest::Probe;
using scenetest::record;

namespace {

// One table row: run acts on a fresh world, and expected is the whole record afterwards, in order.
// A "|" in it is a marker pushed by the case itself to show which hooks ran before and after a
// given call.
struct HookCase {
  const char* name;
  std::function<void(World&)> run;
  const char* expected;
};

// Adds a probe to an inactive object, so actions can be set before its first hook.
Ref<Probe> dormant(World& world, const char* name, Ref<SceneObject>* object = nullptr) {
  // The object is deactivated before the component is added. The other order would run Awake and
  // OnEnable before the caller could set an action.
  auto o = world.create_object(name);
  o->SetActive(false);
  auto p = o->AddComponent<Probe>();
  if (object) *object = o;
  return p;
}

TEST(SceneLifecycle, HookOrderTable) {
  const HookCase cases[] = {
      {"add to an active object, then two frames",
       [](World& w) {
         // The first frame lasts one fixed step of 0.02, so FixedUpdate runs once, ahead of
         // Update. The second lasts 0 and brings no fixed step, only Update and LateUpdate.
         w.create_object("A")->AddComponent<Probe>();
         w.frame(0.02f);
         w.frame(0.f);
       },
       "A.Awake A.OnEnable A.Start A.FixedUpdate A.Update A.LateUpdate A.Update A.LateUpdate"},
      {"add to an inactive object waits for activation",
       [](World& w) {
         Ref<SceneObject> o;
         dormant(w, "A", &o);
         record().lines.push_back("|");
         o->SetActive(true);
       },
       "| A.Awake A.OnEnable"},
      {"a child of an inactive parent wakes with it, parents first",
       [](World& w) {
         auto parent = w.create_object("P");
         parent->SetActive(false);
         auto child = w.create_object("C");
         child->transform().SetParent(&parent->transform());
         child->AddComponent<Probe>();
         // The child's probe is added before the parent's, so the expected order can only come
         // from the hierarchy and not from the order of adding.
         parent->AddComponent<Probe>();
         parent->SetActive(true);
       },
       "P.Awake P.OnEnable C.Awake C.OnEnable"},
      {"disabling itself in Awake skips OnEnable and Start",
       [](World& w) {
         Ref<SceneObject> o;
         // The frame before the marker adds nothing: Awake has run, but the rest waits for the
         // component to be enabled. Awake is not repeated afterwards.
         dormant(w, "A", &o)->act["Awake"] = [](Probe& p) { p.set_enabled(false); };
         o->SetActive(true);
         w.frame(0.f);
         record().lines.push_back("|");
         o->GetComponent<Probe>()->set_enabled(true);
         w.frame(0.f);
       },
       "A.Awake | A.OnEnable A.Start A.Update A.LateUpdate"},
      {"deactivating the object inside OnEnable",
       [](World& w) {
         Ref<SceneObject> o;
         // OnDisable runs nested inside the OnEnable call. The frame that follows finds the object
         // inactive, so Start never runs.
         dormant(w, "A", &o)->act["OnEnable"] = [](Probe& p) { p.gameObject()->SetActive(false); };
         o->SetActive(true);
         w.frame(0.f);
       },
       "A.Awake A.OnEnable A.OnDisable"},
      {"off then on in one call runs both hooks",
       [](World& w) {
         auto o = w.create_object("A");
         o->AddComponent<Probe>();
         o->SetActive(false);
         o->SetActive(true);
       },
       "A.Awake A.OnEnable A.OnDisable A.OnEnable"},
      {"Destroy completes at frame end, still findable until then",
       [](World& w) {
         auto o = w.create_object("A");
         o->AddComponent<Probe>();
         // Destroy only marks the object here. The coming frame still gives it Start, Update and
         // LateUpdate, and OnDisable and OnDestroy close that frame.
         engine::Destroy(o);
         record().lines.push_back(SceneObject::Find("A") ? "found" : "gone");
         w.frame(0.f);
         record().lines.push_back(SceneObject::Find("A") ? "found" : "gone");
         record().lines.push_back(o.destroyed() ? "destroyed" : "alive");
       },
       "A.Awake A.OnEnable found A.Start A.Update A.LateUpdate A.OnDisable A.OnDestroy gone destroyed"},
      {"DestroyImmediate runs the hooks inside the call; the component is alive in OnDestroy",
       [](World& w) {
         auto o = w.create_object("A");
         // The probe records the hook's name before it runs the action, so "alive" follows
         // "A.OnDestroy" in the expected text.
         o->AddComponent<Probe>()->act["OnDestroy"] = [](Probe& p) {
           record().lines.push_back(p.destroyed() ? "dead" : "alive");
         };
         engine::DestroyImmediate(o);
         record().lines.push_back("|");
       },
       "A.Awake A.OnEnable A.OnDisable A.OnDestroy alive |"},
      {"an object never active gets no OnDestroy",
       [](World& w) {
         Ref<SceneObject> o;
         dormant(w, "A", &o);
         // Awake never ran, so there is nothing to pair with OnDisable or OnDestroy and the record
         // stays empty.
         engine::DestroyImmediate(o);
       },
       ""},
      {"Start waits until the component is enabled",
       [](World& w) {
         auto p = w.create_object("A")->AddComponent<Probe>();
         p->set_enabled(false);
         w.frame(0.f);
         record().lines.push_back("|");
         p->set_enabled(true);
         w.frame(0.f);
       },
       "A.Awake A.OnEnable A.OnDisable | A.OnEnable A.Start A.Update A.LateUpdate"},
      {"destroying a component inside Update ends at frame end",
       [](World& w) {
         auto p = w.create_object("A")->AddComponent<Probe>();
         // LateUpdate still follows in the same frame, because the component lives until the frame
         // ends. The second frame proves that no hook comes after OnDestroy.
         p->act["Update"] = [](Probe& self) { engine::Destroy(Ref<reflect::Object>(&self)); };
         w.frame(0.f);
         w.frame(0.f);
       },
       "A.Awake A.OnEnable A.Start A.Update A.LateUpdate A.OnDisable A.OnDestroy"},
      {"a focus change reaches active, enabled components only",
       [](World& w) {
         w.create_object("A")->AddComponent<Probe>();
         w.create_object("B")->AddComponent<Probe>()->set_enabled(false);
         // Drops the lines from setting up both probes, leaving just the focus calls to compare.
         record().lines.clear();
         w.application_focus(true);
       },
       "A.Focus(true)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    record().lines.clear();
    {
      // The world is destroyed at the end of this inner block, after the comparison. Hooks that
      // run during teardown therefore can't affect this case, and the clear at the top of the loop
      // removes their lines before the next.
      World world;
      world.set_fixed_step(0.02f);
      c.run(world);
      EXPECT_EQ(record().joined(), c.expected);
      record().lines.clear();
    }
  }
}

TEST(SceneLifecycle, ComponentWithoutFrameHooksLeavesTheLists) {
  World world;
  auto o = world.create_object("A");
  auto quiet = o->AddComponent<scenetest::Quiet>();
  world.frame(0.f);  // the base bodies run once and unsubscribe
  world.frame(0.f);
  EXPECT_TRUE(quiet->isActiveAndEnabled());
  o->SetActive(false);
  o->SetActive(true);  // re-subscribing must not bring them back
  record().lines.clear();
  // A probe added to the same object must still get its full set of hooks after the quiet
  // component has left the lists.
  auto probe = o->AddComponent<Probe>();
  world.frame(0.f);
  EXPECT_EQ(record().joined(), "A.Awake A.OnEnable A.Start A.Update A.LateUpdate");
}

TEST(SceneLifecycle, StepsRunToFirstWaitAndDieWithDeactivation) {
  World world;
  auto o = world.create_object("A");
  auto p = o->AddComponent<scenetest::Quiet>();
  std::vector<int> seen;
  // The vector comes in as a parameter because parameters are copied into the coroutine's own
  // state. A capture would live in the lambda object instead, which the coroutine does not keep
  // alive.
  auto body = [](std::vector<int>* out) -> engine::Step {
    out->push_back(1);
    co_await engine::NextFrame{};
    out->push_back(2);
    co_await engine::EndOfFrame{};
    out->push_back(3);
    co_await engine::NextFrame{};
    out->push_back(4);
  };
  p->StartCoroutine(body(&seen));
  EXPECT_EQ(seen, (std::vector<int>{1}));
  world.frame(0.f);
  // One frame passes two waits: NextFrame resumes and adds 2, then EndOfFrame resumes within the
  // same frame and adds 3. The step now waits for another frame before adding 4.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  p->set_enabled(false);  // disabling alone keeps the step
  o->SetActive(false);    // deactivating ends it
  o->SetActive(true);
  world.frame(0.f);
  // Reactivating the object does not revive the step, so 4 is never added.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
