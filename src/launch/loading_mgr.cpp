#include "launch/loading_mgr.h"

#include "engine/scene/scene_manager.h"
#include "host/app/app_client.h"
#include "reflect/builder.h"

void CLoadingMgr::LoadLevel(int32_t scene_id, const std::string& levelName, int32_t scene_type,
                            bool bwait_loading_ui, bool) {
  using VUSK::Engine::CAppClient;
  LoadingContext context{levelName, scene_id, scene_type, bwait_loading_ui,
                         m_LoadingQueue.empty() && levelName == CAppClient::CurrentLevelName};
  m_LoadingQueue.push_back(context);
  if (m_LoadingQueue.size() == 1) LoadLevelInternalNew(m_LoadingQueue.front());
}

void CLoadingMgr::LoadLevelInternalNew(const LoadingContext& context) {
  VUSK::Engine::CAppClient::CurrentLevelName = context.levelName;
  const bool load = !context.noLoadingNeeded && !context.levelName.empty();
  // The load itself runs at the start of the next frame, as scene loads do; requests made
  // meanwhile wait behind it.
  auto finish = [name = context.levelName, load] {
    if (load && engine::World::current()) {
      engine::World& world = engine::World::get();
      engine::Scene* previous = &world.active_scene();
      reflect::Ref<engine::Scene> created;
      engine::Scene* next = world.find_scene(name);
      if (!next) next = (created = world.create_scene(name)).get();
      world.set_active_scene(*next);
      if (previous != next) world.unload_scene(*previous);
    }
    if (!m_LoadingQueue.empty()) m_LoadingQueue.pop_front();
    if (!m_LoadingQueue.empty()) LoadLevelInternalNew(m_LoadingQueue.front());
  };
  if (engine::World::current()) {
    engine::World::get().post(std::move(finish));
  } else {
    finish();
  }
}

VUSK_CLASS(CLoadingMgr, void) { type.method("LoadLevel", &Self::LoadLevel); }
