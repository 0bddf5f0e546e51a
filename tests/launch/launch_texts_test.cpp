// The built-in launch texts: every language holds every key in the stored order, keeps the
// placeholders and is its own translation; the lookup falls back by language only; and the window
// hands the table to the patch manager.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>

#include "base/json.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "launch/texts/launch_texts.h"
#include "script/state.h"

namespace {

using VUSK::Engine::LaunchTextTable;
using VUSK::Engine::LookUpLaunchText;

// Listed in the order the text block stores them, since the first test compares this list with the
// block position by position; a language added to one must go to the same place in the other.
const char* const kLanguages[] = {"EN", "CN",   "ES", "PT_BR", "FR", "IT",
                                  "DE", "ZH_T", "JP", "KO",    "AR", "RU"};

// Compares by count, not position: a translation may put {1} before {0}, but dropping one or using
// it twice gives a different multiset. Markers other than {0} and {1} are not seen.
std::multiset<std::string> placeholders(const std::string& text) {
  static const std::regex marker(R"(\{[01]\})");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(LaunchTexts, EveryLanguageHoldsTheKeysInOrderWithItsOwnTextsAndTheSamePlaceholders) {
  const base::Json block = base::parse_json(VUSK::Engine::kLaunchTextBlock, true);
  std::vector<std::string> languages;
  for (const auto& [code, texts] : block.items()) languages.push_back(code);
  // This also relies on the parsed object keeping the order of the text; sorted by name, AR would
  // come first instead of EN.
  EXPECT_EQ(languages, std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages)));

  const base::Json& english = block["EN"];
  // Adding or removing a key means changing this count. It stops the test on a mismatch because
  // English is the reference for the loop below.
  ASSERT_EQ(english.size(), 41u);
  EXPECT_EQ(english["LAUNCH_PATCH_DOWNLOADING_KB"], "Downloading ({0}KB / {1}KB)\u2026");
  // English stores the Chinese text under this key, so for CN it uses up one of the three matches
  // allowed below.
  EXPECT_EQ(english["NOT_PASSAUDIT"], block["CN"]["NOT_PASSAUDIT"]);
  EXPECT_NE(english["NOT_PASSAUDIT"].get<std::string>().find("\n\n"),
            std::string::npos);  // the escape read as a break

  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    const base::Json& texts = block[code];
    // Only EN and CN carry NOT_PASSAUDIT; the other languages are expected to hold the remaining
    // 40 keys.
    const bool full = std::string(code) == "EN" || std::string(code) == "CN";
    std::vector<std::string> expected, keys;
    for (const auto& [key, text] : english.items())
      if (full || key != "NOT_PASSAUDIT") expected.push_back(key);
    int same_as_english = 0;
    for (const auto& [key, text] : texts.items()) {
      keys.push_back(key);
      const std::string value = text.get<std::string>();
      EXPECT_FALSE(value.empty()) << key;
      EXPECT_EQ(placeholders(value), placeholders(english[key].get<std::string>())) << key;
      if (value == english[key].get<std::string>()) ++same_as_english;
    }
    // Comparing whole lists catches a missing, extra or moved key alike.
    EXPECT_EQ(keys, expected);
    // A translation shares with English at most its short loan words ("OK", "DOWNLOAD", "UPDATE").
    if (std::string(code) != "EN") {
      EXPECT_LE(same_as_english, 3);
    }
  }
}

TEST(LaunchTexts, TheLookupFallsBackByLanguageOnly) {
  const auto table = VUSK::Engine::ParseLaunchTexts(VUSK::Engine::kLaunchTextBlock);
  struct Case {
    const char* language;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"EN", "MSG_HOTFIX_PATCH_BUTTON_RETRY", "Retry"},
      {"XX", "MSG_HOTFIX_PATCH_BUTTON_RETRY", "Retry"},  // an unknown language reads English
      {"", "OK", "OK"},
      {"FR", "NOT_PASSAUDIT", ""},  // a key the language lacks is empty, not English
      {"FR", "MSG_HOTFIX_PATCH_BUTTON_RETRY", "R\u00e9essayer"},
      {"RU", "PATCH_WND_BTN_EXIT", "\u0412\u044b\u0445\u043e\u0434"},
      {"CN", "NO_SUCH_KEY", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LookUpLaunchText(table.get(), c.language, c.key), c.text) << c.language << " " << c.key;
  // Without a table the result is empty even for a key that English holds.
  EXPECT_EQ(LookUpLaunchText(nullptr, "EN", "OK"), "");
}

TEST(LaunchTexts, TheReaderTakesTrailingCommasAndRefusesWhatIsNotTextObjects) {
  // In the raw string \n stays two characters, so it is the JSON reader that turns it into a line
  // break.
  const auto table = VUSK::Engine::ParseLaunchTexts(R"({"EN": {"A": "a", "B": "b\nc",}, "DE": {},})");
  EXPECT_EQ(LookUpLaunchText(table.get(), "EN", "B"), "b\nc");
  // DE is present but empty, so the lookup stays in DE and gives nothing, although EN has "a" for
  // this key.
  EXPECT_EQ(LookUpLaunchText(table.get(), "DE", "A"), "");
  // In turn: a number as a text, a text in place of a language's object, an array at the top, and
  // an object left unclosed.
  for (const char* bad : {R"({"EN": {"A": 1}})", R"({"EN": "A"})", R"(["EN"])", R"({"EN": {"A": "a")"})
    EXPECT_ANY_THROW(VUSK::Engine::ParseLaunchTexts(bad)) << bad;
}

TEST(LaunchTexts, TheWindowLoadsThemForItselfAndThePatchManagerAndEndsAFrameLater) {
  engine::World world;
  auto window = world.create_object("LaunchPatchWnd")->AddComponent<VUSK::Engine::CLaunchPatchWnd>();
  auto& patches = VUSK::Engine::PatchMgr::Inst();
  // The patch manager is shared by the whole process, so a table left by earlier code is emptied
  // before the lookup below expects nothing.
  patches.SetLanguageDictionary({});
  EXPECT_EQ(window->GetLanguage_String("EN", "OK"), "");

  int called = 0;
  // The coroutine runs up to its first wait inside StartCoroutine, so the callback has been
  // counted before any frame passes.
  auto step =
      window->StartCoroutine(window->LoadLanguagesData(reflect::Delegate<void()>::from([&] { ++called; })));
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(step->running());  // it waits one frame after the callback
  world.frame(0.1);
  EXPECT_FALSE(step->running());
  EXPECT_EQ(window->GetLanguage_String("DE", "MSG_HOTFIX_PATCH_BUTTON_CANCEL"), "Abbrechen");

  // Scripts read the same table through the patch manager.
  script::ScriptState state;
  EXPECT_EQ(
      state.run(R"(return Host.PatchMgr.Inst:GetLanguage_String("JP", "MSG_HOTFIX_PATCH_BUTTON_RETRY"))")[0]
          .as_text(),
      "\u518d\u8a66\u884c");
}

}  // namespace
