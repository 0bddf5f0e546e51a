// Cards as the player sees them: the card template, its shaders and textures drawn for real.
#include <algorithm>

#include "base/file.h"
#include "engine/render/gl/device.h"
#include "render_objects_fixture.h"

namespace {

using namespace render_objects_test;

struct CardPictures : RenderObjects {
  static constexpr int kWidth = 800, kHeight = 300;
  CardPictures() : RenderObjects(true, kWidth, kHeight) {
    look_down_on_table(engine::Color(0.78f, 0.8f, 0.76f, 1));
    start();
  }
};

TEST_F(CardPictures, FaceBackBendOutlineTintAndNumberAreDrawn) {
  // Set VUSK_CARD_SHOTS to a folder to keep the frame as a picture.
  run(R"(
    local RO, Kind = Host.CRenderObject, Host.EnumROType
    local function card(x)
      local c = RO.CreateRenderObject(Kind.eCard, nil, "", 0)
      c:SetPosition(x, 0, 0)
      return c
    end
    face = card(-4)
    face:UpdateMat4Card("card_face_light", "card_symbol_star", "#2f5fb0")
    back = card(-2.4)
    back.Rotation = Host.Engine.Vector3(0, 0, 180)  -- turned over
    back:SetCustomCardBack(0)
    bent = card(-0.8)
    bent:UpdateMat4Card("card_face_dark", "card_symbol_ring", "#f0a030")
    bent:SetInnerBend(100)
    outlined = card(0.8)
    outlined:UpdateMat4Card("card_face_light", "card_symbol_bars", "#303030")
    outlined:DropCardMode()
    tinted = card(2.4)
    tinted:UpdateMat4Card("card_face_light", "card_symbol_diamond", "#c83228")
    tinted:ColorFactor(0.8)
    number = RO.CreateRenderObject(Kind.eCardAction, nil, "", 0)
    number:SetPosition(4, 0, 0)
    number:updateMat4Card(42)
  )");
  screen->frame();
  save("cards.png");

  const engine::Color32 background = screen->pixel(2, 2);
  EXPECT_GT(background.g, 180);
  // The star in the face's tint, the navy back, the ring's orange (above the middle of the bent card, which
  // the bend along its width leaves in place), the dark bars, the red diamond.
  const auto face = at("face"), back = at("back", 0.2f, 0.2f), bent = at("bent", 0, 0.233f),
             outlined = at("outlined"), tinted = at("tinted");
  EXPECT_TRUE(face.b > 150 && face.r < 90) << int(face.r) << "," << int(face.g) << "," << int(face.b);
  EXPECT_TRUE(back.b > back.r + 40 && back.r < 120)
      << int(back.r) << "," << int(back.g) << "," << int(back.b);
  EXPECT_TRUE(bent.r > 200 && bent.b < 100) << int(bent.r) << "," << int(bent.g) << "," << int(bent.b);
  EXPECT_LT(outlined.r, 80);
  EXPECT_TRUE(tinted.r > 130 && tinted.g < 60)
      << int(tinted.r) << "," << int(tinted.g) << "," << int(tinted.b);
  // The paper of a face shows beside its symbol; the outline darkens just outside the card's edge.
  const auto paper = at("face", 0.0f, 0.55f);
  EXPECT_GT(paper.r, 200);
  const auto rim = at("outlined", 0.51f, 0), beyond = at("outlined", 0.6f, 0);
  EXPECT_LT(rim.g + 20, beyond.g);
  // The action card's two digits stand left and right of its middle, which stays paper.
  const auto tens = at("number", -0.2f, 0), units = at("number", 0.2f, 0), middle = at("number", 0, 0);
  EXPECT_LT(tens.r, 100);
  EXPECT_LT(units.r, 100);
  EXPECT_GT(middle.r, 150);
  // Bent inward, the card's long edges come towards the eye.
  const auto* drawn = object<CCardRenderObject>("bent")->cardMesh->drawn_mesh();
  ASSERT_TRUE(drawn);
  float nearest = 0;
  for (const auto& v : drawn->vertices) nearest = std::min(nearest, v.z);
  EXPECT_LT(nearest, -0.3f);
}

}  // namespace
