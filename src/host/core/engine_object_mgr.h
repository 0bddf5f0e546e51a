#pragma once
// Core objects by numeric id. Main thread only.
#include <cstdint>
#include <map>
#include <memory>

#include "host/core/c_pos.h"
#include "reflect/object.h"

class CCoreObjectClient;

class CEngineObjectMgr {
 public:
  static CEngineObjectMgr& Inst() {
    static CEngineObjectMgr inst;
    return inst;
  }
  /// Fails when the id is already registered.
  void AddObject(const std::shared_ptr<CCoreObjectClient>& object);
  void DelObject(const CCoreObjectClient& object);
  void DelObject(uint32_t id);
  std::shared_ptr<CCoreObjectClient> GetObject(uint32_t id) const;
  template <class T>
  std::shared_ptr<T> GetObject(uint32_t id) const {
    return std::dynamic_pointer_cast<T>(GetObject(id));
  }
  const std::map<uint32_t, std::shared_ptr<CCoreObjectClient>>& GetAllObjects() const { return m_Objects; }
  /// Each object removes itself as it is destroyed, so the walk runs over a copy.
  void DestroyAllObjects();

 private:
  std::map<uint32_t, std::shared_ptr<CCoreObjectClient>> m_Objects;
};

/// A client object with an id and a place on the table; registered with CEngineObjectMgr when made.
class CCoreObjectClient : public std::enable_shared_from_this<CCoreObjectClient> {
 public:
  /// Makes the object and registers it; the three sizes are not kept.
  template <class T = CCoreObjectClient, class... A>
  static std::shared_ptr<T> Create(uint32_t id, CPos pos, int32_t bodySize, int32_t blockWGrid,
                                   int32_t blockHGrid, A&&... extra) {
    auto object =
        std::shared_ptr<T>(new T(id, pos, bodySize, blockWGrid, blockHGrid, std::forward<A>(extra)...));
    CEngineObjectMgr::Inst().AddObject(object);
    return object;
  }
  virtual ~CCoreObjectClient() = default;

  uint32_t ID = 0;
  CPos Pos;
  /// The render object (a scene object standing for this one), if any.
  reflect::Ref<reflect::Object> RenderObject;
  int32_t m_nCullModelMask = 0;

  /// Destroys the render object, forgets it and leaves the registry.
  virtual void Destroy();
  bool CullModel() const { return m_nCullModelMask != 0; }

 protected:
  CCoreObjectClient(uint32_t id, CPos pos, int32_t, int32_t, int32_t) : ID(id), Pos(pos) {}
};
