// The client playing a tour file instead of a player: each stage reached gives a picture, and the
// run fails with one line when a stage is never reached or anything logged an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "support/http_server.h"
#include "support/picture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// One run of the client: the script and the stages go in, and the exit status, a phrase from the
// output and the number of PNG files left behind are checked against the rest.
struct TourCase {
  const char* name;
  const char* main;  ///< the scripts' main file
  const char* stages;
  int status;
  const char* says;
  int pictures;
};

TEST(Tour, StagesGivePicturesAndAMissedStageOrALoggedErrorFailsTheRun) {
  // The cases differ in what ends them. "missed" still leaves one picture, because its splash
  // stage is reached before the stage that never comes. "error" reaches its single stage and saves
  // its picture, yet must exit with 1 because of the logged line.
  const TourCase cases[] = {
      {"reached", "function StartUp() print('up') end",
       R"([{"name": "splash", "wait": "LaunchCanvas/SplashBackground"},
           {"name": "launch", "wait": "LaunchCanvas/LaunchWnd/*", "settle": 3}])",
       0, "tour: launch reached at frame", 2},
      {"missed", "function StartUp() end",
       R"([{"name": "splash", "wait": "LaunchCanvas/SplashBackground"}, {"name": "never", "wait": "No/Such"}])",
       1, "tour: the stage \"never\" was not reached in 1000 frames", 1},
      {"error", "function StartUp() Host.Engine.Debug.LogError('broken') end",
       R"([{"name": "launch", "wait": "LaunchCanvas/LaunchWnd", "settle": 300}])", 1,
       "every stage was reached, but the log has an error: [Error] broken", 1},
  };
  // The cases share one package, so the atlases and settings are written once. Just the main
  // script, the tour file and the picture folder change from case to case.
  Package package;
  fs::create_directories(package.content / "assets/Res/UI/UIAtlas");
  // The launcher preloads the game's late-bound atlases; a package without them logs errors.
  for (const char* atlas : {"Activity", "FxUse", "General", "StoryLevel"})
    base::write_file_atomic(
        package.content / ("assets/Res/UI/UIAtlas/Atlas_" + std::string(atlas) + ".spriteatlas"),
        std::string(R"({"includeInBuild": false, "packables": ["Assets/Res/UI/Dot.png"]})"));
  // All four atlases above name this one picture as their content.
  base::write_file_atomic(package.content / "assets/Res/UI/Dot.png", test_support::png(2, 2));
  test_support::HttpServer geo;
  geo.routes().Get("/geo", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"status": 200, "data": ["GB", "ENG", "x"]})", "application/json");
  });
  // The lookup address points at the local server above, which has to stay alive until the last
  // run is over.
  const fs::path settings = package.data.parent_path() / "tour-settings.json";
  base::write_file_atomic(settings, R"({"crash": {"app_key": "0123456789abcdef0123456789abcdef"},
    "geoip": {"detail_url_format": ")" + geo.url("/geo?t={0}&k={1}") +
                                        R"(", "token_salt": "salt"},
    "device": {"version_code": 1}})");
  for (const auto& c : cases) {
    package.lua(c.main);
    const fs::path tour = package.data.parent_path() / "tour.json";
    const fs::path pictures = package.data.parent_path() / (std::string("tour-") + c.name);
    // Pictures left from an earlier run would be added to the count below.
    fs::remove_all(pictures);
    // The 1000 frames here are the number the "missed" message quotes. The run's own limit of 5000
    // lies beyond it, so the tour gives up first.
    base::write_file_atomic(tour, R"({"frames": 1000, "stages": )" + std::string(c.stages) + "}");
    const auto run = package.run(" --tour " + tour.string() + " --tour-pictures " + pictures.string() +
                                 " --frames 5000 --settings " + settings.string());
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << "\n" << run.output;
    int saved = 0;
    // Each comparison adds 0 or 1. The iterator throws if the folder does not exist, so a run that
    // saves nothing at all stops the test here.
    for (const auto& entry : fs::directory_iterator(pictures)) saved += entry.path().extension() == ".png";
    EXPECT_EQ(saved, c.pictures) << c.name;
  }
}

TEST(Tour, AFaultyTourFileEndsTheRunWithOneLine) {
  Package package;
  const fs::path tour = package.data.parent_path() / "faulty-tour.json";
  // The first of two stages has a repeat of 0, which the expected message treats as repeating for
  // ever, so the stage after it could not be reached.
  base::write_file_atomic(
      tour, std::string(R"({"stages": [{"name": "a", "wait": "X", "repeat": 0}, {"wait": "Y"}]})"));
  const auto run = package.run(" --tour " + tour.string());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("only the tour's last stage may repeat for ever, not \"a\""), std::string::npos)
      << run.output;
}

}  // namespace
