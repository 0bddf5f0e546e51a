#pragma once
// The facade's part of the language switch: walking the windows to re-localise them, and the text
// widgets that carry the localisation components from the start.
#include <cstdint>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/text/text.h"
#include "reflect/value.h"
#include "ui/widgets/localize_components.h"

namespace reflect {
template <class C>
class TypeBuilder;
}

namespace VUSK::UI {

class UIManager;

struct UIManagerLocalize {
  /// Every window under CommonUIRoot follows the player's current language.
  static void ApplyLanguageChange();
  /// Depth first below `transform` (CommonUIRoot for none), the node itself not included.
  static void _DoApplyLanguageChange(const reflect::Value& transform);
  static void SetLocalLocalizeLayoutTextFix(const reflect::Ref<engine::Text>& text, bool forceFix,
                                            bool autoRTLFix);
  static void ChangeThemeViewAutoBuilder(const reflect::Value& go, const std::string& postfix,
                                         const std::string& ownerId);
  static reflect::Ref<LocalizeFont> Vello_GetLocalizeFont(const reflect::Value& go, const std::string& path);
  /// A child `goName` of `parent` with a text, its outline effects and the three localisation parts.
  static reflect::Ref<engine::Text> Vello_KAGUAddTextComp(const reflect::Value& parent,
                                                          const std::string& goName);
  /// Forces the routed font `fontName` and sets the size; none (logged) without the parts it needs.
  static reflect::Ref<engine::Text> Vello_KAGUInitText(const reflect::Value& go, const std::string& fontName,
                                                       int32_t size);

  static void describe(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
