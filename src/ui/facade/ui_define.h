#pragma once
// The window-definition registry and the records the window and component loader keeps.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/transform.h"
#include "reflect/object.h"

namespace VUSK::UI {

/// One registered window type.
class WidgetInfo : public reflect::Object {
 public:
  WidgetInfo() = default;
  WidgetInfo(int32_t wndtype, std::string path, bool isWindow, int32_t sortingInLayer)
      : m_wndtype(wndtype),
        m_sPath(std::move(path)),
        m_bIswindow(isWindow),
        m_sortingInLayer(sortingInLayer) {}
  int32_t m_wndtype = 0;
  std::string m_sPath;  ///< template path for the resource manager
  bool m_bIswindow = false;
  int32_t m_sortingInLayer = 0;  ///< layer offset, in bands of `UIManager::ORDER_IN_LAYER_GAP`
};

/// The script data of one requested window, echoed back in its callbacks.
class UIWndInfo : public reflect::Object {
 public:
  UIWndInfo() = default;
  UIWndInfo(int32_t id, int32_t type, std::string variableName, int32_t tblIndex)
      : m_nWidgetId(id),
        m_nWidgetType(type),
        m_szVariableName(std::move(variableName)),
        m_nTblIndex(tblIndex) {}
  int32_t m_nWidgetId = 0;
  int32_t m_nWidgetType = 0;
  std::string m_szVariableName;
  int32_t m_nTblIndex = 0;
};

/// The request data of one component.
class UICompInfo : public reflect::Object {
 public:
  UICompInfo() = default;
  UICompInfo(int32_t id, int32_t type, reflect::Ref<engine::Transform> parent, std::string path)
      : m_UniqueId(id), m_CompTypeId(type), m_Parent(std::move(parent)), m_Path(std::move(path)) {}
  int32_t m_UniqueId = 0;
  int32_t m_CompTypeId = 0;
  reflect::Ref<engine::Transform> m_Parent;
  std::string m_Path;
};

/// Window type to template, filled by the scripts.
class UIDefine {
 public:
  using Map = std::map<int32_t, reflect::Ref<WidgetInfo>>;
  static Map& DicWndDefine();
  static Map get_DicWndDefine() { return DicWndDefine(); }
  static void set_DicWndDefine(Map map) { DicWndDefine() = std::move(map); }

  /// Registers a window type, replacing any; `title`, `x` and `y` are not kept. Always 0.
  static int32_t GenerateUIData(int32_t id, const std::string& path, const std::string& title, bool IsWindow,
                                int32_t x, int32_t y, int32_t sorting);
  static reflect::Ref<WidgetInfo> GetHWndInfo(int32_t type);
  static std::optional<std::string> GetHWndPath(int32_t type);
  /// The lowest integer is never a registered type.
  static reflect::Ref<WidgetInfo> GetUIData(int32_t id);
};

/// Keys of script references: handed out from 1, never reused.
class UIBinding {
 public:
  static inline int32_t g_nRef = 1;
  static int32_t GenRef(int32_t nStkIdx);
  static void UnRef(int32_t nRef);
  static void GetValueByRef(int32_t nRef);
};

}  // namespace VUSK::UI
