// The local preferences record: marking, saving once per frame, its stored text, and its loading by
// the patch manager across two starts of the client over one data folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "base/json.h"
#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/storage/preferences.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "launch/patch_mgr.h"
#include "script/state.h"

namespace {

using VUSK::Engine::LocalData;

// One start of the client: its own preferences over the shared file, script state and frames.
struct Start {
  // Members are destroyed in reverse order, so the script state and the world go first, then each
  // scope before the object it was given. Moving a scope above its object would break that.
  engine::Preferences preferences;
  engine::Current<engine::Preferences>::Scope use_preferences{preferences};
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::World world;
  script::ScriptState state;

  // A bare component on a world object is enough to run coroutines. Scripts reach it through the
  // global host, so every launch needs this constructor to have run first.
  explicit Start(const std::filesystem::path& file) : preferences(file) {
    auto host = world.create_object("Launch")->AddComponent<engine::Component>();
    state.set_global("host", reflect::Value(host));
  }
  // What the launch does: load the record, then give an empty language the system's.
  void launch() {
    // The callback runs once the record has loaded, so LoadDefaultValue sees the stored language
    // before it decides whether one is needed. The tests read loaded straight after launch(), with
    // no frame between, so the coroutine has to finish inside StartCoroutine.
    state.run(R"(
      loaded = false
      host:StartCoroutine(Host.PatchMgr.Inst:LoadLocalData(function()
        loaded = true
        Host.PatchMgr.Inst:GetLocalData():LoadDefaultValue()
      end))
      data = Host.PatchMgr.Inst:GetLocalData()
    )");
  }
  // The frame loop's save step, then a frame.
  void frame() {
    // Changes made by a script before frame() are saved here, ahead of any work the world does in
    // the same frame.
    VUSK::Engine::PatchMgr::Inst().GetLocalData()->SaveIfChanged();
    world.frame(0.1);
  }
  std::string stored() { return preferences.get_string("UserLocalData"); }
};

// GoogleTest builds a new fixture for each test, so each test begins without the file, while the
// starts inside one test share it. The system language and the time zone belong to the process and
// are put back in the destructor.
struct Preferences : ::testing::Test {
  std::filesystem::path file =
      std::filesystem::path(engine::Folders::current().persistent()) / "local_data.json";
  std::string previous_language = engine::Application::current().system_language;
  Preferences() {
    std::filesystem::remove(file);
    // The fixed zone makes the offset in stored dates predictable: it is the +08:00 looked for in
    // the first test.
    engine::Current<engine::TimeZone>::get().set_fixed({std::chrono::hours(8), false, "CST"});
  }
  ~Preferences() override {
    engine::Application::current().system_language = previous_language;
    engine::Current<engine::TimeZone>::get().use_system();
  }
};

TEST_F(Preferences, SurviveTwoStartsAndAFreshInstallStoresOnlyOnceItHasALanguage) {
  // This has to be set before launch(), because the empty language of a fresh record is filled
  // from it: Portuguese becomes PT_BR.
  engine::Application::current().system_language = "Portuguese";
  {
    // The inner block ends the first start, with its scopes and script state, before the second
    // one opens the same file.
    Start first(file);
    first.launch();
    EXPECT_TRUE(first.state.run("return loaded")[0].as_bool());
    EXPECT_FALSE(first.preferences.has_key("UserLocalData"));  // nothing until the language came
    first.frame();
    const base::Json saved = base::parse_json(first.stored());
    EXPECT_EQ(saved["m_Language"], "PT_BR");
    EXPECT_EQ(saved["m_FunGameGuidanceNum"], 3);
    // A date that was never set is stored without an offset, unlike the one with +08:00 checked
    // further down.
    EXPECT_EQ(saved["m_LastUpdateGuideBuyTime"], "0001-01-01T00:00:00");
    EXPECT_EQ(saved.size(), 32u);
    // Together with the size, the first and last keys pin the stored order. Sorted keys would put
    // FirstEnterGame ahead of everything starting with m_, so this also relies on base::Json
    // keeping keys in the order of the text.
    EXPECT_EQ(saved.items().begin().key(), "m_BGMusicOn");
    EXPECT_EQ(std::prev(saved.end()).key(), "FirstEnterGame");
    first.state.run(R"(
      data.SoundOn = false
      data:SetBulletinMD5(3, "abc")
      data.LastUpdateFunGameGuidanceTime = Host.DateTime.FromParts(2024, 5, 1, 20, 15, 30)
      data.m_YearAge = 30  -- a direct write marks nothing, but is saved with the next change
      data.CountryCode = "TW"
    )");
    // The frame only puts the record into the preferences object. Without the save() that follows,
    // the second start would have no stored text to load.
    first.frame();
    first.preferences.save();  // the flush at quit
  }
  Start second(file);
  second.launch();
  auto r = second.state.run(R"(
    local t = data.LastUpdateFunGameGuidanceTime
    return data.SoundOn, data:GetBulletinMD5(3), data:GetBulletinMD5(4), data.m_YearAge, data.CountryCode,
           t.Year, t.Hour, t.Second, data.Language, data.RegionCode
  )");
  EXPECT_FALSE(r[0].as_bool());
  EXPECT_EQ(r[1].as_text(), "abc");
  EXPECT_EQ(r[2].as_text(), "");
  EXPECT_EQ(r[3].as_int(), 30);
  EXPECT_EQ(r[4].as_text(), "TW");
  EXPECT_EQ(r[5].as_int(), 2024);
  EXPECT_EQ(r[6].as_int(), 20);
  EXPECT_EQ(r[7].as_int(), 30);
  EXPECT_EQ(r[8].as_text(), "PT_BR");
  EXPECT_EQ(r[9].as_text(), "");
  // The second start reads the text as it came from the file, so this checks the written form of
  // the date, while the Year, Hour and Second checks above cover its parsing.
  EXPECT_NE(second.stored().find("\"m_LastUpdateFunGameGuidanceTime\": \"2024-05-01T20:15:30+08:00\""),
            std::string::npos);
  // With the key gone, any save would bring it back, which makes an unwanted mark left by loading
  // visible.
  second.preferences.delete_key("UserLocalData");
  second.frame();  // a consistent text loads clean: nothing to save
  EXPECT_FALSE(second.preferences.has_key("UserLocalData"));
}

TEST_F(Preferences, OnlyRealChangesMarkAndOneSaveAFrame) {
  Start start(file);
  start.launch();
  // This frame uses up the save caused by filling in the language; otherwise the first row would
  // seem to save.
  start.frame();
  const struct {
    const char* change;
    bool saved;
  } cases[] = {
      {"data.SoundOn = true", false},
      {"data.SoundOn = false", true},
      {"data.SoundOn = true data.BGMusicOn = false", true},
      {"data.Language = data.Language", false},
      {"data:SetBulletinMD5(3, 'x')", true},
      {"data:SetBulletinMD5(3, 'x')", true},
      {"data.m_IsGPSOn = true", false},
  };
  // The record carries over from row to row. SoundOn starts true, so row one changes nothing, row
  // two turns it off, and row three turns it on again along with a second change. SetBulletinMD5
  // marks even when the same text is set again, whereas the SoundOn and Language properties
  // compare first.
  for (const auto& c : cases) {
    start.preferences.delete_key("UserLocalData");
    start.state.run(c.change);
    start.frame();
    EXPECT_EQ(start.preferences.has_key("UserLocalData"), c.saved) << c.change;
    // Deleting the key again before a second frame shows that the first save cleared the mark.
    start.preferences.delete_key("UserLocalData");
    start.frame();
    EXPECT_FALSE(start.preferences.has_key("UserLocalData")) << c.change << " saved twice";
  }
}

// Loading is all or nothing. In the second row RegionCode is valid, yet the wrong type of
// m_BuyGoldTipNum discards it too, so the region reads as empty and the tips as 0. In the first
// row the unrelated m_Extra does not stop the other fields from loading.
TEST_F(Preferences, DamagedOrPartialTextsLoadQuietly) {
  const struct {
    const char* text;
    const char* region;  // nil: the defaults were kept
    int32_t tips;
  } cases[] = {
      {R"({"m_SoundOn": false, "m_BuyGoldTipNum": 4, "m_NewCountryCode": "FR", "m_Extra": [1]})", "", 4},
      {R"({"m_RegionCode": "Asia", "m_BuyGoldTipNum": "four"})", nullptr, 0},
      {R"({"m_RegionCode": "Asia", "m_InstallTime": -1})", nullptr, 0},
      {R"({"m_BulletinMD5Map": {"x": "y"}})", nullptr, 0},
      {R"({"m_LastUpdateGuideBuyTime": "yesterday"})", nullptr, 0},
      {R"([1, 2])", nullptr, 0},
      {R"({"m_SoundOn": tru)", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const auto& c : cases) {
    Start start(file);
    start.preferences.set_string("UserLocalData", c.text);
    start.launch();
    auto r = start.state.run("return loaded, data.RegionCode, data.BuyGoldTipNum, data.SoundOn");
    EXPECT_TRUE(r[0].as_bool()) << c.text;
    // Both a null region and an empty one are compared with empty text, so this line alone cannot
    // tell loaded from defaulted. SoundOn does that below: false comes from the text of the first
    // row, true is the default.
    EXPECT_EQ(r[1].as_text(), c.region ? c.region : "") << c.text;
    EXPECT_EQ(r[2].as_int(), c.tips) << c.text;
    EXPECT_EQ(r[3].as_bool(), !c.region) << c.text;
  }
}

}  // namespace
