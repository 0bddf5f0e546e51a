#pragma once
// The graphic level and the modules that adapt to it.
#include <cstdint>
#include <vector>

#include "host/pools/singleton.h"
#include "reflect/object.h"

class IGraphicLevelModule {
 public:
  virtual ~IGraphicLevelModule() = default;
  /// Reads GraphicLevelMgr::Level and adapts.
  virtual void RefreshModule() = 0;
};

class GraphicLevelMgr : public Singleton<GraphicLevelMgr> {
 public:
  /// Refreshes every registered module, also when the level did not change.
  void SetLevel(int32_t level);
  /// Adds the module and refreshes it at once; a null or already registered module is refused
  /// with an error.
  void RegisterMoudle(IGraphicLevelModule* module);
  void UnRegisterMoudle(IGraphicLevelModule* module);

  static inline int32_t Level = 1;

 private:
  std::vector<IGraphicLevelModule*> modules_;
};
