/*
 * Owns the registered client objects through a map from id to shared pointer. Destruction runs in
 * a loop between the two classes: the manager calls an object's Destroy, which releases the render
 * object and then calls back to erase the map entry.
 */
#include "host/core/engine_object_mgr.h"

#include <vector>

#include "base/failure.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

void CEngineObjectMgr::AddObject(const std::shared_ptr<CCoreObjectClient>& object) {
  // On a duplicate id emplace changes nothing, so the object registered first stays in place when
  // this fails.
  if (!m_Objects.emplace(object->ID, object).second)
    base::fail(base::FailureKind::Argument, "An item with the same key has already been added. Key: {}",
               object->ID);
}

void CEngineObjectMgr::DelObject(const CCoreObjectClient& object) { DelObject(object.ID); }

void CEngineObjectMgr::DelObject(uint32_t id) { m_Objects.erase(id); }

std::shared_ptr<CCoreObjectClient> CEngineObjectMgr::GetObject(uint32_t id) const {
  auto it = m_Objects.find(id);
  return it == m_Objects.end() ? nullptr : it->second;
}

void CEngineObjectMgr::DestroyAllObjects() {
  // These copies also keep every object alive through its own Destroy, which erases the map's
  // reference.
  std::vector<std::shared_ptr<CCoreObjectClient>> objects;
  for (const auto& [id, object] : m_Objects) objects.push_back(object);
  for (const auto& object : objects) object->Destroy();
}

void CCoreObjectClient::Destroy() {
  if (RenderObject) engine::Destroy(RenderObject);
  RenderObject = {};
  // This may drop the last reference to the object, so it comes last and no member may be used
  // after it.
  CEngineObjectMgr::Inst().DelObject(*this);
}

VUSK_CLASS(CPos, void) {
  type.constructor<int32_t, int32_t>();
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.static_property(
      "InValidPos", +[] { return CPos::InValidPos; });
  type.static_property(
      "Zero", +[] { return CPos::Zero; });
  type.method("ToString", &Self::ToString);
  type.method("Equals", &Self::Equals);
  type.method("GetHashCode", &Self::GetHashCode);
  type.property("Magnitude", &Self::Magnitude);
  type.method("Distance", &Self::Distance);
}
