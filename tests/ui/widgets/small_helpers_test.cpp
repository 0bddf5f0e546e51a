// The usage record of localisation entries, the three-text countdown and the emoji filter of input
// fields, from Lua as the scripts reach them.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "../../fx/parts/parts_fixture.h"
#include "../../support/sdk_plugins.h"
#include "base/base64.h"
#include "base/json.h"
#include "engine/app/application.h"
#include "engine/canvas/input_field.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/storage/preferences.h"
#include "engine/text/font.h"
#include "host/timing/client_version.h"
#include "launch/patch_mgr.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "ui/widgets/localize_booker.h"
#include "ui/widgets/simple_countdown_time.h"
#include "ui/widgets/validate_input_detector.h"

namespace {

using VUSK::Engine::PatchMgr;
using VUSK::UI::LocalizeBooker;

// Three small helpers are called from Lua and checked through what they leave behind: stored
// preferences and queued events, label texts, and the contents of an input field. The booker packs
// one bit per entry into bytes, keeps them as Base64 under a key made from the version, and can
// queue the same text as an event. It is a single instance that also reads static version state,
// so its fixture pins the version, swaps in preferences of its own and clears the initialised flag
// afterwards. The countdown and filter fixtures build the texts or the field and pass them to the
// scripts as globals.
struct Booker : parts_test::PartsFixture {
  static std::filesystem::path fresh(std::filesystem::path file) {
    std::filesystem::remove(file);
    return file;
  }
  // Members are initialised in this order: the old file is removed before the preferences open it,
  // and they exist before the scope below makes them the current ones.
  std::filesystem::path prefs_file =
      fresh(std::filesystem::temp_directory_path() / "vusk-small-helpers-prefs.json");
  engine::Preferences prefs{prefs_file};
  engine::Current<engine::Preferences>::Scope use_prefs{prefs};
  test_support::SdkPlugins sdk;
  // Copied before the constructor body overwrites the application's version, so that the
  // destructor can put it back.
  std::string version = engine::Application::current().version;

  Booker() {
    // Together with patch 37 and development off, this version gives the key
    // LocalizeBooker_2.5.0p37, which stored() reads by default.
    engine::Application::current().version = "2.5.0";
    PatchMgr::Inst().m_LocalGameVersion = 315;
    PatchMgr::Inst().m_LocalPatchVersion = 37;
    VUSK::Engine::CClientVersion::set_development(false);
    // The queue is static, so events from earlier tests would spoil the counts below.
    HubSdkManager::CacheQMTRList.clear();
    run("Booker = Host.VUSK.UI.LocalizeBooker.Instance");
  }
  ~Booker() override {
    engine::Application::current().version = version;
    LocalizeBooker::get_Instance()->_initialized = false;  // the one instance outlives the test
    std::filesystem::remove(prefs_file);
  }

  // Looks for a substring in everything logged so far in the test, so a check that something was
  // not logged needs a text that no earlier step could have produced.
  bool logged(const std::string& text) {
    for (const auto& e : log.entries())
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::string stored(const std::string& key = "LocalizeBooker_2.5.0p37") { return prefs.get_string(key); }
  static std::string base64(std::initializer_list<uint8_t> bytes) {
    const base::Bytes b(bytes);
    return base::base64_encode(base::ByteView(b));
  }
};

// Entries 1 and 9 are the lowest bits of the first and second byte, so the record is 01 01, or
// AQE= in Base64. In development the patch part of the key is -1, whatever patch is set.
TEST_F(Booker, TheRecordIsKeptUnderTheApplicationAndPatchVersion) {
  struct Case {
    bool development;
    int32_t patch;
    const char* key;
  };
  for (const Case& c : {Case{false, 37, "LocalizeBooker_2.5.0p37"},
                        {false, 0, "LocalizeBooker_2.5.0p0"},
                        {true, 37, "LocalizeBooker_2.5.0p-1"}}) {
    SCOPED_TRACE(c.key);
    VUSK::Engine::CClientVersion::set_development(c.development);
    PatchMgr::Inst().m_LocalPatchVersion = c.patch;
    EXPECT_EQ(LocalizeBooker::GetPlayerPrefsKey(), c.key);
    run("Booker:Initialize(16) Booker:Set(1) Booker:Set(9) Booker:Save()");
    EXPECT_EQ(stored(c.key), "AQE=");
  }
  // A new version starts a record of its own; the older key stays.
  run("Booker:Initialize(16) Booker:Set(2) Booker:Save()");
  // Development is still on from the last case, so Initialize reads 01 01 back under that key.
  // Entry 2 adds bit 1 to the first byte, which gives 03 01.
  EXPECT_EQ(stored("LocalizeBooker_2.5.0p-1"), "AwE=");
  VUSK::Engine::CClientVersion::set_development(false);
  PatchMgr::Inst().m_LocalPatchVersion = 38;
  run("Booker:Initialize(16) Booker:Save()");
  // Nothing is stored for patch 38 yet, and the bits still held from the previous key must not
  // carry over: 16 entries give two zero bytes.
  EXPECT_EQ(stored("LocalizeBooker_2.5.0p38"), "AAA=");
  EXPECT_EQ(stored("LocalizeBooker_2.5.0p0"), "AQE=");
}

TEST_F(Booker, EntriesFromOneSetTheirBitLeastSignificantFirstAndOthersAreLoggedAndIgnored) {
  run("Booker:Initialize(20)");
  // The bits are rounded up to whole bytes, so 20 entries take 3 bytes or 24 bits.
  EXPECT_EQ(LocalizeBooker::get_Instance()->_bitArray.size(), 24u);
  struct Case {
    int32_t entry;
    const char* after;  // the Base64 text of the record after the entry is set
    bool refused;
  };
  // Initialize ran once, so the cases add up. Entry n is bit n - 1: entry 20 is bit 19, which is
  // bit 3 of byte 2, giving 00 00 08. Entry 24 is past the 20 asked for but inside the padded
  // length, and turns the last byte into 88. Entry 25, zero and negative entries leave the record
  // alone.
  for (const Case& c : {Case{20, "AAAI", false},
                        {24, "AACI", false},  // the last bit of the last byte
                        {25, "AACI", true},
                        {0, "AACI", true},
                        {-3, "AACI", true},
                        {1, "AQCI", false}}) {
    SCOPED_TRACE(c.entry);
    run("Booker:Set(" + std::to_string(c.entry) + ") Booker:Save()");
    EXPECT_EQ(stored(), c.after);
    // The message carries both the entry and the length in bits, so each case looks for a line of
    // its own, and an accepted entry must have none.
    EXPECT_EQ(logged("LocalizeBooker::Set luaIndex: " + std::to_string(c.entry) + " length: 24"), c.refused);
  }
}

TEST_F(Booker, AStoredRecordIsPaddedToTheEntryCountOrKeptWholeWhenLonger) {
  struct Case {
    std::string stored;
    int32_t count;
    std::string saved;  // after setting entry 1, then saving
    const char* invalid;
  };
  // The count is in entries and the record in bytes: 40 entries need 5. The two stored bytes 80 02
  // keep their bits, gain three zero bytes, and entry 1 turns 80 into 81. Six stored bytes are
  // more than needed; they are reported with the count and the byte length, but not cut.
  const Case cases[] = {
      {"", 10, base64({1, 0}), nullptr},
      {base64({0x80, 0x02}), 40, base64({0x81, 0x02, 0, 0, 0}), nullptr},
      {base64({0, 0, 0, 0, 0}), 40, base64({1, 0, 0, 0, 0}), nullptr},
      {base64({0, 0, 0, 0, 0, 0x40}), 40, base64({1, 0, 0, 0, 0, 0x40}),
       "!!! LocalizeBooker::Initialize invalid 40 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    prefs.set_string("LocalizeBooker_2.5.0p37", c.stored);
    run("Booker:Initialize(" + std::to_string(c.count) + ") Booker:Set(1) Booker:Save()");
    EXPECT_EQ(stored(), c.saved);
    if (c.invalid) {
      EXPECT_TRUE(logged(c.invalid));
    }
  }
  // A longer record keeps its bits settable.
  run("Booker:Set(48) Booker:Save()");
  // Entry 48 is bit 7 of the sixth byte, beyond the 40 entries asked for. It joins the stored 0x40
  // to make 0xC0, so the limit for Set is the length of the record that was kept.
  EXPECT_EQ(stored(), base64({1, 0, 0, 0, 0, 0xC0}));
}

TEST_F(Booker, AnUnreadableRecordLeavesTheBookerUninitialisedAndEveryCallDoesNothing) {
  // The first text has a character outside the Base64 alphabet, the second lacks its padding.
  for (const char* text : {"not*base64", "AQE"}) {
    SCOPED_TRACE(text);
    prefs.set_string("LocalizeBooker_2.5.0p37", text);
    // The log keeps growing over the loop, so each round compares with the count taken just before
    // it.
    const size_t exceptions = log.count(engine::LogType::Exception);
    run("Booker:Initialize(16) Booker:Set(99) Booker:Set(1) Booker:Save() Booker:UploadLocalize()");
    EXPECT_GT(log.count(engine::LogType::Exception), exceptions);
    // Entry 99 is far outside 16 bits, yet no range message appears: Set returns before its range
    // check while the booker is not initialised.
    EXPECT_FALSE(logged("LocalizeBooker::Set luaIndex: 99"));
    // Save must not replace a record that could not be read, so the stored text stays as it was.
    EXPECT_EQ(stored(), text);
    EXPECT_TRUE(HubSdkManager::CacheQMTRList.empty());
  }
  // A negative count is a failure too, not an empty record.
  run("Booker:Initialize(-1) Booker:Set(1) Booker:Save()");
  EXPECT_FALSE(LocalizeBooker::get_Instance()->_initialized);
}

TEST_F(Booker, TheUploadSendsTheVersionAndTheRecordAsOneEvent) {
  // This relies on the fixture's destructor having cleared the instance's flag after the previous
  // test.
  run("Booker:UploadLocalize()");  // before any Initialize: nothing
  EXPECT_TRUE(HubSdkManager::CacheQMTRList.empty());
  run("Booker:Initialize(16) Booker:Set(1) Booker:Set(9) Booker:UploadLocalize()");
  ASSERT_EQ(HubSdkManager::CacheQMTRList.size(), 1u);
  const base::Json record = base::parse_json(HubSdkManager::CacheQMTRList.back());
  EXPECT_EQ(record["type"], "PlayFab");
  EXPECT_EQ(record["eventName"], "client_app_localize_usage");
  // The version sent is the part of the preferences key after the underscore, and the payload is
  // the same Base64 text that Save would store.
  EXPECT_EQ(record["version"], "2.5.0p37");
  EXPECT_EQ(record["base64str"], "AQE=");
  EXPECT_EQ(stored(), "");  // sending saves nothing
}

// The three texts are kept in the order hour, minute, second, which shown() relies on when it
// joins them with blanks. Each is also a Lua global under its object's name, so a script can
// assign it to the countdown.
struct Countdown : parts_test::PartsFixture {
  reflect::Ref<VUSK::UI::SimpleCountdownTime> countdown;
  reflect::Ref<engine::Text> texts[3];
  Countdown() {
    auto root = world.create_object("Countdown");
    countdown = root->AddComponent<VUSK::UI::SimpleCountdownTime>();
    auto& state = VUSK::Engine::Common::LumoManager::m_LuaEnv->state();
    state.set_global("countdown", reflect::Value(countdown));
    const char* names[] = {"Hour", "Minute", "Second"};
    for (int i = 0; i < 3; ++i) {
      auto child = world.create_object(names[i]);
      texts[i] = child->AddComponent<engine::Text>();
      state.set_global(names[i], reflect::Value(texts[i]));
    }
    // The scripts may set the texts, as a template would.
    run("countdown._txtHour = Hour countdown._txtMinute = Minute countdown._txtSecond = Second");
  }
  std::string shown() {
    return texts[0]->get_text() + " " + texts[1]->get_text() + " " + texts[2]->get_text();
  }
};

// Hours are not wrapped into days and may take more than two digits: 360000 / 3600 = 100. For 3725
// the split is 1 * 3600 + 2 * 60 + 5. The negative case follows 23 59 59, so its zeros must really
// have been written.
TEST_F(Countdown, SecondsShowAsTwoDigitHoursMinutesAndSeconds) {
  struct Case {
    int32_t seconds;
    const char* shown;
  };
  for (const Case& c : {Case{3725, "01 02 05"},
                        {59, "00 00 59"},
                        {360000, "100 00 00"},
                        {0, "00 00 00"},
                        {3599, "00 59 59"},
                        {86399, "23 59 59"},
                        {-5, "00 00 00"}}) {
    run("countdown:SetTextSeconds(" + std::to_string(c.seconds) + ")");
    EXPECT_EQ(shown(), c.shown) << c.seconds;
  }
  // Reading the field back in Lua has to give an object equal to the one assigned.
  EXPECT_EQ(text("tostring(countdown._txtSecond == Second)"), "true");
  EXPECT_EQ(text("Host.VUSK.UI.SimpleCountdownTime.GetString(7)"), "07");
}

TEST_F(Countdown, EachNumberIsFormattedOnceAndKept) {
  auto& cache = VUSK::UI::SimpleCountdownTime::_intStringCache();
  // The numbers that minutes and seconds can take are in the cache before this test asks for any
  // of them.
  for (int32_t n = 0; n < 60; ++n) EXPECT_TRUE(cache.contains(n)) << n;
  // The address is kept, not a copy of the text: the second call has to return a reference to the
  // same cached string. The size is read after the first call, so it already counts 1234.
  const std::string* first = &VUSK::UI::SimpleCountdownTime::GetString(1234);
  const size_t size = cache.size();
  EXPECT_EQ(*first, "1234");
  EXPECT_EQ(&VUSK::UI::SimpleCountdownTime::GetString(1234), first);
  EXPECT_EQ(cache.size(), size);
}

// A field takes injected text only through the event system and its input module, so both are
// created along with a label that has a font. The input state is static and is reset before and
// after each test.
struct Filter : parts_test::PartsFixture {
  reflect::Ref<engine::InputField> field;
  reflect::Ref<VUSK::Engine::ValidateInputDetector> detector;
  Filter() {
    engine::Input::reset();
    auto events = world.create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    auto object = world.create_object("Name");
    object->transform().upgrade().set_size_delta({300, 40});
    auto label = world.create_object("Text");
    label->transform().upgrade().set_size_delta({300, 40});
    label->transform().SetParent(&object->transform(), false);
    auto text = label->AddComponent<engine::Text>();
    text->set_font(engine::Font::GetDefault());
    field = object->AddComponent<engine::InputField>();
    field->set_textComponent(text);
    auto& state = VUSK::Engine::Common::LumoManager::m_LuaEnv->state();
    state.set_global("field", reflect::Value(field));
  }
  ~Filter() override { engine::Input::reset(); }
  // The text travels as a global and not inside the snippet, so it needs no quoting or escaping in
  // Lua. The frame afterwards lets the field take it.
  void type(const std::string& utf8) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global("typed", reflect::Value(utf8));
    run("Host.Engine.Input.InjectText(typed)");
    frame();
  }
};

TEST_F(Filter, TheFilterKeepsPairsOutAndLetsTheBasicPlaneThrough) {
  struct Case {
    const char* setup;  // Lua over a new detector `d`
    bool before;        // the field already has the filter as its validator
    const char* typed;  // of "a😀b☺❤"
    const char* set;    // of "x👍🏽y" set by a script
  };
  // The first and third cases expect the filter to be active at the end, the second and fourth
  // expect none. The before flag tells apart a detector that installs, clears or leaves alone what
  // the field had.
  const Case cases[] = {
      {"d.targetInputField = field d.filterType = Host.VUSK.Engine.FilterType.EmojiFilter", false, "ab☺❤",
       "xy"},
      // A type without a validator leaves the field without one, also one it had before.
      {"d.targetInputField = field", true, "a😀b☺❤", "x👍🏽y"},
      // Without a field the detector does nothing: the field keeps what it had.
      {"d.filterType = Host.VUSK.Engine.FilterType.EmojiFilter", true, "ab☺❤", "xy"},
      {"d.filterType = Host.VUSK.Engine.FilterType.EmojiFilter", false, "a😀b☺❤", "x👍🏽y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    // One field serves all cases, so it is deactivated and emptied, and its validator is set
    // directly before a new detector starts.
    field->DeactivateInputField();
    field->SetTextWithoutNotify(std::string());
    field->m_OnValidateInput =
        c.before ? engine::InputField::OnValidateInput(&VUSK::Engine::ValidateInputDetector::EmojiFilter)
                 : engine::InputField::OnValidateInput();
    auto d = world.create_object("Filter")->AddComponent<VUSK::Engine::ValidateInputDetector>();
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global("d", reflect::Value(d));
    // The setup has to run before the next frame, because the detector acts on its field and
    // filter type when it starts.
    run(c.setup);
    frame();  // the detector starts
    field->ActivateInputField();
    frame();
    // U+1F600 lies outside the basic plane and reaches the validator as the pair D83D DE00, both
    // halves of which are dropped. U+263A and U+2764 are single units and pass, although they are
    // symbols too.
    type("a\U0001F600b\u263A\u2764");
    EXPECT_EQ(field->get_text(), c.typed);
    // Assigning the text from a script goes through the validator as well. The thumb and its skin
    // tone are two pairs, so four units disappear and xy is left.
    run("field.text = 'x\\u{1F44D}\\u{1F3FD}y'");
    EXPECT_EQ(field->get_text(), c.set);
  }
  // The validator itself, unit by unit.
  struct Unit {
    int32_t unit, out;
  };
  // A result of 0 drops the unit. The cases sit at the borders of the surrogate range: DBFF is the
  // last high half and DC00 the first low one, while D7FF and E000 lie just outside the range and
  // come back unchanged.
  for (const Unit& u : {Unit{0x41, 0x41},
                        {0xD83D, 0},
                        {0xDE00, 0},
                        {0xDBFF, 0},
                        {0xDC00, 0},
                        {0xD7FF, 0xD7FF},
                        {0xE000, 0xE000},
                        {0x2764, 0x2764}})
    EXPECT_EQ(
        number("Host.VUSK.Engine.ValidateInputDetector.EmojiFilter('', 0, " + std::to_string(u.unit) + ")"),
        u.out)
        << u.unit;
}

}  // namespace
