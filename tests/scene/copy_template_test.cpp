/*
 * Checks two ways to make an object tree: copying one with Instantiate and building one from a
 * JSON template with load_template. The two meet where a loaded tree stays outside the scene with
 * no hooks run, and its copy is what wakes. Probe components write their hooks to the shared
 * record(), which is cleared before the step under test so that joined() shows only what that step
 * caused. References are compared by identity, to tell a link into the copy from one back to the
 * source.
 */
#include <gtest/gtest.h>

#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/template_loader.h"
#include "probe.h"

using engine::SceneObject;
using engine::World;
using reflect::Ref;
using scenetest::Probe;
using scenetest::record;

namespace {

TEST(SceneCopy, RemapsInnerReferencesAndKeepsOuterOnes) {
  World world;
  auto outside = world.create_object("Outside");
  auto root = world.create_object("Root");
  auto child = world.create_object("Child");
  child->transform().SetParent(&root->transform());
  root->transform().set_local_position({3, 0, 0});
  auto rp = root->AddComponent<Probe>();
  auto cp = child->AddComponent<Probe>();
  rp->target = child;
  rp->buddy = cp;
  rp->list = {Ref<engine::Transform>(&child->transform()), Ref<engine::Transform>(&outside->transform())};
  rp->offset = {1, 2, 3};
  rp->count = 7;
  cp->target = outside;
  // With its probe disabled, the child should wake in the copy without OnEnable, and the copy has
  // to stay disabled as well.
  cp->set_enabled(false);
  record().lines.clear();

  auto copy = engine::Instantiate(*root);
  // No frame has run since Instantiate. The root finishes Awake and OnEnable before the child
  // wakes, and only the root's name gets the (Clone) suffix.
  EXPECT_EQ(record().joined(), "Root(Clone).Awake Root(Clone).OnEnable Child.Awake");  // inside the call
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(copy->transform().position(), glm::vec3(3, 0, 0));
  auto crp = copy->GetComponent<Probe>();
  auto copied_child = copy->transform().Find("Child")->gameObject();
  ASSERT_TRUE(copied_child);
  EXPECT_NE(copied_child, child);
  EXPECT_EQ(crp->target, copied_child);
  EXPECT_EQ(crp->buddy, copied_child->GetComponent<Probe>());
  // The list is remapped entry by entry: the first leads into the copy, the second still leads to
  // the object outside the tree.
  EXPECT_EQ(crp->list[0].get(), &copied_child->transform());
  EXPECT_EQ(crp->list[1].get(), &outside->transform());
  EXPECT_EQ(crp->offset, engine::Vector3(1, 2, 3));
  EXPECT_EQ(crp->count, 7);
  EXPECT_EQ(copied_child->GetComponent<Probe>()->target, outside);
  EXPECT_FALSE(copied_child->GetComponent<Probe>()->enabled());

  auto under = engine::Instantiate(*child, &outside->transform(), false);
  EXPECT_EQ(under->transform().parent(), &outside->transform());
}

TEST(SceneCopy, RectanglesKeepTheirPlacesInACopy) {
  World world;
  // Children placed against a parent that is not of the default size, off its centre.
  const auto original = engine::load_template(R"({
    "name": "Box", "rect": {"sizeDelta": [160, 30]},
    "children": [{"name": "Below", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                                            "anchoredPosition": [0, 2], "sizeDelta": [0, 150]},
                  "children": [{"name": "Top", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                                        "pivot": [0.5, 1], "sizeDelta": [0, 28]}}]}]
  })");
  auto copy = engine::Instantiate(*original);
  // The empty path finds the root itself. Below stretches over the full width of Box and is 160 by
  // 150, and Top inside it is 160 by 28, so a copy laid out against another parent size would show
  // different sizes.
  for (const char* path : {"", "Below", "Below/Top"}) {
    SCOPED_TRACE(path);
    const auto& from = dynamic_cast<engine::RectTransform&>(*original->transform().Find(path));
    const auto& to = dynamic_cast<engine::RectTransform&>(*copy->transform().Find(path));
    EXPECT_EQ(to.anchored_position(), from.anchored_position());
    EXPECT_EQ(to.size(), from.size());
    if (*path) {
      EXPECT_EQ(to.local_position(), from.local_position());
    }
  }
}

// The tree uses several accepted spellings: a type with or without its namespace, a vector as an
// object with a part left out or as an array, and references as paths from the root. An empty path
// is the root, a component name picks the component on that node, and a path may name a node
// listed further down.
constexpr const char* kTemplate = R"({
  "name": "Window", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [
    {"type": "scenetest.Probe", "fields": {
      "label": "hello", "count": 4, "offset": {"x": 1, "z": -2}, "m_Secret": 9,
      "target": {"ref": "Body/Icon"},
      "buddy": {"ref": "Body", "component": "Probe"},
      "list": [{"ref": ""}, {"ref": "Body/Icon"}, null]
    }}
  ],
  "children": [
    {"name": "Body", "active": false, "transform": {"position": [0, 5], "rotation": [90, 0, 0]},
     "components": [{"type": "Probe", "enabled": false, "fields": {"offset": [4, 5, 6]}}],
     "children": [{"name": "Icon", "tag": "Finish"}]}
  ]
})";

TEST(SceneTemplate, ReadsNestedRecordsAndReferencesAndStaysInert) {
  World world;
  record().lines.clear();
  auto tree = engine::load_template(kTemplate);
  EXPECT_EQ(record().joined(), "");  // inert: no hooks
  EXPECT_FALSE(tree->scene());
  EXPECT_EQ(tree->layer(), 5);
  auto probe = tree->GetComponent<Probe>();
  auto* body = tree->transform().Find("Body");
  auto* icon = tree->transform().Find("Body/Icon");
  ASSERT_TRUE(body && icon);
  EXPECT_EQ(probe->label, "hello");
  EXPECT_EQ(probe->count, 4);
  EXPECT_EQ(probe->offset, engine::Vector3(1, 0, -2));
  EXPECT_EQ(probe->secret(), 9);
  EXPECT_EQ(probe->target.get(), icon->object());
  EXPECT_EQ(probe->buddy, body->object()->GetComponent<Probe>());
  ASSERT_EQ(probe->list.size(), 3u);
  EXPECT_EQ(probe->list[0].get(), &tree->transform());
  EXPECT_EQ(probe->list[1].get(), icon);
  EXPECT_TRUE(probe->list[2].none());
  EXPECT_EQ(probe->buddy->offset, engine::Vector3(4, 5, 6));
  EXPECT_FALSE(body->object()->activeSelf());
  EXPECT_EQ(icon->object()->tag(), "Finish");
  EXPECT_NEAR(body->local_euler().x, 90.f, 1e-3f);
  EXPECT_NE(dynamic_cast<engine::RectTransform*>(&tree->transform()), nullptr);
  EXPECT_EQ(SceneObject::FindObjectsOfType(reflect::type_of<Probe>(), true).size(), 0u);  // not in a scene
  // This wider search also counts components outside a scene: one on Window and one on the
  // inactive Body.
  EXPECT_EQ(SceneObject::FindObjectsOfTypeAll(reflect::type_of<Probe>()).size(), 2u);

  auto copy = engine::Instantiate(*tree);
  EXPECT_EQ(record().joined(), "Window(Clone).Awake Window(Clone).OnEnable");  // Body is inactive
  auto cprobe = copy->GetComponent<Probe>();
  EXPECT_EQ(cprobe->target.get(), copy->transform().Find("Body/Icon")->object());
  EXPECT_EQ(cprobe->secret(), 9);

  // Let go, as its bundle lets it go: its components go too, the child's included, so that components
  // referring to one another let go; it never woke, so no hook runs. The copy keeps its own.
  const Ref<Probe> buddy = probe->buddy;
  record().lines.clear();
  tree->destroy();
  EXPECT_TRUE(probe.destroyed());
  EXPECT_TRUE(buddy.destroyed());
  EXPECT_EQ(record().joined(), "");
  // Before the destroy there were four probes, two in the tree and two in the copy. The copy's two
  // remain, the one on its inactive Body included.
  EXPECT_EQ(SceneObject::FindObjectsOfTypeAll(reflect::type_of<Probe>()).size(), 2u);
  EXPECT_TRUE(cprobe);
}

TEST(SceneTemplate, ErrorsNameTheNodeAndField) {
  World world;
  // Each pair is a template and a piece of the message it must cause, such as the class and field
  // or the missing path. The loader gets no resolver here, so an asset reference is an error too.
  // All the cases, broken JSON included, share the kind Parse.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"name": "A", "components": [{"type": "NoSuchClass"}]})", "no component class"},
      {R"({"name": "A", "components": [{"type": "Probe", "fields": {"nope": 1}}]})",
       "no writable field 'nope'"},
      {R"({"name": "A", "components": [{"type": "Probe", "fields": {"count": "x"}}]})", "Probe.count"},
      {R"({"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "Gone"}}}]})",
       "'Gone'"},
      {R"({"name": "A", "components": [{"type": "Probe", "fields": {"target": {"asset": "x.png"}}}]})",
       "no asset resolver"},
      {R"({"name": )", "template"},
  };
  for (const auto& [text, message] : bad) {
    SCOPED_TRACE(text);
    try {
      engine::load_template(text);
      ADD_FAILURE() << "accepted";
    } catch (const base::Failure& e) {
      EXPECT_EQ(e.kind(), base::FailureKind::Parse);
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(SceneTemplate, AssetsComeFromTheResolver) {
  World world;
  auto asset = world.create_object("Sprite");
  std::string asked;
  auto tree = engine::load_template(
      R"({"name": "A", "components": [{"type": "Probe", "fields": {"target": {"asset": "ui/a.png", "kind": "Sprite"}}}]})",
      [&](std::string_view path, std::string_view kind, const reflect::TypeInfo&) {
        asked = std::string(path) + "|" + std::string(kind);
        // The returned object goes into the field as it is. A scene object is accepted although
        // the template says kind Sprite, so the kind is a hint for the resolver and is not checked
        // against its answer.
        return Ref<reflect::Object>(asset);
      });
  EXPECT_EQ(asked, "ui/a.png|Sprite");
  EXPECT_EQ(tree->GetComponent<Probe>()->target, asset);
}

}  // namespace
