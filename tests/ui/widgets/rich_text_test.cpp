// Rich text with links on real texts with the real font: what the parse finds, the boxes the mesh
// gives each link, taps reported to Lua, and the underlines made one frame after the mesh.
#include "ui/widgets/rich_text.h"

#include <tuple>

#include "../../engine_text/font_fixture.h"
#include "../../fx/parts/parts_fixture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform_utility.h"
#include "engine/input/event_data.h"
#include "engine/scene/rect_transform.h"
#include "ui/widgets/outline_opt.h"

namespace {

struct RichTexts : parts_test::PartsFixture {
  reflect::Ref<engine::Font> font = text_test::dejavu();
  void SetUp() override {
    ASSERT_TRUE(font);
    run(R"(
      heard = {}
      Host.VUSK.Engine.Common.LumoManager.notifyCallback.RichText_OnRichTextHrefClick =
        function(name) heard[#heard + 1] = name end
    )");
  }

  reflect::Ref<engine::SceneObject> canvas = [this] {
    auto root = world.create_object("Canvas");
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
    return root;
  }();

  reflect::Ref<RichText> label(const std::string& text, glm::vec2 box = {400, 100}) {
    auto object = world.create_object("Rich");
    object->transform().upgrade().set_size_delta(box);
    object->transform().SetParent(&canvas->transform(), false);
    auto t = object->AddComponent<RichText>();
    t->set_font(font);
    t->set_fontSize(20);
    t->set_text(text);
    return t;
  }
  /// A click at a point of the text's local space.
  void click(RichText& text, engine::Vector2 local) {
    auto e = reflect::make<engine::PointerEventData>();
    e->position = engine::RectTransformUtility::WorldToScreenPoint(
        nullptr, engine::Vector3(text.transform().TransformPoint({local.x, local.y, 0})));
    text.OnPointerClick(*e);
  }
  std::vector<reflect::Ref<engine::Text>> underlines(RichText& text) {
    std::vector<reflect::Ref<engine::Text>> found;
    for (int32_t i = 0; i < text.transform().childCount(); ++i) {
      const auto child = text.transform().GetChild(i).object();
      if (child->name() == "underline") found.push_back(child->GetComponent<engine::Text>());
    }
    return found;
  }
  std::string heard() { return text("table.concat(heard, ',')"); }
};

TEST_F(RichTexts, TheParseNamesLinksCountsDrawnCharactersAndTakesColoursByName) {
  struct Case {
    std::string text, shown;
    std::vector<std::tuple<std::string, int32_t, int32_t, engine::Color32>>
        links;  // name, start, end, colour
  };
  const engine::Color32 white(255, 255, 255, 255), orange(255, 136, 0, 255);
  const Case cases[] = {
      {"<a href=shop>Go to the shop</a>", "Go to the shop", {{"href=shop", 0, 43, white}}},
      {"<color='#FF8800'><a href=x>buy</a></color>",
       "<color='#FF8800'>buy</color>",
       {{"href=x", 0, 11, orange}}},
      // Blanks and the style tags before a link draw nothing; other tags and blanks stay shown.
      {" <b>Hi</b>\n<size=30>big</size> <i>x</i> <color=red>y</color><a href=y>go</a>",
       " <b>Hi</b>\n<size=30>big</size> <i>x</i> <color=red>y</color>go",
       {{"href=y", 28, 35, white}}},
      // Two links of one name share the colour; a name with blanks inside never takes one.
      {"<a href=n>one</a> <color='#FF8800'><a href=n>two</a></color> <color='#FF8800'><a href=a "
       "b>c</a></color>",
       "one <color='#FF8800'>two</color> <color='#FF8800'>c</color>",
       {{"href=n", 0, 11, orange}, {"href=n", 12, 23, orange}, {"href=ab", 24, 27, white}}},
      {"no links <b>here</b>", "no links <b>here</b>", {}},
  };
  auto rich = label("");
  for (const Case& c : cases) {
    rich->set_text(c.text);
    EXPECT_EQ(rich->m_OutputText, c.shown) << c.text;
    ASSERT_EQ(rich->m_HrefInfos.size(), c.links.size()) << c.text;
    for (size_t k = 0; k < c.links.size(); ++k) {
      const auto& [name, start, end, color] = c.links[k];
      const HrefInfo& info = rich->m_HrefInfos[k];
      EXPECT_EQ(info.name, name) << c.text;
      EXPECT_EQ(info.startIndex, start) << c.text;
      EXPECT_EQ(info.endIndex, end) << c.text;
      EXPECT_EQ(engine::Color32(info.color), color) << c.text;
    }
  }
  EXPECT_EQ(engine::Color32(RichText::ConvertColorHex2Color("80C0FF")), engine::Color32(128, 192, 255, 255));
  for (const char* bad : {"", "GG", "#FF8800", "123456789"})
    EXPECT_EQ(RichText::ConvertColorHex2Color(bad), engine::Color(1, 1, 1, 1)) << bad;
}

TEST_F(RichTexts, ATapInsideALinksBoxReportsItsNameAndOneBesideReportsNothing) {
  auto rich = label("Open <a href=shop>the shop</a> now");
  frame();
  ASSERT_EQ(rich->m_HrefInfos.size(), 1u);
  ASSERT_EQ(rich->m_HrefInfos[0].boxes.size(), 1u);
  const engine::Rect box = rich->m_HrefInfos[0].boxes[0];
  // The box runs from the first glyph of "the" to the right edge of the last one of "shop".
  const auto& mesh = rich->cachedTextGenerator()->verts();
  ASSERT_EQ(mesh.size(), 4u * 14);
  EXPECT_NEAR(box.x, mesh[16].position.x, 0.01f);
  EXPECT_NEAR(box.xMax(), mesh[4 * 10 + 1].position.x, 0.01f);
  EXPECT_GT(box.height, 10);

  click(*rich, box.center());
  EXPECT_EQ(heard(), "href=shop");
  click(*rich, {box.xMax() + 20, box.center().y});  // over "now"
  click(*rich, {box.x - 20, box.center().y});       // over "Open"
  EXPECT_EQ(heard(), "href=shop");
  // An a tag needs something after its letter to be a link.
  rich->set_text("<a>x</a>");
  frame();
  EXPECT_TRUE(rich->m_HrefInfos.empty());
}

TEST_F(RichTexts, AWrappedLinkHasABoxALineAndItsUnderlineUnderTheFirstAsLongAsItsWords) {
  auto rich = label("Tap <color='#FF8800'><a href=far>a link that wraps</a></color>", {130, 100});
  frame();
  ASSERT_EQ(rich->m_HrefInfos.size(), 1u);
  const auto& boxes = rich->m_HrefInfos[0].boxes;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_LT(boxes[1].yMax(), boxes[0].y + 1);  // the second line is below the first
  click(*rich, boxes[1].center());
  EXPECT_EQ(heard(), "href=far");

  EXPECT_TRUE(underlines(*rich).empty());  // one frame later
  frame();
  const auto lines = underlines(*rich);
  ASSERT_EQ(lines.size(), 1u);
  const auto& line = lines[0];
  EXPECT_TRUE(line->object()->activeInHierarchy());
  EXPECT_FALSE(line->raycastTarget());
  EXPECT_EQ(engine::Color32(line->color()), engine::Color32(255, 136, 0, 255));
  EXPECT_EQ(line->font(), font);
  EXPECT_EQ(line->fontSize(), 20);
  const glm::vec3 at = line->transform().local_position();
  EXPECT_NEAR(at.x, boxes[0].center().x, 0.01f);
  EXPECT_NEAR(at.y, boxes[0].center().y - 2, 0.01f);
  const std::string& bars = line->get_text();
  EXPECT_EQ(bars.find_first_not_of('_'), std::string::npos) << bars;
  // As wide as the link's drawn characters unwrapped, to the nearest underscore: wider than its
  // first line.
  EXPECT_EQ(rich->m_HrefInfos[0].content, "alinkthatwraps");
  const float words = rich->cachedTextGeneratorForLayout()->GetPreferredWidth(
      "alinkthatwraps", rich->GetGenerationSettings({0, 0}));
  const float bar = line->preferredWidth() / float(bars.size());
  EXPECT_NEAR(line->preferredWidth(), words, bar / 2 + 0.01f);
  EXPECT_GT(line->preferredWidth(), boxes[0].width + bar);
}

TEST_F(RichTexts, UnderlinesAreReusedInOrderTakeTheOutlineAndAtLeastOneUnderscore) {
  auto rich = label("<a href=a>.</a> and <a href=b>a longer one</a>");
  auto own = rich->object()->AddComponent<OutlineOpt>();
  own->set_effectColor({0, 0, 1, 1});
  own->set_effectWidth(3);
  frame();
  frame();
  auto lines = underlines(*rich);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->get_text(), "_");  // narrower than one underscore
  EXPECT_GT(lines[1]->get_text().size(), 4u);
  const auto outline = lines[1]->object()->GetComponent<OutlineOpt>();
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->get_effectColor(), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(outline->get_effectWidth(), 3);

  rich->set_text("just <a href=c>one</a>");
  frame();
  frame();
  lines = underlines(*rich);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0]->object()->activeSelf());
  EXPECT_FALSE(lines[1]->object()->activeSelf());

  // Disabled before its frame, the pending step is dropped: the underline keeps its old words.
  const std::string before = lines[0]->get_text();
  rich->set_text("<a href=d>a much longer link now</a>");
  frame();
  rich->set_enabled(false);
  frame();
  EXPECT_EQ(lines[0]->get_text(), before);

  // Turned off in the template: no underline at all.
  auto plain = label("");
  plain->_DisableUnderline = true;
  plain->set_text("<a href=e>plain</a>");
  frame();
  frame();
  EXPECT_TRUE(underlines(*plain).empty());
}

}  // namespace
