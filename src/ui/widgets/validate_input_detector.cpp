/*
 * Picks a validator by filter type and installs it on an input field. The constructor fills the
 * map, so it is ready when Start looks up the configured type.
 */
#include "ui/widgets/validate_input_detector.h"

#include "reflect/builder.h"

namespace VUSK::Engine {

ValidateInputDetector::ValidateInputDetector() {
  // Free functions: the field may keep its validator after this component is gone.
  filterDic[FilterType::EmojiFilter] =
      engine::InputField::OnValidateInput(&ValidateInputDetector::EmojiFilter);
}

void ValidateInputDetector::Start() {
  if (!targetInputField) return;
  const auto found = filterDic.find(filterType);
  targetInputField->m_OnValidateInput =
      found != filterDic.end() ? found->second : engine::InputField::OnValidateInput();
}

char16_t ValidateInputDetector::EmojiFilter(std::string, int32_t, char16_t addedChar) {
  // 0xD800 to 0xDFFF are the UTF-16 surrogates, so U+1F600, which arrives as 0xD83D and 0xDE00,
  // loses both halves; a symbol inside the basic plane, such as U+2764, passes.
  return addedChar >= 0xD800 && addedChar <= 0xDFFF ? u'\0' : addedChar;
}

}  // namespace VUSK::Engine

VUSK_ENUM(VUSK::Engine::FilterType) { type.value("EmojiFilter", VUSK::Engine::FilterType::EmojiFilter); }

VUSK_CLASS(VUSK::Engine::ValidateInputDetector, engine::Component) {
  type.field("targetInputField", &Self::targetInputField);
  type.field("filterType", &Self::filterType);
  type.method("EmojiFilter", &Self::EmojiFilter);
}
