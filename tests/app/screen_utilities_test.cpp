// The facade's screen, text and language utilities from a script in the client binary: conversions,
// text building, the language the settings give, the time scale the host applies, the small-file
// write test and its refusals, the address opener, and the UI camera's motion blur as drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "app/client_package.h"
#include "base/file.h"

namespace {

namespace fs = std::filesystem;
using apptest::Package;

// Serves as the Empty prefab in every test here, and as the main window too in the tests that only
// read printed output.
const std::string kWindows = R"({"name": "Empty", "rect": {}})";  // nothing to draw

/// Two windows let the launch window leave; `cases` runs at each tick once it has, `wnd` the first.
std::string script(const std::string& cases) {
  // `cases` is pasted into the body of the tick callback, after `step` has been raised, so it may
  // use `step`, `show` and `wnd`. `step` is 1 on the first tick that finds the window loaded and
  // the launch canvas gone. The body runs afresh each tick: a `local` in `cases` is lost by the
  // next one, so a value needed later, such as `square` in the motion blur test, has to be a
  // global.
  return std::string(apptest::kShowWindowsLua) + R"(
local function show(name, value) print("case " .. name .. " = [" .. tostring(value) .. "]") end
function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Utilities/Window.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Utilities/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  local step = 0
  Host.CTickMgr.RegisterTick_lua(function()
    if not wnd or find("LaunchCanvas") then return end
    step = step + 1
)" + cases +
         R"(
  end, 16)
end
)";
}

// `device` is pasted in as raw JSON, so the caller must pass a complete object with its own
// quoting. The file lies beside the data folder, not in it, and has an effect only when the
// returned path is passed with `--settings`.
fs::path write_settings(const Package& package, const std::string& name, const std::string& device) {
  const fs::path settings = package.data.parent_path() / (name + "-settings.json");
  base::write_file_atomic(settings, R"({"device": )" + device + "}");
  return settings;
}

// The folder and both file names must match the paths `script` registers for windows 1 and 2. Call
// it before the client is run.
void add_window(const Package& package, const std::string& prefab) {
  const auto dir = package.content / "assets/Res/UI/Prefab/Utilities";
  fs::create_directories(dir);
  base::write_file_atomic(dir / "Window.prefab", prefab);
  base::write_file_atomic(dir / "Empty.prefab", kWindows);
}

TEST(ScreenUtilities, TextLanguageTimeFilesAndAddressesBehaveAsScriptsRelyOn) {
  Package package;
  add_window(package, kWindows);
  // The opener the settings name records each address it is handed.
  const fs::path opened = package.data.parent_path() / "opened.txt";
  // The opener appends, and the file is compared whole at the end, so lines left from an earlier
  // run would fail the test.
  fs::remove(opened);
  const fs::path opener = package.data.parent_path() / "record-opener.sh";
  // Only the first argument is written, quoted, so an address cut at its `&` or split into several
  // arguments would leave a different line in the file.
  base::write_file_atomic(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
  // The execute permission is needed for the script to be started as a program.
  fs::permissions(opener, fs::perms::owner_all);
  const auto settings = write_settings(
      package, "utilities", R"({"language": "Belarusian", "url_opener": ")" + opener.string() + "\"}");
  package.lua(script(R"(
    if step == 1 then
      show("language", UI.GetSystemLanguage_FullLanguage())
      show("utf16", UI.ConvertUTF8CodetoString("u4e2du6587"))
      show("upper u", UI.ConvertUTF8CodetoString("U4E2D"))
      show("upper digits", UI.ConvertUTF8CodetoString("u4E2D"))
      show("backslash", UI.ConvertUTF8CodetoString("\\u4e2d"))
      show("pair", UI.ConvertUTF8CodetoString("ud83dude00"))
      show("lone", UI.ConvertUTF8CodetoString("ud83dx"))
      show("no rescan", UI.ConvertUTF8CodetoString("u0075abcd uabcd"))
      show("nil", UI.ConvertUTF8CodetoString(nil))
      show("length", UI.GetTextContentLength("a" .. UI.ConvertUTF8CodetoString("u4e2dud83dude00")))
      show("length nil", UI.GetTextContentLength(nil))
      local text = wnd:AddComponent("Text")
      text.font = Host.Engine.Font.GetDefault()
      text.text = "ab"
      UI.SetStr4TextByIdx(text, 3, "xyz")
      UI.SetStr4TextByIdx(text, -1, "xyz")
      show("idx at length", text.text)
      UI.SetStr4TextByIdx(text, 1, "xyz")
      show("idx inside", text.text)
      text.text = "abc"
      local size = UI.Vello_GetTextPreferredSize(text, "abc")
      show("one line", size.x == text.preferredWidth and size.x > 0 and size.y > 0)
      local wrapped = UI.Vello_GetTextPreferredSize(text, "abc abc abc abc abc abc abc abc", 100)
      show("wrapped", wrapped.x == 100 and wrapped.y > size.y)
      for _, v in ipairs({{0, -5}, {0, 5}, {3, 0}, {-3, 0}, {0, 0}}) do
        show("angle " .. v[1] .. "," .. v[2],
             math.floor(UI.GetAngleFromYAxis(Host.Engine.Vector3(v[1], v[2], 0)) + 0.5))
      end
      local x, y = UI.Vello_GetUIPos(nil)
      show("pos of nil", tostring(x) .. " " .. tostring(y))
      local a, b = UI.GetRandomStr(), UI.GetRandomStr()
      show("guid", a:match("^%x%x%x%x%x%x%x%x%-%x%x%x%x%-%x%x%x%x%-%x%x%x%x%-%x%x%x%x%x%x%x%x%x%x%x%x$") ~= nil
                   and a:lower() == a and a ~= b)
      for _, s in ipairs({25, -1, 0.5}) do
        UI.SetTimeScale(s)
        show("scale " .. s, string.format("%.2f", UI.GetTimeScale()))
      end
      UI.Vello_OpenURLResult("file:///etc/passwd")
      UI.Vello_OpenURLResult("https://example.com/notice?a=1&b=2")
      UI.instance:StartWriteSmallFilesTest(0, 5)
      UI.instance:StartWriteSmallFilesTest(1024, 0)
      UI.instance:StartWriteSmallFilesTest(1048576, 65)
      UI.instance:StartWriteSmallFilesTest(1024, 45)
    elseif step == 3 then
      show("applied scale", string.format("%.2f", Host.Engine.Time.timeScale))
    elseif step == 120 then
      Host.Engine.Application.Quit(3)
    end
)"));
  // The script quits with 3 at step 120. The file writes begin in step 1, so the ticks in between
  // give them time to finish before the files are read.
  const auto run = package.run(" --frames 1500 --settings " + settings.string());
  ASSERT_EQ(run.status, 3) << run.output;
  // Length counts UTF-16 units: "a" is 1, U+4E2D is 1 and the surrogate pair is 2, which makes 4.
  // In "no rescan", u0075 becomes "u" and the "abcd" after it stays text, while the second uabcd
  // is converted. Index 1 of "xyz" appends "y" to "ab"; index 3, its length, and -1 change
  // nothing. Angles are unsigned and start from straight down, so 3 and -3 both give 90. Time
  // scales are held between 0 and 10, and the applied one is the last set, 0.5, read two steps
  // later.
  const std::pair<const char*, const char*> cases[] = {
      {"language", "RU"},
      {"utf16", "\u4e2d\u6587"},
      {"upper u", "U4E2D"},
      {"upper digits", "u4E2D"},
      {"backslash", "\\\u4e2d"},
      {"pair", "\U0001F600"},
      {"lone", "\uFFFDx"},
      {"no rescan", "uabcd \uABCD"},
      {"nil", "nil"},
      {"length", "4"},
      {"length nil", "0"},
      {"idx at length", "ab"},
      {"idx inside", "aby"},
      {"one line", "true"},
      {"wrapped", "true"},
      {"angle 0,-5", "0"},
      {"angle 0,5", "180"},
      {"angle 3,0", "90"},
      {"angle -3,0", "90"},
      {"angle 0,0", "0"},
      {"pos of nil", "nil nil"},
      {"guid", "true"},
      {"scale 25", "10.00"},
      {"scale -1", "0.00"},
      {"scale 0.5", "0.50"},
      {"applied scale", "0.50"},
  };
  // The " = [" after the name keeps "length" from matching "length nil", and the closing bracket
  // keeps a longer value from passing for a shorter one.
  for (const auto& [name, value] : cases)
    EXPECT_NE(run.output.find("LUA: case " + std::string(name) + " = [" + value + "]"), std::string::npos)
        << name << "\n"
        << run.output;
  EXPECT_NE(run.output.find("GameObject go is null in Vello_GetUIPos"), std::string::npos);

  // The refused tests start nothing; the one allowed writes 45 files of byte (1024 i + k) mod 256.
  EXPECT_EQ(apptest::occurrences(run.output, "StartWriteSmallFilesTest refused"), 3) << run.output;
  // The three refused calls ask for files of zero bytes, for zero files, and for 65 files of 1
  // MiB; 45 files of 1 KiB are accepted.
  EXPECT_EQ(apptest::occurrences(run.output, "Test Start"), 1) << run.output;
  EXPECT_EQ(apptest::occurrences(run.output, "Write Small File Done:True / "), 45) << run.output;
  const fs::path folder = package.persistent() / "external/TestSmallFiles";
  for (int i = 0; i < 45; ++i) {
    const auto bytes = base::read_file_bytes(folder / (std::to_string(i) + ".data"));
    ASSERT_EQ(bytes.size(), 1024u) << i;
    // A stride of 97 checks 11 bytes a file, from 0 to 970. For i = 3 and k = 291 the expected
    // byte is 3363 mod 256 = 35. The size assertion before it keeps the index in range.
    for (size_t k = 0; k < bytes.size(); k += 97) ASSERT_EQ(bytes[k], (1024 * i + k) % 256) << i << " " << k;
  }
  // Files are numbered from 0, so 45 of them end at 44.data.
  EXPECT_FALSE(fs::exists(folder / "45.data"));

  // The file address reached no opener; the web one reached it whole, as one argument.
  EXPECT_EQ(base::read_file_text(opened), "https://example.com/notice?a=1&b=2\n") << run.output;
  EXPECT_NE(run.output.find("refused to open an address of the scheme 'file'"), std::string::npos);
}

TEST(ScreenUtilities, TheLanguageCodeFollowsTheDeviceLanguageOfTheSettings) {
  // Hebrew stands for a language that is answered with the English code.
  const std::pair<const char*, const char*> languages[] = {{"Portuguese", "PT_BR"}, {"Hebrew", "EN"}};
  for (const auto& [language, code] : languages) {
    // Each language gets its own package and client run, because the language comes from the
    // settings file named on the command line. The script prints and quits in its first tick, so
    // it doesn't look at `step`.
    Package package;
    add_window(package, kWindows);
    package.lua(script(R"(
      show("language", UI.GetSystemLanguage_FullLanguage())
      Host.Engine.Application.Quit(3)
)"));
    const auto settings =
        write_settings(package, "language", R"({"language": ")" + std::string(language) + "\"}");
    const auto run = package.run(" --frames 1500 --settings " + settings.string());
    ASSERT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("LUA: case language = [" + std::string(code) + "]"), std::string::npos)
        << language << "\n"
        << run.output;
  }
}

// A white square crossing a dark screen at 12 pixels a frame, drawn with the UI camera's motion blur:
// where it just was it leaves a fading trail, where it was long ago nothing.
TEST(ScreenUtilities, TheUICameraMotionBlurLeavesAFadingTrailBehindWhatMoves) {
  Package package;
  // The square starts 600 units left of the centre, at 360 of 1920. Steps 2 to 21 move it 20 times
  // by 36 units, 720 in all, to 1080; step 22 quits.
  add_window(package, R"({"name": "Window", "layer": "UI",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                   {"type": "Image", "fields": {"m_Color": [0.1, 0.1, 0.1, 1]}}],
    "children": [{"name": "Square", "layer": "UI",
      "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [240, 240], "anchoredPosition": [-600, 0]},
      "components": [{"type": "Image", "fields": {"m_Color": [1, 1, 1, 1]}}]}]})");
  package.lua(script(R"(
    if step == 1 then
      UI.Vello_EnableUICameraMotionBlur(true)
      square = wnd.transform:Find("Square")
    elseif step <= 21 then
      local at = square.anchoredPosition
      square.anchoredPosition = Host.Engine.Vector2(at.x + 36, at.y)
    else
      Host.Engine.Application.Quit(0)
    end
)"));
  const auto [outcome, picture] = package.photograph("motion-blur.png", 640, 360);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  ASSERT_TRUE(picture) << outcome.output;
  // 640 x 360 shows the 1920 x 1080 frame at a third: the square is 80 pixels wide, its centre at
  // x 360 in the last frame, 120 in the first.
  const auto grey = [&](int x) { return picture->GetPixel(x, 180).r; };
  // The square ends over x 320 to 400 and never reaches 20, since its left edge starts at 80. 300
  // was last covered when the centre stood at 336; 130 was covered only near the start.
  const float background = grey(20), centre = grey(360), behind = grey(300), long_ago = grey(130);
  EXPECT_NEAR(background, 0.1f, 0.03f);
  EXPECT_GT(centre, 0.5f);
  // Without blur this pixel would equal the background, so the margin is what shows that a trail
  // exists; the next check shows that it has faded.
  EXPECT_GT(behind, background + 0.1f);  // left two frames ago
  EXPECT_LT(behind, centre);
  EXPECT_NEAR(long_ago, background, 0.05f);  // left eighteen frames ago
}

}  // namespace
