/*
 * Types a string onto a text widget through a coroutine that asks a typed_text::Generator for each
 * successive state. Both TypeText calls store their options and go through Start, which stops the
 * running coroutine before it starts another. Typing to the end, skipping and an empty text all
 * meet in OnTypewritingComplete, which restarts a looping text and raises the completion event.
 * The coroutine handle tells whether typing is under way, so it has to be cleared whenever a run
 * ends.
 */
#include "ui/widgets/text_typer.h"

#include <algorithm>

#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"
#include "ui/widgets/typed_text.h"

reflect::Ref<engine::Text> TextTyper::get_TextComponent() const {
  if (!textComponent && object()) textComponent = object()->GetComponent<engine::Text>();
  return textComponent;
}

void TextTyper::show(const std::string& text) const {
  if (const auto label = get_TextComponent()) label->set_text(text);
}

void TextTyper::StopTyping() {
  if (typeTextCoroutine) StopCoroutine(typeTextCoroutine);
  typeTextCoroutine = nullptr;
}

void TextTyper::TypeText(const std::string& text, bool loop, float printDelay) {
  isLoop = loop;
  prefixText.clear();
  Start(text, printDelay);
}

void TextTyper::TypeTextWithPre(const std::string& prefix, const std::string& text, bool loop,
                                float printDelay) {
  prefixText = prefix;
  isLoop = loop;
  Start(text, printDelay);
}

void TextTyper::Start(const std::string& text, float printDelay) {
  StopTyping();
  defaultPrintDelay = printDelay > 0 ? printDelay : 0.02f;
  // Stored before the activity check, so Skip can still show the text when no coroutine was
  // started.
  printingText = text;
  if (text.empty()) {
    show(std::string());
    OnTypewritingComplete();
    return;
  }
  // Steps of a component on an inactive object would end at once; the call then does nothing.
  if (object() && object()->activeInHierarchy()) typeTextCoroutine = StartCoroutine(TypeTextCharByChar(text));
}

void TextTyper::Skip() {
  StopTyping();
  // Cleared before OnTypewritingComplete, which would otherwise start the text again.
  isLoop = false;
  prefixText.clear();
  show(typed_text::Generator(printingText).Completed());
  OnTypewritingComplete();
}

// `text` is taken by value so that the coroutine keeps its own copy across its waits, whatever
// happens to printingText.
engine::Step TextTyper::TypeTextCharByChar(std::string text) {
  show(std::string());
  const typed_text::Generator generator(text);
  // The loop has no bound of its own and relies on the generator reporting `complete` at the last
  // character, or at once when the text holds nothing but tags.
  for (size_t printed = 0;; ++printed) {
    const typed_text::Typed typed = generator.At(printed);
    show(prefixText + typed.visible);
    characterPrinted->Invoke(typed.last);
    // Only a one-byte character can match, so a multi-byte mark added to the list would not cause
    // a pause. With the default delay of 0.02 s, a comma waits 0.16 s.
    const bool pause =
        typed.last.size() == 1 &&
        std::find(punctutationCharacters.begin(), punctutationCharacters.end(),
                  char16_t(static_cast<unsigned char>(typed.last[0]))) != punctutationCharacters.end();
    const engine::WaitForSeconds wait{typed.delay > 0 ? typed.delay
                                      : pause         ? 8 * defaultPrintDelay
                                                      : defaultPrintDelay};
    co_await wait;
    if (typed.complete) break;
  }
  // Cleared first, because OnTypewritingComplete may store the handle of the next loop here.
  typeTextCoroutine = nullptr;
  OnTypewritingComplete();
}

void TextTyper::OnTypewritingComplete() {
  if (isLoop && !printingText.empty() && object() && object()->activeInHierarchy())
    typeTextCoroutine = StartCoroutine(TypeTextCharByChar(printingText));
  // Raised after every pass of a loop, when the next pass already has its handle, so a listener
  // that calls Skip or TypeText stops that new pass.
  printCompleted->Invoke();
}

VUSK_CLASS(CharacterPrintedEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(PrintCompletedEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(TextTyper, engine::Component) {
  type.field("PrintDelaySetting", &Self::PrintDelaySetting);
  type.field("isLoop", &Self::isLoop);
  type.field("textComponent", &Self::textComponent);
  type.field("printingText", &Self::printingText);
  type.field("prefixText", &Self::prefixText);
  type.field("defaultPrintDelay", &Self::defaultPrintDelay);
  type.property("TextComponent", &Self::get_TextComponent);
  type.property("PrintCompleted", &Self::get_PrintCompleted);
  type.property("CharacterPrinted", &Self::get_CharacterPrinted);
  type.method("TypeText", &Self::TypeText);
  type.method("TypeTextWithPre", &Self::TypeTextWithPre);
  type.method("Skip", &Self::Skip);
  type.method("IsSkippable", &Self::IsSkippable);
}
