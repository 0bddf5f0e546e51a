// Web pictures and card faces in widgets, from the scripts of the client binary, over a loopback
// server: a newer address on one image wins and the older picture is destroyed, a row that dies
// while its picture downloads leaves no picture behind, addresses other than http and https and
// pictures over 4096 pixels apply nothing, and card faces reach images as their answers arrive.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"
#include "support/http_server.h"
#include "support/picture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// At 960 x 540 the UI root's 1080-unit reference is halved.
constexpr int kWidth = 960, kHeight = 540;

// One widget of the test window. The name serves as the prefab child, the script's key and the
// pixel lookup; x and y are offsets from the window's centre in the 1080-unit reference.
struct Slot {
  const char* name;
  const char* kind;
  int x, y;
};
// Widgets are 160 units wide and at least 220 apart, so none covers the centre of another, where
// the photograph is sampled. A new entry has to keep that distance and stay inside 1920 x 1080
// units.
constexpr Slot kSlots[] = {
    {"Avatar", "Image", -700, 200}, {"Local1", "Image", -350, 200},     {"Local2", "Image", 0, 200},
    {"Local3", "Image", 350, 200},  {"Big", "Image", 700, 200},         {"Raw", "RawImage", -700, -200},
    {"Row", "Image", -350, -200},   {"Holder", "Image", 0, -200},       {"Replace", "Image", 350, -200},
    {"Spare", "Image", 700, -200},  {"CardBg", "RawImage", -700, -420}, {"CardInk", "RawImage", -350, -420},
    {"Mat1", "Image", 0, -420},     {"Mat2", "Image", 350, -420},
};

// Builds the window's prefab from kSlots, so the layout and the sampled pixels come from the same
// numbers.
std::string window() {
  std::string children;
  for (const Slot& slot : kSlots) {
    std::string components = std::string(R"({"type": ")") + slot.kind + R"("})";
    // Holder alone carries the web-image component. Spare goes without it on purpose of the later
    // check, where the same call on Spare must log an error and never call back.
    if (std::string(slot.name) == "Holder") components += R"(, {"type": "WebTextureImage"})";
    // The comma goes before every child but the first, since JSON accepts no trailing one.
    children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + slot.name + R"(", "layer": "UI",
      "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [160, 160], "anchoredPosition": [)" +
                std::to_string(slot.x) + ", " + std::to_string(slot.y) + "]}, \"components\": [" +
                components + "]}";
  }
  // The dark background fills the whole window, so a destroyed widget shows as 0.1 grey while an
  // image without a picture shows as white.
  return R"({"name": "Web", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                   {"type": "Image", "fields": {"m_Color": [0.1, 0.1, 0.1, 1]}}],
    "children": [)" +
         children + "]}";
}

// Phase A: two cached loads on the avatar and one on a row destroyed at once. A cached answer keeps
// its entity tag on disk before it is used, so the tags tell the script that all three arrived.
// Phase B: everything else, each report printed; the run ends once every report came.
const std::string kScript = R"(
local UI = Host.VUSK.UI.UIManager
local Tex = Host.Engine.Texture2D
local Cache = Host.CacheableDownloadHandler
local cards = Host.NewCardResourceManager.Instance
local function url(path) return SERVER .. path end
local function width(t) return t and tostring(t.width) or "nil" end
function LoadWidgetOkCallback(w) w:SetActive(true) end

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Web/Web.prefab", "", true, 0, 0, 0)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Web/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  local step, base, w, reports, settled, card_step = 0, 0, {}, 0, 0, 0
  local function report(text) print(text) reports = reports + 1 end
  local spare
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") or not UI.IsLoaded(1) then return end
    step = step + 1
    if step == 1 then
      local _, wnd = UI.instance:IsLoaded(1)
      UI.SetVisible_s(1, true)
      for _, name in ipairs(SLOTS) do w[name] = wnd.transform:Find(name).gameObject end
      base = Tex.liveCount
      UI.Vello_KAGUImageLoadUIMaterialByURLCache(w.Avatar, url("/red.png"), function(t) print("avatar " .. width(t)) end)
      UI.Vello_KAGUImageLoadUIMaterialByURLCache(w.Avatar, url("/blue.png"), function(t) print("avatar " .. width(t)) end)
      UI.Vello_KAGUImageLoadUIMaterialByURLCache(w.Row, url("/green.png"), function(t) print("row " .. width(t)) end)
      Host.Engine.SceneObject.Destroy(w.Row)
      return
    end
    if not phase_b then
      for _, path in ipairs({"/red.png", "/blue.png", "/green.png"}) do
        if not Cache.GetCacheEtag(url(path)) then return end
      end
      -- The tags were written in an earlier frame: every answer of phase A has been dealt with.
      print("phase A live +" .. (Tex.liveCount - base))
      phase_b = true
      -- The card faces are asked for before their category has loaded.
      cards:RegisterTexturesLuaTable("UiTest", {"UiTest/paper", "UiTest/ink"})
      cards:LoadRegisterTextures("UiTest")
      UI.UpdateCardTexture(w.CardBg, w.CardInk, "UiTest/paper", "UiTest/ink", "#ff0000")
      UI.UpdateCardTexture(w.CardBg, w.CardInk, "UiTest/paper", "UiTest/ink", "")
      mat1 = w.Mat1:GetComponent("Image").material
      UI.UpdateMat4Card(w.Mat1, "UiTest/paper", "UiTest/ink")
      UI.UpdateMat4Card(w.Mat2, "UiTest/paper", "UiTest/ink")
      UI.UpdateMat4Card(nil, "UiTest/paper", "UiTest/ink")
      for i, address in ipairs(REFUSED) do
        UI.Vello_KAGUImageLoadUIMaterialByURL(w["Local" .. i], address, "", "o", function(t) report("local " .. i .. " " .. width(t)) end)
      end
      UI.Vello_KAGUImageLoadUIMaterialByURL(w.Big, url("/big.png"), "", "o", function(t) report("big " .. width(t)) end)
      UI.Vello_KAGUImageLoadUIMaterialByURL(w.Raw, url("/missing.png"), "Assets/Res/UI/Mat/Nowhere.mat", "o",
        function(t) report("raw " .. width(t)) end)
      UI.LoadWebTextureByURL_New(w.Holder, "", "", "o", true, false, nil, function(shown, default) report("holder empty") end)
      UI.LoadWebTextureByURL_New(w.Holder, "file:///etc/hostname", "", "o", true, false, nil,
        function(shown, default) report("holder " .. tostring(shown) .. " " .. tostring(default)) end)
      UI.LoadWebTextureByURL_New(w.Spare, url("/yellow.png"), "", "o", true, false, nil, function() report("spare none") end)
      UI.ReplaceMainTextureByURL_New(w.Replace, url("/yellow.png"), "o", true, false, nil,
        function(shown) report("replace " .. tostring(shown)) end)
      UI.LoadWebTextureByURL(url("/yellow.png"), "bare", false, function(ok, t)
        report("bare " .. tostring(ok) .. " " .. width(t))
        UI.DestroyWebTexture(url("/yellow.png"), "bare")
        local raised, message = pcall(UI.DestroyWebTexture, url("/never.png"), "bare")
        print("unknown raised " .. tostring(not raised) .. " " .. tostring(message):match("DestroyAsset path: [^\n]*"))
      end)
      UI.LoadWebTextureByURL("ftp://127.0.0.1/x.png", "bare", false, function(ok, t) report("bare ftp " .. tostring(ok) .. " " .. width(t)) end)
      UI.Vello_KAGUImageLoadUIMaterialByURL(w.Spare, url("/blue.png"), "", "o", function(t)
        spare = t
        report("spare " .. width(t))
        UI.Vello_DestroyWebTexture(w.Spare)
      end)
      return
    end
    if cards:IsAllResourceLoadDone() and card_step == 0 then
      card_step = 1
      local inside = false
      UI.GetCardTexture("UiTest/paper", function(t) inside = true print("card " .. width(t)) end)
      report("card answered inside " .. tostring(inside))
      UI.GetCardTextureWithCheck("UiTest/ink", function(t) print("checked card " .. width(t)) end)
      UI.DestroyWebTexture_New(nil)
      local m1, m2 = w.Mat1:GetComponent("Image").material, w.Mat2:GetComponent("Image").material
      print("mat1 kept " .. tostring(m1 == mat1) .. ", mat2 " .. width(m2:GetTexture("_BackGroundTex")) .. " " .. width(m2:GetTexture("_DecoTex1")))
      -- A texture the scripts made is not one the downloads made: it outlives the removal.
      local mine = Tex(4, 4)
      UI.Vello_KAGURawImageSetTexture(w.Raw, mine)
      UI.Vello_DestroyWebTexture(w.Raw)
      UI.Vello_DestroyWebTexture(w.Row)
      print("mine alive " .. tostring(bridge.alive(mine)))
    end
    if reports < EXPECTED then return end
    settled = settled + 1
    if settled == 2 then print("spare alive " .. tostring(bridge.alive(spare))) end
    if settled == 10 then Host.Engine.Application.Quit(0) end
  end, 16)
end
)";

// Compares red, green and blue and leaves alpha out. The tolerance of 0.06 is about 15 steps of an
// 8-bit channel.
bool near(const engine::Color& a, const engine::Color& b, float tolerance = 0.06f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
         std::abs(a.b - b.b) < tolerance;
}

// Everything is prepared first, then one client run yields both a log and a photograph. Each
// picture has its own width, so the widths the script prints tell which one arrived: red 10, blue
// 12, green 14, yellow 16, paper 6, ink 7.
TEST(WebPicturesInWidgets, NewerAddressesWinDeadWidgetsLeaveNoPicturesAndOnlyWebPicturesWithinTheLimitApply) {
  test_support::HttpServer server;
  const auto picture = [&](const std::string& path, int side, uint32_t rgba, const char* etag) {
    const std::string png = test_support::png(side, side, rgba);
    // The handler runs after picture() has returned, so it keeps its own copy of the bytes. The
    // tag is copied as a pointer, so callers must pass text that lives on, as the literals below
    // do.
    server.routes().Get(path, [png, etag](const httplib::Request&, httplib::Response& response) {
      if (etag) response.set_header("ETag", etag);
      response.set_content(png, "image/png");
    });
  };
  // Phase A of the script waits until the cache holds a tag for red, blue and green; without these
  // headers it would never reach phase B.
  picture("/red.png", 10, 0xff0000ff, "\"r\"");
  picture("/blue.png", 12, 0x0000ffff, "\"b\"");
  picture("/green.png", 14, 0x00ff00ff, "\"g\"");
  // Gets no tag, and phase A does not wait for it.
  picture("/yellow.png", 16, 0xffff00ff, nullptr);
  // One pixel over the limit in width alone; a height of 2 keeps the data small while still
  // tripping the check.
  const std::string big = test_support::png(4097, 2, 0x808080ff);
  server.routes().Get("/big.png", [&big](const httplib::Request&, httplib::Response& response) {
    response.set_content(big, "image/png");
  });

  Package package;
  const fs::path dir = package.content / "assets/Res/UI/Prefab/Web";
  fs::create_directories(dir);
  // The script loads this as Assets/Res/UI/Prefab/Web/Web.prefab and finds the widgets by the
  // names from kSlots.
  base::write_file_atomic(dir / "Web.prefab", window());
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  // The last folder is the category the script registers, so the file paper.png answers to
  // "UiTest/paper".
  const fs::path faces = package.content / "assets/Res/Character/NPC/VYKCard/Model/Textures/UiTest";
  fs::create_directories(faces);
  base::write_file_atomic(faces / "paper.png", test_support::png(6, 6, 0x3366ccff));
  base::write_file_atomic(faces / "ink.png", test_support::png(7, 7, 0xff8800ff));
  // Outside the client's folders; inside them; and another scheme: all refused.
  const std::string inside = "file://" + (package.root / "assetbundles").string();
  // Handing the names over from kSlots keeps the script's table in step with the window; Lua
  // accepts the trailing comma. EXPECTED below is the number of reports that should come: three
  // local, then big, raw, holder, replace, bare, bare ftp, spare and the card answer make 11. A
  // new report in the script needs that number raised, or the run may end too early.
  std::string slots = "SLOTS = {";
  for (const Slot& slot : kSlots) slots += std::string("\"") + slot.name + "\",";
  package.lua("SERVER = \"" + server.url("") + "\"\n" + slots + "}\nREFUSED = {\"file:///etc/hostname\", \"" +
              inside + "\", \"ftp://127.0.0.1/red.png\"}\nEXPECTED = 11\n" + kScript);

  // The script quits on its tenth tick with the reports complete. A report that never comes keeps
  // it from quitting by itself.
  const auto [outcome, shot] = package.photograph("web.png", kWidth, kHeight);
  const std::string& out = outcome.output;
  ASSERT_EQ(outcome.status, 0) << out;

  // The newer address alone reports, the older picture and the dead row's are gone.
  EXPECT_EQ(apptest::occurrences(out, "LUA: avatar "), 1) << out;
  // With one avatar line in total, this one being blue's width means the red request never called
  // back.
  EXPECT_EQ(apptest::occurrences(out, "LUA: avatar 12"), 1) << out;
  // The row was destroyed right after its request, so its callback must not run even though the
  // green picture did arrive.
  EXPECT_EQ(apptest::occurrences(out, "LUA: row "), 0) << out;
  // The script counts live textures before the three requests. Three pictures arrive, but only the
  // blue one may remain: +1, where a leaked red or green would give +2 or +3.
  EXPECT_EQ(apptest::occurrences(out, "LUA: phase A live +1"), 1) << out;

  // Refused addresses and pictures call back with nothing and apply nothing.
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(apptest::occurrences(out, "LUA: local " + std::to_string(i) + " nil"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "LUA: big nil"), 1) << out;
  // A nil alone could also mean a failed download; the log line ties it to the size limit.
  EXPECT_NE(out.find("over the limit of 4096x4096"), std::string::npos) << out;
  EXPECT_NE(out.find("Only http and https pictures are downloaded, not file:///etc/hostname"),
            std::string::npos)
      << out;
  // A raw image takes no default material: the material load says why.
  EXPECT_EQ(apptest::occurrences(out, "LUA: raw nil"), 1) << out;
  // The address has no route on the server either, so the nil would come in any case; this line
  // shows that the material was looked for and named.
  EXPECT_NE(out.find("Vello_KAGUImageLoadUIMaterial1 Can't find Image: Assets/Res/UI/Mat/Nowhere.mat"),
            std::string::npos)
      << out;

  // The web-image component: an empty address reports nothing, a refused one fails without a default.
  EXPECT_EQ(apptest::occurrences(out, "LUA: holder empty"), 0) << out;
  // The two values are whether the picture was shown and whether a default was; with no default
  // given, both are false.
  EXPECT_EQ(apptest::occurrences(out, "LUA: holder false false"), 1) << out;
  // Logged once for the one call on Spare that needs the component, and the next check shows that
  // this call has no callback.
  EXPECT_EQ(apptest::occurrences(out, "no WebTextureImage attach to object: Spare"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "LUA: spare none"), 0) << out;
  EXPECT_EQ(apptest::occurrences(out, "LUA: replace true"), 1) << out;
  // This load has no widget: the picture is held under its address and the owner name "bare",
  // which the script then uses to destroy it.
  EXPECT_EQ(apptest::occurrences(out, "LUA: bare true 16"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "LUA: bare ftp false nil"), 1) << out;
  // Destroying an address that was never loaded raises a Lua error, which the script catches with
  // pcall; the text must name both address and owner.
  EXPECT_NE(
      out.find("LUA: unknown raised true DestroyAsset path: " + server.url("/never.png") + " owner: bare"),
      std::string::npos)
      << out;

  // The removal destroys what the downloads made, and only that.
  EXPECT_EQ(apptest::occurrences(out, "LUA: spare 12"), 1) << out;
  // The callback itself removes the blue picture. The script looks on the second tick with the
  // reports complete, which leaves the removal time to take effect.
  EXPECT_EQ(apptest::occurrences(out, "LUA: spare alive false"), 1) << out;
  // The script puts its own 4 x 4 texture on the raw image and then calls the same removal on it.
  EXPECT_EQ(apptest::occurrences(out, "LUA: mine alive true"), 1) << out;
  // Two removals in the script have no live target, a nil and the destroyed row; this search does
  // not tell which of them logged the line.
  EXPECT_NE(out.find("no image or rawimage attach to object: null"), std::string::npos) << out;

  // Card faces: a loaded one answers inside the call; only the latest UpdateMat4Card builds its material.
  EXPECT_EQ(apptest::occurrences(out, "LUA: card answered inside true"), 1) << out;
  // The callback prints the width before the script prints its flag, so the order in the log
  // confirms an answer inside the call. If the card line were missing, find would return npos and
  // the comparison would fail.
  EXPECT_LT(out.find("LUA: card 6"), out.find("LUA: card answered inside true")) << out;
  EXPECT_EQ(apptest::occurrences(out, "LUA: checked card 7"), 1) << out;
  // Mat1 and Mat2 are asked for in turn before the category has loaded. Mat1 must keep the
  // material it had, while Mat2 gets paper, width 6, as background and ink, width 7, as
  // decoration.
  EXPECT_EQ(apptest::occurrences(out, "LUA: mat1 kept true, mat2 6 7"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "o == NULL"), 1) << out;
  // This call with a nil image comes after the one for Mat2, yet Mat2 is still built, so a refused
  // call does not take the place of the latest one.
  EXPECT_NE(out.find("img is null in UpdateMat4Card,front:UiTest/paper,content:UiTest/ink"),
            std::string::npos)
      << out;

  // Comes after the log checks, so a run without a photograph still reports what the scripts did.
  ASSERT_TRUE(shot) << out;
  // Samples the middle of a widget. Avatar at (-700, 200) gives 480 - 350 = 130 and 270 + 100 =
  // 370. A name that is not in kSlots falls through to a default colour, so a misspelt one is not
  // reported as such.
  const auto at = [&](const char* name) {
    for (const Slot& slot : kSlots)
      if (std::string(slot.name) == name)
        return shot->GetPixel(kWidth / 2 + slot.x / 2, kHeight / 2 + slot.y / 2);
    return engine::Color();
  };
  const engine::Color white(1, 1, 1, 1), background(0.1f, 0.1f, 0.1f, 1);
  EXPECT_TRUE(near(at("Avatar"), engine::Color(0, 0, 1, 1))) << at("Avatar").r << " " << at("Avatar").g;
  // An image without a picture draws plain white, so a picture applied by mistake would change the
  // colour here; the big one is mid grey.
  for (const char* untouched : {"Local1", "Local2", "Local3", "Big"})
    EXPECT_TRUE(near(at(untouched), white)) << untouched;
  // The row is gone, so the window's own background shows in its place.
  EXPECT_TRUE(near(at("Row"), background));
  EXPECT_TRUE(near(at("Replace"), engine::Color(1, 1, 0, 1)));
  // The paper's colour 3366cc is 51, 102 and 204 out of 255, which gives 0.2, 0.4 and 0.8.
  EXPECT_TRUE(near(at("CardBg"), engine::Color(0.2f, 0.4f, 0.8f, 1)));
  // Both calls' answers applied, the later last: the ink in white, not in the first call's red.
  EXPECT_TRUE(near(at("CardInk"), engine::Color(1, 0.533f, 0, 1)))
      << at("CardInk").r << " " << at("CardInk").g << " " << at("CardInk").b;
}

}  // namespace
