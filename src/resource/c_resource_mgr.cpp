#include "resource/c_resource_mgr.h"

#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace VUSK::Engine {

CResourceMgr& CResourceMgr::Inst() {
  static CResourceMgr inst;
  return inst;
}

void CResourceMgr::StartUp() {
  CResourceMgr& inst = Inst();
  if (inst.m_Root.alive()) return;
  inst.m_Root = engine::World::get().create_object("ResourcePool");
  inst.m_Root->transform().set_position(glm::vec3(10000, 10000, 10000));
  engine::DontDestroyOnLoad(inst.m_Root.get());
}

}  // namespace VUSK::Engine
