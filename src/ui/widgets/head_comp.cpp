/*
 * Builds a head portrait from a template object and leaves the drawing of its six layers to script
 * callbacks. InitComponent takes the template held by HeadCompManager or loads it, CreateView
 * instantiates it, and UpdateUI finds its parts, fits them to the placeholder and draws. Set
 * methods store a layer's data and Replace methods also redraw it; with no view yet a draw does
 * nothing, so data set early appears when the view arrives. OwnerId groups this head's loads for
 * release, so SetOwnerId belongs before InitComponent. LoadWithCallback and OneLoadSucc share
 * loadState to tell when all layers are done.
 */
#include "ui/widgets/head_comp.h"

#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "fx/c_effect_mgr.h"
#include "host/config/global_switch_manager.h"
#include "host/lua/lumo_manager.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"
#include "ui/facade/ui_manager_lookup.h"

using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::ResourceOwner;
using VUSK::Engine::Common::LuaNotifyHandler;
using VUSK::UI::UIManagerLookup;

namespace {

/// The template was drawn for a placeholder this wide; the frame and its effect scale from it.
constexpr float kHeadDesignWidth = 188;
constexpr float kBarrierDesignSize = 200;

using TitleCallback = reflect::Delegate<void(reflect::Ref<engine::SceneObject>)>;

}  // namespace

// A manager that starts later takes the place of an earlier one.
void HeadCompManager::Start() { Inst = reflect::Ref<HeadCompManager>(this); }

void HeadCompManager::HoldTemplate(const reflect::Ref<engine::SceneObject>& loaded) {
  // Only the first template that arrives is taken; later calls and a null object change nothing.
  if (Template || !loaded) return;
  // The head's own reference goes when the head is recycled; this one stays while the manager does.
  Template =
      ResourceManager::Instance().GetAssetSync<engine::SceneObject>(HeadComp::COMPPATH, ResourceOwner(this));
}

void HeadCompManager::OnDestroy() {
  // Withdrawn only if it is still this manager, since another may have registered itself in the
  // meantime.
  if (Inst.get() == this) Inst = nullptr;
  // Uses the same owner as the load in HoldTemplate, so it gives back the manager's reference and
  // leaves those of the heads.
  if (Template) ResourceManager::Instance().DestroyOrCancelAllAsset(ResourceOwner(this));
  Template = nullptr;
}

void HeadComp::SetOwnerId(const std::string& wndOwnerId) {
  VUSK_HOTFIX(&HeadComp::SetOwnerId, wndOwnerId);
  // The new GUID makes the owner differ even between heads of one window, so cleaning up one head
  // does not release what another has loaded.
  OwnerId = wndOwnerId + "_" + Utilities::GetNewGUID();
}

void HeadComp::SetWndCanvas(const reflect::Ref<engine::Canvas>& canvas) {
  VUSK_HOTFIX(&HeadComp::SetWndCanvas, canvas);
  Canvas = canvas;
}

void HeadComp::SetVisableInMask(bool mask) {
  VUSK_HOTFIX(&HeadComp::SetVisableInMask, mask);
  VisiableInMask = mask;
}

void HeadComp::SetRectClipSync(const reflect::Ref<RectClipSync>& clipSync) {
  // A value given before the view is built spares UpdateUI its search through the parents.
  VUSK_HOTFIX(&HeadComp::SetRectClipSync, clipSync);
  ClipSync = clipSync;
}

void HeadComp::InitComponent() {
  VUSK_HOTFIX(&HeadComp::InitComponent);
  // With the module switched off no view is made, and every later draw returns early for that
  // reason.
  if (!GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_SWITCHER) return;
  // With a held template the view exists when this call returns; otherwise it comes once the load
  // completes, so callers cannot count on a view straight after InitComponent.
  if (const auto& manager = HeadCompManager::Inst; manager && manager->Template) {
    CreateView(*manager->Template);
    return;
  }
  const reflect::Ref<HeadComp> self(this);
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(COMPPATH, OwnerId)
      ->OnPromiseEvent(
          [self](const reflect::Ref<engine::SceneObject>& loaded) {
            // Without a manager the loaded object itself serves as the template; with one, the
            // manager's held copy is preferred.
            reflect::Ref<engine::SceneObject> templ = loaded;
            if (const auto& manager = HeadCompManager::Inst) {
              manager->HoldTemplate(loaded);
              if (manager->Template) templ = manager->Template;
            }
            // The head may have gone while its template loaded.
            if (self && self->object() && templ) self->CreateView(*templ);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

void HeadComp::CreateView(const engine::SceneObject& templ) {
  view = engine::Instantiate(templ, &transform(), false);
  // May be absent from the template; ResetResources then leaves the materials as they are.
  _emptyMaterialAsset = view->GetComponent<EmptyMaterialAsset>();
  UpdateUI();
}

void HeadComp::UpdateUI() {
  if (!view) return;
  engine::RectTransform& frame = view->transform().upgrade();
  // With both anchors on one point the size delta is the size itself, which lets set_size_delta
  // below give the view exactly the placeholder's size.
  frame.set_anchor_min({0.5f, 0.5f});
  frame.set_anchor_max({0.5f, 0.5f});
  frame.set_pivot({0.5f, 0.5f});
  frame.set_local_scale(glm::vec3(1));
  frame.set_local_position(glm::vec3(0));
  frame.set_local_rotation(glm::quat(1, 0, 0, 0));

  const reflect::Value at(view);
  const auto image = [&at](std::string_view path) {
    return UIManagerLookup::_Vello_GetKAGUElement<engine::Image>(at, path, true);
  };
  const auto object = [&at](std::string_view path) {
    return UIManagerLookup::Vello_FindKAGUGameObject(at, path);
  };
  // The head picture sits on the root of the view, while the other parts are looked up by path
  // below it. DestroySelf relies on this when it destroys the view through ImgHead.
  ImgHead = view->GetComponent<engine::Image>();
  ImgHeadFrame = image("HeadFrame");
  Barrier = image("Barrier");
  HighLight = image("HighLight");
  ImgVip = image("VIP");
  ImgMedal = image("Xunzhang/HeadMedal");
  HeadFrameFxPivot = object("HeadFrameEffect");
  MedalGo = object("Xunzhang");
  VipGo = object("VIP");
  TitleGo = object("Master");
  ScrollRootGo = object("ScrollRoot");

  // Without a rect transform on the head's own object, the view keeps the sizes of the template.
  if (const engine::RectTransform* placeholder = transform().as_rect()) {
    const glm::vec2 size = placeholder->size();
    frame.set_size_delta(size);
    // Taken from the width alone. A placeholder 94 wide gives 0.5: the frame and its effect shrink
    // to half their scale and the barrier becomes 100 by 100. The two scales are multiplied into
    // what the parts already have, so this counts on a freshly instantiated view.
    const float s = size.x / kHeadDesignWidth;
    if (ImgHeadFrame) ImgHeadFrame->transform().set_local_scale(ImgHeadFrame->transform().local_scale() * s);
    if (HeadFrameFxPivot)
      HeadFrameFxPivot->transform().set_local_scale(HeadFrameFxPivot->transform().local_scale() * s);
    if (Barrier)
      if (auto* rect = Barrier->transform().as_rect())
        rect->set_size_delta(glm::vec2(kBarrierDesignSize * s));
  }
  // Only searched for when SetRectClipSync has supplied none.
  if (!ClipSync)
    ClipSync = UIManagerLookup::GetComponentFromParent<RectClipSync>(reflect::Value(gameObject()));
  // Last, because the callbacks receive this component and may read the parts, sizes and ClipSync
  // set above.
  DrawLayers();
}

// ---- layer data ----

void HeadComp::SetMedal(int32_t id) {
  VUSK_HOTFIX(&HeadComp::SetMedal, id);
  // Stored only, with no redraw; ReplaceMedal does both. The other layers follow the same pattern.
  MedalId = id;
}

void HeadComp::SetHeadImage(int32_t headImage, const std::string& imageUrl) {
  VUSK_HOTFIX(&HeadComp::SetHeadImage, headImage, imageUrl);
  HeadImage = headImage;
  ImageUrl = imageUrl;
}

void HeadComp::SetVip(int32_t level, int32_t hideFlag) {
  VUSK_HOTFIX(&HeadComp::SetVip, level, hideFlag);
  VipLevel = level;
  VipHideFlag = hideFlag;
}

void HeadComp::SetVipLayerOffset(int32_t offset) {
  VUSK_HOTFIX(&HeadComp::SetVipLayerOffset, offset);
  VipLayerOffset = offset;
}

void HeadComp::SetHeadFrame(int32_t id) {
  VUSK_HOTFIX(&HeadComp::SetHeadFrame, id);
  HeadFrameId = id;
}

void HeadComp::SetHeadFrameEffect(int32_t id) {
  VUSK_HOTFIX(&HeadComp::SetHeadFrameEffect, id);
  HeadFrameEffectId = id;
}

void HeadComp::SetTitleId(int32_t id) {
  VUSK_HOTFIX(&HeadComp::SetTitleId, id);
  TitleId = id;
}

void HeadComp::SetTitleLoadCallback(const TitleCallback& callback) {
  VUSK_HOTFIX(&HeadComp::SetTitleLoadCallback, callback);
  TitleLoadCallback = callback;
}

void HeadComp::ReplaceMedal(int32_t id) {
  VUSK_HOTFIX(&HeadComp::ReplaceMedal, id);
  // The data is stored before the draw because the script is handed only this component and has to
  // read the new value from it.
  SetMedal(id);
  UpdateHeadMedal();
}

void HeadComp::ReplaceHeadImage(int32_t headImage, const std::string& imageUrl) {
  VUSK_HOTFIX(&HeadComp::ReplaceHeadImage, headImage, imageUrl);
  SetHeadImage(headImage, imageUrl);
  UpdateHeadImage();
}

void HeadComp::ReplaceVip(int32_t level, int32_t hideFlag) {
  VUSK_HOTFIX(&HeadComp::ReplaceVip, level, hideFlag);
  SetVip(level, hideFlag);
  UpdateVip();
}

void HeadComp::ReplaceHeadFrame(int32_t id) {
  VUSK_HOTFIX(&HeadComp::ReplaceHeadFrame, id);
  SetHeadFrame(id);
  UpdateHeadFrame();
}

void HeadComp::ReplaceHeadFrameEffect(int32_t id) {
  VUSK_HOTFIX(&HeadComp::ReplaceHeadFrameEffect, id);
  SetHeadFrameEffect(id);
  UpdateHeadFrameEffect();
}

void HeadComp::ReplaceTitleInfo(int32_t id) {
  VUSK_HOTFIX(&HeadComp::ReplaceTitleInfo, id);
  SetTitleId(id);
  UpdateTitleInfo();
}

void HeadComp::ReplaceTitleInfo_Ex(int32_t id, const TitleCallback& loadCallback) {
  VUSK_HOTFIX(&HeadComp::ReplaceTitleInfo_Ex, id, loadCallback);
  // Set before the title is replaced, since the draw runs inside ReplaceTitleInfo and would
  // otherwise find the previous callback.
  SetTitleLoadCallback(loadCallback);
  ReplaceTitleInfo(id);
}

// ---- drawing ----

void HeadComp::Draw(bool switchedOn,
                    reflect::Delegate<void(reflect::Ref<engine::Component>)> LuaNotifyHandler::*slot) {
  // The common path of the six Update methods, which differ only in their switch and in the slot,
  // a pointer to the member of the script handler to call. A layer switched off, a missing view, a
  // missing handler or an empty slot each end the draw silently.
  if (!switchedOn || !view) return;
  const auto notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (!notify) return;
  // A copy: the script may replace its own slot while it runs.
  const auto callback = notify.get()->*slot;
  if (callback) callback(reflect::Ref<engine::Component>(this));
}

void HeadComp::UpdateHeadMedal() {
  VUSK_HOTFIX(&HeadComp::UpdateHeadMedal);
  Draw(GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_MEDAL_SWITCHER, &LuaNotifyHandler::UpdateHeadMedal);
}

void HeadComp::UpdateHeadImage() {
  VUSK_HOTFIX(&HeadComp::UpdateHeadImage);
  Draw(GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_HEADIMAGE_SWITCHER, &LuaNotifyHandler::UpdateHeadImage);
}

void HeadComp::UpdateVip() {
  VUSK_HOTFIX(&HeadComp::UpdateVip);
  Draw(GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_VIP_SWITCHER, &LuaNotifyHandler::UpdateVip);
}

void HeadComp::UpdateHeadFrame() {
  VUSK_HOTFIX(&HeadComp::UpdateHeadFrame);
  Draw(GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_HEADFRAME_SWITCHER, &LuaNotifyHandler::UpdateHeadFrame);
}

void HeadComp::UpdateHeadFrameEffect() {
  VUSK_HOTFIX(&HeadComp::UpdateHeadFrameEffect);
  Draw(GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_HEADFRAMEEFFECT_SWITCHER,
       &LuaNotifyHandler::UpdateHeadFrameEffect);
}

void HeadComp::UpdateTitleInfo() {
  VUSK_HOTFIX(&HeadComp::UpdateTitleInfo);
  Draw(GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_TITLE_SWITCHER, &LuaNotifyHandler::UpdateTitleInfo);
}

// Each layer checks its own switch in Draw, so one that is turned off does not hold back the rest.
void HeadComp::DrawLayers() {
  UpdateHeadMedal();
  UpdateHeadImage();
  UpdateVip();
  UpdateHeadFrame();
  UpdateHeadFrameEffect();
  UpdateTitleInfo();
}

void HeadComp::LoadWithCallback(int32_t medalId, int32_t headImage, const std::string& imageUrl,
                                int32_t vipLevel, int32_t vipHideFlag, int32_t headFrameId,
                                int32_t headFrameEffectId, int32_t titleId,
                                const reflect::Delegate<void()>& loadSucc) {
  VUSK_HOTFIX(&HeadComp::LoadWithCallback, medalId, headImage, imageUrl, vipLevel, vipHideFlag, headFrameId,
              headFrameEffectId, titleId, loadSucc);
  // In place before the layers are drawn, because a script may report a layer finished from within
  // its draw call.
  headLoadCallback = loadSucc;
  SetMedal(medalId);
  SetHeadImage(headImage, imageUrl);
  SetVip(vipLevel, vipHideFlag);
  SetHeadFrame(headFrameId);
  SetHeadFrameEffect(headFrameEffectId);
  SetTitleId(titleId);
  // True marks a layer with nothing to wait for. With medalId 0, vipLevel 3, vipHideFlag 1,
  // headFrameId 5 and the other ids 0, only HeadImage and HeadFrame are pending. HeadImage starts
  // as pending in each load, so at least one report is needed. The map is replaced before drawing
  // so that early reports count towards this load.
  loadState = {{HeadCompType::Medal, medalId == 0},
               {HeadCompType::HeadImage, false},
               {HeadCompType::Vip, vipLevel == 0 || vipHideFlag == 1},
               {HeadCompType::HeadFrame, headFrameId == 0},
               {HeadCompType::HeadFrameEffect, headFrameEffectId == 0},
               {HeadCompType::Title, titleId == 0}};
  DrawLayers();
}

void HeadComp::OneLoadSucc(HeadCompType layer) {
  VUSK_HOTFIX(&HeadComp::OneLoadSucc, layer);
  // The head picture is switched on only once its layer is reported as loaded.
  if (layer == HeadCompType::HeadImage && ImgHead) ImgHead->set_enabled(true);
  // A layer missing from the map is added here. If LoadWithCallback was never called, the map
  // holds only reported layers, so the first report already counts as complete.
  loadState[layer] = true;
  for (const auto& [_, done] : loadState)
    if (!done) return;
  if (headLoadCallback) {
    // Called through a copy, so the callback may set a new headLoadCallback while it runs. The
    // stored one is not cleared: a further report after completion calls it again.
    const auto callback = headLoadCallback;
    callback();
  }
}

void HeadComp::SetLoadCallback(const reflect::Delegate<void()>& callback) {
  VUSK_HOTFIX(&HeadComp::SetLoadCallback, callback);
  // Only replaces the callback; layers that have already finished do not trigger it until the next
  // OneLoadSucc.
  headLoadCallback = callback;
}

// ---- other ----

void HeadComp::CompSetActive(bool show) {
  VUSK_HOTFIX(&HeadComp::CompSetActive, show);
  // Acts on the head's own object, and so on the view below it as well.
  gameObject()->SetActive(show);
}

reflect::Ref<engine::Image> HeadComp::GetImageHead() {
  VUSK_HOTFIX(&HeadComp::GetImageHead);
  // Null until UpdateUI has run on a view.
  return ImgHead;
}

void HeadComp::ClearFxHandler() {
  // These are the objects of the view that can carry effects. The frame is held as an image, so
  // its object is fetched only when the image exists; hosts that are null are passed over.
  auto& effects = VUSK::Engine::CEffectMgr::Inst();
  for (const auto& host :
       {VipGo, ImgHeadFrame ? ImgHeadFrame->gameObject() : reflect::Ref<engine::SceneObject>(),
        HeadFrameFxPivot, TitleGo})
    if (host) effects.ClearUIFX(host);
}

void HeadComp::DestroySelf() {
  VUSK_HOTFIX(&HeadComp::DestroySelf);
  // Effects are cleared first, while the objects that carry them are still there.
  ClearFxHandler();
  if (ImgHead) engine::Destroy(ImgHead->gameObject());
  // Removes this component only; the scene object it sits on stays, without the view that was
  // destroyed above.
  engine::Destroy(reflect::Ref<HeadComp>(this));
}

void HeadComp::CleanHeadMedal() {
  VUSK_HOTFIX(&HeadComp::CleanHeadMedal);
  // Before the view is built there is no medal object and nothing to clean. Only trackers below
  // the medal are touched, unlike in CleanUpResources, which covers the whole head.
  if (!MedalGo) return;
  for (const auto& tracker : MedalGo->GetComponentsInChildren<RectClipTracker>(true))
    tracker->CleanupMaterials();
}

void HeadComp::CleanUpResources() {
  VUSK_HOTFIX(&HeadComp::CleanUpResources);
  if (!ENABLE_CLEAN_UP) return;
  for (const auto& tracker : gameObject()->GetComponentsInChildren<RectClipTracker>(true))
    tracker->CleanupMaterials();
  // An empty id means that SetOwnerId was never called, so there is no owner of this head's own to
  // release.
  if (!OwnerId.empty()) ResourceManager::Instance().DestroyOrCancelAllAsset(OwnerId);
  VUSK::Engine::CEffectMgr::Inst().ClearUIFX(gameObject());
}

void HeadComp::ResetResources() {
  VUSK_HOTFIX(&HeadComp::ResetResources);
  // Tested here as well as in CleanUpResources, because with cleaning off the materials below must
  // also stay untouched.
  if (!ENABLE_CLEAN_UP) return;
  CleanUpResources();
  if (!_emptyMaterialAsset) return;
  // After the assets are given back, these four images get the empty material, so that none goes
  // on using one that may have come from them. Barrier and HighLight keep theirs.
  for (const auto& image : {ImgHead, ImgHeadFrame, ImgVip, ImgMedal})
    if (image) image->set_material(_emptyMaterialAsset->Empty);
}

void HeadComp::OnDestroy() {
  // Dropped first, so that a layer reported during or after the cleaning no longer reaches the
  // caller.
  headLoadCallback = {};
  // Called directly because CleanUpResources does nothing while ENABLE_CLEAN_UP is off; the
  // effects are cleared either way.
  ClearFxHandler();
  CleanUpResources();
}

VUSK_ENUM(HeadCompType) {
  type.value("Medal", HeadCompType::Medal);
  type.value("HeadImage", HeadCompType::HeadImage);
  type.value("HeadFrame", HeadCompType::HeadFrame);
  type.value("HeadFrameEffect", HeadCompType::HeadFrameEffect);
  type.value("Vip", HeadCompType::Vip);
  type.value("Title", HeadCompType::Title);
}

VUSK_CLASS(EmptyMaterialAsset, engine::Component) { type.field("Empty", &Self::Empty); }

VUSK_CLASS(HeadCompManager, engine::Component) {
  // Read-only for scripts: the instance is set by the manager's own Start and OnDestroy.
  type.static_property("Inst", &Self::get_Inst);
  type.field("Template", &Self::Template);
}

VUSK_CLASS(HeadComp, engine::Component) {
  type.static_field("ENABLE_CLEAN_UP", &Self::ENABLE_CLEAN_UP);
  type.constant("COMPPATH", reflect::Value(std::string(Self::COMPPATH)));
  // No setter is registered; the view comes from CreateView alone.
  type.property("view", &Self::get_view);
  type.field("ImgHead", &Self::ImgHead);
  type.field("ImgHeadFrame", &Self::ImgHeadFrame);
  type.field("Barrier", &Self::Barrier);
  type.field("HighLight", &Self::HighLight);
  type.field("ImgVip", &Self::ImgVip);
  type.field("ImgMedal", &Self::ImgMedal);
  type.field("HeadFrameFxPivot", &Self::HeadFrameFxPivot);
  type.field("MedalGo", &Self::MedalGo);
  type.field("VipGo", &Self::VipGo);
  type.field("TitleGo", &Self::TitleGo);
  type.field("ScrollRootGo", &Self::ScrollRootGo);
  // The layer data is open to scripts as fields because a draw callback receives nothing but the
  // component and takes the ids from it.
  type.field("MedalId", &Self::MedalId);
  type.field("HeadImageLoadCallback", &Self::HeadImageLoadCallback);
  type.field("HeadImage", &Self::HeadImage);
  type.field("ImageUrl", &Self::ImageUrl);
  type.field("VipLevel", &Self::VipLevel);
  type.field("VipHideFlag", &Self::VipHideFlag);
  type.field("VipLayerOffset", &Self::VipLayerOffset);
  type.field("HeadFrameId", &Self::HeadFrameId);
  type.field("HeadFrameEffectId", &Self::HeadFrameEffectId);
  type.field("TitleId", &Self::TitleId);
  type.field("VisiableInMask", &Self::VisiableInMask);
  type.field("Canvas", &Self::Canvas);
  type.field("ClipSync", &Self::ClipSync);
  type.field("TitleLoadCallback", &Self::TitleLoadCallback);
  type.field("OwnerId", &Self::OwnerId);
  type.field("LoadinHeadTexFinish", &Self::LoadinHeadTexFinish);
  // CreateView, UpdateUI, DrawLayers and ClearFxHandler are not registered, so reflection reaches
  // them only through the methods listed here, such as InitComponent, LoadWithCallback and
  // DestroySelf.
  type.method("SetOwnerId", &Self::SetOwnerId);
  type.method("SetWndCanvas", &Self::SetWndCanvas);
  type.method("SetVisableInMask", &Self::SetVisableInMask);
  type.method("SetRectClipSync", &Self::SetRectClipSync);
  type.method("InitComponent", &Self::InitComponent);
  type.method("SetMedal", &Self::SetMedal);
  type.method("SetHeadImage", &Self::SetHeadImage);
  type.method("SetVip", &Self::SetVip);
  type.method("SetVipLayerOffset", &Self::SetVipLayerOffset);
  type.method("SetHeadFrame", &Self::SetHeadFrame);
  type.method("SetHeadFrameEffect", &Self::SetHeadFrameEffect);
  type.method("SetTitleId", &Self::SetTitleId);
  type.method("SetTitleLoadCallback", &Self::SetTitleLoadCallback);
  type.method("ReplaceMedal", &Self::ReplaceMedal);
  type.method("ReplaceHeadImage", &Self::ReplaceHeadImage);
  type.method("ReplaceVip", &Self::ReplaceVip);
  type.method("ReplaceHeadFrame", &Self::ReplaceHeadFrame);
  type.method("ReplaceHeadFrameEffect", &Self::ReplaceHeadFrameEffect);
  type.method("ReplaceTitleInfo", &Self::ReplaceTitleInfo);
  type.method("ReplaceTitleInfo_Ex", &Self::ReplaceTitleInfo_Ex);
  type.method("UpdateHeadMedal", &Self::UpdateHeadMedal);
  type.method("UpdateHeadImage", &Self::UpdateHeadImage);
  type.method("UpdateVip", &Self::UpdateVip);
  type.method("UpdateHeadFrame", &Self::UpdateHeadFrame);
  type.method("UpdateHeadFrameEffect", &Self::UpdateHeadFrameEffect);
  type.method("UpdateTitleInfo", &Self::UpdateTitleInfo);
  type.method("LoadWithCallback", &Self::LoadWithCallback);
  type.method("OneLoadSucc", &Self::OneLoadSucc);
  type.method("SetLoadCallback", &Self::SetLoadCallback);
  type.method("CompSetActive", &Self::CompSetActive);
  type.method("GetImageHead", &Self::GetImageHead);
  type.method("DestroySelf", &Self::DestroySelf);
  type.method("CleanHeadMedal", &Self::CleanHeadMedal);
  type.method("CleanUpResources", &Self::CleanUpResources);
  type.method("ResetResources", &Self::ResetResources);
}
