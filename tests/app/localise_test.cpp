// The language switch as the scripts drive it in the client binary: texts from the scripts' design
// data, a routed font held and given back, and right-to-left reshaping once per change.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "engine/text/system_fonts.h"

namespace {

using apptest::Package;

// held() adds up the references of all bundles whose lower-cased name contains the fragment; the
// final true makes it a plain search, so dots are literal. The tick waits for the Arabic font,
// prints, sets step to 100 and destroys the window, then counts again at step 102. If the font
// does not come within 99 ticks, step reaches 102 by itself: the script still quits, but the
// "drawn in" line is absent and the test fails on it.
const char* kMain = R"lua(
local UI = Host.UIManager
local function held(fragment)
  local n = 0
  for bundle, references in pairs(Host.ResourceManager.Instance:GetReferenceDict()) do
    if string.find(string.lower(bundle), fragment, 1, true) then n = n + #references end
  end
  return n
end

function StartUp()
  local data = Host.CAppClient.Inst.m_LocalData
  data.Language = "EN"
  local routes = Host.FontRouteManager.Instance
  routes:Initialize("Assets/Res/Font/Main.ttf", "AR", "Assets/Res/Font/MainArabic.ttf")
  routes:InitializeFinish()
  local answers = {["EN:title"] = "Hello", ["AR:title"] = "Marhaba Straße"}
  Host.LumoManager.notifyCallback.LocalizeText_GetLocalizeDesignData = function(sub, language, key)
    print("asked " .. sub .. " " .. language .. " [" .. key .. "]")
    return answers[language .. ":" .. key]
  end

  local root = UI.instance.CommonUIRoot.gameObject
  local wnd = UI.Vello_KAGUAddTextComp(root, "Wnd").gameObject
  local title = UI.Vello_KAGUAddTextComp(wnd, "Title")
  local localized = UI.Vello_GetKAGULocalizeText(title.gameObject, "", true)
  localized.LocalizeKey = "  title\t"
  localized.UpperFlag = true
  local missing = UI.Vello_KAGUAddTextComp(wnd, "Missing")
  missing.text = "kept"
  UI.Vello_GetKAGULocalizeText(missing.gameObject, "", true).LocalizeKey = "nothing"
  print("init text: " .. tostring(UI.Vello_KAGUInitText(title.gameObject, "Main", 22) == title))
  local font = UI.Vello_GetLocalizeFont(wnd, "Title")
  local rtl = UI.Vello_KAGUAddTextComp(wnd, "Rtl")
  local arabic = "سلام (1)"
  rtl.text = arabic

  UI.ApplyLanguageChange()
  print("EN: " .. title.text .. " | " .. missing.text .. " | rtl unchanged " .. tostring(rtl.text == arabic))
  print("EN font: [" .. font._currentFontPath .. "] forced [" .. font._forceFontPath .. "]")

  data.Language = "AR"
  UI.ApplyLanguageChange()
  print("AR: " .. title.text .. " | " .. missing.text .. " | key [" .. localized.LocalizeKey .. "]")
  print("AR font: [" .. font._currentFontPath .. "] forced [" .. font._forceFontPath .. "]")
  local shaped = rtl.text
  UI.ApplyLanguageChange()
  print("rtl converted " .. tostring(shaped ~= arabic) .. ", once " .. tostring(rtl.text == shaped))
  rtl.text = arabic
  print("rtl rewritten converts once " .. tostring(rtl.text == shaped))

  local step = 0
  Host.CTickMgr.RegisterTick_lua(function()
    step = step + 1
    if step < 100 and not (title.font and title.font.name == "mainarabic") then return end
    if step < 100 then
      print("AR title drawn in " .. title.font.name .. " held " .. held("res/font.assetbundle") .. " main " ..
            held("font/main.ttf"))
      step = 100
      Host.Engine.SceneObject.Destroy(wnd)
    elseif step == 102 then
      print("after destroy held " .. held("res/font.assetbundle") .. " main " .. held("font/main.ttf"))
      Host.Engine.Application.Quit(6)
    end
  end, 16)
end
)lua";

// The title's key carries spaces and a tab, and must be asked for and read back as "title".
// UpperFlag turns "Straße" into "STRASSE", which is longer than its source. The key "nothing" has
// no answer, so that text must stay "kept". The Arabic text must stay as written under EN, change
// under AR, and not change again on a second ApplyLanguageChange; writing the original again must
// give the same shaped text at once.
TEST(Localise, SwitchingTheLanguageRelocalisesTextsFontsAndRightToLeftText) {
  // The routed font is packed with the content; the one it replaces is not.
  const auto face = engine::system_fonts::find("DejaVu Sans");
  // Has to end the test when the font is not installed, because face is dereferenced for the copy
  // below.
  ASSERT_TRUE(face) << "fonts-dejavu-core is a package of the build";
  Package package;
  // copy_file creates no folders, so the target folder has to be there first.
  std::filesystem::create_directories(package.content / "assets/Res/Font");
  // The new file name matters: the script waits for a font called "mainarabic", which is this name
  // in lower case, not the name of the face.
  std::filesystem::copy_file(face->path(), package.content / "assets/Res/Font/MainArabic.ttf");
  package.build();
  package.scripts(kMain);
  const auto run = package.run();
  // Status 6 comes from the script's Quit after the window is destroyed, so a run that stops
  // earlier is caught before the lines are compared.
  ASSERT_EQ(run.status, 6) << run.output;
  // Each line is searched for by itself, so their order is not checked. The last two belong
  // together: one reference while the title uses the Arabic font, none after its window is
  // destroyed, and none to Main.ttf at either time.
  for (const char* line : {
           "LUA: init text: true",
           "LUA: asked LanguageText EN [title]",
           "LUA: EN: HELLO | kept | rtl unchanged true",
           "LUA: EN font: [] forced [Assets/Res/Font/Main.ttf]",
           "LUA: asked LanguageText AR [title]",
           "LUA: AR: MARHABA STRASSE | kept | key [title]",
           "LUA: AR font: [Assets/Res/Font/MainArabic.ttf] forced []",
           "LUA: rtl converted true, once true",
           "LUA: rtl rewritten converts once true",
           "LUA: AR title drawn in mainarabic held 1 main 0",
           "LUA: after destroy held 0 main 0",
       })
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

}  // namespace
