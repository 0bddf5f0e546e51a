#pragma once
// Sizes the content of a button that shows an optional icon and up to two texts in a row: texts
// that fit get their preferred widths, texts that do not get smaller fonts. A row layout on the
// template centres the content.
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"

class SpecialButtonAdaptedCentered final : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  /// Sprite, width, icon and texts of the button, art loaded for `owner`. An empty text hides its
  /// component; a missing one shows it empty.
  void SetButtonSetting(const std::string& btnImgPath, const std::string& owner, float btnW,
                        const std::string& fontName, int32_t fontSize, int32_t OutlineW,
                        const std::string& OutlineCol, const std::string& iconPath, float iconW, float iconH,
                        const std::optional<std::string>& txt1, const std::optional<std::string>& txt2);
  /// Lays the texts out again; runs whenever one of them changes its geometry.
  void OnTextDirty();

  reflect::Ref<engine::RectTransform> SelfRect;
  reflect::Ref<engine::Image> BtnImg;
  std::vector<reflect::Ref<engine::Text>> TextComps;
  reflect::Ref<engine::Image> Icon;
  float EdgeWidth = 20;
  float IntervalWidth = 20;
  float BtnWidth = 400;
  float IconWidth = 90;

 private:
  bool fit_once();

  engine::Graphic::DirtyCallback on_text_dirty_;
  bool laying_out_ = false;
};
