// Sorting of what windows draw outside their own canvas, driven from Lua: canvases and particles
// moved above a parent canvas, the highest layer and order under an object, effect lengths, mask
// alignment, clipping, and the reference resolution of the UI canvases on narrow screens.
#include <climits>
#include <tuple>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/image.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/template_loader.h"
#include "facade_fixture.h"
#include "fx/clip/rect_clip_sync.h"
#include "ui/facade/transform_adapter_for_x.h"
#include "ui/widgets/material_and_select_components.h"

namespace facade_test {
namespace {

using engine::SortingLayer;

// Runs script calls on the UI manager against small scene trees and checks what they leave on
// canvases, particle renderers, materials and rectangles. A typical test builds its tree with
// node(), which publishes the object as a Lua global, attaches components with canvas() or
// particles(), runs script text that names those globals, and reads the result back through
// order() and layer() or from the component itself. Sorting layers have to be defined before a
// component names one, so the constructor does that first. The static reference size, the static
// widening flag and the notch hotfix outlive a single fixture, so the destructor puts them back.
struct Sorting : Facade {
  Sorting() {
    // The position in this list sets the drawing order. BG stands before Default, whose id is 0,
    // so BG gets a negative id, and the highest-layer test depends on that.
    SortingLayer::Define({"BG", "Default", "MainUI", "Dialog", "Message", "Top", "TopEffect"});
    run("UI = Host.VUSK.UI.UIManager");
  }
  ~Sorting() override {
    // The base fixture is still alive while this body runs, so scripts can still be called here.
    // The resolution test removes the hotfix itself, but this also covers a test that ends before
    // reaching that point.
    run(R"(bridge.hotfix(Host.NativeUtility, "DetectDeviceWithNotch", nil))");
    UIManager::referenceWidth = 1920;
    UIManager::referenceHeight = 1080;
    UIManager::isDoneFixOverlap = false;
  }
  /// An object under `parent` (a scene root when none), published to the scripts under its name.
  reflect::Ref<engine::SceneObject> node(const std::string& name, engine::SceneObject* parent = nullptr,
                                         bool active = true) {
    auto o = parent ? engine::SceneObject::Create(name) : world->create_object(name);
    // The upgrade comes before parenting because tests then use as_rect() on these transforms
    // without a null check.
    o->transform().upgrade();
    if (parent) o->transform().SetParent(&parent->transform(), false);
    o->SetActive(active);
    // Reusing a name makes the global point at the newest object, while the older one stays in the
    // scene. Tests that reuse a name must publish the one they mean again.
    lua().set_global(name, reflect::Value(o));
    return o;
  }
  static reflect::Ref<engine::Canvas> canvas(engine::SceneObject& o, const char* layer, int32_t order,
                                             bool override_sorting = true) {
    auto c = o.AddComponent<engine::Canvas>();
    // Passing false for override_sorting gives a canvas that carries a layer and order without
    // claiming to override, a case several of the calls treat differently.
    c->set_overrideSorting(override_sorting);
    c->set_sortingLayerName(layer);
    c->set_sortingOrder(order);
    return c;
  }
  static reflect::Ref<engine::ParticleSystemRenderer> particles(engine::SceneObject& o, const char* layer,
                                                                int32_t order) {
    o.AddComponent<engine::ParticleSystem>();
    auto r = o.AddComponent<engine::ParticleSystemRenderer>();
    r->sortingLayerID = SortingLayer::NameToID(layer);
    r->sortingOrder = order;
    return r;
  }
  // The canvas wins when an object has both a canvas and particles, so tests on such an object
  // read the components directly. An object with neither would dereference null here.
  static int32_t order(const reflect::Ref<engine::SceneObject>& o) {
    if (auto c = o->GetComponent<engine::Canvas>()) return c->sortingOrder();
    return o->GetComponent<engine::ParticleSystemRenderer>()->sortingOrder;
  }
  static int32_t layer(const reflect::Ref<engine::SceneObject>& o) {
    if (auto c = o->GetComponent<engine::Canvas>()) return c->sortingLayerID();
    return o->GetComponent<engine::ParticleSystemRenderer>()->sortingLayerID;
  }
};

TEST_F(Sorting, LayerIdsAscendInDrawingOrder) {
  // Starting at the smallest int lets the first comparison pass even though BG's id is negative.
  int32_t previous = INT32_MIN;
  for (const char* name : {"BG", "Default", "MainUI", "Dialog", "Message", "Top", "TopEffect"}) {
    const int32_t id = SortingLayer::NameToID(name);
    EXPECT_GT(id, previous) << name;
    // Layer values may start from any base, so the value of id 0 is subtracted first. What remains
    // must equal the id, which means ids and layer values differ by a constant.
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(id) - SortingLayer::GetLayerValueFromID(0), id) << name;
    previous = id;
  }
  EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
}

TEST_F(Sorting, RefreshCanvansRaisesWhatItFoundAndWhatItAdded) {
  auto wnd = node("Wnd");
  auto top = canvas(*wnd, "Dialog", 100);
  // The value 9 on the parent canvas is there to be found again on Fx's canvas after the refresh.
  top->set_additionalShaderChannels(1 | 8);
  auto fx = node("Fx", wnd.get());
  // Layer Default, order 3 and no override are all starting values that the refresh must replace
  // with those of the canvas above.
  canvas(*fx, "Default", 3, false);
  auto nested = node("Nested", fx.get());
  canvas(*nested, "Dialog", 20);
  auto hidden = node("HiddenCanvas", fx.get(), false);
  canvas(*hidden, "Dialog", 7);
  auto ps = node("Ps", fx.get());
  particles(*ps, "Dialog", 1);
  auto hidden_ps = node("HiddenPs", fx.get(), false);
  particles(*hidden_ps, "Dialog", 2);
  auto bare = node("Bare", wnd.get());

  run("UI.RefreshCanvans(Fx, 5) UI.RefreshCanvans(Bare, 5)");
  const auto own = fx->GetComponent<engine::Canvas>();
  EXPECT_TRUE(own->overrideSorting());
  EXPECT_EQ(own->sortingLayerID(), SortingLayer::NameToID("Dialog"));
  EXPECT_EQ(own->additionalShaderChannels(), 1 | 8);
  // The initial 3 drops out: the canvas is placed at 100 + 5 = 105, then raised by another 5 along
  // with the canvases found under Fx. Bare had no canvas to find, so it stops at 105.
  EXPECT_EQ(order(fx), 110);    // the canvas it had: added to and raised
  EXPECT_EQ(order(bare), 105);  // the canvas it added: placed only
  // Nested canvases keep their own base, so this is 20 + 5 and the parent's 100 plays no part.
  EXPECT_EQ(order(nested), 25);
  EXPECT_EQ(order(hidden), 7);  // inactive canvases are not collected
  EXPECT_EQ(order(ps), 6);
  EXPECT_EQ(order(hidden_ps), 7);  // inactive particles are
  EXPECT_EQ(layer(ps), SortingLayer::NameToID("Dialog"));

  // Without a canvas above, nothing is added, but what is there is still raised.
  auto orphan = node("Orphan");
  canvas(*orphan, "Top", 10);
  auto spark = node("Spark", orphan.get());
  particles(*spark, "Top", 1);
  auto lone = node("Lone");
  // AddCanvas on Lone covers the adding step alone, while Orphan already has a canvas and
  // particles, which rise from 10 to 15 and from 1 to 6.
  run("UI.AddCanvas(Lone, 5) UI.RefreshCanvans(Orphan, 5)");
  EXPECT_FALSE(lone->GetComponent<engine::Canvas>());
  EXPECT_EQ(order(orphan), 15);
  EXPECT_EQ(order(spark), 6);
}

TEST_F(Sorting, HighestOrderInALayerAndHighestLayer) {
  auto root = node("Root");
  auto plain = node("Plain", root.get());
  canvas(*plain, "Top", 40, false);  // a root canvas without override sorting
  auto over = node("Over", plain.get(), false);
  canvas(*over, "MainUI", 2);
  auto bg = node("BgPs", root.get());
  particles(*bg, "BG", 9);
  auto def = node("DefaultPs", root.get(), false);
  particles(*def, "Default", 3);
  auto neg = node("Negative", root.get());
  particles(*neg, "Message", -2);
  canvas(*node("NegativeCanvas", neg.get()), "Message", -4);

  const struct {
    const char* layer;
    // Top gives 40 although that canvas does not override sorting. The lower-case name gives 0
    // rather than Default's 3, so an unmatched name does not fall back to Default. Message holds
    // -2 and -4 yet gives 0, because the result does not go below zero. Default and MainUI are
    // found on inactive objects.
    int32_t expected;
  } in_layer[] = {{"Top", 40}, {"top", 0}, {"Message", 0}, {"BG", 9}, {"Default", 3}, {"MainUI", 2}};
  for (const auto& c : in_layer)
    EXPECT_EQ(run(std::string("return UI.Vello_GetMaxOrderInLayer(Root, '") + c.layer + "')").at(0).as_int(),
              c.expected)
        << c.layer;

  // Only overriding canvases count; layer ids compare as numbers, and BG is below Default.
  const auto max = [&](const std::string& args) {
    const auto r = run("return UI.Vello_GetMaxSortingLayerAndOrder(" + args + ")");
    return std::tuple(r.at(0).as_bool(), static_cast<int32_t>(r.at(1).as_int()),
                      static_cast<int32_t>(r.at(2).as_int()));
  };
  // Plain's own Top 40 is passed over because it does not override, which leaves the inactive Over
  // with MainUI and 2.
  EXPECT_EQ(max("Plain, false, false"), std::tuple(true, SortingLayer::NameToID("MainUI"), 2));
  EXPECT_EQ(max("BgPs, true, true"), std::tuple(true, SortingLayer::NameToID("BG"), 9));
  // With Over and NegativeCanvas both switched off, no canvas in the tree overrides any more, and
  // the remaining checks rest on particles.
  over->GetComponent<engine::Canvas>()->set_overrideSorting(false);
  neg->GetComponentInChildren<engine::Canvas>()->set_overrideSorting(false);
  // When nothing qualifies, the flag is false and both numbers stay at INT32_MIN, so callers must
  // test the flag before using them.
  EXPECT_EQ(max("Root, false, true"), std::tuple(false, INT32_MIN, INT32_MIN));
  // An order of 50 in the lowest layer must still lose to -2 in Message, since the layer is
  // compared before the order. The -2 also comes back as it is, without the floor of zero that
  // Vello_GetMaxOrderInLayer has.
  bg->GetComponent<engine::ParticleSystemRenderer>()->sortingOrder = 50;
  EXPECT_EQ(max("Root, true, false"), std::tuple(true, SortingLayer::NameToID("Message"), -2));
  // Message is now empty, which leaves BG with 50 and -2 and the inactive DefaultPs with 3. Id 0
  // is greater than BG's negative id, so Default wins.
  neg->GetComponent<engine::ParticleSystemRenderer>()->sortingLayerID = SortingLayer::NameToID("BG");
  EXPECT_EQ(max("Root, true, false"), std::tuple(true, 0, 3));  // Default beats BG's 50

  const size_t before = log.entries().size();
  EXPECT_EQ(max("nil, true, true"), std::tuple(false, INT32_MIN, INT32_MIN));
  EXPECT_EQ(logged("go is null in Vello_GetMaxSortingLayerAndOrder"), 1u);
  EXPECT_EQ(run("return UI.Vello_GetMaxOrderInLayer(nil, 'Top')").at(0).as_int(), 0);
  EXPECT_EQ(logged("go is null in Vello_GetMaxOrderInLayer"), 1u);
  // The total shows that each nil call wrote its one line and nothing else.
  EXPECT_EQ(log.entries().size(), before + 2);
}

TEST_F(Sorting, ParticleOffsetsFollowTheCanvasAbove) {
  auto wnd = node("Wnd");
  wnd->set_layer(engine::LayerMask::NameToLayer("UI"));
  canvas(*wnd, "Dialog", 300);
  // FromOrigin: every call places from the first order, inactive ones and nested canvases too.
  auto fx = node("Fx", wnd.get());
  auto spark = node("Spark", fx.get());
  particles(*spark, "Default", 1);
  auto hidden = node("HiddenSpark", fx.get(), false);
  particles(*hidden, "Default", 1);
  auto inner = node("Inner", fx.get());
  canvas(*inner, "Default", 4);
  particles(*inner, "Default", 8);  // one record for the object: the particles' first
  // Two calls in a row tell placing from adding: 300 + 2 + 1 is 303 both times, whereas adding to
  // the current order would give 605 after the second.
  run("UI.Vello_SetParticleLayerOffsetFromOrigin(Fx, 2) UI.Vello_SetParticleLayerOffsetFromOrigin(Fx, 2)");
  EXPECT_EQ(order(spark), 303);
  EXPECT_EQ(order(hidden), 303);
  EXPECT_EQ(inner->GetComponent<engine::ParticleSystemRenderer>()->sortingOrder, 310);
  // The canvas started at 4, but its object's single record holds the particles' 8, so both
  // components land on 300 + 2 + 8 = 310 and not the canvas on 306.
  EXPECT_EQ(inner->GetComponent<engine::Canvas>()->sortingOrder(), 310);
  EXPECT_EQ(layer(spark), SortingLayer::NameToID("Dialog"));
  EXPECT_EQ(inner->GetComponent<engine::Canvas>()->sortingLayerID(), SortingLayer::NameToID("Dialog"));
  EXPECT_EQ(spark->GetComponent<OriginSortingInfo>()->SortingOrder, 1);
  EXPECT_EQ(inner->GetComponents<OriginSortingInfo>().size(), 1u);
  // This is the scene object's layer, not the sorting layer. It follows the parent canvas's
  // object, even for an inactive child.
  EXPECT_EQ(hidden->layer(), wnd->layer());

  // AndMaskFromOrigin keeps no record: each call raises again. The others visit active ones only.
  const struct {
    const char* call;
    // first and second are P's order after one and two calls, and hidden is the inactive Q's order
    // after both.
    int32_t first, second, hidden;
    engine::SpriteMaskInteraction mask;
  } cases[] = {
      {"Vello_SetParticleLayerOffsetAndMaskFromOrigin(Go, 2, 2)", 303, 605, 1,
       engine::SpriteMaskInteraction::VisibleOutsideMask},
      {"Vello_SetParticleLayerOffset(Go, 7)", 307, 307, 1, engine::SpriteMaskInteraction::None},
      {"Vello_SetParticleLayerOffsetAndMask(Go, 8, 1)", 308, 308, 1,
       engine::SpriteMaskInteraction::VisibleInsideMask},
      {"Vello_AddParticleLayerOffset(Go, 10)", 11, 21, 1, engine::SpriteMaskInteraction::None},
  };
  for (const auto& c : cases) {
    auto go = node("Go", wnd.get());
    auto p = node("P", go.get());
    particles(*p, "Default", 1);
    auto q = node("Q", go.get(), false);
    particles(*q, "Default", 1);
    run(std::string("UI.") + c.call);
    EXPECT_EQ(order(p), c.first) << c.call;
    run(std::string("UI.") + c.call);
    EXPECT_EQ(order(p), c.second) << c.call;
    EXPECT_EQ(order(q), c.hidden) << c.call;
    EXPECT_EQ(layer(p), SortingLayer::NameToID("Dialog")) << c.call;
    EXPECT_EQ(p->GetComponent<engine::ParticleSystemRenderer>()->maskInteraction, c.mask) << c.call;
    EXPECT_FALSE(p->GetComponent<OriginSortingInfo>()) << c.call;
    // Each row needs a new tree whose particles start at order 1 again, and the next pass
    // publishes the names Go, P and Q anew.
    engine::DestroyImmediate(go);
  }
  // Scripts read the mask back.
  auto masked = node("Masked", wnd.get());
  particles(*masked, "Default", 0);
  EXPECT_EQ(run("UI.Vello_SetParticleLayerOffsetAndMask(Masked, 0, 2) "
                "return Masked:GetComponent('ParticleSystemRenderer').maskInteraction")
                .at(0)
                .as_int(),
            2);

  // AddParticleLayerOffset raises nested canvases, except those named as go is.
  auto add = node("Add", wnd.get());
  canvas(*add, "Dialog", 50);
  auto same = node("Add", add.get());  // a child with go's name
  canvas(*same, "Dialog", 60);
  auto other = node("Other", add.get());
  canvas(*other, "Dialog", 70);
  // Creating the child replaced the global Add, so without this line the call would run on the
  // child instead of its parent.
  lua().set_global("Add", reflect::Value(add));
  run("UI.Vello_AddParticleLayerOffset(Add, 5)");
  // The root keeps 50 by the same name comparison that spares the child.
  EXPECT_EQ(order(add), 50);
  EXPECT_EQ(order(same), 60);
  EXPECT_EQ(order(other), 75);

  // No canvas above: nothing, silently.
  auto orphan = node("Orphan");
  auto loose = node("Loose", orphan.get());
  particles(*loose, "Default", 1);
  const size_t before = log.entries().size();
  for (const char* call :
       {"Vello_SetParticleLayerOffset(Orphan, 1)", "Vello_SetParticleLayerOffsetAndMask(Orphan, 1, 1)",
        "Vello_SetParticleLayerOffsetAndMaskFromOrigin(Orphan, 1, 1)",
        "Vello_SetParticleLayerOffsetFromOrigin(Orphan, 1)", "Vello_AddParticleLayerOffset(Orphan, 1)"})
    run(std::string("UI.") + call);
  EXPECT_EQ(order(loose), 1);
  EXPECT_EQ(log.entries().size(), before);
}

TEST_F(Sorting, ParticleOffsetFailures) {
  auto wnd = node("Wnd");
  canvas(*wnd, "Dialog", 300);
  auto fx = node("Fx", wnd.get());
  particles(*fx, "Default", 1);
  const struct {
    const char* call;
    const char* text;
    engine::LogType type;
  } cases[] = {
      {"Vello_SetParticleLayerOffset(nil, 1)", "go is null in Vello_SetParticleLayerOffset",
       engine::LogType::Log},
      {"Vello_SetParticleLayerOffsetFromOrigin(nil, 1)", "go is null in Vello_SetParticleLayerOffset",
       engine::LogType::Log},
      {"Vello_SetParticleLayerOffsetWithCanvas(nil, nil, 1)", "go is null in Vello_SetParticleLayerOffset",
       engine::LogType::Log},
      {"Vello_SetParticleLayerOffsetAndMaskFromOrigin(nil, 1, 1)",
       "go is null in Vello_SetParticleLayerOffset", engine::LogType::Log},
      {"Vello_AddParticleLayerOffset(nil, 1)", "go is null in Vello_SetParticleLayerOffset",
       engine::LogType::Log},
      {"Vello_SetParticleLayerOffsetAndMask(nil, 1, 1)", "go is null in Vello_SetParticleLayerOffsetAndMask",
       engine::LogType::Log},
      {"Vello_SetParticleLayerOffsetWithCanvas(Fx, nil, 1)", "canvas is null", engine::LogType::Error},
      {"Vello_SetSortingLayerAndOrder(nil, 'Top', 1)", "go is null in Vello_SetSortingLayerAndOrder",
       engine::LogType::Error},
      {"Vello_GetParticleSystemLength(nil)", "go is null in Vello_GetParticleSystemLength",
       engine::LogType::Log},
      {"Vello_SetRectClipingWithRectClip(Fx, nil)", "clip sync is null", engine::LogType::Error},
  };
  for (const auto& c : cases) {
    const size_t before = log.entries().size();
    run(std::string("UI.") + c.call);
    // This is an assertion because the checks below read the last log entry, which would belong to
    // an earlier row if this call had logged nothing.
    ASSERT_EQ(log.entries().size(), before + 1) << c.call;
    EXPECT_NE(log.entries().back().text.find(c.text), std::string::npos) << c.call;
    EXPECT_EQ(log.entries().back().type, c.type) << c.call;
  }
  // Fx does have a canvas above it, yet passing a nil canvas does not fall back to that one: the
  // order stays 1.
  EXPECT_EQ(order(fx), 1);
  EXPECT_FALSE(fx->GetComponent<engine::Canvas>());
}

TEST_F(Sorting, SetSortingLayerAndOrderAddsChannels) {
  auto go = node("Go");
  run("UI.Vello_SetSortingLayerAndOrder(Go, 'Top', 12)");
  auto c = go->GetComponent<engine::Canvas>();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->overrideSorting());
  EXPECT_EQ(c->sortingLayerName(), "Top");
  EXPECT_EQ(c->sortingOrder(), 12);
  // 7 is the three lowest channel bits, 1 | 2 | 4.
  EXPECT_EQ(c->additionalShaderChannels(), 7);
  // Leaving just bit 8 set shows that the second call merges its channels: 8 | 7 = 15, where an
  // assignment would give 7.
  c->set_additionalShaderChannels(8);
  run("UI.Vello_SetSortingLayerAndOrder(Go, 'Message', -3)");
  EXPECT_EQ(go->GetComponents<engine::Canvas>().size(), 1u);
  EXPECT_EQ(c->sortingLayerName(), "Message");
  EXPECT_EQ(c->sortingOrder(), -3);
  EXPECT_EQ(c->additionalShaderChannels(), 15);
}

TEST_F(Sorting, ParticleSystemLength) {
  auto fx = node("Fx");
  const auto system = [&](const std::string& name, bool loop, bool emitting, bool active = true) {
    auto ps = node(name, fx.get(), active)->AddComponent<engine::ParticleSystem>();
    ps->main.loop = loop;
    ps->emission.enabled = emitting;
    return ps;
  };
  // Looping would make the length -1, so a finite result shows that systems with emission switched
  // off are skipped.
  system("Quiet", true, false);  // loops, but emits nothing
  auto once = system("Once", false, true);
  once->main.startDelay = 0.5f;
  once->main.duration = 1;
  // The upper bound of the lifetime counts. The 2 outlasts the duration of 1, so this system takes
  // 0.5 + 2 = 2.5.
  once->main.startLifetime = engine::MinMaxCurve(0.2f, 2);
  auto curved = system("Curved", false, true);
  // Both keys are 9, so reading the curves would push the length well past the expected 2.5.
  const auto curve = reflect::make<engine::AnimationCurve>(engine::Keyframe(0, 9), engine::Keyframe(1, 9));
  curved->main.startDelay = engine::MinMaxCurve(1, curve);
  curved->main.startLifetime = engine::MinMaxCurve(1, curve, curve);
  curved->main.duration = 0.25f;  // curves count as 0
  system("HiddenLoop", true, true, false);
  const auto length = [&] { return run("return UI.Vello_GetParticleSystemLength(Fx)").at(0).as_number(); };
  EXPECT_FLOAT_EQ(length(), 2.5f);

  auto clip = reflect::make<engine::AnimationClip>();
  clip->SetCurve("", "Transform", "localPosition.x",
                 reflect::make<engine::AnimationCurve>(engine::Keyframe(0, 0), engine::Keyframe(3, 1)));
  auto empty = reflect::make<engine::AnimationClip>();
  // A clip with no curves does not count even with its length set to 7, and the total below stays
  // at 3.
  empty->set_length(7);
  auto controller = reflect::make<engine::RuntimeAnimatorController>();
  controller->layers.emplace_back();
  controller->layers[0].states.push_back({.name = "Play", .clip = clip});
  controller->layers[0].states.push_back({.name = "Empty", .clip = empty});
  // The last key of the Play clip is at 3, which is longer than the particles' 2.5. The animator
  // without a controller next to it must be passed over.
  node("Anim", fx.get())->AddComponent<engine::Animator>()->set_runtimeAnimatorController(controller);
  node("NoController", fx.get())->AddComponent<engine::Animator>();
  EXPECT_FLOAT_EQ(length(), 3);

  system("Forever", true, true);  // after the others in hierarchy order
  // A looping system that emits overrides the finite lengths already gathered, so -1 means the
  // effect has no end.
  EXPECT_FLOAT_EQ(length(), -1);
}

TEST_F(Sorting, MaskTextureFollowsTheRectangle) {
  auto root = node("Root");
  auto go = node("Go", root.get());
  auto& rect = *go->transform().as_rect();
  rect.set_size_delta({200, 100});
  rect.set_pivot({0, 0});
  // With the pivot in the lower left corner, this position is that corner, and the centre lies
  // half the size further: 50 + 100 and 20 + 50.
  rect.set_position({50, 20, 0});
  const auto material = [](const char* shader) {
    return reflect::make<engine::Material>(reflect::make<engine::Shader>(shader));
  };
  auto masked = material("Vyk/UI/Alpha Masked");
  auto plain = material("Vyk/UI/Plain");
  node("Masked", go.get())->AddComponent<engine::Image>()->set_material(masked);
  node("Plain", go.get())->AddComponent<engine::Image>()->set_material(plain);
  auto ps_masked = material("Vyk/Fx/Alpha Masked Additive");
  // The inactive particles need a material of their own, since sharing ps_masked would let the
  // active ones change it and hide that inactive ones are skipped.
  auto hidden_masked = material("Vyk/Fx/Alpha Masked Additive");
  particles(*node("Ps", go.get()), "Default", 0)->set_sharedMaterial(ps_masked);
  particles(*node("HiddenPs", go.get(), false), "Default", 0)->set_sharedMaterial(hidden_masked);
  run("UI.Vello_SetMaskUVOffsetAndTile(Go) UI.Vello_SetMaskUVOffsetAndTile(nil)");
  // The rectangle's centre is (150, 70) and its size 200 x 100.
  for (const auto& m : {masked, ps_masked}) {
    // Scale and offset together map the rectangle onto 0 to 1. For x the offset is 0.5 - 0.75 =
    // -0.25, so the left edge gives 50 / 200 - 0.25 = 0 and the right edge gives 250 / 200 - 0.25
    // = 1.
    EXPECT_FLOAT_EQ(m->GetTextureScale("_AlphaTex").x, 1.f / 200);
    EXPECT_FLOAT_EQ(m->GetTextureScale("_AlphaTex").y, 1.f / 100);
    EXPECT_FLOAT_EQ(m->GetTextureOffset("_AlphaTex").x, 0.5f - 150.f / 200);
    EXPECT_FLOAT_EQ(m->GetTextureOffset("_AlphaTex").y, 0.5f - 70.f / 100);
  }
  for (const auto& m : {plain, hidden_masked})
    EXPECT_EQ(m->GetTextureScale("_AlphaTex"), engine::Vector2(1, 1));
}

TEST_F(Sorting, RectClipingFindsTheNearestClip) {
  auto list = node("List");
  auto clip = list->AddComponent<RectClipSync>();
  // Row stands between the effect and the clip, so the search has to climb more than one parent.
  auto fx = node("Fx", node("Row", list.get()).get());
  particles(*fx, "Default", 0);
  run("UI.Vello_SetRectCliping(Fx)");
  EXPECT_TRUE(fx->GetComponent<RectClipTracker>());

  auto gone = node("Gone", list.get());
  particles(*gone, "Default", 0);
  // The Lua global still refers to the destroyed object, and the call below has to treat it like
  // nil.
  engine::DestroyImmediate(gone);
  auto loose = node("Loose");
  particles(*loose, "Default", 0);
  const size_t before = log.entries().size();
  run("UI.Vello_SetRectCliping(Gone) UI.Vello_SetRectCliping(Loose) UI.Vello_SetRectCliping(nil)");
  // A destroyed object, an object with no clip above it and nil are all ignored without a log
  // line, while the variant that is handed its clip does report a nil go.
  EXPECT_EQ(log.entries().size(), before);
  EXPECT_FALSE(loose->GetComponent<RectClipTracker>());
  lua().set_global("clip", reflect::Value(clip));
  run("UI.Vello_SetRectClipingWithRectClip(nil, clip)");
  EXPECT_EQ(logged("go is null"), 1u);
  run("UI.Vello_CheckNeedClipRect(Loose) UI.Vello_CheckNeedClipRect(nil, false)");
}

TEST_F(Sorting, ReferenceResolutionOnNarrowScreens) {
  // Nothing is stored while the UI camera is missing.
  run("UI.ModifyCanvasRefResolution(1000, 500)");
  EXPECT_EQ(UIManager::referenceWidth, 1920);

  // The names and nesting matter here: once Camera exists under Main and UIManager, the calls
  // reach the scalers below it. Deep sits one level further down, under Other.
  auto camera = node("Camera", node("UIManager", node("Main").get()).get());
  auto root_canvas = node("RootCanvas", camera.get());
  auto scaler = root_canvas->AddComponent<engine::CanvasScaler>();
  auto deep = node("Deep", node("Other", camera.get()).get())->AddComponent<engine::CanvasScaler>();
  const auto resolution = [&] { return scaler->referenceResolution(); };

  const struct {
    int width, height;
    bool widened;
  } screens[] = {{1920, 1080, true}, {2000, 1000, false}, {1880, 1000, false}, {2436, 1125, false}};
  for (const auto& s : screens) {
    // FixOverlap does nothing while the flag is set, so the first row would otherwise decide all
    // the later ones.
    UIManager::isDoneFixOverlap = false;
    scaler->set_referenceResolution({1920, 1080});
    UIManager::referenceWidth = 1920;
    engine::Screen::set_size(s.width, s.height);
    run("UI.FixOverlap()");
    EXPECT_EQ(UIManager::isDoneFixOverlap, s.widened) << s.width;
    EXPECT_EQ(resolution(), s.widened ? engine::Vector2(2120, 1080) : engine::Vector2(1920, 1080)) << s.width;
    EXPECT_EQ(UIManager::referenceWidth, s.widened ? 2120 : 1920) << s.width;
  }
  deep->set_referenceResolution({800, 600});
  run("UI.ModifyCanvasRefResolution(2120, 1080)");
  EXPECT_EQ(deep->referenceResolution(), engine::Vector2(800, 600));  // only direct children

  // Once widened it stays; after a reset FixOverlap never acts again.
  engine::Screen::set_size(1920, 1080);
  run("UI.FixOverlap()");
  // An impossible resolution serves as a marker: if the second call did any work, the marker would
  // be overwritten.
  scaler->set_referenceResolution({1, 1});
  run("UI.FixOverlap()");
  EXPECT_EQ(resolution(), engine::Vector2(1, 1));
  // The flag is cleared by hand so that it can be seen to come from the reset. The reset sets it
  // again, and the FixOverlap that follows therefore leaves 1920 x 1080 in place.
  UIManager::isDoneFixOverlap = false;
  run("UI.ResetCanvasRefResolution() UI.FixOverlap()");
  EXPECT_EQ(resolution(), engine::Vector2(1920, 1080));
  EXPECT_TRUE(UIManager::isDoneFixOverlap);
  // This changes the stored reference size without touching the scalers.
  run("UI.ModifyReferenceSize(1, 2)");
  EXPECT_EQ(UIManager::referenceHeight, 2);
  EXPECT_EQ(resolution(), engine::Vector2(1920, 1080));

  // The notch inset pulls the side edges in and widens the resolution on a notched device.
  UIManager::isDoneFixOverlap = false;
  auto panel = node("Panel", root_canvas.get());
  auto& rect = *panel->transform().as_rect();
  rect.set_anchor_min({0, 0});
  rect.set_anchor_max({1, 1});
  rect.set_offset_min({5, 6});
  rect.set_offset_max({-7, -8});
  panel->AddComponent<VUSK::UI::TransformAdapterForX>();
  EXPECT_EQ(rect.offset_min(), glm::vec2(5, 6));
  EXPECT_FALSE(UIManager::isDoneFixOverlap);
  // The hotfix has to be in place before the adapters are created, because the panel, whose
  // adapter was added without it, keeps its offsets.
  run(R"(bridge.hotfix(Host.NativeUtility, "DetectDeviceWithNotch", function() return true end))");
  auto notched = node("Notched", root_canvas.get());
  auto& notched_rect = *notched->transform().as_rect();
  EXPECT_EQ(run("return Notched:AddComponent('TransformAdapterForX').adaptPixel").at(0).as_number(), 100);
  // Templates carry their own inset, and a particle renderer its mask interaction.
  const auto wide_template = engine::load_template(R"({"name": "Wide",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]},
    "components": [{"type": "TransformAdapterForX", "fields": {"adaptPixel": 64}},
                   {"type": "ParticleSystemRenderer", "fields": {"maskInteraction": 2}}]})");
  // The template's 64 has to reach the adapter before it insets the rectangle, or the default of
  // 100 would be used.
  auto wide = engine::Instantiate(*wide_template, &root_canvas->transform(), false);
  run(R"(bridge.hotfix(Host.NativeUtility, "DetectDeviceWithNotch", nil))");
  EXPECT_EQ(notched_rect.offset_min(), glm::vec2(100, 0));
  EXPECT_EQ(notched_rect.offset_max(), glm::vec2(-100, 0));
  // The inset replaces the old offsets and is not added to them: the template's sizeDelta of -10
  // had already pulled the edges in, yet the result is exactly 64 across and 0 vertically.
  EXPECT_EQ(wide->transform().as_rect()->offset_min(), glm::vec2(64, 0));
  EXPECT_EQ(wide->transform().as_rect()->offset_max(), glm::vec2(-64, 0));
  EXPECT_EQ(wide->GetComponent<engine::ParticleSystemRenderer>()->maskInteraction,
            engine::SpriteMaskInteraction::VisibleOutsideMask);
  EXPECT_TRUE(UIManager::isDoneFixOverlap);
  // The stored reference height was still 2 when the adapters ran, so the 1080 here does not come
  // from it.
  EXPECT_EQ(resolution(), engine::Vector2(2120, 1080));
}

}  // namespace
}  // namespace facade_test
