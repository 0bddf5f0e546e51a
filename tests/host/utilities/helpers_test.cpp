// The client's static helpers, reached from scripts through the bridge where scripts reach them.
#include <gtest/gtest.h>

#include "host/lua/lumo_manager.h"

#include <filesystem>
#include <fstream>

#include "base/zip.h"
#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/display/display_variant.h"
#include "host/helpers/bit_convert_extensions.h"
#include "host/helpers/bug_log_recorder.h"
#include "host/helpers/melkman.h"
#include "host/helpers/utility.h"
#include "host/settings/settings.h"
#include "host/timing/client_version.h"
#include "host/timing/cpu_time_cal_fps.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "script/state.h"

namespace {

// Calls the client's static helpers directly and through a script state, then compares return
// values, thrown failures and log entries. The fixture collects what is logged during a test and
// puts the earlier log handler back at the end, so a test that counts entries first clears the
// ones gathered so far. Clock, time zone, application version and login list outlive a single
// test, so the tests that change them hand them back before they end.
struct Helpers : ::testing::Test {
  std::vector<engine::LogEntry> entries;
  // Member initializers run before the constructor body, so this holds the handler that was in
  // place before the collecting one is set. The lambda there captures `this`, which is why the
  // destructor has to put this one back.
  engine::Log::Handler previous = engine::Log::handler();
  script::ScriptState state;

  Helpers() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { entries.push_back(e); });
  }
  ~Helpers() override { engine::Log::set_handler(previous); }
  // The chunk has to return at least one value, since the first result is read without a check on
  // how many came back.
  std::string text(const std::string& lua) { return state.run(lua)[0].as_text(); }
  bool truth(const std::string& lua) { return state.run(lua)[0].as_bool(); }
};

TEST_F(Helpers, ScriptsReplaceAUtilityAndNativeCallersSeeIt) {
  state.run("bridge.hotfix(Host.Utilities, 'GetSystemLanguage', function() return 'FR' end)");
  EXPECT_EQ(Utilities::GetSystemLanguage(), "FR");
  // Passing nil takes the replacement away. Without it the locale cases below would all read "FR".
  state.run("bridge.hotfix(Host.Utilities, 'GetSystemLanguage', nil)");
  auto& application = engine::Application::current();
  const std::string saved = application.system_language;
  const struct {
    const char* locale;
    const char* code;
  } cases[] = {
      {"pt_BR.UTF-8", "PT_BR"}, {"zh_TW", "ZH_T"}, {"zh_CN.UTF-8", "CN"}, {"be_BY", "RU"}, {"nl_NL", "EN"}};
  // The language is held as a value on the application object, so changing the environment is not
  // enough: each case works it out again and stores it. "be_BY" shares the code of Russian, and
  // "nl_NL" ends at "EN".
  for (const auto& c : cases) {
    setenv("LANGUAGE", c.locale, 1);
    application.system_language = engine::Application::language_of_locale();
    EXPECT_EQ(Utilities::GetSystemLanguage(), c.code) << c.locale;
  }
  unsetenv("LANGUAGE");
  application.system_language = saved;
}

TEST_F(Helpers, PackingDigestsAndBase64) {
  EXPECT_EQ(text("return Host.Utilities.ZipUnCompressStringToString(Host.Utilities.CompressGZip('héllo'))"),
            "héllo");
  EXPECT_EQ(text("return Host.Utilities.ZipUnCompressStringToString(Host.Utilities.CompressGZip(''))"), "");
  entries.clear();
  EXPECT_EQ(text("return Host.Utilities.ZipUnCompressStringToString('not base64!')"), "");
  ASSERT_EQ(entries.size(), 1u);  // the failure is logged, never handed back as data
  EXPECT_NE(entries[0].text.find("Zip Uncompress Fail: "), std::string::npos);
  EXPECT_EQ(text("return Host.Utilities.GetStringMD5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
  // The doubled backslash leaves the escape to Lua, which makes an é of it. The digest is taken
  // over ASCII text, where é turns into "?", so this text and "a?c" give the same digest.
  EXPECT_EQ(text("return Host.Utilities.GetStringMD5('a\\u{e9}c')"), Utilities::GetStringMD5("a?c"));
  EXPECT_EQ(Utilities::GetHMAC_SHA256("key", "The quick brown fox jumps over the lazy dog"),
            "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
  EXPECT_EQ(Utilities::FromBase64String(Utilities::ToBase64String("x:y")), "x:y");
}

TEST_F(Helpers, LoginListKeepsOneEntryPerAddressAndPort) {
  state.run(R"(
    local U = Host.Utilities
    U.ClearLoginList()
    U.TryAddDefaultIPPort("10.0.0.1", "7000")
    U.TryAddDefaultIPPort("10.0.0.1", "7000")
    U.TryAddDefaultIPPort("10.0.0.1", "7001")
  )");
  // The second call repeats both address and port and adds nothing. The third differs in its port
  // alone and counts as a new entry, which makes two.
  EXPECT_EQ(Utilities::GetLoginListCount(), 2);
  entries.clear();
  // With two entries, index 2 is one past the end: the result is empty and nothing is logged. A
  // negative index is empty as well but leaves one log entry, so the two cases differ only in the
  // log.
  EXPECT_TRUE(Utilities::GetIPPort(2).none());
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(Utilities::GetIPPort(-1).none());
  EXPECT_EQ(entries.size(), 1u);
  // The port must be a number as a whole. "70x" throws and is not cut down to 70.
  EXPECT_THROW(Utilities::TryAddDefaultIPPort("h", "70x"), base::Failure);
  Utilities::ClearLoginList();
}

TEST_F(Helpers, ParsingTable) {
  const struct {
    const char* text;
    bool parsed;
    // A comma groups digits, blanks around the number are skipped and a trailing minus negates, so
    // "3-" is -3. Exponents and a second decimal point are refused. Empty text counts as parsed
    // and gives 0.
    double value;
  } cases[] = {{"1,234.5", true, 1234.5}, {"  -2.5 ", true, -2.5}, {"3-", true, -3},
               {"1e5", false, 0},         {"1.2.3", false, 0},     {"", true, 0}};
  for (const auto& c : cases) {
    // Starts at 99, which no case expects, so the second check proves that a failed parse writes 0
    // and does not leave the variable as it was.
    double value = 99;
    EXPECT_EQ(Utilities::SafeTryParseDouble(std::string(c.text), value), c.parsed) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // A script cannot pass a variable to be filled, so the parsed number comes back as a second
  // return value after the success flag.
  auto r = state.run("return Host.Utilities.SafeTryParseFloat('0.5')");
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_EQ(r[1].as_number(), 0.5);
  EXPECT_THROW(Utilities::SafeParseFloat(std::string("x")), base::Failure);
  EXPECT_EQ(Utilities::TryParseInt(std::string(" -42 ")), -42);
  // A failed parse gives 0 without throwing, so a caller cannot tell it from the text "0".
  // SafeParseFloat above throws instead.
  EXPECT_EQ(Utilities::TryParseInt(std::string("4x")), 0);
  EXPECT_TRUE(Utilities::IsIPValid(std::string("::1")));
  EXPECT_FALSE(Utilities::IsIPValid(std::string("300.1.1.1")));
  EXPECT_EQ(Utilities::RegexReplaceString("a1b22", "([0-9]+)", "<$1>"), "a<1>b<22>");
  // The pattern kept from the call before must not stand in for a new one.
  EXPECT_EQ(Utilities::RegexReplaceString("a1b22", "b", "-"), "a1-22");
  // Back to the first pattern with another replacement: the replacement text has to come from this
  // call, even if the pattern was seen before.
  EXPECT_EQ(Utilities::RegexReplaceString("a1b22", "([0-9]+)", "#"), "a#b#");
  EXPECT_THROW(Utilities::RegexReplaceString("a", "(", ""), base::Failure);
}

TEST_F(Helpers, ClockIdentifiersAndRandomRanges) {
  engine::Current<engine::UtcClock>::get().set(
      engine::UtcClock::TimePoint(std::chrono::milliseconds(1772600767123)));
  EXPECT_EQ(Utilities::GetClientUTCTimeMillisecond(), 1772600767123u);
  // Whole seconds: the last 123 milliseconds are dropped, not rounded.
  EXPECT_EQ(Utilities::GetClientUTCTimeSecond(), 1772600767u);
  engine::Current<engine::UtcClock>::get().use_system();
  // One day and one second after the epoch: 86400 + 1.
  EXPECT_EQ(Utilities::GetTimestampByStr(std::string("1970-01-02 00:00:01")), 86401);
  entries.clear();
  EXPECT_EQ(Utilities::GetTimestampByStr(std::string("yesterday")), 0);
  EXPECT_EQ(entries.at(0).text.find("yesterday can not convert to date time!") != std::string::npos, true);
  const std::string guid = Utilities::GetNewGUID();
  EXPECT_EQ(guid.size(), 36u);
  // The groups have 8, 4, 4, 4 and 12 digits, so index 14 is the first digit of the third group,
  // which holds the UUID version. The 36 characters are 32 digits and 4 hyphens, and the form
  // checked next has the digits alone.
  EXPECT_EQ(guid[14], '4');
  EXPECT_EQ(Utilities::GetSafeUUID().size(), 32u);
  EXPECT_EQ(Utilities::GetAppTimeUUID(), Utilities::GetAppTimeUUID());
  // The upper bound is exclusive, so a range of 1 leaves 0 as the one possible result. Twenty
  // draws make it unlikely that a wrong bound passes by chance. A negative range gives 0 too.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Utilities::GetUniformRandomRange(1), 0);
  EXPECT_EQ(Utilities::GetUniformRandomRange(-3), 0);
  std::vector<int> one{7};
  Utilities::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  // The script's own table is reordered in place. Sorting it afterwards and counting four entries
  // shows that the shuffle left no holes behind.
  EXPECT_EQ(state.run("local t = {1, 2, 3, 4} Host.Utilities.Shuffle(t) table.sort(t) return #t")[0].as_int(),
            4);
}

TEST_F(Helpers, ChecksReportOnlyLiveHolders) {
  engine::World world;
  auto holder = world.create_object("Holder");
  entries.clear();
  Utilities::CheckMultipleInst(holder);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].text.find("Multiple Instance Holder type: "), std::string::npos);
  engine::DestroyImmediate(holder);
  // The variable still refers to the destroyed object, yet the check treats it as gone and logs
  // nothing, so the count stays at 1.
  Utilities::CheckMultipleInst(holder);
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_TRUE(truth("return Host.Utilities.IsNullOrDefault(0)"));
  EXPECT_FALSE(truth("return Host.Utilities.IsNullOrDefault('')"));
  EXPECT_FALSE(Utilities::IsSupportAccountTransfer());
}

TEST_F(Helpers, TimestampedAddresses) {
  Settings::current().load_text(R"({"web": {"timestamp_exempt_prefixes": ["https://img.example/"]}})");
  // With the clock at the epoch and a zone offset of zero, local time and UTC are the same, so the
  // stamp is exactly the epoch's tick count.
  engine::Current<engine::UtcClock>::get().set(engine::UtcClock::TimePoint(std::chrono::seconds(0)));
  engine::Current<engine::TimeZone>::get().set_fixed({std::chrono::hours(0), false, "UTC"});
  const std::string ticks = std::to_string(base::kUnixEpochTicks);
  EXPECT_EQ(*Extensions::MakeTimestampURL(std::string("https://a/b")), "https://a/b?timestamp=" + ticks);
  // An address that already has a query gets the stamp after "&" instead of "?". Schemes other
  // than http and https, and the prefixes listed in the settings, come back unchanged.
  EXPECT_EQ(*Extensions::MakeTimestampURL(std::string("http://a/b?x=1")),
            "http://a/b?x=1&timestamp=" + ticks);
  EXPECT_EQ(*Extensions::MakeTimestampURL(std::string("file:///a")), "file:///a");
  EXPECT_EQ(*Extensions::MakeTimestampURL(std::string("https://img.example/p.png")),
            "https://img.example/p.png");
  EXPECT_FALSE(Extensions::MakeTimestampURL(std::nullopt));
  engine::Current<engine::UtcClock>::get().use_system();
  engine::Current<engine::TimeZone>::get().use_system();
  EXPECT_EQ(Extensions::WebRequestAuthHeader("user", ""), "Basic dXNlcjo=");
}

TEST_F(Helpers, NumbersAndTexts) {
  // 0.7f is slightly below 0.7 once widened to double, about 0.69999999, and cutting that after
  // one digit would give 0.6. The float form must not lose the digit this way.
  EXPECT_DOUBLE_EQ(Extensions::Truncate(0.7f, 1), 0.7);
  // A double is cut as it stands: 0.29 * 100 is 28.999999999999996, which truncates to 28 and
  // gives 0.28.
  EXPECT_DOUBLE_EQ(Extensions::Truncate(0.29, 2), 0.28);
  // Halves go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
  EXPECT_EQ(Extensions::RoundToInt(2.5f), 2);
  EXPECT_EQ(Extensions::RoundToInt(3.5f), 4);
  // A value beyond the int range is held at the largest int instead of overflowing.
  EXPECT_EQ(Extensions::FloorToInt(1e20f), INT32_MAX);
  EXPECT_EQ(Extensions::FormatSeconds(3661), "01:01:01");
  // Hours wrap at a full day: 86400 seconds read as midnight, not as 24:00:00.
  EXPECT_EQ(Extensions::FormatSeconds(86400), "00:00:00");
  // U+0663 is the Arabic-Indic digit three. It is kept, so digits are told by their Unicode class
  // and not by the range 0 to 9.
  EXPECT_EQ(Extensions::NumericString(std::string("a1\u0663b2")), "1\u06632");
  EXPECT_TRUE(Extensions::IsNumeric(std::string("0123")));
  EXPECT_FALSE(Extensions::IsNumeric(std::string("12a")));
  EXPECT_THROW(Extensions::IsNumeric(std::nullopt), base::Failure);
  EXPECT_EQ(Extensions::RemoveBlank(std::string(" a b ")), "ab");
}

TEST_F(Helpers, ScenesRenderersAndTheBottomFilter) {
  engine::World world;
  auto root = world.create_object("root");
  auto child = world.create_object("child");
  child->transform().SetParent(&root->transform());
  auto renderer = child->AddComponent<engine::Renderer>();
  auto material = reflect::make<engine::Material>("m");
  material->renderQueue = 3000;
  renderer->sharedMaterials.push_back(material);
  material = renderer->materials()[0];  // the renderer's own copy is what the calls change
  // The root has no renderer of its own, so the value can reach the material only by going down to
  // the child. With -1 as the last argument the queue moves from 3000 to 2000 here, while the call
  // on the child below leaves 4000 alone.
  Extensions::SetShaderFloatPropR(root, 7, 0.5f, -1);
  EXPECT_EQ(material->renderQueue, 2000);
  EXPECT_EQ(material->GetFloat(7), 0.5f);
  material->renderQueue = 4000;
  Extensions::SetShaderFloatProp(child, 7, 1, -1);
  EXPECT_EQ(material->renderQueue, 4000);
  Extensions::EnableRender(root, false);
  EXPECT_FALSE(renderer->enabled());
  Extensions::SetLayer(root, 5);
  EXPECT_EQ(child->layer(), 5);
  child->transform().set_local_euler({30, 0, 0});
  // Setting Y replaces the whole local rotation: the 30 degrees around X set just before are gone
  // afterwards.
  Extensions::SetLocalRotationY(&child->transform(), 90);
  EXPECT_NEAR(child->transform().local_euler().x, 0, 1e-3);

  auto& time = engine::Time::current();
  // The first call passes, the calls after each of the next five frames are held back, and the one
  // after the sixth passes again. At 0.02 seconds a frame that is 0.10 seconds refused and 0.12
  // accepted.
  EXPECT_TRUE(Extensions::FilterLoopRectBottom(root));
  for (int i = 0; i < 5; ++i) {
    world.frame(0.02);
    EXPECT_FALSE(Extensions::FilterLoopRectBottom(root)) << time.frame_count();
  }
  world.frame(0.02);
  EXPECT_TRUE(Extensions::FilterLoopRectBottom(root));

  Extensions::DestroyChildren(&root->transform());
  // No frame runs between the call and this check, so the children have to leave the parent at
  // once and not at the end of the frame.
  EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(Helpers, ZipExtractionStaysInsideItsFolder) {
  const auto base_dir = std::filesystem::path(engine::Folders::current().persistent()) / "zip_case";
  // Files left by a run that broke off would make the first extraction, which may not overwrite,
  // fail.
  std::filesystem::remove_all(base_dir);
  const auto make = [](std::vector<std::string> names) {
    auto writer = base::ZipWriter::to_memory();
    for (const auto& n : names) writer.add(n, base::as_bytes(std::string("data")));
    return base::ZipReader::open_memory(writer.finish());
  };
  auto good = make({"a/b.txt", "c/"});
  Extensions::ExtractToDirectory(good, (base_dir / "patch").string(), false);
  EXPECT_TRUE(std::filesystem::exists(base_dir / "patch/a/b.txt"));
  // The last argument forbids overwriting, and a/b.txt is there from the call before, so
  // extracting again throws.
  EXPECT_THROW(Extensions::ExtractToDirectory(good, (base_dir / "patch").string(), false), base::Failure);
  // The second name leads to a sibling whose path also starts with ".../patch", which a plain text
  // prefix comparison would let through. The third differs from the target folder in case alone
  // and is refused as well.
  for (const char* escape : {"../x.txt", "../patch2/x.txt", "../PATCH/x.txt"}) {
    auto bad = make({escape});
    // Overwriting is allowed here, so an existing file cannot be the reason for the throw.
    EXPECT_THROW(Extensions::ExtractToDirectory(bad, (base_dir / "patch").string(), true), base::Failure)
        << escape;
  }
  EXPECT_FALSE(std::filesystem::exists(base_dir / "x.txt"));
  EXPECT_FALSE(std::filesystem::exists(base_dir / "patch2"));
  std::filesystem::remove_all(base_dir);
}

TEST_F(Helpers, TimingProbesAndVersionTexts) {
  engine::ManualClock clock;
  Stopwatch::set_clock(&clock);
  EXPECT_EQ(text("return Host.TimeWatcher.ConstructWatcher():End()"), "0");
  auto watcher = TimeWatcher::ConstructWatcher();
  watcher->Start();
  clock.advance(0.0125);
  EXPECT_EQ(watcher->End(), "12.5");
  {
    // The timer logs when it is destroyed, so the inner block has to close before the entry is
    // read. 0.002 seconds are 2 ms.
    SSTimer timer("load");
    clock.advance(0.002);
  }
  EXPECT_EQ(entries.back().text, "'load' exec time: 2.000 (ms)");
  // The clock is a local variable of this test, so the static pointer to it must be cleared before
  // the test returns.
  Stopwatch::set_clock(nullptr);

  auto& app = engine::Application::current();
  const std::string saved = app.version;
  // The number is the second part times 10000 plus the third, and the first does not count:
  // "3.10.7" gives 10 * 10000 + 7 = 100007. A part that is no number counts as 0, so "1.x.5" gives
  // 5.
  for (const auto& [version, expected] : std::vector<std::pair<std::string, std::string>>{
           {"1.2.3", "20003"}, {"3.10.7", "100007"}, {"1.2", "103541"}, {"1.x.5", "5"}}) {
    app.version = version;
    EXPECT_EQ(text("return Host.CClientVersion.VersionInfo"), expected) << version;
  }
  VUSK::Engine::CClientVersion::set_development(true);
  EXPECT_EQ(VUSK::Engine::CClientVersion::VersionInfo(), "Development Build");
  VUSK::Engine::CClientVersion::set_development(false);
  app.version = saved;
}

TEST_F(Helpers, FrameSamples) {
  engine::World world;
  auto sampler = world.create_object("qa")->AddComponent<CPUTimeCalFPS>();
  // This longer frame runs before sampling begins. If it were counted, the maximum below would be
  // 0.05.
  world.frame(0.05);
  sampler->BeginSampleFPS();
  for (double dt : {0.02, 0.03, 0.01}) world.frame(dt);
  auto info = sampler->EndSampleFPS();
  EXPECT_NEAR(info->meanDeltaTime, 0.02, 1e-6);
  EXPECT_NEAR(info->maxDeltaTime, 0.03, 1e-6);
  EXPECT_NEAR(info->minDeltaTime, 0.01, 1e-6);
  sampler->BeginSampleFPS();
  // No frame passes between begin and end, so the mean is NaN, not 0. It also shows that a new
  // begin forgets the three earlier frames.
  EXPECT_TRUE(std::isnan(sampler->EndSampleFPS()->meanDeltaTime));
}

TEST_F(Helpers, HullConversionsAndTheDebugLog) {
  // (1, 1) lies inside the square and (1, 0) on its lower edge, so neither is a vertex of the
  // hull.
  auto hull = Melkman({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {1, 0}, {0, 2}}).GetTubaoPoint();
  // counter-clockwise and closed; the queue starts at the last vertex it pushed below
  const std::vector<engine::Vector2> expected{{0, 2}, {0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_EQ(hull, expected);
  EXPECT_THROW(Melkman({{0, 0}, {1, 1}, {2, 2}}).GetTubaoPoint(), base::Failure);

  const auto* first = &BitConvertExtensions::GetBytes(int16_t{1});
  EXPECT_EQ(*first, (std::vector<uint8_t>{1, 0}));
  // Both calls hand out the same buffer, and the second overwrites what the first pointer shows. A
  // caller that needs the bytes longer has to copy them before the next call.
  EXPECT_EQ(&BitConvertExtensions::GetBytes(int16_t{2}), first);
  EXPECT_EQ(*first, (std::vector<uint8_t>{2, 0}));
  auto small = std::make_shared<std::vector<uint8_t>>(8, 9),
       large = std::make_shared<std::vector<uint8_t>>(16, 9);
  BitConvertExtensions::Return(small);
  BitConvertExtensions::Return(large);
  // The 8-byte buffer is too small for 10, so the 16-byte one is handed out at its full length. A
  // caller can get more than it asked for, and the old 9s are cleared.
  auto rented = BitConvertExtensions::Rent(10);
  EXPECT_EQ(rented, large);
  EXPECT_EQ(*rented, std::vector<uint8_t>(16, 0));
  EXPECT_TRUE(BitConvertExtensions::Rent(0)->empty());

  // The first character lands in the highest byte: "A" is 0x41.
  EXPECT_EQ(VUSK::Engine::Utility::INTSTRING("ABCD"), 0x41424344);
  // A second has 10,000,000 ticks, so this is 1.9 seconds after the epoch, cut down to 1.
  EXPECT_EQ(VUSK::Engine::Utility::TotalSeconds(base::DateTime(base::kUnixEpochTicks + 19'000'000)), 1);

  const std::string folder = engine::Folders::current().persistent();
  // The log is appended to, so text from an earlier run would come before "ab".
  std::filesystem::remove(folder + "/log_touchtrace.txt");
  // Blanks are taken out of the name, so this call and the next write to the same file. A name
  // that leads out of the folder throws instead.
  BugLogRecorder::WriteLog("touch trace", "a");
  BugLogRecorder::WriteLog("touchtrace", "b");
  std::ifstream in(folder + "/log_touchtrace.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ab");
  EXPECT_THROW(BugLogRecorder::WriteLog("../escape", "x"), base::Failure);
  std::filesystem::remove(folder + "/log_touchtrace.txt");

  auto env = VUSK::Engine::Common::LumoManager::CreateLuaEnv();
  VUSK::Engine::Common::LumoManager::RegisterCFunction();
  env->DoString("seen = nil Host.LumoManager.notifyCallback.OnDebugLog = function(t, s) seen = s .. t end",
                "chunk");
  // The script's callback receives the number first and the text second and joins them the other
  // way round, hence "card10".
  BugLogRecorder::LogDebugInfo(10, "card");
  EXPECT_EQ(env->state().global("seen").as_text(), "card10");
  VUSK::Engine::Common::LumoManager::DisposeLuaEnv();
}

// A variant whose load finishes when told.
class ProbeVariant final : public DisplayVariantBase {
 public:
  // Stays false in the test below, so the manager could not report that all is finished if it
  // counted this variant as loading.
  bool loaded = false;
  bool IsLoadFinish() override { return loaded; }
};

TEST_F(Helpers, DisplayVariantsHoldBackOnlyWhileTheirLoadRuns) {
  const std::vector<VariantData> pairs{{"B", "p1"}, {"A", "p2"}, {"A", "p3"}};
  // Two entries carry "A", and the first in list order wins.
  EXPECT_EQ(DisplayVariantBase::Choose(pairs, "A")->path, "p2");
  EXPECT_FALSE(DisplayVariantBase::Choose(pairs, ""));
  EXPECT_TRUE(DisplayVariantManager::Instance().IsAllFinish());
  engine::World world;
  auto object = world.create_object("img");
  object->AddComponent<ProbeVariant>();
  EXPECT_TRUE(DisplayVariantManager::Instance().IsAllFinish());  // no region: nothing chosen
  engine::DestroyImmediate(object);
  EXPECT_TRUE(DisplayVariantManager::Instance().IsAllFinish());
}

}  // namespace
