#include "ui/widgets/head_comp.h"

#include "engine/scene/instantiate.h"
#include "engine/scene/rect_transform.h"
#include "fx/c_effect_mgr.h"
#include "host/config/global_switch_manager.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"
#include "ui/facade/ui_manager_lookup.h"

using RoviraDezeri::Engine::ResourceManager;
using VUSK::UI::UIManagerLookup;

namespace {

/// The template was drawn for a placeholder this wide; the frame and its effect scale from it.
constexpr float kHeadDesignWidth = 188;
constexpr float kBarrierDesignSize = 200;

}  // namespace

void HeadCompManager::Start() { Inst = reflect::Ref<HeadCompManager>(this); }

void HeadCompManager::OnDestroy() {
  if (Inst.get() == this) Inst = nullptr;
}

void HeadComp::SetOwnerId(const std::string& wndOwnerId) {
  VUSK_HOTFIX(&HeadComp::SetOwnerId, wndOwnerId);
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
  VUSK_HOTFIX(&HeadComp::SetRectClipSync, clipSync);
  ClipSync = clipSync;
}

void HeadComp::InitComponent() {
  VUSK_HOTFIX(&HeadComp::InitComponent);
  if (!GlobalSwitchManager::TURN_ON_MODULE_HEADCOMP_SWITCHER) return;
  if (const auto& manager = HeadCompManager::Inst; manager && manager->Template) {
    CreateView(*manager->Template);
    return;
  }
  const reflect::Ref<HeadComp> self(this);
  ResourceManager::Instance()
      .GetAsset<engine::SceneObject>(COMPPATH, OwnerId)
      ->OnPromiseEvent(
          [self](const reflect::Ref<engine::SceneObject>& loaded) {
            reflect::Ref<engine::SceneObject> templ = loaded;
            if (const auto& manager = HeadCompManager::Inst) {
              if (!manager->Template) manager->Template = loaded;
              templ = manager->Template;
            }
            // The head may have gone while its template loaded.
            if (self && self->object() && templ) self->CreateView(*templ);
          },
          [](PromiseFailure failure) { ResourceManager::LogException(failure); });
}

void HeadComp::CreateView(const engine::SceneObject& templ) {
  view = engine::Instantiate(templ, &transform(), false);
  UpdateUI();
}

void HeadComp::UpdateUI() {
  if (!view) return;
  engine::RectTransform& frame = view->transform().upgrade();
  frame.set_anchor_min({0.5f, 0.5f});
  frame.set_anchor_max({0.5f, 0.5f});
  frame.set_pivot({0.5f, 0.5f});
  frame.set_local_scale(glm::vec3(1));
  frame.set_local_position(glm::vec3(0));
  frame.set_local_rotation(glm::quat(1, 0, 0, 0));

  const reflect::Value at(view);
  ImgHead = view->GetComponent<engine::Image>();
  ImgHeadFrame = UIManagerLookup::_Vello_GetKAGUElement<engine::Image>(at, "HeadFrame", true);
  Barrier = UIManagerLookup::_Vello_GetKAGUElement<engine::Image>(at, "Barrier", true);
  HeadFrameFxPivot = UIManagerLookup::Vello_FindKAGUGameObject(at, "HeadFrameEffect");
  VipGo = UIManagerLookup::Vello_FindKAGUGameObject(at, "VIP");
  TitleGo = UIManagerLookup::Vello_FindKAGUGameObject(at, "Master");

  if (const engine::RectTransform* placeholder = transform().as_rect()) {
    const glm::vec2 size = placeholder->size();
    frame.set_size_delta(size);
    const float s = size.x / kHeadDesignWidth;
    if (ImgHeadFrame) ImgHeadFrame->transform().set_local_scale(ImgHeadFrame->transform().local_scale() * s);
    if (HeadFrameFxPivot)
      HeadFrameFxPivot->transform().set_local_scale(HeadFrameFxPivot->transform().local_scale() * s);
    if (Barrier)
      if (auto* rect = Barrier->transform().as_rect())
        rect->set_size_delta(glm::vec2(kBarrierDesignSize * s));
  }
  if (!ClipSync)
    ClipSync = UIManagerLookup::GetComponentFromParent<RectClipSync>(reflect::Value(gameObject()));
}

void HeadComp::ClearFxHandler() {
  auto& effects = VUSK::Engine::CEffectMgr::Inst();
  for (const auto& host :
       {VipGo, ImgHeadFrame ? ImgHeadFrame->gameObject() : reflect::Ref<engine::SceneObject>(),
        HeadFrameFxPivot, TitleGo})
    if (host) effects.ClearUIFX(host);
}

void HeadComp::DestroySelf() {
  VUSK_HOTFIX(&HeadComp::DestroySelf);
  ClearFxHandler();
  if (ImgHead) engine::Destroy(ImgHead->gameObject());
  engine::Destroy(reflect::Ref<HeadComp>(this));
}

void HeadComp::OnDestroy() {
  ClearFxHandler();
  // The template and whatever the scripts loaded for this head go back with it.
  if (!OwnerId.empty()) ResourceManager::Instance().DestroyOrCancelAllAsset(OwnerId);
}

VUSK_CLASS(HeadCompManager, engine::Component) {
  type.static_property("Inst", &Self::get_Inst);
  type.field("Template", &Self::Template);
}

VUSK_CLASS(HeadComp, engine::Component) {
  type.constant("COMPPATH", reflect::Value(std::string(Self::COMPPATH)));
  type.field("view", &Self::view);
  type.field("ImgHead", &Self::ImgHead);
  type.field("ImgHeadFrame", &Self::ImgHeadFrame);
  type.field("Barrier", &Self::Barrier);
  type.field("HeadFrameFxPivot", &Self::HeadFrameFxPivot);
  type.field("VipGo", &Self::VipGo);
  type.field("TitleGo", &Self::TitleGo);
  type.field("VisiableInMask", &Self::VisiableInMask);
  type.field("Canvas", &Self::Canvas);
  type.field("ClipSync", &Self::ClipSync);
  type.field("OwnerId", &Self::OwnerId);
  type.method("SetOwnerId", &Self::SetOwnerId);
  type.method("SetWndCanvas", &Self::SetWndCanvas);
  type.method("SetVisableInMask", &Self::SetVisableInMask);
  type.method("SetRectClipSync", &Self::SetRectClipSync);
  type.method("InitComponent", &Self::InitComponent);
  type.method("DestroySelf", &Self::DestroySelf);
  type.method("GetImageHead", &Self::GetImageHead);
}
