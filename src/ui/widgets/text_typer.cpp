#include "ui/widgets/text_typer.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace {

/// The byte length of the UTF-8 sequence that starts with `lead`.
size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

reflect::Ref<engine::Text> TextTyper::get_TextComponent() const {
  if (!textComponent && object()) textComponent = object()->GetComponent<engine::Text>();
  return textComponent;
}

void TextTyper::StopTyping() {
  if (typeTextCoroutine) StopCoroutine(typeTextCoroutine);
  typeTextCoroutine = nullptr;
}

void TextTyper::TypeText(const std::string& text, bool loop, float printDelay) {
  isLoop = loop;
  prefixText.clear();
  StopTyping();
  defaultPrintDelay = printDelay > 0 ? printDelay : 0.02f;
  printingText = text;
  if (text.empty()) {
    if (const auto label = get_TextComponent()) label->set_text(std::string());
    OnTypewritingComplete();
    return;
  }
  // Steps of a component on an inactive object would end at once; the call then does nothing.
  if (object() && object()->activeInHierarchy()) typeTextCoroutine = StartCoroutine(TypeTextCharByChar(text));
}

engine::Step TextTyper::TypeTextCharByChar(std::string text) {
  const auto label = get_TextComponent();
  if (label) label->set_text(std::string());
  size_t printed = 0;
  while (printed < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[printed]);
    printed = std::min(text.size(), printed + sequence_length(lead));
    if (label) label->set_text(prefixText + text.substr(0, printed));
    const bool pause = lead < 0x80 && std::find(punctutationCharacters.begin(), punctutationCharacters.end(),
                                                char16_t(lead)) != punctutationCharacters.end();
    const engine::WaitForSeconds wait{pause ? 8 * defaultPrintDelay : defaultPrintDelay};
    co_await wait;
  }
  typeTextCoroutine = nullptr;
  OnTypewritingComplete();
}

void TextTyper::OnTypewritingComplete() {
  if (isLoop && !printingText.empty() && object() && object()->activeInHierarchy())
    typeTextCoroutine = StartCoroutine(TypeTextCharByChar(printingText));
}

VUSK_CLASS(TextTyper, engine::Component) {
  type.field("PrintDelaySetting", &Self::PrintDelaySetting);
  type.field("isLoop", &Self::isLoop);
  type.field("textComponent", &Self::textComponent);
  type.property("TextComponent", &Self::get_TextComponent);
  type.method("TypeText", &Self::TypeText);
}
