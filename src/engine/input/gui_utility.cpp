/*
 * Reads and writes the clipboard through the current display, or through a string in the process
 * when there is none. The two are not synchronised: text set without a display is not copied to
 * one that appears later.
 */
#include "engine/input/gui_utility.h"

#include "engine/render/display.h"
#include "reflect/builder.h"

namespace engine {

namespace {
std::string& own_buffer() {
  static std::string text;
  return text;
}
}  // namespace

std::string GUIUtility::systemCopyBuffer() {
  const Display* display = Display::current();
  return display ? display->clipboard_text() : own_buffer();
}

void GUIUtility::set_systemCopyBuffer(const std::string& text) {
  if (Display* display = Display::current()) {
    display->set_clipboard_text(text);
  } else {
    own_buffer() = text;
  }
}

}  // namespace engine

VUSK_CLASS(engine::GUIUtility, void) {
  using engine::GUIUtility;
  type.static_property("systemCopyBuffer", &GUIUtility::systemCopyBuffer, &GUIUtility::set_systemCopyBuffer);
}
