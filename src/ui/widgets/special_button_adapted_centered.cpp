/*
 * Applies a button's art, icon and texts, then fits the texts into the width that is left.
 * SetButtonSetting stores the widths that the fitting reads, fills the components and ends in
 * OnTextDirty. Awake also registers OnTextDirty with the texts, so a later change of a text fits
 * them again. OnTextDirty repeats fit_once until no font size changes, with laying_out_ blocking
 * calls that come back in from its own changes.
 */
#include "ui/widgets/special_button_adapted_centered.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager_assets.h"
#include "ui/facade/ui_manager_localize.h"
#include "ui/facade/ui_manager_styling.h"

using VUSK::UI::UIManagerAssets;
using VUSK::UI::UIManagerLocalize;
using VUSK::UI::UIManagerStyling;

void SpecialButtonAdaptedCentered::Awake() {
  reflect::Ref<SpecialButtonAdaptedCentered> self(this);
  // Kept in a member so that OnDestroy can unregister the same callback that was registered here.
  on_text_dirty_ = engine::Graphic::DirtyCallback::from([self] {
    if (self) self->OnTextDirty();
  });
  for (const auto& text : TextComps)
    if (text) text->RegisterDirtyVerticesCallback(on_text_dirty_);
}

void SpecialButtonAdaptedCentered::OnDestroy() {
  for (const auto& text : TextComps)
    if (text) text->UnregisterDirtyVerticesCallback(on_text_dirty_);
  on_text_dirty_ = {};  // it holds this component
}

void SpecialButtonAdaptedCentered::SetButtonSetting(const std::string& btnImgPath, const std::string& owner,
                                                    float btnW, const std::string& fontName, int32_t fontSize,
                                                    int32_t OutlineW, const std::string& OutlineCol,
                                                    const std::string& iconPath, float iconW, float iconH,
                                                    const std::optional<std::string>& txt1,
                                                    const std::optional<std::string>& txt2) {
  VUSK_HOTFIX(&SpecialButtonAdaptedCentered::SetButtonSetting, btnImgPath, owner, btnW, fontName, fontSize,
              OutlineW, OutlineCol, iconPath, iconW, iconH, txt1, txt2);
  // Stored before the texts are touched: a change below can run fit_once at once, and it reads
  // this width.
  BtnWidth = btnW;
  if (SelfRect) SelfRect->set_size_delta({btnW, SelfRect->size_delta().y});
  UIManagerAssets::Vello_KAGUImageLoadSpriteNew(reflect::Value(BtnImg), btnImgPath, owner, nullptr);

  IconWidth = iconW;
  if (Icon) {
    const bool shown = !iconPath.empty() && iconW > 0;
    Icon->object()->SetActive(shown);
    if (shown) {
      if (auto* rect = Icon->transform().as_rect()) rect->set_size_delta({iconW, iconH});
      // A path names a material; a bare name a sprite of the atlases.
      if (iconPath.find('/') != std::string::npos)
        UIManagerAssets::Vello_KAGUImageLoadUIMaterial(reflect::Value(Icon), iconPath, owner);
      else
        UIManagerAssets::Vello_KAGUImageLoadSpriteNew(reflect::Value(Icon), iconPath, owner, nullptr);
    }
  }

  const std::optional<std::string>* texts[] = {&txt1, &txt2};
  // Two values at most are handed out, or fewer when there are fewer components. Texts past the
  // second keep their content, but fit_once still counts them while they are active.
  for (size_t i = 0; i < 2 && i < TextComps.size(); ++i) {
    const auto& text = TextComps[i];
    if (!text) continue;
    const auto& value = *texts[i];
    const bool shown = !value || !value->empty();
    text->object()->SetActive(shown);
    if (!shown) continue;
    const reflect::Value go(text->gameObject());
    UIManagerLocalize::Vello_KAGUInitText(go, fontName, fontSize);
    UIManagerStyling::Vello_KAGUModifyOutlineOptWidth(go, OutlineW);
    UIManagerStyling::Vello_KAGUModifyOutlineOptColor2(go, OutlineCol);
    text->set_text(value.value_or(std::string()));
  }
  // Texts that stayed as they were raise nothing, yet the width around them may have changed.
  OnTextDirty();
}

void SpecialButtonAdaptedCentered::OnTextDirty() {
  VUSK_HOTFIX(&SpecialButtonAdaptedCentered::OnTextDirty);
  // The layout's own changes dirty the texts again; they are laid out here until they settle.
  if (laying_out_) return;
  laying_out_ = true;
  // Another pass is needed after a font change because the preferred widths have to be measured
  // again. The limit of 32 ends a layout that never settles.
  for (int pass = 0; pass < 32 && fit_once(); ++pass) {
  }
  laying_out_ = false;
}

// One pass: adds up the preferred widths of the active texts, then either sets widths or shrinks
// fonts. Returns true when a font size changed, which asks for another pass.
bool SpecialButtonAdaptedCentered::fit_once() {
  int count = 0;
  float sum = 0;
  for (const auto& text : TextComps) {
    if (!text || !text->object()->activeInHierarchy()) continue;
    ++count;
    sum += text->preferredWidth();
  }
  const int items = count + (IconWidth > 0 ? 1 : 0);
  // Gaps lie between items, the icon being one of them. With width 400, edges 20, icon 90,
  // interval 20 and two texts there are 3 items, so gaps are 40 and 400 - 40 - 90 - 40 = 230 is
  // available.
  const float gaps = items >= 2 ? IntervalWidth * static_cast<float>(items - 1) : 0;
  const float available = BtnWidth - 2 * EdgeWidth - IconWidth - gaps;

  bool resized = false;
  for (const auto& text : TextComps) {
    if (!text) continue;
    // The sum was taken before this loop, so all texts take the same branch even while their sizes
    // change. An exact fit counts as too wide.
    if (sum < available) {
      if (auto* rect = text->transform().as_rect())
        rect->set_size_delta({text->preferredWidth(), rect->size_delta().y});
    } else if (text->object()->activeInHierarchy() && sum > 0) {
      const int32_t size = text->fontSize();
      // Taking the font size off the available width shrinks further than plain proportion would.
      // With 230 available, sum 460 and size 30 it gives 200 / 460 * 30, floored to 13 instead of
      // 15. When less than one font size is available the result is negative, and the next line
      // raises it to 1.
      const auto smaller = static_cast<int32_t>(
          std::floor((available - static_cast<float>(size)) / sum * static_cast<float>(size)));
      const int32_t next = std::max(smaller, 1);  // a font never shrinks away
      // A text already at size 1 reports no change, which lets the passes end even if it still
      // does not fit.
      if (next != size) {
        text->set_fontSize(next);
        resized = true;
      }
    }
  }
  return resized;
}

VUSK_CLASS(SpecialButtonAdaptedCentered, engine::Component) {
  type.field("SelfRect", &Self::SelfRect);
  type.field("BtnImg", &Self::BtnImg);
  type.field("TextComps", &Self::TextComps);
  type.field("Icon", &Self::Icon);
  type.field("EdgeWidth", &Self::EdgeWidth);
  type.field("IntervalWidth", &Self::IntervalWidth);
  type.field("BtnWidth", &Self::BtnWidth);
  type.field("IconWidth", &Self::IconWidth);
  type.method("SetButtonSetting", &Self::SetButtonSetting);
  type.method("OnTextDirty", &Self::OnTextDirty);
}
