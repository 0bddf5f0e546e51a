// Model views from Lua: the cameras, textures and models each view makes under the facade, what
// the scripts are handed, what a second create and the teardowns do, the late template answers,
// and that many rounds leave no objects, textures or references behind.
#include "base/file.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "facade_fixture.h"
#include "host/app/app_client.h"
#include "resource/c_resource_mgr.h"
#include "scene/render_object.h"

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;
using TextureRef = reflect::Ref<engine::RenderTexture>;

// The fixed art the views load, taken from the client's own content.
const char* const kFixedArt[] = {
    "assets/Res/UI/Texture/VYK/PlayerHead/Material/PlayerHead_0_Small.mat",
    "assets/Res/UI/Texture/VYK/PlayerHead/Textures/PlayerHead_0_Small.png",
    "assets/Res/UI/Texture/Material/ModelMatAlpha.mat",
    "assets/Res/UI/Texture/VYK/Material/Wheel_Foundation.mat",
    "assets/Res/UI/Texture/VYK/Textures/Wheel_Foundation.png",
    "assets/Res/UI/Prefab/Component/billboard.prefab",
};

// A fixture that drives the model views through Lua and inspects them from C++. target() makes a
// widget and publishes it as a Lua global, scripts pass it to the facade together with callbacks
// made by record(), and those append their arguments to the Lua table calls. The C++ side finds a
// view as a child of the facade's object and reads its camera, texture and models. Loads may
// answer some frames later, so tests call settle() before they look at such results. Counts of
// textures are taken relative to the start of the test.
struct ModelViews : Facade {
  ObjectRef screen;

  ModelViews() {
    // This flag is static and outlives the fixture, which is why the destructor clears it again.
    VUSK::Engine::CAppClient::IsRunning = true;
    VUSK::Engine::CResourceMgr::StartUp();
    for (const char* path : kFixedArt)
      content.put(path, base::read_file_text(std::filesystem::path(VUSK_SOURCE_DIR) / "content/base" / path));
    content.put("assets/Res/UI/Prefab/Component/UnlockStar.prefab",
                R"({"name": "UnlockStar", "children": [{"name": "Spark"}]})");
    // The three late prefabs have the same content under different folders, so each late case can
    // ask for a path that an earlier case has not already loaded.
    for (const char* late : {"Late1", "Late2", "Late3"})
      content.put(std::string("assets/Res/UI/Prefab/Component/") + late + "/UnlockStar.prefab",
                  R"({"name": "UnlockStar", "children": [{"name": "Spark"}]})");
    content.put("assets/Res/UI/Material/Backdrop.mat", R"({"shader": "UI/Default"})");
    start();
    // The views' canvases and renderers are drawn by their own cameras: no UI canvas above them.
    EXPECT_FALSE(ui->gameObject()->GetComponent<engine::Canvas>());
    engine::Screen::set_size(1280, 720);
    screen = world->create_object("Screen");
    screen->transform().upgrade();
    screen->AddComponent<engine::Canvas>();
    // record() stores the argument count from select("#", ...), because the length operator is
    // unreliable when some arguments are nil. Its closures look up the global calls when they run,
    // so a test may set calls = {} and older callbacks then write to the new table. The tables obj
    // and arg are compared by identity, to show that the script gets back the very ones it passed.
    run(R"(
      UI = Host.VUSK.UI.UIManager
      obj, arg = {}, {}
      calls = {}
      function record(tag)
        return function(...) calls[#calls + 1] = {tag = tag, n = select("#", ...), ...} end
      end
      function first(tag)
        for i, c in ipairs(calls) do if c.tag == tag then return i end end
      end
      function first(tag)
        for i, c in ipairs(calls) do if c.tag == tag then return i end end
      end
      function count(tag)
        local n = 0
        for _, c in ipairs(calls) do if c.tag == tag then n = n + 1 end end
        return n
      end
    )");
  }
  ~ModelViews() override { VUSK::Engine::CAppClient::IsRunning = false; }

  // The widget's object hangs under the screen canvas with the given size, from which some views
  // derive their texture size. A second target of the same name takes over the Lua global, while
  // the earlier object stays in the scene.
  template <class W>
  reflect::Ref<W> target(const std::string& name, glm::vec2 size = {100, 100}) {
    auto object = engine::SceneObject::Create(name);
    auto& rect = object->transform().upgrade();
    rect.SetParent(&screen->transform(), false);
    rect.set_size_delta(size);
    auto widget = object->AddComponent<W>();
    lua().set_global(name, reflect::Value{reflect::Ref<reflect::Object>(widget)});
    return widget;
  }
  void settle() { frames(10); }

  /// The live view root of that name under the facade's object.
  ObjectRef view(const std::string& name) {
    engine::Transform& home = ui->transform();
    for (int i = 0; i < home.childCount(); ++i) {
      const ObjectRef child = home.GetChild(i).gameObject();
      // A destroyed root can still be a child until the frame ends, so the pending check lets a
      // test see a teardown at once. The camera check passes over children of the same name that
      // are no views.
      if (child->name() == name && !child->destroy_pending() && child->GetComponent<engine::Camera>())
        return child;
    }
    return {};
  }
  reflect::Ref<engine::Camera> camera(const std::string& name) {
    const auto root = view(name);
    return root ? root->GetComponent<engine::Camera>() : reflect::Ref<engine::Camera>();
  }
  /// Temporaries handed out since the test began: the pool outlives the tests.
  int32_t taken() const { return engine::RenderTexture::temporary_counts().taken - taken_before; }
  // Set by a member initialiser, so it is read before the constructor body runs and anything the
  // test takes comes after it.
  const int32_t taken_before = engine::RenderTexture::temporary_counts().taken;
  int32_t counter() { return ui->renderObjectOrthographicCamsCount; }
  // A target without a material and a material without a main texture both give an empty
  // reference. Tests that must tell the two apart check m_Material as well.
  static reflect::Ref<engine::Texture> shown(const reflect::Ref<engine::Graphic>& target) {
    return target->m_Material ? target->m_Material->GetTexture("_MainTex") : reflect::Ref<engine::Texture>();
  }
  /// Argument k (from 1) of the script call number i (from 1).
  template <class T>
  reflect::Ref<T> arg_of(int i, int k) {
    // Both indices are Lua's, from 1. A missing argument comes back as nil, which is no object and
    // so gives an empty reference instead of a failed conversion.
    const auto v = run("return calls[" + std::to_string(i) + "][" + std::to_string(k) + "]").at(0);
    return v.kind() == reflect::Value::Kind::Object ? v.as_object().as<T>() : reflect::Ref<T>();
  }
  int64_t calls(const std::string& tag) { return run("return count('" + tag + "')").at(0).as_int(); }
  size_t models(const ObjectRef& root) { return root->GetComponentsInChildren<CRenderObject>(true).size(); }

  /// Scene objects in the world's scenes; only those of that name when one is given.
  size_t scene_objects(const std::string& name = "") {
    size_t n = 0;
    // A lambda cannot name itself, so the walk receives itself as its first parameter in order to
    // recurse. The addition counts 1 for a match, and an empty name matches every object.
    const auto walk = [&](auto& self, const engine::SceneObject& o) -> void {
      n += name.empty() || o.name() == name;
      for (int i = 0; i < o.transform().childCount(); ++i)
        self(self, *o.transform().GetChild(i).gameObject());
    };
    for (auto* scene : world->live_scenes())
      for (const auto& root : scene->GetRootGameObjects()) walk(walk, *root);
    return n;
  }
  size_t named(const std::string& name) { return scene_objects(name); }
  static size_t references() {
    size_t n = 0;
    // Sums the references over the bundles, so a reference leaked in one bundle shows even though
    // the number of bundles stays the same.
    for (const auto& [bundle, refs] : RoviraDezeri::Engine::ResourceManager::Instance().GetReferenceDict())
      n += refs.size();
    return n;
  }
};

// The z position follows the number of live counted views: h1 is made with none before it and
// stands at 0, h2 with one before it and stands at 3. After h1 goes, one is left, so h3 is placed
// at 3 as well, where h2 already stands.
TEST_F(ModelViews, HeadViewsStandByTheLiveCountAndHandTheScriptTheirParts) {
  const auto h1 = target<engine::Image>("head1"), h2 = target<engine::Image>("head2"),
             h3 = target<engine::Image>("head3");
  run(R"(UI.Vello_KAGUCreate3DHeadImageTexture("h1", head1, 30, "heads", record("h1"), obj)
         UI.Vello_KAGUCreate3DHeadImageTexture("h2", head2, 30, "heads", record("h2"), obj))");
  settle();
  EXPECT_EQ(counter(), 2);
  ASSERT_TRUE(camera("h1") && camera("h2"));
  EXPECT_EQ(camera("h1")->transform().position(), glm::vec3(100, 100, 0));
  EXPECT_EQ(camera("h2")->transform().position(), glm::vec3(100, 100, 3));
  for (int i = 1; i <= 2; ++i) {
    const std::string id = "h" + std::to_string(i);
    SCOPED_TRACE(id);
    // The four arguments are the script's own object, the view's id, the model and the camera. The
    // first two are checked in Lua, since table identity is easiest to compare there.
    EXPECT_EQ(run("return calls[" + std::to_string(i) + "].n, calls[" + std::to_string(i) +
                  "][1] == obj, calls[" + std::to_string(i) + "][2]"),
              (reflect::ValueList{reflect::Value(int64_t(4)), reflect::Value(true), reflect::Value(id)}));
    const auto model = arg_of<CRenderObject>(i, 3);
    const auto cam = arg_of<engine::Camera>(i, 4);
    ASSERT_TRUE(model && cam);
    EXPECT_EQ(cam, camera(id));
    EXPECT_EQ(model->gameObject()->name(), "RenderObject");
    EXPECT_EQ(model->transform().parent()->gameObject()->name(), "ModelRoot");
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width(), 224);
    EXPECT_EQ(cam->targetTexture->height(), 224);
    EXPECT_EQ(cam->targetTexture->depth(), 24);
    EXPECT_EQ(cam->targetTexture->wrapMode, engine::TextureWrapMode::Clamp);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->depth, -10);
  }
  // The shared material shows the last head's texture, and its image the material.
  EXPECT_EQ(shown(h2), TextureRef(camera("h2")->targetTexture));
  EXPECT_EQ(h2->m_Material->name, "modelmatalpha");

  // The reference is kept from before the teardown, so that the texture h3 receives can be
  // compared with it by identity.
  const TextureRef first = camera("h1")->targetTexture;
  run(R"(UI.Vello_KAGUDestroy3DHeadImageTexture("h1", head1))");
  EXPECT_EQ(counter(), 1);
  EXPECT_FALSE(h1->m_Material);
  run(R"(UI.Vello_KAGUCreate3DHeadImageTexture("h3", head3, 0, "heads", record("h3"), obj))");
  settle();
  EXPECT_EQ(counter(), 2);
  ASSERT_TRUE(camera("h3"));
  EXPECT_EQ(camera("h3")->transform().position(), glm::vec3(100, 100, 3));
  // The first head's texture went back to the pool and is the one the third takes.
  EXPECT_EQ(camera("h3")->targetTexture, first);
  // Three creates and a sum of three: with the first two calls checked above, neither the teardown
  // nor the third head made an extra call.
  EXPECT_EQ(calls("h1") + calls("h2") + calls("h3"), 3);
}

TEST_F(ModelViews, AHeadViewGoneBeforeItsMaterialCameGetsNoTextureButItsCallbackOnce) {
  const auto head = target<engine::Image>("head");
  // Create and destroy run in one script with no frame between them, so the view is gone before
  // its material can arrive. The zero count that follows confirms that the load had not answered
  // yet.
  run(R"(UI.Vello_KAGUCreate3DHeadImageTexture("h", head, 0, "o", record("f"), obj)
         UI.Vello_KAGUDestroy3DHeadImageTexture("h", head))");
  EXPECT_EQ(calls("f"), 0);
  settle();
  EXPECT_EQ(calls("f"), 1);
  ASSERT_TRUE(head->m_Material);  // the material came after all
  EXPECT_FALSE(shown(head));      // but shows no texture that went back to the pool
  EXPECT_EQ(taken(), 0);
  // The late answer must not count the view again or take a texture for it, so both counts stay at
  // zero after the callback.
  EXPECT_EQ(counter(), 0);
}

TEST_F(ModelViews, CustomViewsTakeAtLeastAPixelASide) {
  // A side of 1 halves to less than a pixel and a side of 0 to nothing, yet both views are
  // expected to have a 1 x 1 texture. No settle() is needed, as these creates call back at once.
  target<engine::Image>("tiny", {1, 0});
  run(R"(UI.Vello_KAGUCreateCustomModelTexture(0, "c", nil, tiny, record("f"), obj, arg)
         UI.Vello_KAGUCreateUIFXCustomModelTexture(0, "u", nil, tiny, record("f"), obj, arg))");
  for (const char* id : {"c", "u"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(camera(id) && camera(id)->targetTexture);
    EXPECT_EQ(camera(id)->targetTexture->width(), 1);
    EXPECT_EQ(camera(id)->targetTexture->height(), 1);
  }
  EXPECT_EQ(calls("f"), 2);
}

TEST_F(ModelViews, ASecondCreateKeepsCameraAndTextureAndReplacesTheModel) {
  target<engine::Image>("head");
  target<engine::RawImage>("earth");
  target<engine::Image>("custom", {759, 431});
  target<engine::Image>("backdrop");
  run(R"(UI.Vello_KAGUCreate3DHeadImageTexture("h", head, 0, "o", record("head"), obj)
         UI.Vello_KAGUCreateEarthModelTexture("e", earth, 15, record("earth"), obj)
         UI.Vello_KAGUCreateCustomModelTexture(5, "c", backdrop, custom, record("custom"), obj, arg))");
  settle();
  struct Row {
    const char* id;
    const char* again;
    const char* tag;
    // Also gives the number of models expected after the second create.
    int64_t calls_after;  ///< head and earth do not call again; custom does
  };
  const Row rows[] = {
      {"h", R"(UI.Vello_KAGUCreate3DHeadImageTexture("h", head, 0, "o", record("head"), obj))", "head", 1},
      {"e", R"(UI.Vello_KAGUCreateEarthModelTexture("e", earth, 15, record("earth"), obj))", "earth", 1},
      {"c", R"(UI.Vello_KAGUCreateCustomModelTexture(5, "c", backdrop, custom, record("custom"), obj, arg))",
       "custom", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const auto cam = camera(row.id);
    ASSERT_TRUE(cam);
    // Camera and texture are remembered before the repeat and compared by identity, since a fresh
    // pair of the same size would look alike.
    const TextureRef texture = cam->targetTexture;
    const auto model = view(row.id)->GetComponentInChildren<CRenderObject>(true);
    ASSERT_TRUE(model);
    run(row.again);
    settle();
    EXPECT_EQ(camera(row.id), cam);
    EXPECT_EQ(cam->targetTexture, texture);
    EXPECT_EQ(calls(row.tag), row.calls_after);
    const auto now = view(row.id)->GetComponentsInChildren<CRenderObject>(true);
    // The model count is derived from the same column: 1 - 1 = 0 for head and earth, and 2 - 1 = 1
    // for the custom view, whose new model has taken the old one's place.
    EXPECT_EQ(now.size(), row.calls_after - 1);
  }
  // Three views stand but the counter reads 2: the head and the earth view are counted, the custom
  // view is not. The repeated creates did not count a second time.
  EXPECT_EQ(counter(), 2);
  // The custom view's texture is half its image; its root stands 10000 in front, offset in x.
  EXPECT_EQ(camera("c")->targetTexture->width(), 379);
  // The halves are cut down to whole pixels: 431 / 2 = 215.5 gives 215, and 759 / 2 = 379.5 gives
  // 379.
  EXPECT_EQ(camera("c")->targetTexture->height(), 215);
  EXPECT_EQ(view("c")->transform().local_position(), glm::vec3(-5, 0, 10000));
  const auto bg = view("c")->transform().Find("ModelRoot/Bg");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->local_position(), glm::vec3(0, 0, 780));
  EXPECT_EQ(bg->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount(), 4);
  // The custom callback gets the model's "LocalTransform" and the script's argument.
  EXPECT_EQ(run("return calls[#calls][1] == obj, calls[#calls][2].name, calls[#calls][3] == arg"),
            (reflect::ValueList{reflect::Value(true), reflect::Value(std::string("LocalTransform")),
                                reflect::Value(true)}));
}

TEST_F(ModelViews, UIEffectViewsBuildAPivotCanvasInsideTheModel) {
  const auto a = target<engine::Image>("fx1", {759, 431});
  const auto b = target<engine::Image>("fx2", {759, 431});
  target<engine::Image>("backdrop");
  run(R"(UI.Vello_KAGUCreateUIFXCustomModelTexture(0, "u1", backdrop, fx1, record("u1"), obj, arg)
         UI.Vello_KAGUCreateUIFXCustomModelTexture2(0, "u2", "Assets/Res/UI/Material/Backdrop.mat", fx2, "o",
                                                   record("u2"), obj, arg))");
  // The second view's image waits for its backdrop material.
  EXPECT_FALSE(b->enabled());
  // The second view takes its backdrop as a material path, which has to be loaded, while the first
  // gets an image that is already there. Before this wait the second image is hidden, and after it
  // both views can be checked alike.
  settle();
  EXPECT_TRUE(b->enabled());
  for (const char* id : {"u1", "u2"}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(camera(id));
    // The size agrees with seven tenths of 759 x 431, which is 531.3 x 301.7, cut down to 531 x
    // 301.
    EXPECT_EQ(camera(id)->targetTexture->width(), 531);
    EXPECT_EQ(camera(id)->targetTexture->height(), 301);
    EXPECT_TRUE(camera(id)->orthographic);
    // The full path is part of the check: the canvas has to sit inside the model, below
    // "LocalTransform", and not beside it under the view's root.
    const auto canvasObject = view(id)->transform().Find("ModelRoot/RenderObject/LocalTransform/Canvas");
    ASSERT_TRUE(canvasObject);
    const auto canvas = canvasObject->gameObject()->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->worldCamera(), camera(id));
    EXPECT_EQ(canvas->sortingLayerName(), "MainUI");
    EXPECT_EQ(canvas->sortingOrder(), 30);
    EXPECT_EQ(canvas->additionalShaderChannels(), 7);
    const auto bg = canvasObject->Find("ImageBg")->gameObject()->GetComponent<engine::Canvas>();
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->overrideSorting());
    EXPECT_EQ(bg->sortingOrder(), 0);
    EXPECT_EQ(bg->sortingLayerName(), "MainUI");
    const auto pivot = canvasObject->Find("Pivot");
    EXPECT_EQ(pivot->local_scale(), glm::vec3(0.45f));
    EXPECT_EQ(pivot->local_position(), glm::vec3(0, 0, -1000));
  }
  // The first view answers at once and the second after its material, so calls[1] belongs to u1
  // and calls[2] to u2. The second variant hands over one argument more, "Pivot" ahead of
  // "Pivot2".
  EXPECT_EQ(run("return calls[1].n, calls[1][2].name, calls[2].n, calls[2][2].name, calls[2][3].name"),
            (reflect::ValueList{reflect::Value(int64_t(3)), reflect::Value(std::string("Pivot2")),
                                reflect::Value(int64_t(4)), reflect::Value(std::string("Pivot")),
                                reflect::Value(std::string("Pivot2"))}));
  EXPECT_EQ(shown(a), TextureRef(camera("u1")->targetTexture));
  const TextureRef texture = camera("u1")->targetTexture;
  run(R"(UI.Vello_KAGUDestroyCustomModelTexture("u1", fx1))");
  EXPECT_FALSE(shown(a));
  EXPECT_FALSE(view("u1"));
  // Two textures were taken and one was given back, so the one of u2, which still stands, is left.
  EXPECT_EQ(taken(), 1);
  (void)texture;
}

TEST_F(ModelViews, TheWheelSitsByTheScreensAspectAndGetsItsBillboard) {
  struct Case {
    int w, h;
    float y, scale;
  };
  // The two screens have aspects of 2.0 and about 1.33, and the wheel is expected lower and
  // smaller on the narrower one. The size is set before the create because the view's texture is
  // as wide as the screen.
  for (const Case c : {Case{2000, 1000, -0.02f, 0.034f}, Case{1024, 768, -0.55f, 0.026f}}) {
    SCOPED_TRACE(c.w);
    engine::Screen::set_size(c.w, c.h);
    const auto raw = target<engine::RawImage>("wheel");
    // The calls are emptied for each case, so the counts below begin at zero in the second case
    // too.
    run(R"(calls = {}
           UI.Vello_KAGUCreateWheelModelTexture("w", wheel, "o", record("f"), record("board"), obj))");
    ASSERT_TRUE(view("w"));
    const auto modelRoot = view("w")->transform().Find("ModelRoot");
    EXPECT_FLOAT_EQ(modelRoot->local_position().y, c.y);
    EXPECT_FLOAT_EQ(modelRoot->local_scale().x, c.scale);
    EXPECT_EQ(camera("w")->targetTexture->width(), c.w);
    EXPECT_EQ(shown(raw), TextureRef(camera("w")->targetTexture));
    EXPECT_TRUE(raw->gameObject()->activeSelf());
    // This is checked before any settle(), so f has to be called within the create itself. The
    // billboard is a prefab that loads later and reports through its own callback. The entry is
    // found by its tag, so the check does not depend on where it stands in the list.
    EXPECT_EQ(
        run("local f = calls[first('f')] return f.n, f[1] == obj, f[2].name, f[3].name"),
        (reflect::ValueList{reflect::Value(int64_t(3)), reflect::Value(true),
                            reflect::Value(std::string("RenderObject")), reflect::Value(std::string("w"))}));
    settle();
    const auto board = view("w")->transform().Find("BillBoard");
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->gameObject()->activeSelf());
    EXPECT_EQ(board->gameObject()->GetComponent<engine::Canvas>()->worldCamera(), camera("w"));
    EXPECT_EQ(arg_of<engine::Camera>(int(run("return first('board')").at(0).as_int()), 3), camera("w"));
    EXPECT_EQ(calls("board"), 1);

    // Clearing gives the texture back and keeps the view; the next create finds it and takes another.
    run(R"(UI.Vello_KAGUClearWheelModelTexture("w", wheel))");
    EXPECT_FALSE(camera("w")->targetTexture);
    EXPECT_FALSE(shown(raw));
    EXPECT_EQ(taken(), 0);
    run(R"(UI.Vello_KAGUCreateWheelModelTexture("w", wheel, "o", record("f"), record("board"), obj))");
    EXPECT_TRUE(camera("w")->targetTexture);
    EXPECT_EQ(shown(raw), TextureRef(camera("w")->targetTexture));
    // No frame has passed since the second create, so the billboard that is already there is
    // reported at once and not loaded again.
    EXPECT_EQ(calls("board"), 2);
    EXPECT_EQ(calls("f"), 2);
    EXPECT_FALSE(raw->gameObject()->activeSelf());  // the existing view's road leaves it hidden
    run(R"(UI.Vello_KAGUDestroyWheelModelTexture("w", wheel))");
    EXPECT_FALSE(view("w"));
    EXPECT_FALSE(raw->m_Material);
    // The destroyed root gets a frame to go away before the next case makes a view under the same
    // id.
    frame();
  }
}

TEST_F(ModelViews, AnUnlockEffectArrivingAfterItsTargetOrViewWentLeavesNothing) {
  struct Case {
    const char* name;
    const char* meanwhile;
    const char* logged;
  };
  // Each case asks for a template of a bundle not yet loaded, so that its answer comes late.
  const Case cases[] = {
      {"Late1", "Host.Engine.SceneObject.Destroy(raw.gameObject)",
       "LoadUIPrefabAsync:targetRawImage is Destroy!!"},
      {"Late2", R"(UI.Vello_KAGUDestroyPlayModeUnLockFxTexture("u", raw))", nullptr},
      {"Late3", R"(UI.Vello_KAGUCreatePlayModeUnLockFxTexture("u", raw, path, "o", record("f"), obj))",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target<engine::RawImage>("raw");
    // The name becomes part of the path, so the first case asks for "Late1/UnlockStar". The path
    // stays in a Lua global because the third case's own script uses it again.
    run(std::string("path = '") + c.name + R"(/UnlockStar'
           calls = {}
           UI.Vello_KAGUCreatePlayModeUnLockFxTexture("u", raw, path, "o", record("f"), obj))");
    // Guards the premise of the case: had the template answered at once, the script that follows
    // would not come in between, and the checks would prove nothing.
    ASSERT_EQ(calls("f"), 0);
    run(c.meanwhile);
    settle();
    // This holds for the third case as well: a second create for the same view while the first
    // still waits leaves neither callback called and no texture taken.
    EXPECT_EQ(calls("f"), 0);
    EXPECT_EQ(taken(), 0);
    // The name is matched exactly, and "(Clone)" marks an instance made from the template, so an
    // effect left anywhere in the scenes is found.
    EXPECT_EQ(named("UnlockStar(Clone)"), 0u);
    if (c.logged) {
      EXPECT_EQ(logged(c.logged), 1u);
    }
    // Some cases leave a view behind and others do not. Destroying a missing one would log an
    // error, hence the test first, and the id "u" has to be free for the next case.
    if (view("u")) run(R"(UI.Vello_KAGUDestroyPlayModeUnLockFxTexture("u", raw))");
    frame();
  }
  // And on time: the effect under "CanvasBg", a 910 x 512 texture, f with the camera and instance.
  const auto raw = target<engine::RawImage>("raw");
  run(R"(UI.Vello_KAGUCreatePlayModeUnLockFxTexture("u", raw, "UnlockStar", "o", record("f"), obj))");
  settle();
  // The calls were last emptied in the third late case and stayed empty, so this one call is the
  // first entry and the indices below can be fixed.
  ASSERT_EQ(calls("f"), 1);
  EXPECT_EQ(camera("u")->targetTexture->width(), 910);
  EXPECT_EQ(shown(raw), TextureRef(camera("u")->targetTexture));
  EXPECT_EQ(arg_of<engine::Camera>(1, 2), camera("u"));
  EXPECT_EQ(arg_of<engine::SceneObject>(1, 3)->transform().parent()->gameObject()->name(), "CanvasBg");
  run(R"(UI.Vello_KAGUDestroyPlayModeUnLockFxTexture("u", raw))");
  EXPECT_FALSE(view("u"));  // at once
  EXPECT_EQ(taken(), 0);
}

TEST_F(ModelViews, ViewsAreFoundOnlyAmongTheLiveRootsTheFacadeMade) {
  // The facade's own children (its UI camera) are no views, nor is a root waiting for destruction.
  auto uiCamera = engine::SceneObject::Create("Camera");
  // This child has both the name and the camera by which the fixture's view() picks a view, so
  // view("Camera") could return it. The test therefore goes by callbacks and the counter instead.
  uiCamera->transform().SetParent(&ui->transform(), false);
  uiCamera->AddComponent<engine::Camera>();
  target<engine::RawImage>("earth");
  run(R"(UI.Vello_KAGUCreateEarthModelTexture("Camera", earth, 0, record("f"), obj))");
  EXPECT_EQ(calls("f"), 1);
  // There is no frame between the two calls, so the first view's root is still a child waiting for
  // destruction when the second create looks for "Camera". Reusing it would lose the new view at
  // the end of the frame.
  run(R"(UI.Vello_KAGUDestroyEarthModelTexture("Camera", earth)
         UI.Vello_KAGUCreateEarthModelTexture("Camera", earth, 0, record("f"), obj))");
  EXPECT_EQ(calls("f"), 2);
  // One create, one destroy and one more create leave 1.
  EXPECT_EQ(counter(), 1);
  frame();
  // The camera object outlives the frame, so the destroy hit the view and not its namesake. Having
  // no children, it was not used as a root for model parts either.
  EXPECT_TRUE(uiCamera);
  EXPECT_EQ(uiCamera->transform().childCount(), 0);
}

TEST_F(ModelViews, AScriptsMistakeIsLoggedAndDoesNothing) {
  target<engine::Image>("img");
  target<engine::RawImage>("raw");
  // Halved like other custom views, it asks for a 20000 x 50 texture. The width is beyond the
  // limit of 8192, so the last case is refused with that size in its message.
  target<engine::Image>("huge", {40000, 100});
  struct Case {
    const char* call;
    const char* logged;
  };
  const Case cases[] = {
      {R"(UI.Vello_KAGUCreate3DHeadImageTexture("x", nil, 0, "o", record("f"), obj))",
       "targetImage is NULL!!"},
      {R"(UI.Vello_KAGUDestroy3DHeadImageTexture("x", img))",
       "Specified identifier GameObject Cannot Found!!3"},
      {R"(UI.Vello_KAGUCreateWheelModelTexture("x", nil, "o", record("f"), record("f"), obj))",
       "Vello_KAGUCreateWheelModelTexture:targetRawImage is NULL!!"},
      {R"(UI.Vello_KAGUCreateWheelModelTexture("x", raw, "o", record("f"), nil, obj))",
       "Vello_KAGUCreateWheelModelTexture:onBillBoadLoaded is NULL!!"},
      {R"(UI.Vello_KAGUCreateWheelModelTexture("x", raw, "o", nil, record("f"), obj))",
       "Vello_KAGUCreateWheelModelTexture:f is NULL!!"},
      {R"(UI.Vello_KAGUCreateWheelModelTexture("x", raw, "o", record("f"), record("f"), nil))",
       "Vello_KAGUCreateWheelModelTexture:luaObj is NULL!!"},
      {R"(UI.Vello_KAGUDestroyWheelModelTexture("x", nil))",
       "Vello_KAGUDestroyWheelModelTexture:targetRawImage is NULL!!"},
      {R"(UI.Vello_KAGUCreatePlayModeUnLockFxTexture("x", img, "UnlockStar", "o", record("f"), obj))",
       "targetRawImage is NULL!!"},
      {R"(UI.Vello_KAGUDestroyPlayModeUnLockFxTexture("x", raw))",
       "Specified identifier GameObject Cannot Found!!2"},
      {R"(UI.Vello_KAGUCreateEarthModelTexture("x", nil, 0, record("f"), obj))", "targetRawImage is NULL!!"},
      {R"(UI.Vello_KAGUDestroyEarthModelTexture("x", raw))",
       "Specified identifier GameObject Cannot Found!!2"},
      {R"(UI.Vello_KAGUCreateCustomModelTexture(0, "x", nil, raw, record("f"), obj, arg))",
       "targetImage is NULL!!"},
      {R"(UI.Vello_KAGUDestroyCustomModelTexture("x", nil))", "targetImage is NULL!!"},
      {R"(UI.Vello_KAGUCreateCustomModelTexture(0, "x", nil, huge, record("f"), obj, arg))",
       "Vello_KAGUCreateCustomModelTexture: render texture 20000x50 is outside 1..8192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Several rows expect the same message, so the check is for a rise of one over the count
    // before the call.
    const size_t before = logged(c.logged);
    run(c.call);
    // The wait gives a load that was wrongly started time to answer, so a late callback, view or
    // texture would still be caught below.
    settle();
    EXPECT_EQ(logged(c.logged), before + 1);
    EXPECT_EQ(calls("f"), 0);
    EXPECT_FALSE(view("x"));
    EXPECT_EQ(taken(), 0);
  }
}

TEST_F(ModelViews, ManyRoundsOfEachViewLeaveWhatTheFirstRoundLeft) {
  target<engine::Image>("img", {200, 100});
  target<engine::RawImage>("raw");
  target<engine::Image>("backdrop");
  // Each of the seven views has its own id, though several share a target image. The owner name
  // "soak" is the one the teardown later passes to unload the resources.
  const std::string round = R"(
    UI.Vello_KAGUCreate3DHeadImageTexture("h", img, 0, "soak", record("f"), obj)
    UI.Vello_KAGUCreateWheelModelTexture("w", raw, "soak", record("f"), record("f"), obj)
    UI.Vello_KAGUCreatePlayModeUnLockFxTexture("u", raw, "UnlockStar", "soak", record("f"), obj)
    UI.Vello_KAGUCreateEarthModelTexture("e", raw, 0, record("f"), obj)
    UI.Vello_KAGUCreateCustomModelTexture(0, "c1", backdrop, img, record("f"), obj, arg)
    UI.Vello_KAGUCreateUIFXCustomModelTexture(0, "c2", backdrop, img, record("f"), obj, arg)
    UI.Vello_KAGUCreateUIFXCustomModelTexture2(0, "c3", "Assets/Res/UI/Material/Backdrop.mat", img, "soak",
                                              record("f"), obj, arg)
  )";
  const std::string teardown = R"(
    UI.Vello_KAGUDestroy3DHeadImageTexture("h", img)
    UI.Vello_KAGUDestroyWheelModelTexture("w", raw)
    UI.Vello_KAGUDestroyPlayModeUnLockFxTexture("u", raw)
    UI.Vello_KAGUDestroyEarthModelTexture("e", raw)
    for _, id in ipairs({"c1", "c2", "c3"}) do UI.Vello_KAGUDestroyCustomModelTexture(id, img) end
    UI.Vello_UnLoadResourceAll("soak")
    calls = {}
  )";
  struct Counts {
    size_t objects, references;
    int32_t taken, live, counter;
    bool operator==(const Counts&) const = default;
  };
  // The two texture numbers come from a single reading of the pool, so they describe the same
  // moment.
  const auto counts = [&] {
    const auto t = engine::RenderTexture::temporary_counts();
    return Counts{scene_objects(), references(), t.taken - taken_before, t.live, counter()};
  };
  // The render-object pool keeps what it is given back, as a game configures it: the views' own
  // parts must not come back with a pooled model.
  auto& sizes = VUSK::Engine::CResourceMgr::s_MaxPoolSize;
  // The size table is static and shared with other tests, so a copy is kept here and put back
  // after the last count.
  const auto kept = sizes;
  sizes[CRenderObject::CRenderObjectResource::Instance().Path] = 8;
  Counts first{};
  for (int i = 0; i < 500; ++i) {
    run(round);
    // Long enough for the views to be complete before teardown. The first round proves it by
    // finding the callbacks and textures in full.
    frames(8);
    if (i == 0) {
      // Seven creates give one call apiece, and the wheel adds its billboard's, which is recorded
      // under the same tag: 7 + 1 = 8.
      EXPECT_EQ(calls("f"), 8);  // the wheel's billboard callback too
      EXPECT_EQ(taken(), 7);
    }
    run(teardown);
    frames(2);
    // The yardstick is taken after the first teardown, not before the first round, because that
    // round fills pools and caches that are meant to stay. What the other 499 add on top would be
    // a leak.
    if (i == 0) first = counts();
  }
  const Counts last = counts();
  sizes = kept;
  EXPECT_EQ(last.objects, first.objects);
  EXPECT_EQ(last.references, first.references);
  // Taken textures and counted views must return to zero, while the pool's live number is compared
  // with the first round's, since returned textures may stay in the pool for reuse.
  EXPECT_EQ(last.taken, 0);
  EXPECT_EQ(last.live, first.live);
  EXPECT_EQ(last.counter, 0);
}

}  // namespace
}  // namespace facade_test
