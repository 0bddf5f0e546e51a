/*
 * Searches for a font size by laying the string out at trial sizes, and separately swaps a text
 * for an ellipsis when the engine's own best fit shrinks it too far. GetBestSize takes the box and
 * style from the widget and hands them to the search, which asks GenerateSettings for the settings
 * of each trial layout. The ellipsis component does not use that search: it hooks the text's
 * dirty-vertices callback and reads the size that best fit chose.
 */
#include "ui/widgets/text_fit.h"

#include "base/text.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace VUSK::UI {

reflect::Ref<BestFontSizeManager> BestFontSizeManager::get_Instance() {
  // Callers of this accessor share one _textGenerator, so each trial layout overwrites the one
  // before.
  static const reflect::Ref<BestFontSizeManager> instance = reflect::make<BestFontSizeManager>();
  return instance;
}

engine::TextGenerationSettings BestFontSizeManager::GenerateSettings(
    const engine::TextGenerationSettings& settings, int32_t size) {
  VUSK_HOTFIX_STATIC(&BestFontSizeManager::GenerateSettings, settings, size);
  engine::TextGenerationSettings copy = settings;
  // With best fit left on, the generator would pick a size itself and the trial would say nothing
  // about `size`.
  copy.resizeTextForBestFit = false;
  copy.fontSize = size;
  return copy;
}

int32_t BestFontSizeManager::GetBestSize(const reflect::Ref<engine::Text>& text, int32_t sizeMin,
                                         int32_t sizeMax, int32_t maxLines) {
  VUSK_HOTFIX(&BestFontSizeManager::GetBestSize, text, sizeMin, sizeMax, maxLines);
  try {
    if (!text) throw base::Failure("no text to fit");
    const engine::TextGenerationSettings settings =
        text->GetGenerationSettings(engine::Vector2(text->rectTransform().size()));
    if (text->get_text().empty()) return settings.fontSize;
    return GetBestSizeInternalOpt(text->get_text(), settings, sizeMin, sizeMax, maxLines);
  } catch (const std::exception& e) {
    D::LogException(e);
    return -1;
  }
}

int32_t BestFontSizeManager::GetBestSizeInternalOpt(const std::string& content,
                                                    const engine::TextGenerationSettings& settings,
                                                    int32_t sizeMin, int32_t sizeMax, int32_t maxLines) {
  VUSK_HOTFIX(&BestFontSizeManager::GetBestSizeInternalOpt, content, settings, sizeMin, sizeMax, maxLines);
  int32_t mid = (sizeMin + sizeMax) / 2;
  if (mid >= sizeMax || sizeMin >= mid) return mid;
  // Counted in UTF-16 units rather than UTF-8 bytes, because it is compared with the generator's
  // character count.
  const auto length = static_cast<int32_t>(base::utf16_length(content));
  // Between 10 and 20 the first trial is 15. If every trial fits, they run 15, 17, 18, 19 and 19
  // is returned; if none fits, they run 15, 12, 11 and the loop ends with 10, which is returned
  // without a layout of its own.
  int32_t size = mid;
  while (size < sizeMax && sizeMin < size) {
    if (!_textGenerator->Populate(content, GenerateSettings(settings, size))) return -1;
    const bool fits =
        _textGenerator->characterCountVisible() >= length && _textGenerator->lineCount() <= maxLines;
    if (fits) {
      mid = (sizeMax + size) / 2;
      if (mid >= sizeMax || size >= mid) return mid;
      sizeMin = size;
    } else {
      mid = (size + sizeMin) / 2;
      sizeMax = size;
    }
    size = mid;
  }
  return mid;
}

void BestfitEllipsisTextComponent::Awake() {
  _targetText = object()->GetComponent<engine::Text>();
  if (!_targetText) {
    D::LogError(reflect::Value("_targetText is nil"));
    return;
  }
  _targetText->RegisterDirtyVerticesCallback({this, &BestfitEllipsisTextComponent::CheckTextContent});
}

void BestfitEllipsisTextComponent::OnDestroy() {
  if (!_targetText) {
    D::LogError(reflect::Value("_targetText is nil"));
    return;
  }
  _targetText->UnregisterDirtyVerticesCallback({this, &BestfitEllipsisTextComponent::CheckTextContent});
}

void BestfitEllipsisTextComponent::CheckTextContent() {
  // The set_text at the end can bring this callback round again; the comparison with Ellipsis
  // stops it there.
  if (!_targetText || _targetText->get_text() == Ellipsis || !_targetText->resizeTextForBestFit()) return;
  const auto generator = _targetText->cachedTextGenerator();
  generator->Invalidate();
  engine::TextGenerationSettings settings =
      _targetText->GetGenerationSettings(engine::Vector2(_targetText->rectTransform().size()));
  settings.scaleFactor = 1;
  if (!generator->Populate(_targetText->get_text(), settings)) {
    D::LogError(reflect::Value("Failed to generate fit size"));
    return;
  }
  const int32_t used = generator->fontSizeUsedForBestFit();
  // With a _minSize of 10, a used size of 8 shows the ellipsis, 10 keeps the text, and 0 is not
  // taken as a size.
  if (used != 0 && used < _minSize) _targetText->set_text(std::string(Ellipsis));
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::BestFontSizeManager, reflect::Object) {
  type.static_property("Instance", &Self::get_Instance);
  type.method("GetBestSize", &Self::GetBestSize);
  type.method("GetBestSizeInternalOpt", &Self::GetBestSizeInternalOpt);
  type.method("GenerateSettings", &Self::GenerateSettings);
}

VUSK_CLASS(VUSK::UI::BestfitEllipsisTextComponent, engine::Component) {
  type.field("_targetText", &Self::_targetText);
  type.field("_minSize", &Self::_minSize);
  type.constant("Ellipsis", reflect::Value(std::string(Self::Ellipsis)));
  type.method("CheckTextContent", &Self::CheckTextContent);
}
