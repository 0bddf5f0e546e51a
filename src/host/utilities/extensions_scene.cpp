// Scene-object, transform and renderer helpers of Extensions.
#include "engine/render/renderer.h"
#include "host/pools/scratch.h"
#include "host/utilities/extensions.h"
#include "reflect/hotfix.h"

namespace {

engine::Transform& transform_of(const Extensions::Object& go) { return go.live().transform(); }

// Recurses once per level, so the call depth follows the depth of the hierarchy.
void set_layer_tree(engine::SceneObject& go, int32_t layer) {
  go.set_layer(layer);
  for (const auto& child : go.transform().children()) set_layer_tree(*child, layer);
}

void set_queue_tree(engine::SceneObject& go, int32_t queue) {
  // A node without a renderer is passed over, but its children are still visited.
  if (auto renderer = go.GetComponent<engine::Renderer>()) {
    for (const auto& material : renderer->materials()) {
      // Material entries can be null. The queue is written on the material object itself, so any
      // other holder of that same object sees the change.
      if (material) material->renderQueue = queue;
    }
  }
  for (const auto& child : go.transform().children()) set_queue_tree(*child, queue);
}

void detach_and_destroy(engine::Transform& parent, int index) {
  // Holds its own Ref rather than a reference into children(), because detaching is about to
  // change that list.
  reflect::Ref<engine::SceneObject> child = parent.children()[static_cast<size_t>(index)];
  // Detaching first lowers the parent's childCount at once, whenever Destroy takes effect.
  // DestroyChildren loops until that count is 0 and relies on this.
  child->transform().SetParent(nullptr);
  engine::Destroy(child);
}

}  // namespace

void Extensions::SetLayer(const Object& go, int32_t layer) {
  // The hook through which a script can take over the method. It stands first so that a
  // replacement comes before any native check or change, and its arguments must be kept in step
  // with the signature.
  VUSK_HOTFIX_STATIC(&Extensions::SetLayer, go, layer);
  set_layer_tree(go.live(), layer);
}

void Extensions::SetLayerRecursively(const Object& go, int32_t layer) {
  VUSK_HOTFIX_STATIC(&Extensions::SetLayerRecursively, go, layer);
  // Goes through SetLayer rather than set_layer_tree, so a script replacement of SetLayer reaches
  // this call too.
  SetLayer(go, layer);
}

void Extensions::DestroyChildren(engine::Transform* t) {
  VUSK_HOTFIX_STATIC(&Extensions::DestroyChildren, t);
  if (!t) throw base::Failure(base::FailureKind::NullReference, "DestroyChildren of no transform");
  while (t->childCount() > 0) detach_and_destroy(*t, 0);
}

void Extensions::RemoveAllChildren(engine::Transform* t) {
  VUSK_HOTFIX_STATIC(&Extensions::RemoveAllChildren, t);
  // Must precede the call below, which throws on null.
  if (!t || t->destroyed()) return;
  DestroyChildren(t);
}

void Extensions::RemoveLastChild(engine::Transform* t) {
  VUSK_HOTFIX_STATIC(&Extensions::RemoveLastChild, t);
  if (!t || t->childCount() == 0) return;
  // The count check above keeps this index from becoming -1 on a transform without children.
  detach_and_destroy(*t, t->childCount() - 1);
}

void Extensions::SetActiveIfNecessary(const Object& go, bool value) {
  VUSK_HOTFIX_STATIC(&Extensions::SetActiveIfNecessary, go, value);
  // SetActive is called only when the object's own flag differs, so repeating the same value costs
  // one comparison.
  if (go.live().activeSelf() != value) go->SetActive(value);
}

// Generates a setter for one axis: it copies the vector, replaces one member and writes all three
// back. On a local position of (1, 2, 3), SetLocalPositionY(t, 5) writes (1, 5, 3). #Name puts the
// method's own name into the failure text.
#define VUSK_SET_ONE(Name, getter, setter, member)                                           \
  void Extensions::Name(engine::Transform* t, float value) {                                 \
    VUSK_HOTFIX_STATIC(&Extensions::Name, t, value);                                         \
    if (!t) throw base::Failure(base::FailureKind::NullReference, #Name " of no transform"); \
    glm::vec3 v = t->getter();                                                               \
    v.member = value;                                                                        \
    t->setter(v);                                                                            \
  }
VUSK_SET_ONE(SetLocalPositionX, local_position, set_local_position, x)
VUSK_SET_ONE(SetLocalPositionY, local_position, set_local_position, y)
VUSK_SET_ONE(SetLocalPositionZ, local_position, set_local_position, z)
VUSK_SET_ONE(SetPositionX, position, set_position, x)
VUSK_SET_ONE(SetPositionY, position, set_position, y)
VUSK_SET_ONE(SetPositionZ, position, set_position, z)
#undef VUSK_SET_ONE

void Extensions::SetLocalPositionXYZ(const Object& go, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&Extensions::SetLocalPositionXYZ, go, x, y, z);
  transform_of(go).set_local_position({x, y, z});
}

void Extensions::SetLocalScaleXYZ(const Object& go, float x, float y, float z) {
  VUSK_HOTFIX_STATIC(&Extensions::SetLocalScaleXYZ, go, x, y, z);
  transform_of(go).set_local_scale({x, y, z});
}

void Extensions::GetLocalPosXYZ(const Object& go, float& x, float& y, float& z) {
  VUSK_HOTFIX_STATIC(&Extensions::GetLocalPosXYZ, go, x, y, z);
  // Read before the outputs are assigned, so if transform_of throws, the caller's x, y and z are
  // unchanged.
  const glm::vec3 v = transform_of(go).local_position();
  x = v.x, y = v.y, z = v.z;
}

void Extensions::GetLocalScaleXYZ(const Object& go, float& x, float& y, float& z) {
  VUSK_HOTFIX_STATIC(&Extensions::GetLocalScaleXYZ, go, x, y, z);
  const glm::vec3 v = transform_of(go).local_scale();
  x = v.x, y = v.y, z = v.z;
}

// Unlike the position setters, this does not read the current value: the other two angles are
// written as 0. SetLocalRotationX(t, 90) leaves (90, 0, 0), and a following SetLocalRotationY(t,
// 45) leaves (0, 45, 0), so the three calls cannot be combined to build up a rotation.
#define VUSK_ROTATE_ONE(Name, ex, ey, ez)                                                    \
  void Extensions::Name(engine::Transform* t, float value) {                                 \
    VUSK_HOTFIX_STATIC(&Extensions::Name, t, value);                                         \
    if (!t) throw base::Failure(base::FailureKind::NullReference, #Name " of no transform"); \
    t->set_local_euler({ex, ey, ez});                                                        \
  }
VUSK_ROTATE_ONE(SetLocalRotationX, value, 0.0f, 0.0f)
VUSK_ROTATE_ONE(SetLocalRotationY, 0.0f, value, 0.0f)
VUSK_ROTATE_ONE(SetLocalRotationZ, 0.0f, 0.0f, value)
#undef VUSK_ROTATE_ONE

bool Extensions::IsNull(const Object& go) {
  VUSK_HOTFIX_STATIC(&Extensions::IsNull, go);
  // The same test that EnableRender and the shader setters use to skip a call.
  return !go;
}

bool Extensions::IsVelloObjectValid(const reflect::Value& rawObj) {
  VUSK_HOTFIX_STATIC(&Extensions::IsVelloObjectValid, rawObj);
  // The kind is tested first so that as_object() is reached only for a value that holds an object;
  // a number or a text gives false.
  return rawObj.kind() == reflect::Value::Kind::Object && rawObj.as_object().alive();
}

void Extensions::SetGoRenderQueue(const Object& go, int32_t QNum) {
  VUSK_HOTFIX_STATIC(&Extensions::SetGoRenderQueue, go, QNum);
  // An absent object is ignored quietly; any other goes through live(), as in SetLayer.
  if (go.none()) return;
  set_queue_tree(go.live(), QNum);
}

void Extensions::SetRenderQueueRecursively(const Object& go, int32_t QNum) {
  VUSK_HOTFIX_STATIC(&Extensions::SetRenderQueueRecursively, go, QNum);
  SetGoRenderQueue(go, QNum);
}

void Extensions::EnableRender(const Object& go, bool bRender) {
  VUSK_HOTFIX_STATIC(&Extensions::EnableRender, go, bRender);
  if (!go) return;
  // The list is borrowed from a shared cache, so no reference to it should be kept after the call.
  // Nothing here clears it before appending, so the code relies on Get to hand it over empty.
  auto& renderers = ComponentListCache::Instance().Get<engine::Renderer>();
  for (auto& r : go->GetComponentsInChildren<engine::Renderer>(false)) renderers.push_back(r);
  for (const auto& r : renderers) {
    if (r->enabled() != bRender) r->set_enabled(bRender);
  }
}

void Extensions::apply_shader_float(engine::SceneObject& go, int32_t nPid, float fPValue, int32_t move) {
  auto renderer = go.GetComponent<engine::Renderer>();
  if (!renderer) return;
  for (const auto& material : renderer->materials()) {
    if (!material) continue;
    // The float is set whatever move says; move affects only the queue.
    material->SetFloat(nPid, fPValue);
    int32_t& queue = material->renderQueue;
    // The ranges keep repeated calls from shifting twice: with -1, 3000 becomes 2000, which a
    // second -1 leaves alone, and a later 1 brings it back to 3000. The offset within the range is
    // kept, so 2450 moves to 3450.
    if (move == -1 && queue >= 3000 && queue <= 3999)
      queue -= 1000;
    else if (move == 1 && queue >= 2000 && queue <= 2999)
      queue += 1000;
  }
}

void Extensions::SetShaderFloatProp(const Object& go, int32_t nPid, float fPValue,
                                    int32_t nGeometry2Transparent) {
  VUSK_HOTFIX_STATIC(&Extensions::SetShaderFloatProp, go, nPid, fPValue, nGeometry2Transparent);
  if (!go) return;
  apply_shader_float(*go, nPid, fPValue, nGeometry2Transparent);
}

void Extensions::SetShaderFloatPropR(const Object& go, int32_t nPid, float fPValue,
                                     int32_t nGeometry2Transparent) {
  VUSK_HOTFIX_STATIC(&Extensions::SetShaderFloatPropR, go, nPid, fPValue, nGeometry2Transparent);
  if (!go) return;
  // Each node passes through the public method, so a script replacement of SetShaderFloatProp
  // applies to the whole subtree.
  SetShaderFloatProp(go, nPid, fPValue, nGeometry2Transparent);
  for (const auto& child : go->transform().children())
    SetShaderFloatPropR(child, nPid, fPValue, nGeometry2Transparent);
}

void Extensions::SetShaderFloatPropRecursive(const Object& go, int32_t nPid, float fPValue,
                                             int32_t nGeometry2Transparent) {
  VUSK_HOTFIX_STATIC(&Extensions::SetShaderFloatPropRecursive, go, nPid, fPValue, nGeometry2Transparent);
  SetShaderFloatPropR(go, nPid, fPValue, nGeometry2Transparent);
}

engine::Color Extensions::SetColorFromRGBA32(const engine::Color& c, int32_t r, int32_t g, int32_t b,
                                             int32_t a) {
  VUSK_HOTFIX_STATIC(&Extensions::SetColorFromRGBA32, c, r, g, b, a);
  // Clamping comes before the division, so 300 gives 1.0, -5 gives 0.0 and 51 gives 0.2. The
  // parameter c has no part in the native result.
  const auto channel = [](int32_t v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
  return {channel(r), channel(g), channel(b), channel(a)};
}
