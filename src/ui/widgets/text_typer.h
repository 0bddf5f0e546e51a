#pragma once
// Typewriter display of a text on the text widget of the same object.
#include <string>
#include <vector>

#include "engine/canvas/selectable.h"
#include "engine/scene/component.h"
#include "engine/step/step.h"
#include "engine/text/text.h"

/// Raised with each character as it is typed.
class CharacterPrintedEvent : public engine::UIEvent<std::string> {};
/// Raised when a text is typed out, skipped or empty.
class PrintCompletedEvent : public engine::UIEvent<> {};

class TextTyper final : public engine::Component {
 public:
  /// Types `text` one character at a time, `printDelay` seconds apart (0.02 s when not positive),
  /// pausing eight times as long after punctuation, on the scaled game clock. With `isLoop` it
  /// starts again after the last character. A new call replaces the running one; an empty text
  /// empties the widget and completes at once.
  void TypeText(const std::string& text, bool isLoop, float printDelay);
  /// The same, with `prefix` shown before the typed part.
  void TypeTextWithPre(const std::string& prefix, const std::string& text, bool isLoop, float printDelay);
  /// Shows the whole text without the prefix and completes, no longer looping.
  void Skip();
  /// True while typing.
  bool IsSkippable() const { return typeTextCoroutine.alive(); }

  /// The text widget on this object, found on first use.
  reflect::Ref<engine::Text> get_TextComponent() const;
  reflect::Ref<PrintCompletedEvent> get_PrintCompleted() const { return printCompleted; }
  reflect::Ref<CharacterPrintedEvent> get_CharacterPrinted() const { return characterPrinted; }

  float PrintDelaySetting = 0;  ///< set on templates; typing takes its delay from the caller
  std::vector<char16_t> punctutationCharacters{u',', u'!', u'?'};
  reflect::Ref<PrintCompletedEvent> printCompleted = reflect::make<PrintCompletedEvent>();
  reflect::Ref<CharacterPrintedEvent> characterPrinted = reflect::make<CharacterPrintedEvent>();
  bool isLoop = false;
  mutable reflect::Ref<engine::Text> textComponent;
  std::string printingText;
  std::string prefixText;
  float defaultPrintDelay = 0.02f;
  reflect::Ref<engine::StepHandle> typeTextCoroutine;

 private:
  void Start(const std::string& text, float printDelay);
  engine::Step TypeTextCharByChar(std::string text);
  void OnTypewritingComplete();
  void StopTyping();
  void show(const std::string& text) const;
};
