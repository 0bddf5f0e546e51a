#pragma once
// Fitting text to its box: the largest font size that fits in a number of lines, and an ellipsis
// in place of a text that best fit had to shrink below a minimum.
#include <string>

#include "engine/scene/component.h"
#include "engine/text/text.h"
#include "engine/text/text_generator.h"

namespace VUSK::UI {

class BestFontSizeManager final : public reflect::Object {
 public:
  static reflect::Ref<BestFontSizeManager> get_Instance();

  /// The largest size in [sizeMin, sizeMax) at which the text's string shows whole in at most
  /// maxLines lines of its box; the current size for an empty string, -1 on failure.
  int32_t GetBestSize(const reflect::Ref<engine::Text>& text, int32_t sizeMin, int32_t sizeMax,
                      int32_t maxLines);
  /// The binary search on explicit settings; -1 when a layout fails.
  int32_t GetBestSizeInternalOpt(const std::string& content, const engine::TextGenerationSettings& settings,
                                 int32_t sizeMin, int32_t sizeMax, int32_t maxLines);
  /// The settings with best fit off and the font size set.
  static engine::TextGenerationSettings GenerateSettings(const engine::TextGenerationSettings& settings,
                                                         int32_t size);

  reflect::Ref<engine::TextGenerator> _textGenerator = reflect::make<engine::TextGenerator>();
};

class BestfitEllipsisTextComponent final : public engine::Component {
 public:
  static constexpr const char* Ellipsis = "...";

  void Awake() override;
  void OnDestroy() override;
  /// Shows the ellipsis when best fit went below _minSize; runs whenever the text's mesh is due.
  void CheckTextContent();

  reflect::Ref<engine::Text> _targetText;
  int32_t _minSize = 10;
};

}  // namespace VUSK::UI
