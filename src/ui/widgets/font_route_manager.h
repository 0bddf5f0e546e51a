#pragma once
// Which font file a text shows in a language, as the scripts register it at start, and the grey look
// of a button's texts while the button cannot be pressed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/canvas/selectable.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "reflect/object.h"

namespace VUSK::UI {

/// Main thread only. Nothing is ever removed from the tables.
class FontRouteManager final : public reflect::Object {
 public:
  static reflect::Ref<FontRouteManager> get_Instance();

  /// (language, name of `fontOrigin`) -> `fontChange`; a second registration of one pair fails.
  void Initialize(const std::string& fontOrigin, const std::string& language, const std::string& fontChange);
  void InitalizeSpecial(const std::string& fontOrigin, const std::string& language,
                        const std::string& fontChange);
  void InitializeFinish() { Initialized = true; }
  std::optional<std::string> GetRouteFontPath(const std::string& fontNameOrigin, const std::string& language,
                                              bool isSpecial) const;
  /// The file name without its extension; none (logged once) when the last "." is not after the
  /// last "/".
  std::optional<std::string> GetFontName(const std::string& fontPath);
  std::optional<std::string> GetFontPath(const std::string& fontName) const;

  using RouteTable = std::map<std::pair<std::string, std::string>, std::string>;  // (language, name)
  RouteTable _fontRouteDict;
  RouteTable _specialFontRouteDict;
  std::unordered_map<std::string, std::string> _fontPathDict;
  std::unordered_map<std::string, std::optional<std::string>> _fontPathToNameDict;
  bool Initialized = false;

 private:
  void add(RouteTable& table, const std::string& fontOrigin, const std::string& language,
           const std::string& fontChange);
  void TryAddFontPath(const std::string& fontPath);
};

/// A colour that was recorded, or nothing.
struct ColorItem {
  using IsReflectedValue = void;
  bool m_bExist = false;
  engine::Color m_Color{-1, -1, -1, 1};
  ColorItem() = default;
  ColorItem(bool bExsit, engine::Color color) : m_bExist(bExsit), m_Color(color) {}
  void Set(engine::Color color) {
    m_bExist = true;
    m_Color = color;
  }
  bool get_Exist() const { return m_bExist; }
  void set_Exist(bool exist) { m_bExist = exist; }
  engine::Color get_ColorValue() const { return m_Color; }
  void set_ColorValue(engine::Color color) { m_Color = color; }
  std::string ToString() const;
};

struct FontTextColorAttr {
  using IsReflectedValue = void;
  ColorItem TextColor, OutlineColor, ShadowColor, NewOutlineColor;
  std::string ToString() const;
};

/// Per widget id (the scripts' number) and text object, the colours that greying out replaced; the
/// first record of a pair wins, so a second greying still restores the original colours.
class FontDisableManager final {
 public:
  static inline const engine::Color FONT_DISABLE_COLOR{0.921f, 0.921f, 0.921f, 1};
  static inline const engine::Color OUTLINE_DISABLE_COLOR{0.3882353f, 0.3882353f, 0.3882353f, 1};
  static inline const engine::Color SHADOW_DISABLE_COLOR{0, 0, 0, 1};

  using ObjectRef = reflect::Ref<engine::SceneObject>;
  static std::optional<FontTextColorAttr> GenFontTextAttr(const ObjectRef& object);
  static void SetTextDisableStateImpl(const ObjectRef& object);
  static void RestoreFontTextStateByAttr(const ObjectRef& object, const FontTextColorAttr& attr);
  static void SetTextDisableState(int32_t widgetId, const ObjectRef& object);
  static void RestoreTextDisableState(int32_t widgetId, const ObjectRef& object);
  static void SetButtonDisableState(const ObjectRef& object);
  static void RestoreButtonDisableState(const ObjectRef& object);
  static void UpdateTextState(int32_t widgetId, const reflect::Ref<engine::Selectable>& button);
  static void CleanTextDisableState(int32_t widgetId);
  static void DumpFontTextDisableDicInfo();

  static inline std::map<int32_t, std::unordered_map<ObjectRef, FontTextColorAttr>> m_FontOrgColorDic;
};

}  // namespace VUSK::UI
