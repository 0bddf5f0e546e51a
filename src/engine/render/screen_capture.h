#pragma once
// Saving frames as pictures.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class ScreenCapture {
 public:
  /// Saves the frame as PNG once it is drawn. A relative name lands in the persistent folder. The
  /// file appears whole: it is written beside its place, then renamed.
  static void CaptureScreenshot(const std::string& filename, int32_t superSize = 1);
  /// Writes the screen buffer as it is now; false without a display or when the file cannot be
  /// written (logged).
  static bool save(const std::filesystem::path& path);
  /// Writes the captures asked for; the pass calls it when the frame is drawn.
  static void flush();
};

}  // namespace engine
