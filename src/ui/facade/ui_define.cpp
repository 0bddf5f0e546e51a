/*
 * Keeps the process-wide map from window type to WidgetInfo and registers it, with the loader's
 * record classes, for reflection. GenerateUIData fills the map, and the path and record lookups
 * all go through GetHWndInfo, so an unknown type gives an empty result rather than an error.
 * UIBinding is separate and only counts out reference keys.
 */
#include "ui/facade/ui_define.h"

#include <limits>

#include "reflect/builder.h"

namespace VUSK::UI {

UIDefine::Map& UIDefine::DicWndDefine() {
  // Created on first use, so registration does not depend on the order of static initialization.
  static Map map;
  return map;
}

int32_t UIDefine::GenerateUIData(int32_t id, const std::string& path, const std::string& title, bool IsWindow,
                                 int32_t x, int32_t y, int32_t sorting) {
  VUSK_HOTFIX_STATIC(&UIDefine::GenerateUIData, id, path, title, IsWindow, x, y, sorting);
  DicWndDefine()[id] = reflect::make<WidgetInfo>(id, path, IsWindow, sorting);
  return 0;
}

reflect::Ref<WidgetInfo> UIDefine::GetHWndInfo(int32_t type) {
  const auto found = DicWndDefine().find(type);
  return found == DicWndDefine().end() ? reflect::Ref<WidgetInfo>() : found->second;
}

std::optional<std::string> UIDefine::GetHWndPath(int32_t type) {
  const auto info = GetHWndInfo(type);
  // An unregistered type gives no value, which differs from a registered type whose path is an
  // empty string.
  if (!info) return std::nullopt;
  return info->m_sPath;
}

reflect::Ref<WidgetInfo> UIDefine::GetUIData(int32_t id) {
  // This one id is answered without a lookup; GetHWndInfo makes no such exception.
  if (id == std::numeric_limits<int32_t>::min()) return {};
  return GetHWndInfo(id);
}

// Returns the key before advancing the counter: the first call gives 1 and leaves 2.
int32_t UIBinding::GenRef(int32_t /*nStkIdx*/) { return g_nRef++; }
void UIBinding::UnRef(int32_t /*nRef*/) {}
void UIBinding::GetValueByRef(int32_t /*nRef*/) {}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::WidgetInfo, reflect::Object) {
  type.constructor<>();
  type.constructor<int32_t, std::string, bool, int32_t>();
  type.field("m_wndtype", &Self::m_wndtype);
  type.field("m_sPath", &Self::m_sPath);
  type.field("m_bIswindow", &Self::m_bIswindow);
  type.field("m_sortingInLayer", &Self::m_sortingInLayer);
}

VUSK_CLASS(VUSK::UI::UIWndInfo, reflect::Object) {
  type.constructor<>();
  type.constructor<int32_t, int32_t, std::string, int32_t>();
  type.field("m_nWidgetId", &Self::m_nWidgetId);
  type.field("m_nWidgetType", &Self::m_nWidgetType);
  type.field("m_szVariableName", &Self::m_szVariableName);
  type.field("m_nTblIndex", &Self::m_nTblIndex);
}

VUSK_CLASS(VUSK::UI::UICompInfo, reflect::Object) {
  type.constructor<>();
  type.field("m_UniqueId", &Self::m_UniqueId);
  type.field("m_CompTypeId", &Self::m_CompTypeId);
  type.field("m_Parent", &Self::m_Parent);
  type.field("m_Path", &Self::m_Path);
}

VUSK_CLASS(VUSK::UI::UIDefine, void) {
  // The getter returns the map by value, so adding an entry to that result registers nothing;
  // assigning the property replaces the whole map.
  type.static_property("DicWndDefine", &Self::get_DicWndDefine, &Self::set_DicWndDefine);
  type.method("GenerateUIData", &Self::GenerateUIData);
  type.method("GetHWndInfo", &Self::GetHWndInfo);
  type.method("GetHWndPath", &Self::GetHWndPath);
  type.method("GetUIData", &Self::GetUIData);
}

VUSK_CLASS(VUSK::UI::UIBinding, void) {
  type.static_field("g_nRef", &Self::g_nRef);
  type.method("GenRef", &Self::GenRef);
  type.method("UnRef", &Self::UnRef);
  type.method("GetValueByRef", &Self::GetValueByRef);
}
