// The polled values of the patch runs, set from outside a run.
#include "launch/patch_mgr.h"

namespace VUSK::Engine {

void PatchMgr::SetPatchState(EnumPatchStatus status, EnumPatchResult result, int32_t needDownloadSize,
                             int32_t downloadedSize) {
  m_Status = status;
  m_Result = result;
  m_NeedDownloadTotalSize = needDownloadSize;
  m_DownloadedSize = downloadedSize;
  m_CurrentDownloadSize = 0;
  m_WWW = {};
}

void PatchMgr::SetEngineDownloadState(uint64_t totalSize, uint64_t downloadedSize) {
  m_EngineTotalSize = totalSize;
  m_CurEngineDownloadSize = downloadedSize;
}

}  // namespace VUSK::Engine
