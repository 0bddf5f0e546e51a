// What row templates carry, driven from Lua through the facade: the entry animator that fades rows
// in by groups and slides their panel up, with a custom delay; the fitter that measures at once; and
// the particle tint that follows its panel's alpha.
#include <string>
#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/material.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_loader.h"
#include "engine/tween/tween_manager.h"
#include "facade_fixture.h"
#include "ui/widgets/item_animator_controller.h"

namespace facade_test {
namespace {

using ObjectRef = reflect::Ref<engine::SceneObject>;
using VUSK::UI::KAGUListItemAnimatorController;

struct Rows : Facade {
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  ObjectRef screen;

  Rows() {
    screen = world->create_object("Screen");
    screen->transform().upgrade();
    screen->AddComponent<engine::Canvas>();
    start();
    run("UI = Host.VUSK.UI.UIManager");
  }
  ObjectRef place(const std::string& json, const std::string& global) {
    auto copy = engine::Instantiate(*engine::load_template(json), &screen->transform(), false);
    copy->set_name(global);
    lua().set_global(global, reflect::Value(copy));
    return copy;
  }
};

// ---- The list item animator --------------------------------------------------------------------

/// Rows of a list whose panel rests at (0, 5): groups of two, up to index 5 animated.
std::string row_template(const std::string& fields) {
  return R"({"name": "Row", "rect": {},
    "components": [{"type": "CanvasGroup"}, {"type": "KAGUListItemAnimatorController", "fields": {
      "MaxAnimatorIndex": 5, "ContentPanel": {"ref": "Panel"}, "ContentPanelStartPos": [0, 5, 0])" +
         fields + R"(}}],
    "children": [{"name": "Panel", "rect": {}}]})";
}

struct Animators : Rows {
  std::vector<ObjectRef> rows;

  /// Makes `count` rows, published as row0, row1, ..., each with its animator as anim0, anim1, ...
  void make(int count, const std::string& fields = R"(, "AnimatorGroupNum": 2)") {
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      rows.push_back(place(row_template(fields), "row" + n));
      run("anim" + n + " = UI.Vello_GetKAGUListItemAnimatorController(row" + n + ", '', true)");
    }
  }
  float alpha(int row) const { return rows.at(size_t(row))->GetComponent<engine::CanvasGroup>()->alpha(); }
  float panel_y(int row) const { return rows.at(size_t(row))->transform().GetChild(0).local_position().y; }
  /// Whole 1 ms frames until `ms` have passed since the first.
  void until(int ms, int& now) {
    for (; now < ms; ++now) {
      driver.frame(0.001);
    }
  }
};

TEST_F(Animators, RowsStartByGroupsAfterTheFirstDelay) {
  make(7);
  for (int i = 0; i < 7; ++i) run("anim" + std::to_string(i) + ":StartAnimator(" + std::to_string(i) + ")");
  // Past the last animated index: shown and in place at once.
  EXPECT_EQ(alpha(6), 1);
  EXPECT_EQ(panel_y(6), 5);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(alpha(i), 0) << i;
    EXPECT_EQ(panel_y(i), -5) << i;
  }
  int now = 0;
  const struct {
    int ms;
    std::vector<bool> moving;  // rows 0 to 5
  } steps[] = {{32, {false, false, false, false, false, false}},
               {40, {true, true, false, false, false, false}},
               {140, {true, true, true, true, false, false}},
               {240, {true, true, true, true, true, true}}};
  for (const auto& step : steps) {
    until(step.ms, now);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(alpha(i) > 0, step.moving[size_t(i)]) << step.ms << " ms, row " << i;
  }
  // Rows of one group move together, eased: slow at first, and the panel rises as they fade in.
  EXPECT_EQ(alpha(0), alpha(1));
  EXPECT_LT(alpha(2), alpha(0));
  EXPECT_LT(alpha(2), (240 - 133) / 250.f);
  EXPECT_GT(panel_y(2), -5);
  until(33 + 250 + 2, now);
  EXPECT_EQ(alpha(0), 1);
  EXPECT_EQ(panel_y(0), 5);
  until(233 + 250 + 2, now);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(alpha(i), 1) << i;
    EXPECT_EQ(panel_y(i), 5) << i;
  }
  EXPECT_EQ(rows[5]->GetComponent<KAGUListItemAnimatorController>()->m_AnimatorIndex, 5);
}

TEST_F(Animators, ACustomDelayHoldsUntilReset) {
  make(2);
  int now = 0;
  run("anim0:SetCustomDelayTime(0.5) anim0:StartAnimator(0) anim1:SetCustomDelayTime(0.5) "
      "anim1:StartAnimator(4)");
  until(490, now);
  EXPECT_EQ(alpha(0), 0);
  EXPECT_EQ(alpha(1), 0);
  until(520, now);
  EXPECT_GT(alpha(0), 0);
  EXPECT_EQ(alpha(0), alpha(1));

  // Back to the computed delay: row 2 of groups of two waits 133 ms.
  run("anim0:ResetCustomDelayTime() anim0:StartAnimator(2)");
  EXPECT_EQ(alpha(0), 0);
  const int started = now;
  until(started + 130, now);
  EXPECT_EQ(alpha(0), 0);
  until(started + 140, now);
  EXPECT_GT(alpha(0), 0);
}

TEST_F(Animators, SettingsThatSlideNothingOrShareOneGroup) {
  make(2, R"(, "AnimatorGroupNum": 0, "AnimatorMoveChange": 0, "StartDelay": -500)");
  run("anim0:StartAnimator(0) anim1:StartAnimator(3)");
  // No slide: the panel stays where it was. Groups of none and a negative delay start at once.
  EXPECT_EQ(panel_y(0), 0);
  int now = 0;
  until(2, now);
  EXPECT_GT(alpha(0), 0);
  EXPECT_EQ(alpha(0), alpha(1));

  // A row destroyed mid-fade takes its tweens along.
  run("Host.Engine.SceneObject.Destroy(row0)");
  until(300, now);
  EXPECT_EQ(alpha(1), 1);
  EXPECT_EQ(tweens.TotalActive(), 0);
}

TEST_F(Animators, ARowWithoutACanvasGroupDoesNothing) {
  auto row = place(R"({"name": "Row", "rect": {}, "components": [{"type": "KAGUListItemAnimatorController",
    "fields": {"ContentPanel": {"ref": "Panel"}, "ContentPanelStartPos": [0, 9, 0]}}],
    "children": [{"name": "Panel", "rect": {}}]})",
                   "bare");
  run("UI.Vello_GetKAGUListItemAnimatorController(bare, '', true):StartAnimator(7)");
  EXPECT_EQ(row->transform().GetChild(0).local_position().y, 0);
  EXPECT_EQ(row->GetComponent<KAGUListItemAnimatorController>()->m_AnimatorIndex, 0);
}

// ---- The immediate fitter ----------------------------------------------------------------------

TEST_F(Rows, TheImmediateFitterMeasuresTheLayoutAsItIsNow) {
  place(R"({"name": "Tags", "rect": {},
    "components": [{"type": "HorizontalLayoutGroup", "fields": {"m_Spacing": 10, "m_ChildControlWidth": false,
                     "m_ChildControlHeight": false}},
                   {"type": "LayoutElement", "fields": {"m_MinWidth": 30, "m_MinHeight": 12}},
                   {"type": "ContentSizeFitter", "fields": {"m_HorizontalFit": 2, "m_VerticalFit": 1}},
                   {"type": "KAGUContentSizeFitterImmediate"}],
    "children": [{"name": "A", "rect": {"sizeDelta": [40, 20]}}, {"name": "B", "rect": {"sizeDelta": [60, 30]}}]})",
        "tags");
  frame();
  run("fit = UI.Vello_GetKAGUContentSizeFitterImmediate(tags, '', true)");
  // Preferred across (the row's width), minimum down (the element outranks the group).
  EXPECT_EQ(run("local s = fit:GetPreferredSize() return s.x .. ' ' .. s.y").at(0).as_text(), "110.0 12.0");
  // A child grown in this frame counts at once.
  EXPECT_EQ(run(R"(tags.transform:Find("B").sizeDelta = Host.Engine.Vector2(90, 50)
                   tags:GetComponent("ContentSizeFitter").verticalFit = 2
                   local s = fit:GetPreferredSize() return s.x .. ' ' .. s.y)")
                .at(0)
                .as_text(),
            "140.0 50.0");
}

// ---- The particle tint -------------------------------------------------------------------------

struct ParticleTint : Rows {
  ObjectRef panel;
  reflect::Ref<engine::ParticleSystemRenderer> renderer;
  std::vector<reflect::Ref<engine::Material>> shared;

  ParticleTint() {
    panel = place(R"({"name": "Panel", "rect": {}, "components": [{"type": "CanvasGroup"}],
      "children": [{"name": "Sparks", "children": [{"name": "Fx",
        "components": [{"type": "ParticleSystemRenderer"}, {"type": "KAGUAnimatorHelper4ParticleSystem"}]}]}]})",
                  "panel");
    renderer = panel->transform().Find("Sparks/Fx")->object()->GetComponent<engine::ParticleSystemRenderer>();
    for (const engine::Color tint : {engine::Color(0.2f, 0.4f, 0.6f, 0.8f), engine::Color(1, 1, 1, 0.5f)}) {
      auto material = reflect::make<engine::Material>("Spark");
      material->SetColor("_TintColor", tint);
      shared.push_back(material);
    }
    renderer->set_sharedMaterials(shared);
  }
  engine::Color tint(size_t j) const { return renderer->sharedMaterials.at(j)->GetColor("_TintColor"); }
};

TEST_F(ParticleTint, EachMaterialFadesFromItsOwnAlphaWithThePanel) {
  frame();
  run("panel:GetComponent('CanvasGroup').alpha = 0.5");
  frame();
  EXPECT_FLOAT_EQ(tint(0).a, 0.4f);
  EXPECT_FLOAT_EQ(tint(1).a, 0.25f);
  EXPECT_FLOAT_EQ(tint(0).g, 0.4f);
  // The renderer fades copies of its own: the shared materials keep their tint.
  EXPECT_NE(renderer->sharedMaterials[0], shared[0]);
  EXPECT_FLOAT_EQ(shared[0]->GetColor("_TintColor").a, 0.8f);

  // An unchanged alpha touches nothing; a new colour keeps its own red, green and blue.
  renderer->sharedMaterials[1]->SetColor("_TintColor", engine::Color(0, 1, 0, 0.9f));
  frame();
  EXPECT_FLOAT_EQ(tint(1).a, 0.9f);
  run("panel:GetComponent('CanvasGroup').alpha = 0");
  frame();
  EXPECT_EQ(tint(1), engine::Color(0, 1, 0, 0));
  run("panel:GetComponent('CanvasGroup').alpha = 1");
  frame();
  EXPECT_FLOAT_EQ(tint(0).a, 0.8f);
  EXPECT_FLOAT_EQ(tint(1).a, 0.5f);
}

}  // namespace
}  // namespace facade_test
