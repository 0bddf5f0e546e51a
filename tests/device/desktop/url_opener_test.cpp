// Opening addresses: only allowed schemes reach the opener, always as one argument and without a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/file.h"
#include "device/desktop/url_opener.h"
#include "device/facts.h"
#include "engine/storage/folders.h"
#include "platform/native/native_utility.h"

namespace {

using device::UrlOpener;

// Replaces process launching with a recorder, so the tests see the program and arguments without
// starting anything. The facts and the spawner are shared by the whole process, hence the clean-up
// in the destructor.
struct Opener : ::testing::Test {
  std::vector<std::pair<std::string, std::vector<std::string>>> spawned;
  Opener() {
    device::Facts::current().load(
        base::Json{{"url_schemes", {"vykgame", "Market"}}, {"url_opener", "my-opener"}});
    // Returning true reports a successful launch. The lambda captures this, so it must not stay
    // installed after the fixture is gone.
    UrlOpener::set_spawner([this](const std::string& program, const std::vector<std::string>& args) {
      spawned.emplace_back(program, args);
      return true;
    });
  }
  ~Opener() override {
    UrlOpener::set_spawner({});
    device::Facts::current().load(base::Json::object());
  }
};

TEST_F(Opener, OnlyAllowedSchemesAreHandedOverAsOneArgument) {
  // The web and mailto schemes pass without being listed; vykgame and market pass because the
  // fixture's facts name them. Text with no scheme, or with one that starts with a digit, is
  // refused.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/shop?item=1&x=a b;rm -rf ~", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:help@example.org", true},
      {"vykgame://open/room", true},
      {"market://details?id=com.other", true},  // listed as "Market": schemes ignore case
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-n https://example.org", false},
      {"/usr/bin/xterm", false},
      {"ftp://example.org", false},
      {"", false},
      {"https", false},
      {"1http://x", false},
  };
  for (const auto& [url, allowed] : cases) {
    // Emptied for each address, so the size check below counts only this call's launches.
    spawned.clear();
    NativeUtility::TryJump2AppStore(url);
    if (allowed) {
      ASSERT_EQ(spawned.size(), 1u) << url;
      EXPECT_EQ(spawned[0].first, "my-opener");
      EXPECT_EQ(spawned[0].second, std::vector<std::string>{url});
    } else {
      EXPECT_TRUE(spawned.empty()) << url;
    }
  }
}

TEST_F(Opener, AppAddressesOpenOnlyWhenTheirPackageIsInstalled) {
  // These facts take the place of the fixture's and name no opener, so the program falls back to
  // xdg-open.
  device::Facts::current().load(
      base::Json{{"url_schemes", {"vykgame"}}, {"installed_packages", {{"com.vyk.app", 3}}}});
  // The package decides between the addresses: com.vyk.app is installed and gets the app address,
  // com.absent.app is not and gets the web one. The ios address is used in neither case.
  NativeUtility::OpenAppSchemaUrl("https://example.org/web", "ios://x", "vykgame://room", "com.vyk.app");
  NativeUtility::OpenAppSchemaUrl("https://example.org/web", "ios://x", "vykgame://room", "com.absent.app");
  ASSERT_EQ(spawned.size(), 2u);
  EXPECT_EQ(spawned[0].first, "xdg-open");
  EXPECT_EQ(spawned[0].second, std::vector<std::string>{"vykgame://room"});
  EXPECT_EQ(spawned[1].second, std::vector<std::string>{"https://example.org/web"});
}

// Runs a real process, without the recorder. The script writes down its argument count and first
// argument, so a split address would show as a count above 1.
TEST(OpenerProcess, TheProgramGetsTheAddressAsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(engine::Folders::current().persistent()) / "opener-test";
  base::create_folders(folder);
  const fs::path program = folder / "record-args", out = folder / "args.txt";
  base::write_file_atomic(program, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out.string() + "'\n");
  // The file needs execute permission before it can be started as a program.
  fs::permissions(program, fs::perms::owner_all);
  // A shell would split this at the space and the semicolon, run touch and expand $(id). The
  // recorded text must match it exactly, and the file "pwned" must not appear.
  const std::string url = "https://example.org/?q=a b;touch " + (folder / "pwned").string() + "&$(id)";
  // The result is the program's exit status, so run() has waited for it and args.txt can be read
  // straight away. A program that cannot be started gives -1.
  EXPECT_EQ(UrlOpener::run(program.string(), {url}), 0);
  EXPECT_EQ(base::read_file_text(out), "1|" + url);
  EXPECT_FALSE(base::path_exists(folder / "pwned"));
  EXPECT_EQ(UrlOpener::run((folder / "no-such-program").string(), {url}), -1);
  base::remove_tree(folder);
}

}  // namespace
