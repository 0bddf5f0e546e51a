// The window and component loader: templates come from the resource manager under an owner, are
// created under their parent and handed to the scripts hidden; closing releases what the load held.
#include "engine/canvas/canvas.h"
#include "engine/canvas/layout_fitters.h"
#include "engine/scene/instantiate.h"
#include "host/coroutine/coroutine_mgr.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

using RoviraDezeri::Engine::ResourceManager;

namespace {

/// A load in flight: what the load tables hold, so that a close can cancel it.
class LoadTicket final : public CCoroutine {
 public:
  // A cancelled ticket counts as ready too, so whoever waits for the load is released even though
  // no answer will be delivered.
  bool IsReady() override { return done || Cancelled; }
  bool done = false;
};

/// Asks for a template and calls `finish` with the created copy, or with none when the load failed.
/// Nothing is called after the ticket was cancelled; a cancelled get is dropped silently.
void request_template(const std::string& path, const std::string& owner,
                      const std::shared_ptr<LoadTicket>& ticket,
                      std::function<void(reflect::Ref<engine::SceneObject>)> finish) {
  auto promise = ResourceManager::Instance().GetAsset<engine::SceneObject>(path, owner);
  promise->OnPromiseEvent(
      [ticket, finish](const reflect::Ref<engine::SceneObject>& asset) {
        // The closure shares the ticket, so the flag is still seen here after a close has erased
        // the ticket from its load table. Without this test, a closed window would be created
        // after all.
        if (ticket->Cancelled) return;
        // Set before finish runs, so code called from there already sees the load as over.
        ticket->done = true;
        finish(asset);
      },
      [ticket, finish](PromiseFailure failure) {
        ResourceManager::LogException(failure);
        // A cancel is no failed load: finish is not called, and so no failure reaches the scripts.
        if (ticket->Cancelled || RoviraDezeri::Engine::IsResourceCancel(failure)) return;
        ticket->done = true;
        // The empty reference is how finish learns of the failure; both callers test for it.
        finish({});
      });
}

/// A live copy of the template at position zero with no rotation, active.
reflect::Ref<engine::SceneObject> create(const engine::SceneObject& asset, engine::Transform* parent) {
  // Windows come with their parent; components come with null and are attached later, in
  // OnCompLoadFinish.
  auto copy = engine::Instantiate(asset, parent, false);
  copy->transform().set_local_position({0, 0, 0});
  // This constructor takes w first, so 1, 0, 0, 0 is the identity.
  copy->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
  // A template saved inactive still gives an active copy, so OnViewLoadFinish always has to hide a
  // newly created window itself.
  if (!copy->activeSelf()) copy->SetActive(true);
  return copy;
}

}  // namespace

// ---- windows ----

void UIManager::LoadWidget(int32_t nWidgetId, int32_t nWidgetType, const std::string& szVariableName,
                           int32_t nTblIndex, bool hideOnClose, bool hideDisableMask2D) {
  VUSK_HOTFIX_STATIC(&UIManager::LoadWidget, nWidgetId, nWidgetType, szVariableName, nTblIndex, hideOnClose,
                     hideDisableMask2D);
  if (!instance) return;
  // Must be stored before OpenWidget, which reads the type from this entry. A repeated load
  // replaces the entry, so the scripts get the newest variable name and index back.
  instance->m_dicWndInfo[nWidgetId] =
      reflect::make<UIWndInfo>(nWidgetId, nWidgetType, szVariableName, nTblIndex);
  instance->OpenWidget(nWidgetId, hideOnClose, hideDisableMask2D);
}

void UIManager::OpenWidget(int32_t id, bool hideOnClose, bool hideDisableMask2D) {
  // Throws when the identifier has no entry, so the request has to be recorded first.
  const int32_t type = m_dicWndInfo.at(id)->m_nWidgetType;
  const std::string path = UIDefine::GetHWndPath(type).value_or("");
  if (const auto loaded = m_dicLoaded.find(id); loaded != m_dicLoaded.end()) {
    // A loaded window is not fetched or created again; it is laid out, hidden and reported once
    // more. The last argument, false, marks it as not newly created.
    OnViewLoadFinish(id, loaded->second, hideOnClose, hideDisableMask2D, false);
    return;
  }
  // While a load is in flight, a second request starts nothing. The first load's answer serves it,
  // with the newest entry but with the hide flags of the first request.
  if (m_dicLoading.count(id) > 0 || path.empty()) return;
  auto ticket = std::make_shared<LoadTicket>();
  // Recorded before the request is made, so that an answer inside the call finds the entry and
  // removes it. Recorded afterwards, it would stay and block later loads of this window.
  m_dicLoading[id] = ticket;
  request_template(path, UI_MANAGER_OWNER_NAME, ticket,
                   [self = reflect::Ref<UIManager>(this), id, hideOnClose,
                    hideDisableMask2D](const reflect::Ref<engine::SceneObject>& asset) {
                     if (!self) return;
                     ObjectRef wnd;
                     // Without a root there is nowhere to put the window, so the reference stays
                     // empty and the load is reported as failed.
                     if (asset && self->CommonUIRoot) wnd = create(*asset, self->CommonUIRoot.get());
                     self->OnViewLoadFinish(id, wnd, hideOnClose, hideDisableMask2D, true);
                   });
}

// Both new and already loaded windows pass through here. The order matters: the layout is done
// first, then the window is hidden, and the scripts are told last.
void UIManager::OnViewLoadFinish(int32_t id, ObjectRef wnd, bool hideOnClose, bool hideDisableMask2D,
                                 bool created) {
  m_dicLoading.erase(id);
  const auto request = m_dicWndInfo.find(id);
  // The entry may be gone by now; type and index are then 0 and the name is empty, and the load is
  // still answered.
  const reflect::Ref<UIWndInfo> info =
      request == m_dicWndInfo.end() ? reflect::Ref<UIWndInfo>() : request->second;
  const int32_t type = info ? info->m_nWidgetType : 0;
  const std::string variable = info ? info->m_szVariableName : std::string();
  const int32_t index = info ? info->m_nTblIndex : 0;
  if (!wnd) {
    D::LogError("Load UIModule Error:" + UIDefine::GetHWndPath(type).value_or(""));
    facade::call(m_loadWidgetFail, id, type, false, variable, index);
    return;
  }
  // Sent when no window load is left in flight, before this window is entered as loaded and before
  // its script callback runs.
  if (m_dicLoading.empty()) EventManager::Broadcast(EnumEventType::UILoadingQueueFinish);
  m_dicLoaded.emplace(id, wnd);

  using engine::AspectRatioFitter;
  for (const auto& fitter : wnd->GetComponentsInChildren<AspectRatioFitter>(false)) {
    const auto mode = fitter->m_AspectMode;
    // Only the two modes that size a rectangle by its parent are adjusted; fitters in other modes
    // keep their anchors.
    if (mode != AspectRatioFitter::AspectMode::FitInParent &&
        mode != AspectRatioFitter::AspectMode::EnvelopeParent)
      continue;
    if (auto* rect = fitter->gameObject()->transform().as_rect()) rect->set_anchor_max({1, 1});
  }

  engine::Transform& transform = wnd->transform();
  transform.set_local_scale({1, 1, 1});
  transform.set_local_position({0, 0, 0});
  // The offsets are measured from the anchors, so they are set to zero after the anchors have been
  // spread. The window then covers its parent exactly: under a parent of 1920 by 1080 it is 1920
  // by 1080.
  if (auto* rect = transform.as_rect()) {
    rect->set_anchor_min({0, 0});
    rect->set_anchor_max({1, 1});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_offset_min({0, 0});
    rect->set_offset_max({0, 0});
  }

  const auto widget = UIDefine::GetHWndInfo(type);
  // Only for a new copy, because the gap is added to the order the canvas already has. From order
  // 5 and layer 2 it becomes 5 plus two gaps; doing it again on a reopened window would make it 5
  // plus four.
  if (created && widget && widget->m_sortingInLayer >= 1) {
    if (auto canvas = wnd->GetComponent<engine::Canvas>())
      canvas->set_sortingOrder(canvas->m_SortingOrder + widget->m_sortingInLayer * ORDER_IN_LAYER_GAP);
  }

  if (wnd->activeSelf()) {
    // With hideOnClose the object stays active and only its canvas is switched off, with its
    // rectangle masks as well if asked. Otherwise the whole object is deactivated.
    if (hideOnClose) {
      const reflect::Value object{reflect::Ref<reflect::Object>(wnd)};
      Vello_SetCanvasEnable(object, false);
      if (hideDisableMask2D) Vello_SetRectMask2DEnable(object, false);
    } else {
      wnd->SetActive(false);
    }
  }
  facade::call(m_loadWidgetOk, wnd, id, type, widget ? widget->m_bIswindow : false, variable, index);
}

void UIManager::UnloadWidget(int32_t nWidgetId, const std::string& ownerId) {
  VUSK_HOTFIX_STATIC(&UIManager::UnloadWidget, nWidgetId, ownerId);
  if (instance) instance->CloseViewNew(nWidgetId, ownerId);
}

// A window still loading is cancelled and a loaded one is destroyed; with neither, nothing
// happens.
void UIManager::CloseViewNew(int32_t id, const std::string& ownerId) {
  if (const auto loading = m_dicLoading.find(id); loading != m_dicLoading.end()) {
    // The flag is set before the entry goes, because the pending answer looks at the ticket and
    // not at the table.
    loading->second->Cancelled = true;
    m_dicLoading.erase(loading);
    DestroyOrCancelKAGUView(id);
  }
  ObjectRef wnd;
  if (const auto loaded = m_dicLoaded.find(id); loaded != m_dicLoaded.end()) {
    wnd = loaded->second;
    m_dicLoaded.erase(loaded);
  }
  if (!wnd) return;
  // The copy is destroyed before its template and the owner's other assets are released, since it
  // may still use them.
  engine::Destroy(wnd);
  DestroyOrCancelKAGUView(id);
  ResourceManager::Instance().DestroyOrCancelAllAsset(ownerId);
}

void UIManager::DestroyOrCancelKAGUView(int32_t id) {
  // Exceptions are logged and end here, so CloseViewNew can go on to release the owner's assets.
  try {
    const auto request = m_dicWndInfo.find(id);
    if (request == m_dicWndInfo.end()) {
      D::LogErrorFormat("Unable to locate {0}", {reflect::Value(id)});
      return;
    }
    // Type and path are taken out before the erase, which ends the entry they come from. The entry
    // is gone even when the type has no path, so a second call for this window reports that it
    // cannot be found.
    const int32_t type = request->second->m_nWidgetType;
    const std::string path = UIDefine::GetHWndPath(type).value_or("");
    m_dicWndInfo.erase(request);
    if (path.empty()) {
      D::LogErrorFormat("assetPath == null typeId: {0}", {reflect::Value(type)});
      return;
    }
    // Path and owner must match those OpenWidget asked with, or the release would not meet that
    // request.
    ResourceManager::Instance().DestroyOrCancelAsset(path, UI_MANAGER_OWNER_NAME);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

// Covers window loads only; component loads have a table of their own. The flag is set as well
// because request_template looks at that before it delivers.
void UIManager::StopLoadingUIs() {
  for (auto& [id, handle] : m_dicLoading) {
    CCoroutineMgr::Inst().CancelCoroutine(handle);
    handle->Cancelled = true;
  }
  m_dicLoading.clear();
}

void UIManager::CloseAllViews() {
  // Pending loads are stopped first, so none of them can add a window once the table has been
  // cleared.
  StopLoadingUIs();
  for (auto& [id, wnd] : m_dicLoaded)
    if (wnd) engine::Destroy(wnd);
  m_dicLoaded.clear();
}

bool UIManager::IsLoaded(int32_t wndid) {
  VUSK_HOTFIX_STATIC(&UIManager::IsLoaded, wndid);
  return instance && instance->m_dicLoaded.count(wndid) > 0;
}

// The out parameter is written in every case, so a caller's old reference does not survive a miss.
bool UIManager::IsLoadedWithObject(int32_t wndid, ObjectRef& wnd) {
  VUSK_HOTFIX(&UIManager::IsLoadedWithObject, wndid, wnd);
  const auto loaded = m_dicLoaded.find(wndid);
  wnd = loaded == m_dicLoaded.end() ? ObjectRef() : loaded->second;
  return loaded != m_dicLoaded.end();
}

bool UIManager::IsLoading() {
  VUSK_HOTFIX(&UIManager::IsLoading);
  return !m_dicLoading.empty();
}

// ---- components ----

void UIManager::LoadComponent(int32_t uniqueId, int32_t compTypeId, const reflect::Value& parent,
                              const std::string& resPath, const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManager::LoadComponent, uniqueId, compTypeId, parent, resPath, owner);
  if (!instance) return;
  const auto parentObject = facade::scene_object(parent);
  // A missing parent does not stop the load here; the reference stays empty and OnCompLoadFinish
  // reports the failure once the template is there.
  reflect::Ref<engine::Transform> parentTransform;
  if (parentObject) parentTransform = reflect::Ref<engine::Transform>(&parentObject->transform());
  instance->m_CompInfoDic[uniqueId] =
      reflect::make<UICompInfo>(uniqueId, compTypeId, parentTransform, resPath);
  instance->OpenComponent(uniqueId, owner);
}

void UIManager::OpenComponent(int32_t id, const std::string& owner) {
  if (const auto loaded = m_CompLoaded.find(id); loaded != m_CompLoaded.end()) {
    // Loading a component again under another parent moves the existing one there, because the
    // entry has just been replaced and the attach step runs again.
    OnCompLoadFinish(id, loaded->second);
    return;
  }
  const std::string path = m_CompInfoDic.at(id)->m_Path;
  if (m_CompLoading.count(id) > 0 || path.empty()) return;
  auto ticket = std::make_shared<LoadTicket>();
  m_CompLoading[id] = ticket;
  // The path is kept apart from the entry, which a later LoadComponent may replace with another
  // path. Unloading thus releases the template that was really asked for.
  compTemplateHeld_[id] = path;
  request_template(path, owner, ticket, [self = reflect::Ref<UIManager>(this), id](const ObjectRef& asset) {
    if (!self) return;
    if (!asset) {
      // The record of the held template stays after a failure, so a later unload still gives back
      // this request.
      self->m_CompLoading.erase(id);
      self->ReportCompFailure(id);
      return;
    }
    self->OnCompLoadFinish(id, create(*asset, nullptr));
  });
}

void UIManager::OnCompLoadFinish(int32_t id, ObjectRef comp) {
  m_CompLoading.erase(id);
  const reflect::Ref<UICompInfo> info = m_CompInfoDic.at(id);
  const bool parentAlive = info->m_Parent && info->m_Parent->gameObject();
  // On a repeated load the component is already in the table; it is then left alive, and only a
  // copy not yet entered is destroyed.
  if (!comp || !parentAlive) {
    // The parent went while the template loaded: the copy has nowhere to live.
    if (comp && m_CompLoaded.count(id) == 0) engine::Destroy(comp);
    D::LogError("Load UIModule Error:" + info->m_Path);
    ReportCompFailure(id);
    return;
  }
  m_CompLoaded.emplace(id, comp);
  engine::Transform& transform = comp->transform();
  transform.SetParent(info->m_Parent.get(), true);
  // Anchors, pivot and position put the component's centre on its parent's centre: under a parent
  // of 800 by 600 that is 400, 300 from the corner. Its size is not touched, and an object without
  // a rectangle has only its scale reset.
  if (auto* rect = transform.as_rect()) {
    rect->set_anchor_min({0.5f, 0.5f});
    rect->set_anchor_max({0.5f, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    rect->set_local_scale({1, 1, 1});
    rect->set_anchored_position({0, 0});
  } else {
    transform.set_local_scale({1, 1, 1});
  }
  facade::call(m_loadCompOk, comp, id, info->m_CompTypeId);
}

void UIManager::ReportCompFailure(int32_t id) {
  const auto info = m_CompInfoDic.find(id);
  facade::call(m_loadCompFail, id, info == m_CompInfoDic.end() ? 0 : info->second->m_CompTypeId);
}

// The template is released under parentOwner, which has to be the owner that LoadComponent was
// given; selfOwner covers what the component itself loaded.
void UIManager::UnLoadComponent(int32_t uniqueId, const std::string& selfOwner,
                                const std::string& parentOwner) {
  VUSK_HOTFIX_STATIC(&UIManager::UnLoadComponent, uniqueId, selfOwner, parentOwner);
  if (!instance) return;
  UIManager& self = *instance;
  if (self.m_CompInfoDic.count(uniqueId) > 0) {
    // One release per load: a repeated unload must not take a sibling's reference.
    if (const auto held = self.compTemplateHeld_.find(uniqueId); held != self.compTemplateHeld_.end()) {
      // Copied first, because the erase destroys the string in the table.
      const std::string path = held->second;
      self.compTemplateHeld_.erase(held);
      if (const auto loading = self.m_CompLoading.find(uniqueId); loading != self.m_CompLoading.end()) {
        loading->second->Cancelled = true;
        self.m_CompLoading.erase(loading);
      }
      ResourceManager::Instance().DestroyOrCancelAssetIgnoreError(path, parentOwner);
    }
  } else {
    D::LogError("!!! Not find info: " + std::to_string(uniqueId));
  }
  // Runs whether or not an entry or a held template was found. The table entry is removed on the
  // first unload, so a second one neither destroys anything nor releases selfOwner's assets again.
  if (const auto loaded = self.m_CompLoaded.find(uniqueId); loaded != self.m_CompLoaded.end()) {
    const ObjectRef comp = loaded->second;
    self.m_CompLoaded.erase(loaded);
    if (comp) engine::Destroy(comp);
    ResourceManager::Instance().DestroyOrCancelAllAsset(selfOwner);
  }
}

}  // namespace VUSK::UI
