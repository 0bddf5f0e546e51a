// Render textures on cameras the scripts own, driven from Lua: what each create takes from the
// engine's pool and shows, what each clear gives back, the screen's aspect class, points projected
// through a billboard's camera, and the fixed texts a failed check logs. The fog switch is
// photographed through the client binary (tests/app/fog_test.cpp).
#include <array>
#include <ranges>

#include "engine/assets/texture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "facade_fixture.h"
#include "scene/image_effects/antialiasing.h"

namespace facade_test {
namespace {

using TextureRef = reflect::Ref<engine::RenderTexture>;

// Fixture shared by these tests: one camera, one Image and one RawImage under a canvas, each
// published to Lua by name. A test runs a script call, then reads the result from the C++ side
// through the camera's target, the material's _MainTex, the pool and the error log.
struct RenderTextures : Facade {
  reflect::Ref<engine::SceneObject> screen;
  reflect::Ref<engine::Camera> camera;
  reflect::Ref<engine::Image> image;
  reflect::Ref<engine::RawImage> raw;
  size_t baseline = 0;

  // The screen object gets its Canvas before start() and before widget() hangs anything below it.
  // Both images get a material of their own, so a _MainTex read through main_tex() belongs to that
  // image alone. In Lua, cam is the camera's object, camera the component itself, and plain an
  // object without a camera. The error baseline is taken last, so errors logged during setup do
  // not count.
  RenderTextures() {
    screen = world->create_object("Screen");
    screen->transform().upgrade();
    screen->AddComponent<engine::Canvas>();
    start();
    camera = world->create_object("cam")->AddComponent<engine::Camera>();
    image = widget("img")->AddComponent<engine::Image>();
    image->set_material(reflect::make<engine::Material>(std::string("Head")));
    raw = widget("raw")->AddComponent<engine::RawImage>();
    raw->set_material(reflect::make<engine::Material>(std::string("Dice")));
    publish("cam", camera->gameObject());
    publish("camera", camera);
    publish("plain", world->create_object("plain"));
    run("UI = Host.VUSK.UI.UIManager");
    baseline = log.count(engine::LogType::Error);
  }
  // The screen size is set through static calls and outlives a test, so the size that tests change
  // is put back here, even after a failed assertion.
  ~RenderTextures() override { engine::Screen::set_size(1280, 720); }

  template <class T>
  void publish(const std::string& name, const reflect::Ref<T>& value) {
    lua().set_global(name, reflect::Value(value));
  }
  // Makes a child of the screen and publishes it under its own name, so widget("img") is what
  // scripts call img.
  reflect::Ref<engine::SceneObject> widget(const std::string& name) {
    auto o = world->create_object(name);
    o->transform().upgrade().SetParent(&screen->transform(), false);
    publish(name, o);
    return o;
  }
  static reflect::Ref<engine::Texture> main_tex(const reflect::Ref<engine::Graphic>& g) {
    return g->material()->GetTexture("_MainTex");
  }
  size_t errors() { return log.count(engine::LogType::Error) - baseline; }
  // Searches from the newest entry back and returns an empty string when no error was logged. The
  // first 20 characters of the entry are cut off before comparing; the min keeps substr from
  // throwing on a shorter entry. Binding the entries in the loop header keeps them alive for the
  // whole walk.
  std::string last_error() {
    for (const auto& entries = log.entries(); const auto& e : std::ranges::reverse_view(entries))
      if (e.type == engine::LogType::Error) return e.text.substr(std::min<size_t>(20, e.text.size()));
    return {};
  }
  /// Whether the pool holds `texture` as taken: a fresh request of its size gets another one.
  static bool in_use(const TextureRef& texture) {
    // Size and depth must match the texture's own request, or the pool would hand out another one
    // even when this one is free. The probe goes straight back, but for a taken texture it stays
    // in the pool as a second free one of that size. The tests therefore also rely on the texture
    // given back last being handed out first. Their unusual sizes, such as 317 x 211, keep the
    // tests' textures apart.
    const auto probe = engine::RenderTexture::GetTemporary(texture->width(), texture->height(), 24);
    engine::RenderTexture::ReleaseTemporary(probe);
    return probe.get() != texture.get();
  }
};

TEST_F(RenderTextures, ResolutionTypeFollowsTheScreensRatioWithStrictBounds) {
  struct Case {
    int width, height, type;
  };
  // The pairs close in on each bound: 1.29 gives type 1 and 1.30 type 2, 1.41 and 1.42 part 2 from
  // 3, 1.549 and 1.55 part 3 from 4, 1.688 and 1.689 part 4 from 5, and 1.973 and 1.974 part 5
  // from 6. A ratio of exactly 1.3 or 1.55 belongs to the higher type.
  const Case cases[] = {
      {1280, 1024, 1}, {129, 100, 1},   {130, 100, 2},   {1024, 768, 2},  {141, 100, 2},
      {142, 100, 3},   {1549, 1000, 3}, {155, 100, 4},   {1920, 1200, 4}, {1688, 1000, 4},
      {1689, 1000, 5}, {1920, 1080, 5}, {1973, 1000, 5}, {1974, 1000, 6}, {2340, 1080, 6},
  };
  for (const Case& c : cases) {
    engine::Screen::set_size(c.width, c.height);
    EXPECT_EQ(run("return UI.GetResolutionType()").at(0).as_int(), c.type) << c.width << " x " << c.height;
  }
  // The enum values seen from Lua must agree with the integers returned above, where 1920 x 1080
  // gives 5 and 2340 x 1080 gives 6.
  EXPECT_EQ(run("return Host.VUSK.UI.EnumResolutionType.eRatio_16_9")[0].as_int(), 5);
  EXPECT_EQ(run("return Host.VUSK.UI.EnumResolutionType.eRatio_Iphx")[0].as_int(), 6);
}

TEST_F(RenderTextures, MatchPlayerCreateAndClearAlternateAndGiveTheTextureBack) {
  run("UI.Vello_CreateMatchPlayerRenderTexture(camera, img, 317, 211)");
  // Copied now because the clear empties targetTexture, and the later checks still need this
  // texture to ask the pool about it.
  const TextureRef first = camera->targetTexture;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 317);
  EXPECT_EQ(first->height(), 211);
  EXPECT_EQ(first->depth(), 24);
  EXPECT_EQ(first->format(), engine::RenderTextureFormat::ARGB32);
  EXPECT_EQ(first->wrapMode, engine::TextureWrapMode::Clamp);
  EXPECT_EQ(first->filterMode, engine::FilterMode::Bilinear);
  EXPECT_EQ(main_tex(image).get(), first.get());
  EXPECT_TRUE(in_use(first));

  run("UI.Vello_ClearMatchPlayerRenderTexture(camera, img)");
  EXPECT_FALSE(camera->targetTexture);
  EXPECT_FALSE(main_tex(image));
  EXPECT_FALSE(in_use(first));

  // The next create on the camera takes the given-back texture again; a camera's object serves too.
  run("UI.Vello_CreateMatchPlayerRenderTexture(cam, img, 317, 211)");
  // Getting the same object back shows that the clear returned it to the pool; a newly made
  // texture of equal size would fail here.
  EXPECT_EQ(camera->targetTexture.get(), first.get());
  run("UI.Vello_ClearMatchPlayerRenderTexture(cam, img)");
  EXPECT_FALSE(in_use(first));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(RenderTextures, MatchPlayerClearWithoutTargetGivesBackOnlyARenderTextureTheImageShows) {
  // An ordinary picture: the main texture goes, nothing is given back and nothing is logged.
  auto picture = reflect::make<engine::Texture2D>(4, 4);
  image->material()->SetTexture("_MainTex", picture);
  run("UI.Vello_ClearMatchPlayerRenderTexture(camera, img)");
  EXPECT_FALSE(main_tex(image));
  EXPECT_FALSE(camera->targetTexture);
  // The clear only takes the picture off the material; an ordinary texture is not the pool's and
  // must survive.
  EXPECT_FALSE(picture->destroyed());

  // A render texture the image still shows after its camera lost the target is given back.
  const auto shown = engine::RenderTexture::GetTemporary(319, 213, 24);
  // The texture is put on the image only, never on the camera, so the clear has to find it through
  // the material's _MainTex.
  image->material()->SetTexture("_MainTex", shown);
  run("UI.Vello_ClearMatchPlayerRenderTexture(camera, img)");
  EXPECT_FALSE(main_tex(image));
  EXPECT_FALSE(in_use(shown));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(RenderTextures, AnImageOnTheDefaultMaterialGetsItsOwnAndOtherImagesStayWhite) {
  auto bare = widget("bare")->AddComponent<engine::Image>();
  auto other = widget("other")->AddComponent<engine::Image>();
  // The default material is shared by graphics that have none of their own. Writing the camera's
  // texture into it would make the other image show it too, so the create must first give this
  // image a separate material.
  const auto shared = engine::Graphic::defaultGraphicMaterial();
  run("UI.Vello_CreateMatchPlayerRenderTexture(camera, bare, 320, 200)");
  ASSERT_TRUE(camera->targetTexture);
  EXPECT_NE(bare->material().get(), shared.get());
  EXPECT_EQ(bare->mainTexture().get(), camera->targetTexture.get());
  EXPECT_FALSE(shared->GetTexture("_MainTex"));
  EXPECT_EQ(other->mainTexture().get(), engine::Graphic::whiteTexture().get());
  run("UI.Vello_ClearMatchPlayerRenderTexture(camera, bare)");
  EXPECT_FALSE(main_tex(bare));
}

TEST_F(RenderTextures, RandomDiceAndDiceRenderIntoPooledTexturesTheirClearsGiveBack) {
  engine::Screen::set_size(331, 223);
  struct Pair {
    const char* create;
    const char* clear;
    int width, height;
  };
  // The two pairs take their arguments in opposite order. The dice create takes no size and uses
  // the screen's, here 331 x 223, while the other pair passes 333 x 227, so neither can pass by
  // picking up the other's texture.
  const Pair pairs[] = {
      {"UI.Vello_CreateRandomTouziRenderTexture(cam, raw, 333, 227)",
       "UI.Vello_ClearRandomTouziRenderTexture(cam, raw)", 333, 227},
      {"UI.Vello_KAGUCreateDiceModelTexture(raw, cam)", "UI.Vello_KAGUClearDiceModelTexture(raw, cam)", 331,
       223},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.create);
    run(p.create);
    const TextureRef target = camera->targetTexture;
    ASSERT_TRUE(target);
    EXPECT_EQ(target->width(), p.width);
    EXPECT_EQ(target->height(), p.height);
    EXPECT_EQ(target->depth(), 24);
    EXPECT_EQ(main_tex(raw).get(), target.get());
    EXPECT_TRUE(in_use(target));

    // The clear takes the raw image's own texture off, and its material's when that still shows the
    // texture given back, which the pool hands to others.
    raw->set_texture(reflect::make<engine::Texture2D>(2, 2));
    run(p.clear);
    EXPECT_FALSE(camera->targetTexture);
    EXPECT_FALSE(raw->texture());
    EXPECT_FALSE(main_tex(raw));
    EXPECT_FALSE(in_use(target));

    // A second round on the same camera must get the same texture, which fails if the first clear
    // kept hold of it.
    run(p.create);
    EXPECT_EQ(camera->targetTexture.get(), target.get());
    run(p.clear);
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(RenderTextures, DiceCreateTunesAnAntiAliasedCameraAndKeepsATargetItHas) {
  engine::Screen::set_size(335, 229);
  camera->allowHDR = true;
  run("UI.Vello_KAGUCreateDiceModelTexture(raw, cam)");
  EXPECT_TRUE(camera->allowHDR);  // no anti-aliasing effect: the switches stay
  EXPECT_FALSE(camera->allowMSAA);
  // Gives the screen-sized texture back before the camera gets a target of its own, since the
  // create keeps a target it finds.
  run("UI.Vello_KAGUClearDiceModelTexture(raw, cam)");

  camera->gameObject()->AddComponent<Antialiasing>();
  // At 96 x 64 this target cannot be mistaken for the 335 x 229 one that the create would
  // otherwise take for the screen.
  const auto own = engine::RenderTexture::GetTemporary(96, 64, 24);
  camera->targetTexture = own;
  run("UI.Vello_KAGUCreateDiceModelTexture(raw, cam)");
  EXPECT_FALSE(camera->allowHDR);
  EXPECT_TRUE(camera->allowMSAA);
  EXPECT_EQ(camera->targetTexture.get(), own.get());
  EXPECT_EQ(main_tex(raw).get(), own.get());
  const auto probe = engine::RenderTexture::GetTemporary(335, 229, 24);
  EXPECT_EQ(probe->width(), 335);
  engine::RenderTexture::ReleaseTemporary(probe);
  run("UI.Vello_KAGUClearDiceModelTexture(raw, cam)");
  // The clear gives back whatever target the camera has, including this one, which the test took
  // from the pool itself.
  EXPECT_FALSE(in_use(own));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(RenderTextures, DiceClearOnADestroyedCameraObjectOnlyLogs) {
  engine::Screen::set_size(337, 231);
  run("UI.Vello_KAGUCreateDiceModelTexture(raw, cam)");
  const TextureRef target = camera->targetTexture;
  ASSERT_TRUE(target);
  auto picture = reflect::make<engine::Texture2D>(2, 2);
  raw->set_texture(picture);
  // Destroying the object after the create leaves the global cam pointing at a dead object while
  // the material still shows the pooled texture. The clear must stop at that check, before it
  // touches the raw image.
  engine::DestroyImmediate(camera->gameObject());
  run("UI.Vello_KAGUClearDiceModelTexture(raw, cam)");
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(last_error(), "Vello_KAGUClearDiceModelTexture: cameraGo has been destoryed!");
  EXPECT_EQ(raw->texture().get(), picture.get());
  EXPECT_EQ(main_tex(raw).get(), target.get());
  EXPECT_TRUE(in_use(target));
  // The refused clear left the texture taken, so the test returns it itself.
  engine::RenderTexture::ReleaseTemporary(target);
}

TEST_F(RenderTextures, PointsProjectThroughTheCameraThatDrawsTheBillboardsCanvas) {
  // A 90 degree camera ten units behind the origin, drawing into a 200 x 100 target.
  auto wheel = world->create_object("WheelCamera");
  wheel->transform().set_position({0, 0, -10});
  auto view = wheel->AddComponent<engine::Camera>();
  view->fieldOfView = 90;
  view->targetTexture = reflect::make<engine::RenderTexture>(200, 100, 24);
  auto board = widget("board");
  auto canvas = board->AddComponent<engine::Canvas>();
  widget("bare");

  // Both calls are held to the same results: each takes a world point and returns pixels in the
  // camera's target, with the distance from the camera as z.
  for (const std::string op : {"ScreenToWorldPoint", "WorldToScreenPointInWheelCamera"}) {
    SCOPED_TRACE(op);
    const auto project = [&](const std::string& target) {
      const auto r =
          run("local p = UI." + op + "(Host.Engine.Vector3(5, 5, 0), " + target + ") return p.x, p.y, p.z");
      // A component may reach C++ as an integer or as a floating-point value, so both kinds become
      // double before comparing.
      const auto num = [](const reflect::Value& v) {
        return v.kind() == reflect::Value::Kind::Integer ? double(v.as_int()) : v.as_number();
      };
      return std::array<double, 3>{num(r.at(0)), num(r.at(1)), num(r.at(2))};
    };
    EXPECT_EQ(project("board"), (std::array<double, 3>{0, 0, 0}));  // a canvas without a camera
    canvas->set_worldCamera(view);
    const auto p = project("board");
    // At distance 10 a 90 degree view reaches 10 units up and, with the target's 2:1 shape, 20
    // across. So x is 100 + 5/20 * 100 = 125 and y is 50 + 5/10 * 50 = 75.
    EXPECT_NEAR(p[0], 125, 1e-3);  // half the target plus a quarter of its half-width
    EXPECT_NEAR(p[1], 75, 1e-3);
    EXPECT_NEAR(p[2], 10, 1e-4);
    EXPECT_EQ(project("bare"), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(project("nil"), (std::array<double, 3>{0, 0, 0}));
    // Takes the camera off again so that the next call also starts with a canvas that has none.
    canvas->set_worldCamera({});
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(RenderTextures, EveryFailedCheckLogsItsLineAndChangesNothing) {
  auto gone = world->create_object("gone")->AddComponent<engine::Camera>();
  // Published while still alive, then destroyed, so that scripts hold a reference to a dead object
  // instead of nil.
  publish("gone", gone->gameObject());
  engine::DestroyImmediate(gone->gameObject());
  auto before = reflect::make<engine::Texture2D>(2, 2);
  raw->set_texture(before);

  struct Case {
    const char* call;
    const char* line;
  };
  // Lines are compared in full, so their spelling and spacing count, and some name a function
  // other than the one called. A destroyed object is reported like a missing one, while plain,
  // alive but without a camera, can get a different line. The dice create given img, which has an
  // Image but no RawImage, reports its target as NULL. Sizes 0, -3 and 8193 fall just or well
  // outside 1..8192.
  const Case cases[] = {
      {"Vello_CreateMatchPlayerRenderTexture(camera, nil, 64, 64)",
       "Vello_CreateMatchPlayerRenderTexture:targetRawImage is NULL!!"},
      {"Vello_CreateMatchPlayerRenderTexture(nil, img, 64, 64)",
       "Vello_CreateMatchPlayerRenderTexture:camObj is not a camera!!"},
      {"Vello_CreateMatchPlayerRenderTexture(plain, img, 64, 64)",
       "Vello_CreateMatchPlayerRenderTexture:camObj is not a camera!!"},
      {"Vello_CreateMatchPlayerRenderTexture(camera, img, 0, 64)",
       "Vello_CreateMatchPlayerRenderTexture: render texture 0x64 is outside 1..8192"},
      {"Vello_CreateMatchPlayerRenderTexture(camera, img, 64, 8193)",
       "Vello_CreateMatchPlayerRenderTexture: render texture 64x8193 is outside 1..8192"},
      {"Vello_ClearMatchPlayerRenderTexture(camera, nil)",
       "Vello_ClearMatchPlayerRenderTexture:targetRawImage is NULL!!"},
      {"Vello_ClearMatchPlayerRenderTexture(gone, img)",
       "Vello_ClearMatchPlayerRenderTexture:camObj is not a camera!!"},
      {"Vello_CreateRandomTouziRenderTexture(cam, nil, 64, 64)",
       "Vello_CreateRandomRenderTexture:targetRawImage is NULL!!"},
      {"Vello_CreateRandomTouziRenderTexture(nil, raw, 64, 64)",
       "Vello_CreateRandomRenderTexture:camObj is NULL!!"},
      {"Vello_CreateRandomTouziRenderTexture(plain, raw, 64, 64)",
       "Vello_CreateRandomRenderTexture:camObj is not a camera!!"},
      {"Vello_CreateRandomTouziRenderTexture(cam, raw, -3, 64)",
       "Vello_CreateRandomRenderTexture: render texture -3x64 is outside 1..8192"},
      {"Vello_ClearRandomTouziRenderTexture(cam, nil)",
       "Vello_ClearRandomRenderTexture:targetRawImage is NULL!!"},
      {"Vello_ClearRandomTouziRenderTexture(gone, raw)", "Vello_ClearRandomRenderTexture:camObj is NULL!!"},
      {"Vello_ClearRandomTouziRenderTexture(plain, raw)",
       "Vello_ClearRandomRenderTexture:camObj is not a camera!!"},
      {"Vello_KAGUCreateDiceModelTexture(nil, cam)",
       "Vello_KAGUCreateDiceModelTexture:targetRawImage is NULL!!"},
      {"Vello_KAGUCreateDiceModelTexture(img, cam)",
       "Vello_KAGUCreateDiceModelTexture:targetRawImage is NULL!!"},
      {"Vello_KAGUCreateDiceModelTexture(raw, nil)", "Vello_KAGUCreateDiceModelTexture:CameraGo is NULL!!"},
      {"Vello_KAGUCreateDiceModelTexture(raw, plain)", "Vello_KAGUCreateDiceModelTexture: No camera comp!"},
      {"Vello_KAGUClearDiceModelTexture(nil, cam)",
       "Vello_KAGUClearDiceModelTexture: targetRawImage is null!"},
      {"Vello_KAGUClearDiceModelTexture(raw, nil)",
       "Vello_KAGUClearDiceModelTexture: cameraGo has been destoryed!"},
      {"Vello_KAGUClearDiceModelTexture(raw, gone)",
       "Vello_KAGUClearDiceModelTexture: cameraGo has been destoryed!"},
      {"Vello_KAGUClearDiceModelTexture(raw, plain)", "Vello_KAGUClearDiceModelTexture: No camera comp!"},
  };
  for (const Case& c : cases) {
    // Counted afresh for each case, so a call that logs twice or not at all fails under its own
    // name.
    const size_t before_errors = errors();
    run(std::string("UI.") + c.call);
    EXPECT_EQ(errors(), before_errors + 1) << c.call;
    EXPECT_EQ(last_error(), c.line) << c.call;
    EXPECT_FALSE(camera->targetTexture) << c.call;
    EXPECT_FALSE(main_tex(image)) << c.call;
    EXPECT_FALSE(main_tex(raw)) << c.call;
    EXPECT_EQ(raw->texture().get(), before.get()) << c.call;
  }

  // A screen past the bound refuses the dice camera's screen-sized texture.
  engine::Screen::set_size(8200, 100);
  // Here the size comes from the screen and not from an argument; its width of 8200 exceeds 8192,
  // so no texture is taken.
  run("UI.Vello_KAGUCreateDiceModelTexture(raw, cam)");
  EXPECT_EQ(last_error(), "Vello_KAGUCreateDiceModelTexture: render texture 8200x100 is outside 1..8192");
  EXPECT_FALSE(camera->targetTexture);
}

}  // namespace
}  // namespace facade_test
