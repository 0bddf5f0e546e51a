/*
 * Fills Options from the command line in two passes. CLI11 first stores the values and runs the
 * range checks; then the window size is split and the package, settings and tour paths are looked
 * up on disk. A failed step prints one line and returns status 2, possibly with Options partly
 * filled, so the caller should go on only when nothing is returned.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace app {

namespace {

/// Whole decimal numbers from `low` to `high`, read whole: CLI11's own ranges take any real number and
/// print their limits as such, and its conversion of a number too large for a long keeps the maximum.
CLI::Validator whole_number(long low, long high) {
  // CLI11 takes an empty string from the check as acceptance and other text as the error message.
  // The last argument is the description.
  return CLI::Validator(
      [low, high](std::string& text) -> std::string {
        long value = 0;
        // from_chars stops at the first character that is not part of the number, so "12x" yields
        // 12 with the end short of the text and is refused. A number too large for a long sets the
        // error instead of being clipped.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && value >= low && value <= high)
          return {};
        return "a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               " is expected, not \"" + text + "\"";
      },
      "INT in [" + std::to_string(low) + " - " + std::to_string(high) + "]");
}

// Splits at the first "x" and writes width and height only when both parts are good, so a refused
// text leaves the defaults alone.
bool parse_size(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  try {
    size_t used_w = 0, used_h = 0;
    const int w = std::stoi(text.substr(0, x), &used_w);
    const int h = std::stoi(text.substr(x + 1), &used_h);
    // stoi ignores trailing characters, so the used counts must cover each part. "1280x720" has x
    // at 4 and uses 4 and 3 characters; "1280x720p" uses 3 of the last 4 and is refused.
    if (used_w != x || used_h != text.size() - x - 1 || w < 1 || h < 1 || w > 16384 || h > 16384)
      return false;
    width = w;
    height = h;
    return true;
  } catch (const std::exception&) {
    // stoi throws on an empty part, as in "x720", and on a number beyond int.
    return false;
  }
}

}  // namespace

std::optional<int> parse_options(int argc, char** argv, Options& options) {
  CLI::App cli{"vusk: the game client"};
  std::string size;
  cli.add_option("--package", options.package, "the application package folder")->required();
  cli.add_option("--data", options.data, "the folder for every file the client writes");
  cli.add_option("--settings", options.settings, "a JSON file with endpoints, keys and device facts");
  cli.add_flag("--development", options.development, "run offline as a development build");
  cli.add_flag("--headless", options.headless, "draw without a window");
  cli.add_option("--size", size, "the window size, WxH");
  cli.add_option("--fixed-step", options.fixed_step_ms,
                 "run frames of this many milliseconds without waiting")
      ->check(whole_number(1, 1000));
  cli.add_option("--frames", options.frames, "quit after this many frames")
      ->check(whole_number(1, std::numeric_limits<long>::max()));
  cli.add_option("--screenshot", options.screenshot, "save the last frame to this PNG file");
  cli.add_option("--audio-file", options.audio_file, "write what the mixer plays to this WAV file");
  cli.add_option("--tour", options.tour, "play this tour file: wait for each stage, save its picture, tap");
  cli.add_option("--tour-pictures", options.tour_pictures, "the folder for the tour's pictures");
  cli.allow_extras();  // scripts read their own arguments from the command line
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    // Prints the help text and gives status 0.
    return cli.exit(help);
  } catch (const CLI::ParseError& error) {
    std::fprintf(stderr, "vusk: %s\n", error.what());
    return 2;
  }
  if (!size.empty() && !parse_size(size, options.width, options.height)) {
    std::fprintf(stderr, "vusk: --size wants WxH, as 1280x720, not \"%s\"\n", size.c_str());
    return 2;
  }
  // With an error code the lookups do not throw: a path that cannot be examined counts as missing.
  std::error_code error;
  if (!std::filesystem::is_directory(options.package, error)) {
    std::fprintf(stderr, "vusk: the package folder \"%s\" does not exist\n", options.package.c_str());
    return 2;
  }
  if (!options.settings.empty() && !std::filesystem::is_regular_file(options.settings, error)) {
    std::fprintf(stderr, "vusk: the settings file \"%s\" does not exist\n", options.settings.c_str());
    return 2;
  }
  if (!options.tour.empty() && !std::filesystem::is_regular_file(options.tour, error)) {
    std::fprintf(stderr, "vusk: the tour file \"%s\" does not exist\n", options.tour.c_str());
    return 2;
  }
  // Packaged files are read by address, which a relative folder does not make.
  options.package = std::filesystem::absolute(options.package, error).string();
  // An empty data folder must stay empty, since that selects the XDG folders.
  if (!options.data.empty()) options.data = std::filesystem::absolute(options.data, error).string();
  // Copies the whole command line, program name and parsed options included. It appends, so
  // Options should arrive with no arguments in it.
  for (int i = 0; i < argc; ++i) options.arguments.emplace_back(argv[i]);
  return std::nullopt;
}

}  // namespace app
