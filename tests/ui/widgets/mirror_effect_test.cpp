// The mesh-effect registry and the mirror effect on a real canvas: priority order whatever the
// component order, the head controller running the others, the shift about the pivot and the
// exchange of corner attributes under a negative world scale.
#include <gtest/gtest.h>

#include "../../engine_canvas/canvas_fixture.h"
#include "engine/canvas/image.h"
#include "engine/render/mesh.h"
#include "ui/widgets/kagu_mirror_effect.h"

namespace {

using VUSK::UI::KAGUMirrorEffect;
using VUSK::UI::MeshEffectRegistry;

struct Corner {
  glm::vec2 position, uv;
  engine::Color32 color;
  friend bool operator==(const Corner&, const Corner&) = default;
};

/// A participant of priority 1 (an outline's place) that notes what it was handed.
struct Noting : VUSK::UI::RegisteredMeshEffect {
  int32_t priority = 1;
  std::vector<std::vector<float>> seen;  // the x of every vertex, per run
  int32_t get_Priority() const override { return priority; }
  void set_Priority(int32_t value) override { priority = value; }
  void RunModifyMesh(engine::VertexHelper& vh) override {
    seen.emplace_back();
    for (const auto& v : vh.vertices()) seen.back().push_back(v.position.x);
  }
};

struct MirrorEffect : canvastest::CanvasTest {
  ~MirrorEffect() override { MeshEffectRegistry::Inst().Clear(); }

  /// A 100 x 60 image; its four corners each have their own uv.
  reflect::Ref<engine::Image> image(glm::vec2 pivot = {0.5f, 0.5f}) {
    auto o = node("Icon", {100, 60});
    o->transform().upgrade().set_pivot(pivot);
    auto img = o->AddComponent<engine::Image>();
    return img;
  }
  static std::vector<Corner> corners(const engine::Graphic& g) {
    std::vector<Corner> out;
    const engine::Mesh& m = *g.mesh();
    for (size_t i = 0; i < m.vertices.size(); ++i)
      out.push_back({glm::vec2(m.vertices[i]), m.uv[0][i], m.colors[i]});
    return out;
  }
};

TEST_F(MirrorEffect, ThePivotShiftMovesThePlaceAndANegativeScaleExchangesCornerAttributes) {
  auto img = image({0, 0.5f});
  frame();
  const auto plain = corners(*img);  // BL, TL, TR, BR
  ASSERT_EQ(plain.size(), 4u);
  auto mirror = img->object()->AddComponent<KAGUMirrorEffect>();
  mirror->CanMirrorX = true;
  img->SetVerticesDirty();
  frame();
  // Corners come back as BR, BL, TL, TR, each 100 to the left, attributes their own.
  const int order[] = {3, 0, 1, 2};
  auto moved = corners(*img);
  ASSERT_EQ(moved.size(), 4u);
  for (int slot = 0; slot < 4; ++slot) {
    Corner want = plain[order[slot]];
    want.position.x -= 100;
    EXPECT_EQ(moved[slot], want) << slot;
  }

  // Mirrored by scale: the places stay, uv and colour go to the mirrored corner.
  img->object()->transform().set_local_scale({-1, 1, 1});
  img->SetVerticesDirty();
  frame();
  auto flipped = corners(*img);
  const int partner[] = {1, 0, 3, 2};
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(flipped[slot].position, moved[slot].position) << slot;
    EXPECT_EQ(flipped[slot].uv, moved[partner[slot]].uv) << slot;
  }
  // A flag that does not match the scale's axis exchanges nothing.
  mirror->CanMirrorX = false;
  mirror->CanMirrorY = true;
  img->SetVerticesDirty();
  frame();
  EXPECT_EQ(corners(*img), moved);
}

TEST_F(MirrorEffect, TheHighestPriorityRunsEveryoneOnceWhicheverComponentComesFirst) {
  auto img = image({1, 0.5f});
  auto noting = img->object()->AddComponent<Noting>();  // first in component order
  auto mirror = img->object()->AddComponent<KAGUMirrorEffect>();
  mirror->CanMirrorX = true;
  frame();
  // Mirrored before it is noted, once per rebuild: x in [-100, 0] becomes [0, 100].
  ASSERT_EQ(noting->seen.size(), 1u);
  EXPECT_EQ(noting->seen[0].size(), 4u);
  for (float x : noting->seen[0]) EXPECT_GE(x, 0.f);

  auto& list = MeshEffectRegistry::Inst().mMeshEffectsDic[img.get()];
  MeshEffectRegistry::Inst().RegisterModifyMesh(img.get(), mirror.get());
  Noting stranger;
  MeshEffectRegistry::Inst().UnRegisterModifyMesh(img.get(), &stranger);
  EXPECT_EQ(list, (std::vector<VUSK::UI::IMeshEffectController*>{mirror.get(), noting.get()}));

  // Both flags off: the mesh stays as built, the others still run.
  mirror->CanMirrorX = false;
  img->SetVerticesDirty();
  frame();
  ASSERT_EQ(noting->seen.size(), 2u);
  for (float x : noting->seen[1]) EXPECT_LE(x, 0.f);

  // Without the head, the next one leads.
  mirror->set_enabled(false);
  frame();
  ASSERT_EQ(noting->seen.size(), 3u);
  EXPECT_EQ(list.size(), 1u);
  mirror->set_enabled(true);
  noting->priority = 20;  // a priority counts at registration
  noting->set_enabled(false);
  noting->set_enabled(true);
  EXPECT_EQ(list.front(), noting.get());

  // Nothing stays behind the object: no dangling effect for a later graphic at the same address.
  engine::DestroyImmediate(img->gameObject());
  EXPECT_FALSE(MeshEffectRegistry::Inst().mMeshEffectsDic.count(img.get()));
}

}  // namespace
