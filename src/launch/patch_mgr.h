#pragma once
// The patch manager: here, its loading of the local preferences record at the start of the launch.
#include "engine/step/step_handle.h"
#include "host/preferences/local_data.h"
#include "reflect/delegate.h"

namespace VUSK::Engine {

class PatchMgr : public reflect::Object {
 public:
  static PatchMgr& Inst();

  /// None until LoadLocalData has run; the same record for the rest of the process after it.
  reflect::Ref<LocalData> GetLocalData() const { return m_LocalData; }
  /// An unstarted step: reads the stored record (the defaults when there is none or it cannot be
  /// read), keeps it and calls `callback`. Without a stored record one frame passes before it ends.
  reflect::Ref<::engine::StepHandle> LoadLocalData(reflect::Delegate<void()> callback);
  /// An unstarted step: hands a fresh record to `callback`, then waits one frame.
  reflect::Ref<::engine::StepHandle> AsyncLocalConfig(
      reflect::Delegate<void(reflect::Ref<LocalData>)> callback);

 private:
  ::engine::Step load_local_data(reflect::Delegate<void()> callback);
  static ::engine::Step async_local_config(reflect::Delegate<void(reflect::Ref<LocalData>)> callback);

  reflect::Ref<LocalData> m_LocalData;
};

}  // namespace VUSK::Engine
