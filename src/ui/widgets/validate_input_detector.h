#pragma once
// Keeps characters outside the basic plane (emoji and the like) out of an input field.
#include <map>
#include <string>

#include "engine/canvas/input_field.h"
#include "engine/scene/component.h"

namespace VUSK::Engine {

enum class FilterType : int32_t { EmojiFilter = 1 };

class ValidateInputDetector : public engine::Component {
 public:
  ValidateInputDetector();

  /// Makes the validator of `filterType` the one of `targetInputField`; a type without one leaves the
  /// field without validation.
  void Start() override;

  /// The unit unchanged, or NUL (refused) for either half of a surrogate pair.
  static char16_t EmojiFilter(std::string text, int32_t charIndex, char16_t addedChar);

  reflect::Ref<engine::InputField> targetInputField;
  FilterType filterType{};  ///< none until the template names one
  std::map<FilterType, engine::InputField::OnValidateInput> filterDic;
};

}  // namespace VUSK::Engine
