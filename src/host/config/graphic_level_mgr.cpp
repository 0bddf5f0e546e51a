/*
 * Keeps the list of modules that follow the graphic level and refreshes them when it is set.
 */
#include "host/config/graphic_level_mgr.h"

#include <algorithm>

#include "host/logging/d.h"
#include "reflect/builder.h"

void GraphicLevelMgr::SetLevel(int32_t level) {
  // Stored before the loop because each module reads Level while refreshing.
  Level = level;
  const std::vector<IGraphicLevelModule*> modules = modules_;  // a refresh may unregister
  for (IGraphicLevelModule* module : modules) module->RefreshModule();
}

void GraphicLevelMgr::RegisterMoudle(IGraphicLevelModule* module) {
  if (!module) {
    D::LogError(reflect::Value("moudule is nil"));
    return;
  }
  if (std::find(modules_.begin(), modules_.end(), module) != modules_.end()) {
    D::LogError(reflect::Value("moudule multi add"));
    return;
  }
  modules_.push_back(module);
  // A module that joins late adapts to the current level without waiting for the next SetLevel.
  module->RefreshModule();
}

void GraphicLevelMgr::UnRegisterMoudle(IGraphicLevelModule* module) {
  // The list holds plain pointers and owns nothing; removing a module that was not registered
  // leaves it unchanged.
  modules_.erase(std::remove(modules_.begin(), modules_.end(), module), modules_.end());
}

VUSK_CLASS(GraphicLevelMgr, void) {
  type.static_field("Level", &Self::Level);
  // Scripts see the one instance's level switch as a static function.
  type.method(
      "SetLevel", +[](int32_t level) { GraphicLevelMgr::Instance().SetLevel(level); });
}
