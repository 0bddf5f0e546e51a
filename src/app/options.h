#pragma once
// The client's command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string package;       ///< the application package folder
  std::string data;          ///< every file the client writes; empty for the XDG folders
  std::string settings;      ///< one JSON file with endpoints, keys and device facts
  bool development = false;  ///< the version text becomes "Development Build"
  bool headless = false;
  int width = 1280, height = 720;  ///< --size WxH
  std::optional<int> fixed_step_ms;
  std::optional<long> frames;
  std::string screenshot;
  std::string audio_file;              ///< what the mixer plays, on the frame clock
  std::string tour;                    ///< a tour file to play instead of a player
  std::string tour_pictures;           ///< where the tour's pictures go; empty for the data folder's "tour"
  std::vector<std::string> arguments;  ///< everything as given, for the scripts' command line
};

/// Parses the arguments. Returns the exit status to end with at once (help, or a bad argument after
/// one clear line on standard error), or nothing to go on.
std::optional<int> parse_options(int argc, char** argv, Options& options);

}  // namespace app
