/*
 * Loads a small window from a JSON template, instantiates it under the fixture's canvas and runs
 * one frame. It then checks that serialized fields, disabled components, layout results and mesh
 * colours in the copy match the template.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"

using reflect::Ref;

namespace canvastest {
namespace {

using CanvasTemplate = CanvasTest;

// With 300 units of width and 5 of padding each side, children get 290 in place of their own 10.
// Bar's centre lies at x = 5 + 145 and y = -(8 + 20) = -28, Footer's at y = -(8 + 40 + 10 + 10) =
// -68.
TEST_F(CanvasTemplate, WindowsLoadFromTemplatesAndCopiesKeepTheirValues) {
  const auto window = engine::load_template(R"({
    "name": "Window", "rect": {"sizeDelta": [300, 200]},
    "components": [
      {"type": "CanvasGroup", "fields": {"m_Alpha": 0.5}},
      {"type": "VerticalLayoutGroup", "fields": {"m_Spacing": 10, "m_ChildForceExpandHeight": false,
                                                  "m_Padding": {"left": 5, "right": 5, "top": 8, "bottom": 0}}}
    ],
    "children": [
      {"name": "Bar", "rect": {"sizeDelta": [10, 40]}, "components": [
        {"type": "Image", "fields": {"m_Color": {"r": 1, "g": 0, "b": 0, "a": 1}, "m_Type": 3,
                                     "m_FillMethod": 0, "m_FillAmount": 0.5}},
        {"type": "Shadow", "enabled": false},
        {"type": "LayoutElement", "fields": {"m_PreferredHeight": 40}}
      ]},
      {"name": "Footer", "rect": {"sizeDelta": [10, 20]}, "components": [
        {"type": "Image", "fields": {"m_RaycastTarget": false}},
        {"type": "LayoutElement", "fields": {"m_PreferredHeight": 20}}
      ]}
    ]
  })");
  auto copy = engine::Instantiate(*window, &root->transform(), false);
  frame();
  auto bar = copy->transform().Find("Bar")->object()->GetComponent<engine::Image>();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->type(), engine::Image::Type::Filled);
  EXPECT_FALSE(bar->object()->GetComponent<engine::Shadow>()->enabled());
  // Laid out: padding 5 each side, the bar at the top below 8 of padding, the footer 10 below it.
  EXPECT_EQ(bar->rectTransform().size(), glm::vec2(290, 40));
  EXPECT_EQ(bar->rectTransform().anchored_position(), glm::vec2(150, -28));
  auto footer = copy->transform().Find("Footer")->object()->GetComponent<engine::Image>();
  EXPECT_EQ(footer->rectTransform().anchored_position(), glm::vec2(150, -68));
  EXPECT_FALSE(footer->raycastTarget());
  // Half filled from the left, red at half the group's alpha.
  const engine::Mesh& m = *bar->mesh();
  // Four vertices also show that the disabled Shadow added none. The bar spans -145..145 about its
  // centre, so a fill of 0.5 ends at x = 0.
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.vertices[2].x, 0);
  EXPECT_EQ(m.colors[0], engine::Color32(255, 0, 0, 128));
}

}  // namespace
}  // namespace canvastest
