#pragma once
// Typewriter display of a text on the text widget of the same object.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/step/step.h"
#include "engine/text/text.h"

class TextTyper final : public engine::Component {
 public:
  /// Types `text` one character at a time, `printDelay` seconds apart (0.02 s when not positive),
  /// pausing eight times as long after punctuation, on the scaled game clock. With `isLoop` it
  /// starts again after the last character. A new call replaces the running one; an empty text
  /// empties the widget.
  void TypeText(const std::string& text, bool isLoop, float printDelay);

  /// The text widget on this object, found on first use.
  reflect::Ref<engine::Text> get_TextComponent() const;

  float PrintDelaySetting = 0;  ///< set on templates; typing takes its delay from the caller
  std::vector<char16_t> punctutationCharacters{u',', u'!', u'?'};
  bool isLoop = false;
  mutable reflect::Ref<engine::Text> textComponent;
  std::string printingText;
  std::string prefixText;
  float defaultPrintDelay = 0.02f;
  reflect::Ref<engine::StepHandle> typeTextCoroutine;

 private:
  engine::Step TypeTextCharByChar(std::string text);
  void OnTypewritingComplete();
  void StopTyping();
};
