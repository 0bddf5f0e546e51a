// Art loaded into widgets and bare assets loaded for the scripts, from Lua over packed content: what
// is applied, which answer wins, what a late answer does, and what each owner still holds.
#include "../engine_text/font_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/system_fonts.h"
#include "facade_fixture.h"
#include "fx/clip/rect_clip_sync.h"
#include "host/helpers/asset_records.h"
#include "resource/atlas_cache_manager.h"
#include "resource/game_object_asset.h"
#include "support/media.h"
#include "support/picture.h"
#include "ui/widgets/key_info.h"

#include <fstream>
#include <sstream>

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;

// Loads sprites, materials, prefabs and other kinds from packed content through Lua, then checks
// what reached the widgets, which callbacks ran and how many references each owner name holds. The
// fixture fills the content, starts the host, waits for the sprite name map and loads one Card
// whose parts the scripts share as globals. Callbacks append tagged words to the Lua table got, so
// one string shows the answers and their order. Asynchronous answers need the frames that settle()
// gives; for an asset already loaded the answer comes inside the call.
struct Assets : Facade {
  Assets() {
    // Each picture has its own size (Star 2, Moon 3, Back 4, Dark_Star 5), so a width alone tells
    // which file arrived.
    content.put("assets/Res/UI/Sprites/Star.png", test_support::png(2, 2));
    content.put("assets/Res/UI/Sprites/Moon.png", test_support::png(3, 3));
    content.put("assets/Res/UI/Texture/Back.png", test_support::png(4, 4));
    // The render queue serves as a fingerprint: a copy of Glow keeps its 3001, so it is recognised
    // even where it is another object.
    content.put("assets/Res/UI/Material/Glow.mat", R"({"fields": {"renderQueue": 3001}})");
    content.put("assets/Res/UI/Material/Dim.mat", R"({"fields": {"renderQueue": 3002}})");
    // Folded, Model and Sparks start inactive: the first shows that the shadow switch passes over
    // inactive branches, the other two that a finished load turns its object on. Part lies inside
    // Model, so searches and materials must reach a nested renderer.
    content.put("assets/Res/UI/Prefab/Card.prefab", R"({"name": "Card", "rect": {},
      "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Icon", "rect": {}, "components": [{"type": "Image"}, {"type": "Outline"}]},
        {"name": "Photo", "rect": {}, "components": [{"type": "RawImage"}]},
        {"name": "Folded", "active": false, "rect": {}, "components": [{"type": "Shadow"}]},
        {"name": "Model", "active": false, "components": [{"type": "MeshRenderer"}],
         "children": [{"name": "Part", "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Sparks", "active": false,
         "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]}]})");
    // Theme variants: "Dark" has a material and a sprite, "Gone" a material that no folder holds.
    content.put("assets/Res/UI/Sprites/Dark_Star.png", test_support::png(5, 5));
    content.put("assets/Res/UI/Theme/Material/Dark_Bg.mat", R"({"fields": {"renderQueue": 3003}})");
    // With the theme Dark, the ViewType 2 builder yields Theme/Material/Dark_Bg.mat from its
    // parent path, the theme and its postfix; the ViewType 1 builder yields the sprite Dark_Star,
    // and ViewType 0 nothing. Icon is inactive, so builders in hidden branches have to be found
    // too.
    content.put("assets/Res/UI/Prefab/Themed.prefab", R"({"name": "Themed", "rect": {}, "children": [
        {"name": "Bg", "rect": {}, "components": [{"type": "Image"}, {"type": "ThemeViewAutoBuilder",
         "fields": {"Postfix": "Bg", "ResParentPath": "Theme", "ViewType": 2}}]},
        {"name": "Icon", "active": false, "rect": {}, "components": [{"type": "Image"},
         {"type": "ThemeViewAutoBuilder", "fields": {"Postfix": "Star", "ViewType": 1}}]},
        {"name": "Title", "rect": {}, "components": [{"type": "ThemeViewAutoBuilder",
         "fields": {"Postfix": "Title", "ViewType": 0}}]}]})");
    // One file of each kind the engine reads only the header of, and one that is no sound at all.
    content.put("assets/Res/Audio/Click.wav", test_support::wav(2, 8000, 4000));
    // 88200 samples at 44100 a second make the 2.0 s expected by the test of all kinds.
    content.put("assets/Res/Audio/Theme.ogg", test_support::ogg_vorbis(1, 44100, 88200));
    content.put("assets/Res/Audio/Broken.wav", "RIFF, but not a sound");
    content.put("assets/Res/Audio/Main.mixer", R"({"fields": {"groups": ["Master", "Master/Music"]}})");
    // staticFriction is left out, so the 0.60 read later is the value the type starts with.
    content.put("assets/Res/Physics/Ice.physicmaterial",
                R"({"fields": {"dynamicFriction": 0.05, "bounciness": 0.5, "bounceCombine": 3}})");
    // 2500 units at 1000 a second give 2.5 s, and 60 frames over that time give the expected rate
    // of 24.
    content.put("assets/Res/Video/Intro.mp4", test_support::mp4(320, 240, 1000, 2500, 60));
    content.put("assets/Res/UI/Prefab/Component/Badge.prefab", R"({"name": "Badge", "rect": {}})");
    // An installed font copied in at run time, a file that only claims to be one, and a shader.
    if (const auto face = engine::system_fonts::find("DejaVu Sans")) {
      // The bytes are copied unchanged, hence the binary mode. Where DejaVu Sans is not installed,
      // Deja.ttf is missing from the content and the font checks cannot pass.
      std::ifstream file(face->path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      content.put("assets/Res/Font/Deja.ttf", bytes.str());
    }
    content.put("assets/Res/Font/Fake.otf", "OTTO, but no tables");
    content.put("assets/Res/Shader/Test/PackedFlat.shader",
                "queue 2999\nblend off\nproperty _Color color 1 1 1 1\n--- vertex\nvoid main() {\n"
                "  gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0);\n}\n"
                "--- fragment\nout vec4 fragColor;\nvoid main() { fragColor = _Color; }\n");
    start();
    // Sprite names turn into paths through this map, which loads over several frames, so it is
    // awaited before a test asks for a sprite. The limit of 50 frames keeps a promise that never
    // settles from hanging the test.
    const auto map = AtlasCacheManager::Instance().LoadSpritePathMapNew();
    for (int i = 0; i < 50 && map->State() == PromiseState::Pending; ++i) frame();
    // note() records a value as text, for success flags; named() records an asset's name or nil,
    // for loads that hand over an object. The global card is set in a callback, so the chunk that
    // reads it must come after settle().
    run(R"(
      UI = Host.VUSK.UI.UIManager
      got = {}
      function note(tag) return function(v) got[#got + 1] = tag .. "=" .. tostring(v) end end
      function named(tag) return function(v) got[#got + 1] = tag .. "=" .. (v and v.name or "nil") end end
      UI.LoadAssetPrefab("Assets/Res/UI/Prefab/Card.prefab", "cards", function(o) card = o end)
    )");
    settle();
    run(R"(
      icon = card.transform:Find("Icon").gameObject
      image = icon:GetComponent("Image")
      photo = card.transform:Find("Photo").gameObject
      model = card.transform:Find("Model").gameObject
    )");
  }

  // A test that loads under a new owner name must add that name to the list, or its references
  // stay behind for the tests that follow.
  ~Assets() override {
    // The resource manager outlives the test: what the owners hold would keep this package's bundles.
    for (const char* owner : {"cards", "wnd", "race", "late", "mesh", "a", "b", "c", "d", "e", "s", "x",
                              "kinds", "fx", "LoadMaterialOnParticleRender"})
      UIManager::Vello_UnLoadResourceAll(owner);
  }

  /// Frames until nothing is loading any more.
  void settle() { frames(30); }
  /// The reports so far, in arrival order.
  std::string got() { return run("return table.concat(got, ' ')").at(0).as_text(); }
  /// The same, sorted: for answers from different bundles, whose order is not fixed.
  std::string sorted() {
    // Sorts a copy made with table.move, so got itself keeps the order of arrival.
    return run("local t = table.move(got, 1, #got, 1, {}) table.sort(t) return table.concat(t, ' ')")
        .at(0)
        .as_text();
  }
  // Reads the Lua global anew on each call, so it follows a script that assigns another object to
  // the name. Nil and other values that are no object give an empty reference.
  ObjectRef object(const std::string& global) {
    const auto v = run("return " + global).at(0);
    return v.kind() == reflect::Value::Kind::Object ? v.as_object().as<engine::SceneObject>() : ObjectRef();
  }
  reflect::Ref<engine::Image> image() { return object("icon")->GetComponent<engine::Image>(); }
  static std::string sprite_path(const std::string& name) {
    return AtlasCacheManager::Instance().GetSpritePath(name, false);
  }
};

TEST_F(Assets, ASpriteByNameReachesTheImageNamedAfterItsPathAndAnswersAtOnceWhenLoaded) {
  EXPECT_EQ(object("card")->name(), "Card(Clone)");
  EXPECT_EQ(held("cards"), 1u);

  run(R"(UI.Vello_KAGUImageLoadSpriteNew(icon, "Star", "wnd", note("star")))");
  EXPECT_EQ(got(), "");  // the bundle loads in later frames
  // The object is marked with the wanted path when the request is made, before the sprite is
  // there.
  EXPECT_EQ(object("icon")->GetComponent<KeyInfo>()->m_KeyValue, sprite_path("Star"));
  settle();
  EXPECT_EQ(got(), "star=true");
  ASSERT_TRUE(image()->sprite());
  EXPECT_EQ(image()->sprite()->name, sprite_path("Star"));
  EXPECT_EQ(image()->sprite()->rect.z, 2);

  // The image component itself names the target as well as its object.
  run(R"(UI.Vello_KAGUImageLoadSpriteNew(image, "Moon", "wnd", note("moon")))");
  settle();
  EXPECT_EQ(got(), "star=true moon=true");
  // Loaded now: the image is updated and the callback called before the operation returns.
  run(R"(UI.Vello_KAGUImageLoadSpriteNew(image, "Star", "wnd", note("again")))");
  EXPECT_EQ(got(), "star=true moon=true again=true");
  EXPECT_EQ(image()->sprite()->name, sprite_path("Star"));
  EXPECT_EQ(held("wnd"), 3u);  // every request is a reference, also for a path already loaded
  const auto exist = run(R"(return UI.CheckSpriteExist("Moon"), UI.CheckSpriteExist("Sun"))");
  EXPECT_TRUE(exist.at(0).as_bool());
  EXPECT_FALSE(exist.at(1).as_bool());
}

TEST_F(Assets, TheLatestRequestOnAnObjectWinsWhateverItLoads) {
  struct Case {
    const char* name;
    const char* requests;
    const char* reports;
    const char* sprite;  // the sprite the image ends with, by name
    int material_queue;  // of the image's own material, 0 for none
  };
  // In the first three cases the second request wants another path, so the first answer is
  // outdated and reports false, even when one is a sprite and the other a material. In the last
  // case both want Moon: the first answer still matches, so both report true.
  const Case cases[] = {
      {"two sprites", R"(S("Star", "a") S("Moon", "b"))", "a=false b=true", "Moon", 0},
      {"sprite, then a material", R"(S("Star", "a") M("Glow", "b"))", "a=false b=true", "", 3001},
      {"two materials", R"(M("Glow", "a") M("Dim", "b"))", "a=false b=true", "", 3002},
      {"one path twice", R"(S("Moon", "a") S("Moon", "b"))", "a=true b=true", "Moon", 0},
  };
  // S names its target by the object and M by the Image component; the mixed case shows that both
  // count as one target.
  run(R"(
    function S(name, tag) UI.Vello_KAGUImageLoadSpriteNew(icon, name, "race", note(tag)) end
    function M(name, tag)
      UI.instance:LoadMateral("Assets/Res/UI/Material/" .. name .. ".mat", image, "race", note(tag))
    end
  )");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new clone for each case, so no sprite, material or mark of the previous case can decide
    // the result.
    run(R"(
      got = {}
      icon = Host.Engine.SceneObject.Instantiate(card.transform:Find("Icon").gameObject)
      image = icon:GetComponent("Image")
    )");
    // If Star or Glow were still loaded, the first request would be answered inside its call,
    // before the second was made, and would report true.
    UIManager::Vello_UnLoadResourceAll("race");  // nothing cached: every answer comes in a later frame
    frame();
    run(c.requests);
    settle();
    EXPECT_EQ(sorted(), c.reports);
    const auto img = image();
    // An overtaken load must leave nothing behind: after a sprite and then a material the sprite
    // is empty, and after two sprites the queue reads 0.
    EXPECT_EQ(img->sprite() ? img->sprite()->name : "", *c.sprite ? sprite_path(c.sprite) : "");
    EXPECT_EQ(img->m_Material ? img->m_Material->renderQueue : 0, c.material_queue);
  }
}

TEST_F(Assets, AnAnswerForAGoneTargetIsDroppedAndItsReferenceStaysWithTheOwner) {
  // Both targets are destroyed after the requests and before a frame passes, so the answers arrive
  // with nothing to apply them to.
  run(R"(
    UI.Vello_KAGUImageLoadSpriteNew(icon, "Star", "late", note("sprite"))
    UI.Vello_LoadPlayModeUIPrefabAsync(photo, "Badge", "late", function(obj, badge) got[#got + 1] = obj.tag end,
                                       {tag = "badge"})
    Host.Engine.SceneObject.Destroy(icon)
    Host.Engine.SceneObject.Destroy(photo)
  )");
  settle();
  // The sprite load reports false for a lost target, while the prefab load stays silent and
  // creates no Badge. A script must not count on being called for the latter.
  EXPECT_EQ(got(), "sprite=false");
  EXPECT_FALSE(engine::SceneObject::Find("Badge(Clone)"));
  EXPECT_EQ(held("late"), 2u);

  // With its parent alive the badge is placed under it and handed over with the script's value.
  run(R"(UI.Vello_LoadPlayModeUIPrefabAsync(card, "Badge", "late", function(obj, badge)
           got[#got + 1] = obj.tag .. ":" .. badge.transform.parent.gameObject.name end, {tag = "badge"}))");
  settle();
  EXPECT_EQ(got(), "sprite=false badge:Card(Clone)");
  run(R"(UI.Vello_UnLoadResourceAll("late"))");
  EXPECT_EQ(held("late"), 0u);
}

TEST_F(Assets, TheMeshMaterialShowsItsRootOnceItsTexturesCountedDown) {
  const auto root = object("model");
  // Adding a tag twice leaves one component. The texture paths are empty and the object still
  // appears, so textures that are not asked for do not hold it back.
  run(R"(
    local part = model.transform:Find("Part").gameObject
    UI.AddAsyncLoadTag(model, 5)
    UI.AddAsyncLoadTag(model, 2)
    UI.Vello_LoadMaterialOnMeshRender(model, model, "Assets/Res/UI/Material/Glow.mat", "", "", "", 1,
                                      Host.Engine.Vector4(1, 1, 0, 0), "mesh")
  )");
  EXPECT_EQ(root->GetComponents<CAsyncLoadTag>().size(), 1u);
  EXPECT_FALSE(root->activeSelf());
  settle();
  EXPECT_TRUE(root->activeSelf());
  // The renderers share a copy that keeps Glow's queue, so changing it leaves the loaded asset
  // alone. The identity checks below hold that rule.
  const auto own = root->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->renderQueue, 3001);
  // One copy for the whole subtree, not the loaded asset itself.
  EXPECT_EQ(
      root->transform().GetChild(0).gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
      own);
  const auto asset =
      run(R"(return UI.Vello_LoadMaterialSync("Assets/Res/UI/Material/Glow.mat", "mesh"))").at(0);
  EXPECT_NE(asset.as_object().get(), own.get());

  // A decal colour brings light power, scale and offset with the decal texture.
  run(R"(
    local glow = UI.Vello_LoadMaterialSync("Assets/Res/UI/Material/Glow.mat", "mesh")
    glow:SetTexture("_DecalTex", nil)
    glow:SetColor("_DecalColor", Host.Engine.Color(0, 0, 0, 1))
    glow:SetFloat("_LightPower", 0)
    model:SetActive(false)
    UI.AddAsyncLoadTag(model, 2)
    UI.Vello_LoadMaterialOnMeshRender(model, model, "Assets/Res/UI/Material/Glow.mat", "",
      "Assets/Res/UI/Texture/Back.png", "#ff000080", 3, Host.Engine.Vector4(2, 2, 0.5, 0), "mesh")
  )");
  settle();
  EXPECT_TRUE(root->activeSelf());
  // The asset was given a black decal colour and light power 0, and the model was hidden again, so
  // the values read from here on must come from the second load.
  const auto decal = root->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  ASSERT_TRUE(decal->GetTexture("_DecalTex"));
  EXPECT_EQ(decal->GetTexture("_DecalTex")->width(), 4);
  // The text is read as red, green, blue and alpha: ff gives 1, and 80 is 128 of 255.
  EXPECT_EQ(decal->GetColor("_DecalColor"), engine::Color(1, 0, 0, 128 / 255.f));
  EXPECT_EQ(decal->GetFloat("_LightPower"), 3);
  // The vector (2, 2, 0.5, 0) is split: x and y are the scale, z and w the offset.
  EXPECT_EQ(decal->GetTextureScale("_DecalTex"), engine::Vector2(2, 2));
  EXPECT_EQ(decal->GetTextureOffset("_DecalTex"), engine::Vector2(0.5f, 0));
}

TEST_F(Assets, ScriptLoadsHoldOneReferenceEachUntilTheScriptsReleaseThem) {
  // Released before they arrived: no callback and not a word.
  size_t errors = log.count(engine::LogType::Error) + log.count(engine::LogType::Exception);
  // No frame passes inside this chunk, so the releases for b and d hit loads that are still under
  // way. The Card template is the exception, as the fixture's own load keeps it available.
  run(R"(
    tex = "Assets/Res/UI/Texture/Back.png"
    UI.Vello_LoadTexture(tex, "a", named("first"))
    UI.Vello_LoadTexture(tex, "a", named("second"))
    UI.Vello_LoadTexture(tex, "b", named("released"))
    UI.Vello_UnLoadResource(tex, "b")
    UI.Vello_LoadMaterial("Assets/Res/UI/Material/Dim.mat", "d", named("pending"))
    UI.Vello_LoadSprite("Assets/Res/UI/Sprites/Moon.png", "d", named("pending"))
    UI.Vello_UnLoadResourceAll("d")
    UI.Vello_LoadPrefab("Assets/Res/UI/Prefab/Card.prefab", "a", named("template"))
  )");
  EXPECT_EQ(got(), "template=Card");  // the template itself, loaded already: at once
  settle();
  EXPECT_EQ(got(), "template=Card first=back second=back");
  EXPECT_EQ(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), errors);
  // Two for the texture and one for the template: asking twice for one path is not merged into one
  // reference.
  EXPECT_EQ(held("a"), 3u);
  EXPECT_EQ(held("b") + held("d"), 0u);

  // Two of one path and one release: the other keeps it loaded, so a new get answers at once.
  run(R"(UI.Vello_UnLoadResource(tex, "a") UI.Vello_LoadTexture(tex, "e", named("cached")))");
  EXPECT_EQ(got(), "template=Card first=back second=back cached=back");
  // One texture reference and the template's remain of the three; the cached get was counted under
  // e.
  EXPECT_EQ(held("a"), 2u);
  EXPECT_EQ(run(R"(return UI.Vello_LoadTextureSync(tex, "e").name)").at(0), reflect::Value("back"));
  EXPECT_EQ(held("e"), 2u);

  // A failed load logs, answers nil and keeps its reference until released.
  errors = log.count(engine::LogType::Error) + log.count(engine::LogType::Exception);
  run(R"(got = {} UI.Vello_LoadTexture("Assets/Res/UI/Texture/Gone.png", "c", named("missing")))");
  settle();
  EXPECT_EQ(got(), "missing=nil");
  EXPECT_GT(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), errors);
  EXPECT_EQ(held("c"), 1u);
  run(R"(UI.Vello_UnLoadResource("Assets/Res/UI/Texture/Gone.png", "c")
         UI.Vello_UnLoadResourceAll("a") UI.Vello_UnLoadResourceAll("e"))");
  EXPECT_EQ(held("a") + held("c") + held("e"), 0u);
}

TEST_F(Assets, BadInputIsLoggedWithItsTextAndRaisesNothing) {
  struct Case {
    const char* call;
    const char* logged;
    const char* reports;
  };
  // Widget operations with a wrong target, an unknown sprite or no parent log and do not call
  // back. Plain loads with an empty path or no owner log too, but still answer nil; the reports
  // column holds that difference.
  const Case cases[] = {
      {R"(UI.Vello_KAGUImageLoadSpriteNew(photo, "Star", "x", note("cb")))",
       "Vello_KAGUImageLoadSpriteNew Can't find Image: Star, ", ""},
      {R"(UI.Vello_KAGUImageLoadSpriteNew(icon, "Sun", "x", note("cb")))", "!!! Fail to locate: Sun", ""},
      {R"(UI.Vello_KAGUImageLoadUIMaterial(nil, "Glow.mat", "x"))",
       "Vello_KAGUImageLoadUIMaterial1 Can't find Image: Glow.mat, ", ""},
      {R"(UI.Vello_KAGURawImageLoadUIMaterial(icon, "Glow.mat", "x"))",
       "Vello_KAGURawImageLoadUIMaterial Can't find Image: Glow.mat, ", ""},
      {R"(UI.Vello_KAGURawImageLoadUITexture(42, "Back.png", "x"))",
       "Vello_KAGURawImageLoadUITexture Can't find Image: Back.png, ", ""},
      {R"(UI.Vello_KAGURawImageSetTexture(icon, nil))", "Vello_KAGURawImageSetTexture: img is null!", ""},
      {R"(UI.Vello_LoadPlayModeUIPrefabAsync(nil, "Badge", "x", note("cb"), 1))",
       "Vello_LoadPlayModeUIPrefabAsync parentGo is null, path: Badge, trace: ", ""},
      {R"(UI.Vello_LoadTexture("", "x", named("cb")))", "Assert str IsNull failed", "cb=nil"},
      {R"(UI.Vello_LoadTexture("Assets/Res/UI/Texture/Back.png", nil, named("cb")))",
       "Assert obj IsNull failed", "cb=nil"},
      {R"(got[1] = tostring(UI.Vello_LoadTextureSync("", "x")))", "Assert str IsNull failed", "nil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // Some messages occur in more than one case, so the count is compared with the one before the
    // call. The exact step of one also rules out a double report.
    const size_t before = logged(c.logged);
    run(std::string("got = {} ") + c.call);
    settle();
    EXPECT_EQ(logged(c.logged), before + 1);
    EXPECT_EQ(got(), c.reports);
  }
  EXPECT_FALSE(image()->sprite());
  // A refused request takes no reference, even when its file exists, as with Star on an object
  // that has no Image.
  EXPECT_EQ(held("x"), 0u);
}

TEST_F(Assets, SubtreeSwitchesAndSmallOperations) {
  // Photo has no CanvasGroup in the prefab, so Vello_LoadCanvasGroup has to add one to carry the
  // alpha.
  run(R"(
    UI.Vello_ClearAllShadow(card)
    UI.Vello_LoadCanvasGroup(photo, 0.25)
    UI.Vello_KAGURawImageSetTexture(photo, UI.Vello_LoadTextureSync("Assets/Res/UI/Texture/Back.png", "s"))
    found = UI.Vello_FindGameObjectInChildrenByName(card, "Part")
    function traceback(msg) got[#got + 1] = "traced " .. msg end
  )");
  // Comes after the script has defined traceback, which the Traceback call below reaches; keep
  // this order.
  fetch_callbacks();
  run(R"(UI.instance:Traceback("here"))");
  const auto card = object("card");
  EXPECT_FALSE(object("icon")->GetComponent<engine::Outline>()->enabled());
  // The inactive branch keeps its shadow.
  EXPECT_TRUE(card->transform().Find("Folded")->gameObject()->GetComponent<engine::Shadow>()->enabled());
  EXPECT_EQ(object("photo")->GetComponent<engine::CanvasGroup>()->alpha(), 0.25f);
  EXPECT_EQ(object("photo")->GetComponent<engine::RawImage>()->texture()->width(), 4);
  EXPECT_EQ(object("found")->name(), "Part");  // inside an inactive branch
  EXPECT_EQ(got(), "traced here");

  // The step waits for the end of two frames, then calls back once.
  run(R"(step = UI.instance:WaitForSomeFrame(2, function() got[#got + 1] = "waited" end)
         UI.instance:StartCoroutine(step))");
  // One of the two frames has passed, so nothing may have come yet. The three that follow go past
  // the end, so a step that called back again would add a second "waited".
  frame();
  EXPECT_EQ(got(), "traced here");
  frames(3);
  EXPECT_EQ(got(), "traced here waited");
}

TEST_F(Assets, EveryKindLoadsFromItsFileAsynchronouslyAndSynchronously) {
  struct Case {
    const char* kind;
    const char* path;
    const char* shown;  // a script expression over the asset `a`
    const char* expected;
  };
  // Names come back in lower case, the shader's together with its folder. The wav's 4000 samples
  // at 8000 a second give the length of 0.5.
  const Case cases[] = {
      {"AudioClip", "Assets/Res/Audio/Click.wav",
       "a.name .. ' ' .. a.format .. ' ' .. a.channels .. 'x' .. a.frequency .. ' ' .. a.samples .. ' ' .. "
       "a.length",
       "click wav 2x8000 4000 0.5"},
      {"AudioClip", "Assets/Res/Audio/Theme.ogg",
       "a.format .. ' ' .. a.channels .. 'x' .. a.frequency .. ' ' .. a.length", "ogg 1x44100 2.0"},
      {"AudioMixer", "Assets/Res/Audio/Main.mixer", "a.name .. ' ' .. table.concat(a.groups, ',')",
       "main Master,Master/Music"},
      {"PhysicMaterial", "Assets/Res/Physics/Ice.physicmaterial",
       "string.format('%s %.2f %.2f %.2f', a.name, a.dynamicFriction, a.staticFriction, a.bounciness) .. ' ' "
       ".. "
       "tostring(a.bounceCombine == Host.Engine.PhysicMaterialCombine.Maximum)",
       "ice 0.05 0.60 0.50 true"},
      {"VideoClip", "Assets/Res/Video/Intro.mp4",
       "a.name .. ' ' .. a.width .. 'x' .. a.height .. ' ' .. a.length .. 's ' .. a.frameCount .. ' ' .. "
       "a.frameRate",
       "intro 320x240 2.5s 60 24.0"},
      {"Font", "Assets/Res/Font/Deja.ttf", "a.name .. ' ' .. tostring(a:HasCharacter(string.byte('W')))",
       "deja true"},
      {"Shader", "Assets/Res/Shader/Test/PackedFlat.shader", "a.name .. ' ' .. a.renderQueue",
       "test/packedflat 2999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Builds one Lua function that turns the asset into text. It is the callback of the
    // asynchronous load and is then called directly on the result of the synchronous one, so the
    // expected text must stand in got twice.
    const std::string show = std::string("function(a) got[#got + 1] = a and (") + c.shown + ") or 'nil' end";
    run(std::string("got = {} UI.Vello_Load") + c.kind + "(\"" + c.path + "\", \"kinds\", " + show + ")");
    settle();
    run(std::string("(") + show + ")(UI.Vello_Load" + c.kind + "Sync(\"" + c.path + "\", \"kinds\"))");
    EXPECT_EQ(got(), std::string(c.expected) + " " + c.expected);
  }
  // Two references for each of the seven cases, 14 in all. The count is taken before the failing
  // loads below, because a failed load keeps its reference too.
  EXPECT_EQ(held("kinds"), 2 * std::size(cases));

  // A file of a kind that does not hold what its name says fails the load, logged, with nil.
  const size_t errors = log.count(engine::LogType::Error) + log.count(engine::LogType::Exception);
  // The file starts with the letters of a real wav, so this load fails only if more than the
  // extension and the first bytes is looked at.
  run(R"(got = {} UI.Vello_LoadAudioClip("Assets/Res/Audio/Broken.wav", "kinds", named("broken")))");
  settle();
  EXPECT_EQ(got(), "broken=nil");
  EXPECT_GT(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), errors);
  run(R"(got = {} UI.Vello_LoadFont("Assets/Res/Font/Fake.otf", "kinds", named("fake")))");
  settle();
  EXPECT_EQ(got(), "fake=nil");
  // The packed font is the file's own face, not the installed fallback of a face-less font.
  const auto packed = run(R"(return UI.Vello_LoadFontSync("Assets/Res/Font/Deja.ttf", "kinds"))")
                          .at(0)
                          .as_object()
                          .as<engine::Font>();
  ASSERT_TRUE(packed && text_test::dejavu());
  EXPECT_EQ(packed->fontSize, text_test::dejavu()->fontSize);
  EXPECT_EQ(packed->ascent(), text_test::dejavu()->ascent());
  EXPECT_EQ(packed->lineHeight(), text_test::dejavu()->lineHeight());
  // Asked for as another kind, an asset gives nothing.
  EXPECT_EQ(run(R"(return UI.Vello_LoadVideoClipSync("Assets/Res/Audio/Click.wav", "kinds"))").at(0),
            reflect::Value());
}

TEST_F(Assets, ARecordedAssetIsReleasedThroughItsObjectOnceAndOnlyTheLastPair) {
  // Owner a now holds one reference and b two, and the record on icon ends as the pair written
  // last, that of b.
  run(R"(
    tex = "Assets/Res/UI/Texture/Back.png"
    UI.Vello_LoadTextureSync(tex, "a")
    UI.Vello_LoadTextureSync(tex, "b")
    UI.Vello_LoadTextureSync(tex, "b")
    UI.AddGameObjectAsset(icon, tex, "a")
    UI.AddGameObjectAsset(icon, tex, "b")
  )");
  // Recording takes no reference and replaces without releasing.
  EXPECT_EQ(held("a"), 1u);
  EXPECT_EQ(held("b"), 2u);
  // The second recording reuses the component, so a's pair is forgotten and its reference has to
  // be released by other means.
  EXPECT_EQ(object("icon")->GetComponents<GameObjectAsset>().size(), 1u);
  // The first removal releases one of b's two references and empties the record. The second finds
  // it empty and photo has no record, so neither changes a count; without the emptying, b would
  // fall to 0.
  run(R"(UI.RemoveGameObjectAsset(icon) UI.RemoveGameObjectAsset(icon) UI.RemoveGameObjectAsset(photo))");
  EXPECT_EQ(held("a"), 1u);
  EXPECT_EQ(held("b"), 1u);
  EXPECT_EQ(object("icon")->GetComponent<GameObjectAsset>()->_path, "");
  // Destroying the object releases nothing.
  run(R"(UI.AddGameObjectAsset(photo, tex, "a") Host.Engine.SceneObject.Destroy(photo))");
  // Gives the destroy a frame to take effect. A script that wants the reference released has to
  // remove the record before it destroys the object.
  frame();
  EXPECT_EQ(held("a"), 1u);
}

TEST_F(Assets, AUIMaterialWithACallbackIsKeptByTheImageAndReportsWhetherItWon) {
  // The plain and the Async operation follow one rule for the same image: the request made last
  // overtakes the other, whichever of the two it went through.
  run(R"(
    UI.Vello_KAGUImageLoadUIMaterial(icon, "Assets/Res/UI/Material/Glow.mat", "wnd", note("glow"))
    UI.Vello_KAGUImageLoadUIMaterialAsync(icon, "Assets/Res/UI/Material/Dim.mat", "wnd", note("dim"))
  )");
  settle();
  EXPECT_EQ(sorted(), "dim=true glow=false");
  const auto held_material = object("icon")->GetComponent<MaterialAsset>();
  ASSERT_TRUE(held_material);
  EXPECT_EQ(held_material->m_Asset->renderQueue, 3002);
  // The image uses the loaded asset itself, unlike the mesh renderers with their copy, so a change
  // to this material shows wherever the asset is used.
  EXPECT_EQ(image()->m_Material, held_material->m_Asset);
  // Loaded now: applied and reported inside the call.
  run(R"(got = {} UI.Vello_KAGUImageLoadUIMaterial(image, "Assets/Res/UI/Material/Glow.mat", "wnd", note("again")))");
  EXPECT_EQ(got(), "again=true");
  // held_material was fetched before this load, so the check also shows that the component is kept
  // and just its asset replaced.
  EXPECT_EQ(held_material->m_Asset->renderQueue, 3001);

  struct Case {
    const char* target;
    const char* logged;
  };
  const Case cases[] = {
      {"photo", "Vello_KAGUImageLoadUIMaterial2 Can't find Image: Glow.mat, o.name: Photo,"},
      {"42", "Vello_KAGUImageLoadUIMaterial2 Can't find Image: Glow.mat, o.name: null,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const size_t before = logged(c.logged);
    run(std::string("got = {} UI.Vello_KAGUImageLoadUIMaterial(") + c.target +
        R"(, "Glow.mat", "x", note("cb")))");
    settle();
    EXPECT_EQ(logged(c.logged), before + 1);
    // Without an Image the callback stays silent, unlike that of an overtaken load, which reports
    // false.
    EXPECT_EQ(got(), "");
  }
}

TEST_F(Assets, AParticleMaterialShowsItsObjectAndDrawsParticlesAndTrails) {
  const auto sparks = object("card")->transform().Find("Sparks")->gameObject();
  // Sparks must stay inactive until the material is there, so its particles are not seen without
  // it.
  run(R"(UI.LoadMaterialOnParticleRender(card.transform:Find("Sparks").gameObject:GetComponent("ParticleSystemRenderer"),
                                          "Assets/Res/UI/Material/Glow.mat"))");
  EXPECT_FALSE(sparks->activeSelf());
  settle();
  EXPECT_TRUE(sparks->activeSelf());
  const auto renderer = sparks->GetComponent<engine::ParticleSystemRenderer>();
  ASSERT_TRUE(renderer->sharedMaterial());
  EXPECT_EQ(renderer->sharedMaterial()->renderQueue, 3001);
  EXPECT_EQ(renderer->trailMaterial(), renderer->sharedMaterial());
  // The operation takes no owner argument and counts its reference under its own name, which is
  // why the destructor lists that name.
  EXPECT_EQ(held("LoadMaterialOnParticleRender"), 1u);

  run(R"(UI.LoadMaterialOnParticleRender(nil, "Glow.mat"))");
  EXPECT_EQ(logged("LoadMaterialOnParticleRender error, renderer == null, path:Glow.mat"), 1u);
}

TEST_F(Assets, AThemedTemplateIsHandedOverOnceItsThemeResourcesLoaded) {
  // mats and sprites belong to the caller; the operation fills them with the paths of the theme
  // resources it asks for.
  run(R"(
    themed = "Assets/Res/UI/Prefab/Themed.prefab"
    mats, sprites = {}, {}
    UI.LoadAssetPrefabWithViewBuilderResource(themed, "cards", function(o) got[#got + 1] = o.name end,
                                              "Dark", "wnd", mats, sprites)
  )");
  settle();
  EXPECT_EQ(got(), "Themed(Clone)");
  EXPECT_EQ(run("return table.concat(mats, ' ')").at(0).as_text(),
            "Assets/Res/UI/Theme/Material/Dark_Bg.mat");
  EXPECT_EQ(run("return table.concat(sprites, ' ')").at(0).as_text(), sprite_path("Dark_Star"));
  EXPECT_EQ(held("wnd"), 2u);  // the theme resources, under the window's owner
  // The builder list is reached without an instance and so outlives this load. It must be empty
  // again, or the next load would start with old entries.
  EXPECT_TRUE(VUSK::UI::UIManagerAssets::s_ThemeViewAutoBuilderList.empty());

  // Builders that yield no paths: handed over as soon as the template is there, here at once.
  run(R"(got = {} UI.LoadAssetPrefabWithViewBuilderResource(themed, "cards", named("plain"), "", "wnd", mats, sprites))");
  // With an empty theme name none of the three builders gives a path, so there is nothing left to
  // wait for.
  EXPECT_EQ(got(), "plain=Themed(Clone)");

  // One theme resource that fails: nothing is handed over, and the failure is logged.
  const size_t errors = log.count(engine::LogType::Error) + log.count(engine::LogType::Exception);
  // The theme leads to Gone_Bg.mat, which the content lacks. The callback is not called even with
  // nil, so a script cannot learn of the failure through it.
  run(R"(got = {} UI.LoadAssetPrefabWithViewBuilderResource(themed, "cards", named("gone"), "Gone", "wnd", {}, {}))");
  settle();
  EXPECT_EQ(got(), "");
  EXPECT_GT(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), errors);
}

}  // namespace
}  // namespace facade_test
