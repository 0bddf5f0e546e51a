/*
 * Keeps a priority-sorted list of effects for each graphic and runs the whole list when its first
 * effect is asked. Registration and removal keep lists free of duplicates and drop the empty ones.
 */
#include "ui/widgets/mesh_effect_registry.h"

#include <algorithm>

namespace VUSK::UI {

namespace {
// Strictly greater, as std::sort requires; effects of equal priority have no guaranteed order.
bool higher_first(const IMeshEffectController* a, const IMeshEffectController* b) {
  return a->get_Priority() > b->get_Priority();
}
}  // namespace

void MeshEffectRegistry::RegisterModifyMesh(const engine::Graphic* graphic,
                                            IMeshEffectController* controller) {
  if (!graphic || !controller) return;
  auto [it, created] = mMeshEffectsDic.try_emplace(graphic);
  auto& list = it->second;
  if (created) list.reserve(8);
  if (std::find(list.begin(), list.end(), controller) != list.end()) return;
  list.push_back(controller);
  // Priorities are read at this point, so a later set_Priority does not by itself move a
  // controller in the list.
  std::sort(list.begin(), list.end(), higher_first);
}

void MeshEffectRegistry::UnRegisterModifyMesh(const engine::Graphic* graphic,
                                              IMeshEffectController* controller) {
  if (!graphic || !controller) return;
  auto it = mMeshEffectsDic.find(graphic);
  if (it == mMeshEffectsDic.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), controller), list.end());
  if (list.empty()) mMeshEffectsDic.erase(it);
}

void MeshEffectRegistry::UnRegisterEverywhere(IMeshEffectController* controller) {
  for (auto it = mMeshEffectsDic.begin(); it != mMeshEffectsDic.end();) {
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), controller), list.end());
    it = list.empty() ? mMeshEffectsDic.erase(it) : std::next(it);
  }
}

void MeshEffectRegistry::RunModifyMesh(const engine::Graphic* graphic, IMeshEffectController* controller,
                                       engine::VertexHelper& vh) {
  if (!graphic || !controller) return;
  auto it = mMeshEffectsDic.find(graphic);
  // With priorities 5, 3 and 1, the requests of 3 and 1 return here and that of 5 runs all three,
  // so each effect is applied once.
  if (it == mMeshEffectsDic.end() || it->second.empty() || it->second.front() != controller) return;
  // Walks the live list, so an effect must not register or unregister on this graphic while it
  // runs.
  for (IMeshEffectController* each : it->second) each->RunModifyMesh(vh);
}

}  // namespace VUSK::UI
