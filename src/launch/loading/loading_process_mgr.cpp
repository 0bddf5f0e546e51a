/*
 * Hands the live weighted window the weight table of the current state; any state but OneLoad,
 * even a number SetState cast unchecked, gets the scene-load table.
 */
#include "launch/loading/loading_process_mgr.h"

#include "launch/loading/uni_loading_wnd.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void CLoadingProcessMgr::StartLoading(float progress) {
  const reflect::Ref<UniLoadingWnd>& window = UniLoadingWnd::Inst;
  if (!window || window->destroyed() || !window->object()) return;
  window->StartShowLoading(m_State == EnumLoadingType::OneLoad ? _oneLoadProgress : LoadingSceneProgress,
                           progress);
}

}  // namespace VUSK::UI

VUSK_ENUM(VUSK::UI::EnumLoadingType) {
  type.value("OneLoad", VUSK::UI::EnumLoadingType::OneLoad);
  type.value("SceneLoad", VUSK::UI::EnumLoadingType::SceneLoad);
}
