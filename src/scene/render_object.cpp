/*
 * Makes render objects by kind, loads a model prefab under each, and serves clips, bone slots and
 * effects from what the load left behind. CreateRenderObject hands out a posed object; LoadMain
 * asks for a prefab, and OnMainLoaded hangs the copy on the object, fills the animation, bone
 * table and renderer list, then calls the waiting listeners. Until that has happened, clip calls
 * do nothing or return 0, and slot calls fall back to the object's own transform. Visibility and
 * layer set earlier are kept in fields and applied to the model when it arrives. Destroy puts the
 * fields back to a fresh state before the object goes to its pool.
 */
#include "scene/render_object.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "base/text.h"
#include "engine/log/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/instantiate.h"
#include "fx/c_effect_mgr.h"
#include "fx/ifx.h"
#include "host/core/client_object_root.h"
#include "host/logging/d.h"
#include "resource/c_resource_mgr.h"
#include "resource/resource_manager.h"
#include "scene/main_camera.h"
#include "scene/render_objects/card_render_object.h"
#include "scene/render_objects/html_color.h"
#include "scene/render_objects/render_object_pool_manager.h"
#include "scene/render_objects/template_data.h"
#include "ui/widgets/key_info.h"

using RoviraDezeri::Engine::ResourceManager;
using VUSK::Engine::CResourceMgr;
using VUSK::Engine::IFX;
using ObjectRef = reflect::Ref<engine::SceneObject>;

const std::vector<std::string> CRenderObject::s_RootSkeleton = {"Bip001", "Bip01", "Bone01", "Bone_01",
                                                                "HBip02"};
// "Bone01" and "Bone_01" end this list as they do the root list, so a model with no other listed
// bone than "Bone01" gets that bone for both "__root__" and "__waist__".
const std::vector<std::string> CRenderObject::s_WaistSkeleton = {"Bip001 Spine2", "Bip001 Spine1",
                                                                 "Bip01 Spine1", "Bone01", "Bone_01"};
const std::vector<std::string> CRenderObject::s_Head = {"Bip001 Head", "Bip01 Head"};
const std::vector<std::string> CRenderObject::s_RightHand = {"Bip001 R Hand", "Bip01 R Hand"};
const std::vector<std::string> CRenderObject::s_LeftHand = {"Bip001 L Hand", "Bip01 L Hand"};

namespace {

// Gives null for an empty reference as well as for an object that is not an IFX, so callers need
// one test for both.
IFX* fx_of(const reflect::Ref<reflect::Object>& fx) { return fx ? dynamic_cast<IFX*>(fx.get()) : nullptr; }

// Overwrites the layer of the whole subtree; a child that had a layer of its own loses it.
void set_layer_recursively(engine::SceneObject& object, int32_t layer) {
  object.set_layer(layer);
  for (const auto& child : object.transform().children()) set_layer_recursively(*child, layer);
}

}  // namespace

// ---- resource record ----

CRenderObject::CRenderObjectResource::CRenderObjectResource()
    : WaitForResourceLoad("__CRenderObjectResource__") {
  // An inert tree: the pool copies it, and it never runs hooks of its own.
  auto root = reflect::make<engine::SceneObject>("RenderObject");
  root->AddComponent<CRenderObject>();
  Resource = root;
}

CRenderObject::CRenderObjectResource& CRenderObject::CRenderObjectResource::Instance() {
  static CRenderObjectResource resource;
  return resource;
}

CRenderObject::CCardROResource::CCardROResource(std::string path) : WaitForResourceLoad(std::move(path)) {
  ResourceManager::Instance().GetAsset<engine::SceneObject>(Path, CRenderObject_OWNER,
                                                            [arrival = arrival_](const ObjectRef& prefab) {
                                                              arrival->resource = prefab;
                                                              arrival->done = true;
                                                            });
}

// The arrived template is copied into Resource by this poll, so a reader must have seen true from
// here first. A null prefab counts as done too, which ends the wait without a resource.
bool CRenderObject::CCardROResource::IsReady() {
  if (arrival_->done) Resource = arrival_->resource;
  return arrival_->done;
}

// ---- factory ----

bool CRenderObject::IsROTypeValid(EnumROType type) {
  VUSK_HOTFIX_STATIC(&CRenderObject::IsROTypeValid, type);
  if (type == EnumROType::eTornado) return static_cast<bool>(AssetTornado);
  if (type == EnumROType::eBlackHole) return static_cast<bool>(AssetBlackHole);
  // Card and card-action kinds pass even while their templates are unset; CreateRenderObject then
  // returns none, so a true answer here does not spare the caller that check.
  return true;
}

void CRenderObject::ResetPose(engine::Transform& transform) {
  transform.set_local_scale(glm::vec3(1));
  transform.set_local_position(glm::vec3(0));
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  transform.set_local_rotation(glm::quat(1, 0, 0, 0));
}

// Template kinds (card, card action, tornado, black hole) come from their prefab and leave
// `parent` and `name` unread; the other kinds share one generic template, and are named and
// parented here. Returns none when the template or its copy is missing.
reflect::Ref<CRenderObject> CRenderObject::CreateRenderObject(EnumROType type, const ObjectRef& parent,
                                                              const std::string& name, int32_t batch) {
  VUSK_HOTFIX_STATIC(&CRenderObject::CreateRenderObject, type, parent, name, batch);
  const auto pooled = [](const ObjectRef& prefab) -> reflect::Ref<CRenderObject> {
    if (!prefab) return {};
    const ObjectRef instance = RenderObjectPoolManager::Instance().Spawn(prefab);
    if (!instance) return {};
    ResetPose(instance->transform());
    auto ro = instance->GetComponent<CRenderObject>();
    // Brings m_Layer in step with the instance. With m_Layer at 0 after Destroy and an instance on
    // layer 8, set_Layer stores 8 and writes it to the whole subtree; with an instance on 0 it
    // returns at once.
    if (ro) ro->set_Layer(instance->layer());
    return ro;
  };
  switch (type) {
    case EnumROType::eCard:
      return pooled(CCardROResourceNew);
    case EnumROType::eTornado:
      return pooled(AssetTornado);
    case EnumROType::eBlackHole:
      return pooled(AssetBlackHole);
    // A card action is a direct copy and is not spawned through the pool as the other template
    // kinds are.
    case EnumROType::eCardAction: {
      if (!CCardActionROResourceNew) return {};
      const ObjectRef copy = engine::Instantiate(*CCardActionROResourceNew);
      if (!copy) return {};
      ResetPose(copy->transform());
      auto ro = copy->GetComponent<CRenderObject>();
      if (ro) ro->set_Layer(copy->layer());
      return ro;
    }
    default:
      break;
  }
  const ObjectRef instance = CResourceMgr::Inst().Instantiate(CRenderObjectResource::Instance(), true, 1);
  if (!instance) return {};
  instance->set_name(name);
  auto ro = instance->GetComponent<CRenderObject>();
  if (!ro) return {};
  // Without a parent, the kind picks the home: eGameHallMode goes under HallCardRoot, while for
  // example ePlayerModel goes under TempObjRoot. If no root exists either, set_Parent gets none
  // and just resets the pose.
  ObjectRef home = parent;
  if (!home && CClientObjectRoot::Inst) {
    const auto& root = type == EnumROType::eGameHallMode ? CClientObjectRoot::Inst->HallCardRoot
                                                         : CClientObjectRoot::Inst->TempObjRoot;
    if (root) home = root->gameObject();
  }
  ro->set_Parent(home);
  // A pooled object that comes back keeps its child; a second one would pile up on every reuse.
  if (!ro->m_LocalTransform || ro->m_LocalTransform->transform().parent() != &ro->transform()) {
    ro->m_LocalTransform = engine::SceneObject::Create("LocalTransform");
    ro->m_LocalTransform->transform().SetParent(&ro->transform(), false);
  }
  // A reused child may still carry an offset from LocalTranslate, so it is reset as well as a new
  // one.
  ResetPose(ro->m_LocalTransform->transform());
  ro->set_Layer(instance->layer());
  return ro;
}

// ---- properties ----

reflect::Value CRenderObject::get_CurrentAni() const {
  // Nil means no clip has been started since creation, unload or Destroy. After SetCurAniName("")
  // the record still exists, so the answer is an empty string instead.
  return m_CurAni ? reflect::Value(m_CurAni->aniName) : reflect::Value();
}

engine::Vector3 CRenderObject::get_Position() const { return engine::Vector3(transform().local_position()); }
void CRenderObject::set_Position(engine::Vector3 position) { transform().set_local_position(position.glm()); }
engine::Vector3 CRenderObject::get_Rotation() const { return engine::Vector3(transform().local_euler()); }
void CRenderObject::set_Rotation(engine::Vector3 degrees) { transform().set_local_euler(degrees.glm()); }
// After SetScale(1, 2, 3) this reads 2, and writing that 2 back through set_Scale makes the scale
// (2, 2, 2).
float CRenderObject::get_Scale() const { return transform().local_scale().y; }
void CRenderObject::set_Scale(float scale) { transform().set_local_scale(glm::vec3(scale)); }

void CRenderObject::set_Visible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  ApplyVisible();
}

void CRenderObject::ApplyVisible() {
  // With no renderers listed the effects are left alone too; the wish stays in m_visible, and
  // OnMainLoaded gives it to both when a model arrives.
  if (m_Renderers.empty()) return;
  for (const auto& renderer : m_Renderers)
    if (renderer) renderer->set_enabled(m_visible);
  for (const auto& fx : m_FXTable)
    if (IFX* handle = fx_of(fx)) handle->set_Visible(m_visible);
}

void CRenderObject::set_Layer(int32_t layer) {
  // An unchanged value ends here without a walk, so calling this again does not reach children
  // added since. That is why OnMainLoaded uses ApplyLayer for the new model.
  if (layer == m_Layer) return;
  m_Layer = layer;
  if (object()) set_layer_recursively(*object(), layer);
}

void CRenderObject::ApplyLayer(engine::SceneObject& root) const { set_layer_recursively(root, m_Layer); }

ObjectRef CRenderObject::get_Parent() const {
  engine::SceneObject* parent = transform().parent_object();
  return parent ? ObjectRef(parent) : ObjectRef();
}

void CRenderObject::set_Parent(const ObjectRef& parent) {
  if (parent) transform().SetParent(&parent->transform(), false);
  ResetPose(transform());
}

// ---- model ----

void CRenderObject::LoadMain(const std::string& path, const std::string& owner) {
  VUSK_HOTFIX(&CRenderObject::LoadMain, path, owner);
  if (path.empty()) return;
  // OnMainLoaded compares its path with this one, so the last request wins: after asking for A and
  // then B, an answer for A is logged and dropped.
  m_Path = path;
  // Holds back listeners added from now on, even if an earlier model is still in m_MainObject.
  m_Finished = false;
  // The owner stays for later loads and for ResolveResource; an empty one keeps the previous
  // owner.
  if (!owner.empty()) _owner = owner;
  const reflect::Ref<CRenderObject> self(this);
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(path, _owner)
      ->OnPromiseEvent([self, path](const ObjectRef& prefab) { self->OnMainLoaded(path, prefab); },
                       [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

void CRenderObject::OnMainLoaded(const std::string& path, const ObjectRef& prefab) {
  // The answer can come after the scene object has gone or after another path was requested; in
  // both cases nothing is instantiated.
  if (!reflect::Ref<CRenderObject>(this) || !object() || m_Path != path) {
    D::LogWarning("CRenderObject::LoadMain skip m_Path: " + m_Path + ", path: " + path);
    return;
  }
  m_Finished = true;
  // The model hangs under the "LocalTransform" child when there is one, so LocalTranslate can
  // shift it without moving the object itself.
  engine::Transform* home = m_LocalTransform ? &m_LocalTransform->transform() : &transform();
  const ObjectRef copy = prefab ? engine::Instantiate(*prefab, home, false) : ObjectRef();
  // A missing prefab or failed copy returns before the listeners are called; they stay queued for
  // a later load.
  if (!copy) {
    D::LogError("LoadMainCoroutine Instantiate failed:" + path);
    return;
  }
  m_MainObject = copy;
  InitAnimation(copy, path);
  BuildBoneTable(*copy);
  ResetPose(copy->transform());
  for (const auto& renderer : copy->GetComponentsInChildren<engine::Renderer>(true)) {
    m_Renderers.push_back(renderer);
    renderer->set_enabled(m_visible);
  }
  // Effects attached before the model came were skipped by ApplyVisible, so they get the flag now.
  for (const auto& fx : m_FXTable)
    if (IFX* handle = fx_of(fx)) handle->set_Visible(m_visible);
  ApplyLayer(*copy);
  // Must stay last: listeners may play clips, look up slots or read the renderers at once, and all
  // of these are filled above.
  FireLoadFinished();
}

void CRenderObject::FireLoadFinished() {
  // Both tests are needed. m_Finished stays true after an unload or a failed copy, when there is
  // no model; m_MainObject may still hold the earlier model while a new load is running.
  if (!m_Finished || !m_MainObject) return;
  // Taken first: a listener may add another, which then waits for the next load.
  std::vector<RenderObjectLoadAction> listeners;
  listeners.swap(m_onAllLoadFinished);
  const reflect::Ref<CRenderObject> self(this);
  for (const auto& listener : listeners) D::Guarded([&] { listener(self); });
}

// Adding a listener that is already queued moves it to the end: A, B and then A again leaves B, A.
// If a model is already loaded, the listener is called within this call and not kept.
void CRenderObject::AddLoadAllFinishedListener(const RenderObjectLoadAction& action) {
  VUSK_HOTFIX(&CRenderObject::AddLoadAllFinishedListener, action);
  if (action.empty()) return;
  if (auto found = std::find(m_onAllLoadFinished.begin(), m_onAllLoadFinished.end(), action);
      found != m_onAllLoadFinished.end())
    m_onAllLoadFinished.erase(found);
  m_onAllLoadFinished.push_back(action);
  FireLoadFinished();
}

// The same move-to-the-end rule applies here. These listeners survive UnloadMainAndChildren and
// are dropped by Destroy.
void CRenderObject::AddLoadMatFinishedListener(const RenderObjectLoadAction& action) {
  if (action.empty()) return;
  if (auto found = std::find(m_OnMatLoadFinished.begin(), m_OnMatLoadFinished.end(), action);
      found != m_OnMatLoadFinished.end())
    m_OnMatLoadFinished.erase(found);
  m_OnMatLoadFinished.push_back(action);
}

// Drops the model but keeps the object, its parent, layer and visibility, so another LoadMain can
// follow. Listeners still waiting are dropped without being called.
void CRenderObject::UnloadMainAndChildren() {
  VUSK_HOTFIX(&CRenderObject::UnloadMainAndChildren);
  DestroyAllFX();
  if (m_MainObject) CResourceMgr::Inst().Destroy(m_MainObject);
  m_MainObject = nullptr;
  m_Renderers.clear();
  m_onAllLoadFinished.clear();
  m_SlotAlias.clear();
  m_CurAni = nullptr;
  m_TransformDict.clear();
  m_Animation = nullptr;
}

// The pool is asked first, because a pooled instance has to go back through Despawn, while a plain
// copy is destroyed by the resource manager.
void CRenderObject::ReturnObject(const ObjectRef& go) {
  if (!go) return;
  if (RenderObjectPoolManager::Instance().IsPoolInstance(go))
    RenderObjectPoolManager::Instance().Despawn(go);
  else
    CResourceMgr::Inst().Destroy(go);
}

void CRenderObject::Destroy() {
  VUSK_HOTFIX(&CRenderObject::Destroy);
  EngineObjectId = 0;
  DestroyAllFX();
  if (m_MainObject) ReturnObject(m_MainObject);
  m_MainObject = nullptr;
  m_SlotAlias.clear();
  m_CurAni = nullptr;
  m_TransformDict.clear();
  m_Animation = nullptr;
  m_Renderers.clear();
  m_onAllLoadFinished.clear();
  m_OnMatLoadFinished.clear();
  // These two are written as plain fields, without the setters, so the scene tree is not touched.
  // They give the next user of a pooled object the starting values; CreateRenderObject then takes
  // the layer from the instance.
  m_Layer = 0;
  m_visible = true;
  // Comes last, since the object may be handed out again once it is back in the pool.
  // m_LocalTransform is deliberately still set, so that reuse finds its child.
  if (object()) ReturnObject(gameObject());
}

// ---- placement and display ----

void CRenderObject::SetScale(float x, float y, float z) { transform().set_local_scale(glm::vec3(x, y, z)); }
void CRenderObject::SetPosition(float x, float y, float z) {
  transform().set_local_position(glm::vec3(x, y, z));
}

// Unlike set_Parent this keeps the local pose, and a none parent detaches the object instead of
// leaving it where it is.
void CRenderObject::SetParentOnly(const ObjectRef& parent) {
  transform().SetParent(parent ? &parent->transform() : nullptr, false);
}

// Reads the active switch that SetNeedRender writes, not m_visible: after set_Visible(false) on an
// active object this still returns true.
bool CRenderObject::IsVisible() const { return object() && object()->activeSelf(); }

void CRenderObject::SetNeedRender(bool render) {
  if (object()) object()->SetActive(render);
}

void CRenderObject::ClearLocalTransform() {
  if (m_LocalTransform) ResetPose(m_LocalTransform->transform());
}

// Sets the offset and does not add to it: two calls with (1, 0, 0) leave x at 1. get_Position does
// not change, as the child moves and not the object.
void CRenderObject::LocalTranslate(float x, float y, float z) {
  if (m_LocalTransform) m_LocalTransform->transform().set_local_position(glm::vec3(x, y, z));
}

engine::Vector3 CRenderObject::GetScreenPos() const {
  const auto camera = CMainCamera::get_Main();
  if (!camera) return {};
  return camera->WorldToScreenPoint(engine::Vector3(transform().position()));
}

// ---- animation ----

void CRenderObject::InitAnimation(const ObjectRef& go, const std::string&) {
  // The engine's clip player animates whether or not its renderers are seen.
  if (auto animation = go ? go->GetComponent<engine::Animation>() : nullptr) m_Animation = animation;
}

// A single name is lowercased but not checked, so "Run" gives "run" whether or not the clip
// exists, and callers test the clip themselves. A ";" list gives its first part that has a clip:
// "run;idle" with just "idle" present gives "idle".
std::string CRenderObject::ValidAniName(const std::string& request) const {
  if (request.empty()) return {};
  if (request.find(';') == std::string::npos) return base::ascii_lower(request);
  if (!m_Animation) return {};
  size_t from = 0;
  // For "a;b" (size 3) `from` goes 0, 2, 4: parts "a" and "b", then the loop ends. For "a;" it
  // reaches 2, which equals the size; substr allows that and gives an empty part, which is
  // skipped.
  while (from <= request.size()) {
    const size_t end = std::min(request.find(';', from), request.size());
    const std::string part = request.substr(from, end - from);
    if (!part.empty() && m_Animation->GetClip(part)) return base::ascii_lower(part);
    from = end + 1;
  }
  return {};
}

// Takes one exact name; lists and lowercasing are not handled here as they are in DoAni.
bool CRenderObject::IsAniExist(const std::string& ani) const {
  return m_Animation && m_Animation->GetClip(ani);
}

void CRenderObject::DoAni(const std::string& InAni, bool loop, float fadeTime, float startTime, float speed,
                          bool ignoreSame, int32_t layer) {
  VUSK_HOTFIX(&CRenderObject::DoAni, InAni, loop, fadeTime, startTime, speed, ignoreSame, layer);
  if (!m_Animation) return;
  const std::string name = ValidAniName(InAni);
  if (name.empty()) return;
  const auto clip = m_Animation->GetClip(name);
  const auto state = m_Animation->get_Item(name);
  if (!clip || !state) return;
  // Compared before the state is overwritten below. Speeds 1.0 and 1.005 count as the same, 1.0
  // and 1.02 do not.
  const bool same = m_CurAni && m_CurAni->aniName == name && std::fabs(state->speed - speed) < 0.01f &&
                    loop == (state->wrapMode == engine::WrapMode::Loop);
  // The start time, fade and layer are not part of the comparison, so with ignoreSame a call that
  // changes just those has no effect.
  if (ignoreSame && same) return;
  if (!m_CurAni) m_CurAni = reflect::make<AniPlayInfo>();
  m_CurAni->aniName = name;
  // A clip that does not loop holds its last pose when it ends.
  state->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::ClampForever;
  state->speed = speed;
  // A remainder rather than repeated subtraction: a long start time on a short clip must not spin.
  const float length = clip->length();
  // For a clip of 2 seconds, a start of 5 becomes 1, while 4 becomes 2, the end and not the
  // beginning, as an exact multiple does. A negative start also means the end, and a start of 2
  // stays 2.
  float begin = startTime;
  if (startTime < 0) {
    begin = length;
  } else if (length <= 0) {
    begin = 0;
  } else if (begin > length) {
    begin = std::fmod(begin, length);
    if (begin == 0) begin = length;
  }
  begin = std::max(begin, 0.0f);
  state->layer = layer;
  m_Animation->CrossFade(name, fadeTime);
  state->set_time(begin);
}

// m_CurAni is kept, so get_CurrentAni still names the stopped clip, and DoAni with ignoreSame
// still compares against it; pass ignoreSame as false to replay.
void CRenderObject::StopAni() {
  if (m_Animation) m_Animation->Stop();
}

// The clip's full length, not a frame count, and without regard to playing speed. Accepts a ";"
// list like DoAni; 0 means no such clip.
float CRenderObject::GetAniFrameTime(const std::string& name) const {
  if (!m_Animation) return 0;
  const auto clip = m_Animation->GetClip(ValidAniName(name));
  return clip ? clip->length() : 0;
}

float CRenderObject::GetCurAniTime() const {
  if (!m_Animation || !m_CurAni) return 0;
  const auto clip = m_Animation->GetClip(m_CurAni->aniName);
  return clip ? clip->length() : 0;
}

float CRenderObject::GetCurAniPlayedTime() const {
  if (!m_Animation || !m_CurAni) return 0;
  const auto state = m_Animation->get_Item(m_CurAni->aniName);
  return state ? state->time() : 0;
}

// Changes the record without playing anything. GetCurAniTime, GetCurAniPlayedTime and DoAni's
// sameness test then go by the new name. Before the first DoAni there is no record, and nothing is
// stored.
void CRenderObject::SetCurAniName(const std::string& name) {
  if (name.empty()) {
    if (m_CurAni) m_CurAni->aniName.clear();
    return;
  }
  if (!m_Animation || !m_Animation->get_Item(name)) {
    engine::Log::write(engine::LogType::Log, "SetCurAniName Failed. not a legal name. name:" + name);
    return;
  }
  if (m_CurAni) m_CurAni->aniName = name;
}

// If the model has none of the root bones, the slot lookup returns the object's own transform, so
// this is then the object's local position.
engine::Vector3 CRenderObject::GetAniRootPosition() const {
  const engine::Transform* root = GetSlotTransform("__root__");
  return root ? engine::Vector3(root->local_position()) : engine::Vector3();
}

// ---- bones and slots ----

void CRenderObject::BuildBoneTable(engine::SceneObject& root) {
  m_TransformDict.clear();
  const std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& node) {
    // A parent is entered before its children, and a repeated name overwrites the earlier one, so
    // the last node visited with that name wins.
    m_TransformDict[node.name()] = reflect::Ref<engine::Transform>(&node.transform());
    for (const auto& child : node.transform().children()) walk(*child);
  };
  walk(root);
  m_SlotAlias.clear();
  // The first candidate present serves all the keys: with "Bip01" and "Bone01" in the model,
  // "__root__", "Center" and "center" all mean "Bip01". With no candidate present the keys stay
  // unset, and ResolveSlot returns the key itself.
  const auto alias = [&](const std::vector<std::string>& candidates,
                         std::initializer_list<const char*> keys) {
    for (const auto& bone : candidates) {
      if (!m_TransformDict.count(bone)) continue;
      for (const char* key : keys) m_SlotAlias[key] = bone;
      return;
    }
  };
  alias(s_RootSkeleton, {"__root__", "Center", "center"});
  alias(s_WaistSkeleton, {"__waist__"});
  alias(s_Head, {"head"});
  alias(s_RightHand, {"weapon01"});
  alias(s_LeftHand, {"weapon02"});
}

std::string CRenderObject::ResolveSlot(const std::string& slot) const {
  if (slot.empty()) return {};
  const auto found = m_SlotAlias.find(slot);
  // A slot that is no alias passes through unchanged, so callers may use a bone's own name as the
  // slot.
  return found == m_SlotAlias.end() ? slot : found->second;
}

engine::Transform* CRenderObject::GetSlotTransform(const std::string& slot) const {
  const std::string bone = ResolveSlot(slot);
  if (!bone.empty()) {
    const auto found = m_TransformDict.find(bone);
    if (found != m_TransformDict.end() && found->second) return found->second.get();
  }
  // An unknown slot, or one asked for before the model has loaded, lands on the object itself;
  // null is left for an object whose scene object is gone.
  return object() ? &transform() : nullptr;
}

engine::Vector3 CRenderObject::GetSlotPosition(const std::string& slot) const {
  const engine::Transform* t = GetSlotTransform(slot);
  return t ? engine::Vector3(t->position()) : engine::Vector3();
}

engine::Quaternion CRenderObject::GetSlotRotation(const std::string& slot) const {
  const engine::Transform* t = GetSlotTransform(slot);
  return t ? engine::Quaternion(t->rotation()) : engine::Quaternion();
}

void CRenderObject::BindBones(const ObjectRef& part) const {
  if (!part) return;
  const auto info = part->GetComponent<CBoneInfo>();
  const auto skin = part->GetComponent<engine::SkinnedMeshRenderer>();
  if (!info || !skin) return;
  std::vector<reflect::Ref<engine::Transform>> bones;
  // Skin weights refer to bones by position, so each name must yield an entry. For the names A, X,
  // C with X missing, entry 1 becomes the object's own transform and C stays at 2.
  for (const auto& name : info->m_BoneNames) bones.emplace_back(GetSlotTransform(name));
  skin->bones = std::move(bones);
  skin->rootBone = reflect::Ref<engine::Transform>(GetSlotTransform(info->m_RootBoneName));
}

// ---- effects ----

void CRenderObject::RefFX(const reflect::Ref<reflect::Object>& fx) {
  if (!fx_of(fx)) return;
  if (std::find(m_FXTable.begin(), m_FXTable.end(), fx) == m_FXTable.end()) m_FXTable.push_back(fx);
}

// Forgets the effect without destroying it; RemoveFX does both.
void CRenderObject::UnRefFX(const reflect::Ref<reflect::Object>& fx) {
  if (auto found = std::find(m_FXTable.begin(), m_FXTable.end(), fx); found != m_FXTable.end())
    m_FXTable.erase(found);
}

bool CRenderObject::IsFXExists(uint32_t fxId) const {
  for (const auto& fx : m_FXTable)
    if (IFX* handle = fx_of(fx); handle && handle->GetFxId() == fxId) return true;
  return false;
}

void CRenderObject::RemoveFX(const reflect::Ref<reflect::Object>& fx) {
  IFX* handle = fx_of(fx);
  if (!handle) return;
  const auto found = std::find(m_FXTable.begin(), m_FXTable.end(), fx);
  // An effect not attached to this object is left untouched, not destroyed.
  if (found == m_FXTable.end()) return;
  // Erased before Destroy, so that if the effect calls back into this table its entry is already
  // gone.
  m_FXTable.erase(found);
  handle->Destroy();
}

void CRenderObject::RemoveFXById(uint32_t fxId) {
  // Collected first because RemoveFX erases from m_FXTable, which would invalidate a loop running
  // over that table.
  std::vector<reflect::Ref<reflect::Object>> matching;
  for (const auto& fx : m_FXTable)
    if (IFX* handle = fx_of(fx); handle && handle->GetFxId() == fxId) matching.push_back(fx);
  for (const auto& fx : matching) RemoveFX(fx);
}

void CRenderObject::DestroyAllFX() {
  VUSK_HOTFIX(&CRenderObject::DestroyAllFX);
  // Works on a copy, since an effect's Destroy may lead back to UnRefFX and change the table
  // during the loop.
  const std::vector<reflect::Ref<reflect::Object>> attached = m_FXTable;
  for (const auto& fx : attached)
    if (IFX* handle = fx_of(fx)) handle->Destroy();
  if (IFX* shadow = fx_of(m_ShadowFX)) shadow->Destroy();
  m_ShadowFX = nullptr;
  m_FXTable.clear();
}

void CRenderObject::SetShadowType(bool bShow, const std::string& fxPath) {
  VUSK_HOTFIX(&CRenderObject::SetShadowType, bShow, fxPath);
  if (!bShow) {
    if (m_ShadowFX) RemoveFX(m_ShadowFX);
    m_ShadowFX = nullptr;
    return;
  }
  // One shadow at a time: showing again with another path keeps the present one, so hide it first
  // to change it. If no effect came back last time the field is empty and this call asks again.
  if (m_ShadowFX) return;
  m_ShadowFX = VUSK::Engine::CEffectMgr::Inst().AddObjectFXByPath(fxPath, reflect::Ref<CRenderObject>(this),
                                                                  0, 1, 1, m_Layer);
}
