// The engine patch with real processes: a start of the client downloads a signed engine archive from
// a loopback site and stages it; the next start of the same executable runs the staged build; a
// tampered archive is never unpacked or run; a staged build that cannot be executed falls back to
// the shipped one, as does one that never comes up; and the scripts' return to the base build holds
// from the next start on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "app/client_package.h"
#include "base/base64.h"
#include "base/file.h"
#include "base/signature.h"
#include "device/desktop/bootstrap_loader.h"
#include "engine_archive_writer.h"
#include "support/http_server.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Downloads and stages the published build, then quits with the engine patch's result.
const char* kPatch = R"(
function StartUp()
  print("code version " .. Host.CClientVersion.g_CodeVersionInfo)
  Host.GameMain.StartDownLoadEnginePatch()
  Host.CTickMgr.RegisterTick_lua(function()
    local patches = Host.PatchMgr.Inst
    if patches.EngineStatus == Host.EnumEnginePatchStatus.Done then
      print("engine result " .. patches.EngineResult)
      Host.Engine.Application.Quit(3)
    end
  end, 20)
end
)";

// Reports which build is running and quits with 4. The shipped build prints 103541 and the staged
// one 103542, so the version line tells the two apart.
const char* kReport = R"(
function StartUp()
  print("code version " .. Host.CClientVersion.g_CodeVersionInfo)
  Host.Engine.Application.Quit(4)
end
)";

// Its status of 5 differs from the 3 and 4 of the other scripts, so a test can tell that this very
// script ran to its end.
const char* kBackToBase = R"(
function StartUp()
  print("code version " .. Host.CClientVersion.g_CodeVersionInfo)
  Host.GameMain.BackToBaseEngineVersion()
  Host.Engine.Application.Quit(5)
end
)";

bool has(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

// Holds one package, one site and one key pair for a test. The data folder lives as long as the
// fixture, which is what lets a build staged by one start be found by the next. Members are
// initialised in the order they are declared, so `package` has to stay above `staged`, which is
// built from its data folder.
struct EngineBootstrap : ::testing::Test {
  Package package;
  test_support::HttpServer site;
  base::SigningKeyPair key = base::make_signing_key_pair();
  fs::path staged = package.data / "data/patch_engine" / device::bootstrap::kStagedLibraryFile;
  // What the site serves. It is empty until `publish` fills it, and a test may alter it
  // afterwards.
  base::Bytes archive;
  std::string signature;

  EngineBootstrap() {
    // The client gets only the public half of the key. The private half stays in the fixture,
    // where `publish` signs with it.
    base::write_file_atomic(package.root / "engine_patch_public_key.pem", std::string_view(key.public_pem));
    const std::string abi = device::bootstrap::arch_abi();
    site.routes().Get("/engine_version.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("103542\n", "text/plain");
    });
    // Must agree with the URL pattern in the settings below: {0} is filled with the architecture
    // and {1} with the version, which gives this very path.
    const std::string path = "/engine/" + abi + "/103542/vusk.zip";
    // The handler reads `archive` through `this` on each request, so it serves whatever the member
    // holds by then, not what it held when the route was set up.
    site.routes().Get(path, [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(archive.begin(), archive.end()), "application/zip");
    });
    // The signature is fetched from the archive's own address with ".sig" added.
    site.routes().Get(path + ".sig", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(signature, "text/plain");
    });
    const fs::path settings = package.data.parent_path() / "engine-settings.json";
    // The site's addresses are known only once it exists, so they reach the client through a
    // settings file written here and not through the package's own config.
    base::write_file_atomic(settings, std::string_view(nlohmann::json{
                                          {"build_config",
                                           {{"engine_patch_version_url", site.url("/engine_version.txt")},
                                            {"engine_patch_url", site.url("/engine/{0}/{1}/vusk.zip")}}},
                                          {"device", {{"network_info", 1}}}}
                                                           .dump()));
    settings_argument = " --settings " + settings.string();
  }

  // Publishes `executable` as build 103542, signed with the package's key.
  void publish(const std::string& executable) {
    const fs::path file = package.data.parent_path() / "published-vusk";
    base::write_file_atomic(file, std::string_view(executable));
    archive = pack::write_engine_archive({file, "103542", device::bootstrap::arch_abi()});
    // The signature covers the finished archive byte for byte, so it has to be made after the
    // archive. Any later change to `archive` leaves the two at odds.
    signature = base::base64_encode(base::sign_ed25519(key.private_pem, archive));
  }
  // A staged build that says where it runs from, then is the real client.
  static std::string marking_build() {
    // `$0` is the path the script was started from, which proves that the staged copy ran. `exec`
    // then puts the client in the shell's place with the same arguments, so the output and exit
    // status that follow are the client's own.
    return "#!/bin/sh\necho \"staged build at $0\"\nexec " + std::string(VUSK_TEST_BINARY_DIR) +
           "/bin/vusk \"$@\"\n";
  }
  // Swaps the scripts and starts the client again on the same data folder. The frame limit ends a
  // run whose script never quits.
  apptest::Outcome start(const char* scripts) {
    package.scripts(scripts);
    return package.run(settings_argument + " --frames 20000");
  }

  std::string settings_argument;
};

TEST_F(EngineBootstrap, TheStagedBuildRunsFromTheNextStartUntilTheScriptsReturnToTheBaseBuild) {
  publish(marking_build());
  const auto patched = start(kPatch);
  EXPECT_EQ(patched.status, 3) << patched.output;
  // The start that stages the new build still reports the old version, since the choice of build
  // is made as a process starts.
  EXPECT_TRUE(has(patched.output, "LUA: code version 103541")) << patched.output;
  // Across these tests, result 6 goes with a build that was staged and result 4 with an archive
  // that was refused.
  EXPECT_TRUE(has(patched.output, "LUA: engine result 6")) << patched.output;
  ASSERT_TRUE(base::file_exists(staged));

  const auto next = start(kBackToBase);
  EXPECT_EQ(next.status, 5) << next.output;
  EXPECT_TRUE(has(next.output, "staged build at " + staged.string())) << next.output;
  EXPECT_TRUE(has(next.output, "LUA: code version 103542")) << next.output;
  // The return to the base build removes the staged file at once, while the process started from
  // it still finishes its run with status 5.
  EXPECT_FALSE(base::path_exists(staged));

  const auto base_again = start(kReport);
  EXPECT_EQ(base_again.status, 4) << base_again.output;
  EXPECT_FALSE(has(base_again.output, "staged build")) << base_again.output;
  EXPECT_TRUE(has(base_again.output, "LUA: code version 103541")) << base_again.output;
}

TEST_F(EngineBootstrap, ATamperedArchiveIsNeitherUnpackedNorRun) {
  publish(marking_build());
  // Flips a single bit after signing, so the signature is well formed but belongs to other bytes.
  archive[archive.size() / 3] ^= 0x20;
  const auto patched = start(kPatch);
  EXPECT_TRUE(has(patched.output, "LUA: engine result 4")) << patched.output;
  EXPECT_TRUE(has(patched.output, "refused: the signature does not match the archive")) << patched.output;
  // Checks the unpacked library's name as well as the staged one, so an archive that was unpacked
  // but not chosen would also be caught.
  EXPECT_FALSE(base::path_exists(staged.parent_path() / device::bootstrap::kLibraryFile));
  EXPECT_FALSE(base::path_exists(staged));

  const auto next = start(kReport);
  EXPECT_EQ(next.status, 4) << next.output;
  EXPECT_FALSE(has(next.output, "staged build")) << next.output;
  EXPECT_TRUE(has(next.output, "LUA: code version 103541")) << next.output;
}

TEST_F(EngineBootstrap, AStagedBuildThatCannotBeExecutedFallsBackToTheShippedOne) {
  // Correctly signed and packed, so the download succeeds with result 6. The text is neither a
  // binary nor a script with a "#!" line, so the failure comes only when the next start tries to
  // execute it.
  publish("this is not a program");
  const auto patched = start(kPatch);
  EXPECT_TRUE(has(patched.output, "LUA: engine result 6")) << patched.output;
  ASSERT_TRUE(base::file_exists(staged));

  const auto next = start(kReport);
  // The shipped build takes over within the same start, so the script still runs and quits with
  // its own 4.
  EXPECT_EQ(next.status, 4) << next.output;
  EXPECT_TRUE(has(next.output, "cannot execute the staged build " + staged.string())) << next.output;
  EXPECT_TRUE(has(next.output, "LUA: code version 103541")) << next.output;

  // A staged build changed after it was chosen is not run either.
  publish(marking_build());
  ASSERT_TRUE(has(start(kPatch).output, "LUA: engine result 6"));
  // The added line is a shell comment, so the file would still run. Only its content differs from
  // what was staged, and that alone has to be enough to refuse it.
  base::write_file_atomic(staged, std::string_view(marking_build() + "# changed\n"));
  const auto damaged = start(kReport);
  EXPECT_EQ(damaged.status, 4) << damaged.output;
  EXPECT_TRUE(has(damaged.output, "is missing or damaged; running the shipped build")) << damaged.output;
  EXPECT_FALSE(has(damaged.output, "staged build at")) << damaged.output;
}

TEST_F(EngineBootstrap, AStagedBuildThatNeverComesUpIsGivenUpAfterTwoStarts) {
  // Unlike a file that cannot be executed, this one does start, and then ends before any client is
  // up. Its 9 matches none of the scripts' statuses.
  publish("#!/bin/sh\necho staged but broken\nexit 9\n");
  ASSERT_TRUE(has(start(kPatch).output, "LUA: engine result 6"));
  // Both starts hand over to the broken build and end with its status. Only the third start gives
  // it up, so a build gets a second chance after one failed start.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto broken = start(kReport);
    EXPECT_EQ(broken.status, 9) << broken.output;
    EXPECT_TRUE(has(broken.output, "staged but broken")) << broken.output;
  }
  const auto shipped = start(kReport);
  EXPECT_EQ(shipped.status, 4) << shipped.output;
  EXPECT_TRUE(has(shipped.output, "did not come up on its last starts; running the shipped build"))
      << shipped.output;
  EXPECT_TRUE(has(shipped.output, "LUA: code version 103541")) << shipped.output;
}

}  // namespace
