#pragma once
// The clipboard, as text fields and scripts reach it.
#include <string>

namespace engine {

class GUIUtility {
 public:
  /// The window system's clipboard while a window is open; otherwise one kept in the process.
  static std::string systemCopyBuffer();
  static void set_systemCopyBuffer(const std::string& text);
};

}  // namespace engine
