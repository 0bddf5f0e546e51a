// Clipping effects and custom-material graphics to a list's rectangle, from Lua: who gets a copy,
// what the copies carry, shared copies in cache mode, the rectangle kept current, the fade; and the
// scratch-mask pool and the transform reset.
#include "../parts/parts_fixture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/rect_transform.h"
#include "engine/tween/tween_manager.h"
#include "fx/clip/rect_clip_sync.h"
#include "fx/clip/ui_effect_helpers.h"

namespace {

using engine::Material;
using reflect::Ref;

// Hangs particle renderers and canvas graphics under a 200 by 100 list, lets a RectClipSync clip
// them, and compares the materials they then draw with against the sync's own books. The calls go
// in partly through Lua and partly straight from C++. Swapping copies shows at once, while
// rectangle updates, fades and the destruction of replaced copies show only after a frame has run.
// The last test leaves the list aside and covers ScratchMaskPool and ResetOnDisable.
struct RectClip : parts_test::PartsFixture {
  engine::TweenManager tweens;
  // Declared after the manager so that it is destroyed first: the scope never refers to a manager
  // that is already gone.
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  Ref<engine::SceneObject> list = rect("List", nullptr, {200, 100});
  Ref<RectClipSync> sync = list->AddComponent<RectClipSync>();

  ~RectClip() override {
    // A destructor body runs before the members are destroyed, so the tweens stop while the list
    // and its sync still exist.
    tweens.KillAll();
    // The flag is static and would otherwise carry cache mode over into the next test.
    RectClipSync::useCache = false;
  }
  Ref<engine::SceneObject> rect(const char* name, engine::SceneObject* parent, glm::vec2 size = {10, 10}) {
    auto o = world.create_object(name);
    o->transform().upgrade().set_size_delta(size);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o;
  }
  // Name and shader are separate arguments because cache mode looks copies up by name: a test can
  // give two materials the same name and different shaders.
  static Ref<Material> material(const char* name, const char* shader) {
    auto m = reflect::make<Material>(std::string(name));
    m->set_shader(reflect::make<engine::Shader>(std::string(shader)));
    return m;
  }
  Ref<engine::ParticleSystemRenderer> sparks(engine::SceneObject* parent,
                                             std::vector<Ref<Material>> materials) {
    auto o = rect("Sparks", parent);
    o->AddComponent<engine::ParticleSystem>();
    auto r = o->AddComponent<engine::ParticleSystemRenderer>();
    r->set_sharedMaterials(std::move(materials));
    return r;
  }
  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
  // The components are x min, y min, x max and y max.
  static engine::Vector4 clip_rect(const Material& m) { return m.GetVector("_CustomClipRect"); }
};

TEST_F(RectClip, ParticlesAndCustomGraphicsGetClippedCopiesOnceHoweverOftenAttached) {
  auto glow = material("Glow", "Vyk/Particle/Add");
  auto plain = material("Plain", "UI/Default");
  auto renderer = sparks(list.get(), {glow, plain});
  auto canvas = rect("Canvas", list.get());
  canvas->AddComponent<engine::Canvas>();
  auto custom = rect("Custom", canvas.get())->AddComponent<engine::Image>();
  custom->set_material(material("Wave", "Vyk/UI/Wave"));
  auto stock = rect("Stock", canvas.get())->AddComponent<engine::Image>();
  global("sync", reflect::Value(sync));
  global("list", reflect::Value(list));
  run("sync:SetRectClip(list)");

  // Keeps the first copies referenced, so their destruction can still be checked after the
  // renderer has been given new ones.
  const auto drawn = renderer->sharedMaterials;
  ASSERT_EQ(drawn.size(), 2u);
  ASSERT_TRUE(drawn[0]);
  EXPECT_NE(drawn[0], glow);
  EXPECT_EQ(drawn[0]->shader(), glow->shader());
  EXPECT_FALSE(drawn[1]);  // the default UI shader is never clipped
  EXPECT_EQ(drawn[0]->GetFloat("_UseCustomClipRect"), 1);
  EXPECT_EQ(drawn[0]->GetFloat("_CustomAlphaFactor"), 1);
  EXPECT_NE(custom->material()->name, "");
  EXPECT_TRUE(sync->_materialSet.count(custom->material()));
  EXPECT_EQ(stock->material(), stock->defaultMaterial());  // the stock UI material is never clipped
  // One copy for Glow and one for Wave; the two materials left unclipped add nothing to the set.
  EXPECT_EQ(sync->_materialSet.size(), 2u);

  // Attached again: the copies come from the kept originals and the first ones are handed back.
  run("sync:SetRectClip(list)");
  // If the first copies were not handed back, the set would hold four here.
  EXPECT_EQ(sync->_materialSet.size(), 2u);
  frame();  // destroyed at the end of the frame
  EXPECT_TRUE(drawn[0]->destroyed());
  EXPECT_EQ(renderer->sharedMaterials[0]->shader(), glow->shader());

  // A tracker torn down hands its copies back.
  engine::DestroyImmediate(renderer->gameObject());
  // Only the copy on the Custom image is left, and no frame is needed for the count to drop.
  EXPECT_EQ(sync->_materialSet.size(), 1u);
}

TEST_F(RectClip, AnElementClippedAgainByASecondSyncLeavesNoCopyWithTheFirst) {
  auto renderer = sparks(list.get(), {material("Glow", "Vyk/Particle/Add")});
  sync->SetRectClip(list);
  const auto first_copy = renderer->sharedMaterials[0];
  ASSERT_EQ(sync->_materialSet.size(), 1u);

  // A pooled effect reused under another list.
  auto other_list = rect("Other", nullptr, {50, 50});
  auto other = other_list->AddComponent<RectClipSync>();
  global("other", reflect::Value(other));
  global("sparks", reflect::Value(renderer->gameObject()));
  // The argument is the particle object itself, which is still a child of the first list.
  run("other:SetRectClip(sparks)");
  // The first sync lets go of its copy during the other's call; the copy is destroyed only when
  // the frame ends.
  EXPECT_TRUE(sync->_materialSet.empty());
  ASSERT_EQ(other->_materialSet.size(), 1u);
  EXPECT_TRUE(other->_materialSet.count(renderer->sharedMaterials[0]));
  frame();
  EXPECT_TRUE(first_copy->destroyed());
  EXPECT_FALSE(renderer->sharedMaterials[0]->destroyed());

  // Moving the first list writes nothing into the second's copy.
  frame();
  const engine::Vector4 clipped = clip_rect(*renderer->sharedMaterials[0]);
  // The renderer sits under this list and moves along with it, but its rectangle now follows
  // Other, which stays where it is.
  list->transform().set_position({40, 0, 0});
  frame();
  EXPECT_EQ(clip_rect(*renderer->sharedMaterials[0]), clipped);
}

TEST_F(RectClip, CacheModeSharesOneCopyPerNameAndDestroysItWithTheLastHolder) {
  // Has to be set before SetRectClip, which is where the copies are made.
  RectClipSync::useCache = true;
  auto glow = material("Glow", "Vyk/Particle/Add");
  auto first = sparks(list.get(), {glow});
  // Same name, other shader: the name alone is the key, so this renderer gets the copy made for
  // the other one.
  auto second = sparks(list.get(), {material("Glow", "Vyk/Particle/Other")});
  sync->SetRectClip(list);
  const auto shared = first->sharedMaterials[0];
  EXPECT_EQ(second->sharedMaterials[0], shared);
  ASSERT_EQ(sync->_materialDic.size(), 1u);
  EXPECT_EQ(sync->_materialDic["Glow"].refCt, 2);

  auto outline = material("Label", "Vyk/UI/OutlineOpt");  // handed out as it is, uncounted
  EXPECT_EQ(sync->SpawnMaterial(outline), outline);
  // The clip flag is written into the original itself, since no copy stands between.
  EXPECT_EQ(outline->GetFloat("_UseCustomClipRect"), 1);

  // Takes the count from 2 to 1, so the copy must survive; destroying the second renderer takes it
  // to 0.
  engine::DestroyImmediate(first->gameObject());
  EXPECT_FALSE(shared->destroyed());
  engine::DestroyImmediate(second->gameObject());
  frame();
  EXPECT_TRUE(shared->destroyed());
  EXPECT_TRUE(sync->_materialDic.empty());

  // An entry with no instance behind it. The despawn call below reports its own null argument and
  // also sweeps out this entry, which gives the two errors.
  sync->_materialDic["Broken"] = {nullptr, nullptr, 1};
  sync->DespawnMaterial(nullptr);
  EXPECT_TRUE(sync->_materialDic.empty());
  // Counts errors over the whole test, so the steps before the broken entry must have logged none.
  EXPECT_EQ(log.count(engine::LogType::Error), 2u);  // "instance is nil", then one broken key
}

TEST_F(RectClip, TheRectangleIsWrittenWhenItMovesAndTheFadeReachesEveryCopy) {
  auto renderer = sparks(list.get(), {material("Glow", "Vyk/Particle/Add")});
  sync->SetRectClip(list);
  const auto copy = renderer->sharedMaterials[0];
  frame();
  // The list is centred on the origin, so the rectangle reaches half its size each way: 200 / 2 =
  // 100 and 100 / 2 = 50.
  EXPECT_EQ(clip_rect(*copy), engine::Vector4(-100, -50, 100, 50));
  // Zeros serve as a marker: a write by the sync in the next frame would replace them.
  copy->SetVector("_CustomClipRect", engine::Vector4(0, 0, 0, 0));
  frame();  // nothing moved: nothing written
  EXPECT_EQ(clip_rect(*copy), engine::Vector4(0, 0, 0, 0));
  list->transform().set_position({10, 0, 0});
  frame();
  // Ten to the right: -100 + 10 = -90 and 100 + 10 = 110, with y unchanged.
  EXPECT_EQ(clip_rect(*copy), engine::Vector4(-90, -50, 110, 50));

  global("sync", reflect::Value(sync));
  run("sync:DoAlphaChange(1, 0, 0.5)");
  float last = 1;
  // Six frames of 0.1 s make 0.6 s, just past the 0.5 s fade, so the end value has to be reached
  // exactly.
  for (int i = 0; i < 6; ++i) {
    frame(0.1);
    const float now = copy->GetFloat("_CustomAlphaFactor");
    // Not strictly less, because the factor stays at 0 once the fade is over.
    EXPECT_LE(now, last);
    last = now;
  }
  EXPECT_EQ(last, 0);
}

TEST_F(RectClip, TheMaskPoolHandsOutAHundredAndTheResetPutsTheTransformBack) {
  auto pool_object = world.create_object("Pool");
  // Kept inactive until the mask template is set, because the pool fills itself from that template
  // once it is active.
  pool_object->SetActive(false);
  auto pool = pool_object->AddComponent<ScratchMaskPool>();
  pool->m_ScratchMaskGo = world.create_object("Mask");
  pool_object->SetActive(true);
  frame();
  ASSERT_EQ(pool->m_ScratchMaskPool.size(), 100u);
  EXPECT_EQ(pool->m_ScratchMaskPool[0]->transform().local_scale(), glm::vec3(200, 200, 1));
  global("pool", reflect::Value(pool));
  std::vector<Ref<engine::SceneObject>> taken;
  // The argument decides whether the mask comes out active, so even indexes are active and odd
  // ones are not.
  for (int i = 0; i < 100; ++i) taken.push_back(pool->GetNextAvailableObject(i % 2 == 0));
  EXPECT_TRUE(taken[0]->activeSelf());
  EXPECT_FALSE(taken[1]->activeSelf());
  // All hundred are out and the pool does not grow: Lua gets nil.
  EXPECT_EQ(run("return pool:GetNextAvailableObject(true)").at(0), reflect::Value());
  pool->ReturnObjectToPool(taken[0]);
  EXPECT_FALSE(taken[0]->activeSelf());
  EXPECT_EQ(taken[0]->transform().parent(), &pool_object->transform());
  // Starts at 1 because the first mask is already back.
  for (int i = 1; i < 100; ++i) pool->ReturnObjectToPool(taken[size_t(i)]);
  pool->ReturnObjectToPool(world.create_object("Extra"));  // full: ignored
  EXPECT_EQ(pool->m_ScratchMaskPool.size(), 100u);

  auto moved = world.create_object("Moved");
  // Set before the component is added, as this is the position it puts back.
  moved->transform().set_local_position({1, 2, 3});
  auto reset = moved->AddComponent<ResetOnDisable>();
  reset->_resetScale = false;
  moved->transform().set_local_position({9, 9, 9});
  moved->transform().set_local_scale({2, 2, 2});
  // Disabling triggers the reset: the position returns, while the scale stays at 2 because its
  // reset is switched off.
  moved->SetActive(false);
  EXPECT_EQ(moved->transform().local_position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(moved->transform().local_scale(), glm::vec3(2, 2, 2));
}

}  // namespace
