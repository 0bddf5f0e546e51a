#pragma once
// A player's head in a window or list row: the view made from one shared template, sized to the
// placeholder it sits in, with the data of each layer (medal, avatar, VIP, frame, frame effect,
// title). The scripts draw the layers through the notification table and report each one back; the
// head calls its completion callback once all are done. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "fx/clip/rect_clip_sync.h"
#include "reflect/delegate.h"

namespace VUSK::Engine::Common {
class LuaNotifyHandler;
}

/// The layers of a head.
enum class HeadCompType : int32_t {
  Medal = 0,
  HeadImage = 1,
  HeadFrame = 2,
  HeadFrameEffect = 3,
  Vip = 4,
  Title = 5
};

/// On the head template: the neutral material a reset puts on the layers.
class EmptyMaterialAsset final : public engine::Component {
 public:
  reflect::Ref<engine::Material> Empty;
};

/// Keeps the head template once the first head has loaded it, so that later heads copy it at once. It
/// holds the template under its own owner: the heads come and go, the template stays until the
/// manager goes.
class HeadCompManager final : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  /// Takes a reference of its own to the template a head has just loaded.
  void HoldTemplate(const reflect::Ref<engine::SceneObject>& loaded);

  /// The manager started last.
  static inline reflect::Ref<HeadCompManager> Inst;
  static reflect::Ref<HeadCompManager> get_Inst() { return Inst; }
  reflect::Ref<engine::SceneObject> Template;
};

class HeadComp final : public engine::Component {
 public:
  static constexpr const char* COMPPATH = "Assets/Res/UI/Prefab/Component/Comp_Player_Head.prefab";
  /// Off: nothing is given back, neither on request nor at destruction.
  static inline bool ENABLE_CLEAN_UP = true;

  // ---- set-up, in the order the UI facade calls it ----

  /// The head owns its resources apart from its window: `wndOwnerId` + "_" + a new GUID.
  void SetOwnerId(const std::string& wndOwnerId);
  void SetWndCanvas(const reflect::Ref<engine::Canvas>& canvas);
  void SetVisableInMask(bool mask);
  void SetRectClipSync(const reflect::Ref<RectClipSync>& clipSync);
  /// Makes the view from the manager's template, or loads the template for `OwnerId` first, then
  /// lays the head out and draws it; nothing while the head module is switched off.
  void InitComponent();

  // ---- layer data: Set stores, Replace stores and redraws that layer ----

  void SetMedal(int32_t id);
  void SetHeadImage(int32_t headImage, const std::string& imageUrl);
  void SetVip(int32_t level, int32_t hideFlag);
  void SetVipLayerOffset(int32_t offset);
  void SetHeadFrame(int32_t id);
  void SetHeadFrameEffect(int32_t id);
  void SetTitleId(int32_t id);
  void SetTitleLoadCallback(const reflect::Delegate<void(reflect::Ref<engine::SceneObject>)>& callback);
  void ReplaceMedal(int32_t id);
  void ReplaceHeadImage(int32_t headImage, const std::string& imageUrl);
  void ReplaceVip(int32_t level, int32_t hideFlag);
  void ReplaceHeadFrame(int32_t id);
  void ReplaceHeadFrameEffect(int32_t id);
  void ReplaceTitleInfo(int32_t id);
  void ReplaceTitleInfo_Ex(int32_t id,
                           const reflect::Delegate<void(reflect::Ref<engine::SceneObject>)>& loadCallback);

  // ---- drawing: each hands this head to the scripts' slot of its layer ----

  void UpdateHeadMedal();
  void UpdateHeadImage();
  void UpdateVip();
  void UpdateHeadFrame();
  void UpdateHeadFrameEffect();
  void UpdateTitleInfo();
  /// Stores every layer's data, restarts the completion tracking and draws all six layers.
  void LoadWithCallback(int32_t medalId, int32_t headImage, const std::string& imageUrl, int32_t vipLevel,
                        int32_t vipHideFlag, int32_t headFrameId, int32_t headFrameEffectId, int32_t titleId,
                        const reflect::Delegate<void()>& loadSucc);
  /// A layer has finished; once all tracked layers have, the completion callback runs (again on every
  /// later report).
  void OneLoadSucc(HeadCompType layer);
  void SetLoadCallback(const reflect::Delegate<void()>& callback);

  // ---- other ----

  /// Switches the placeholder object.
  void CompSetActive(bool show);
  reflect::Ref<engine::Image> GetImageHead();
  /// Clears the effects, destroys the view and then this component.
  void DestroySelf();
  /// Drops the clip materials of the trackers beneath the medal.
  void CleanHeadMedal();
  /// Gives back what was loaded for the head, its clip materials and its effects.
  void CleanUpResources();
  /// As CleanUpResources, then puts the neutral material on the layer images.
  void ResetResources();

  void OnDestroy() override;

  reflect::Ref<engine::SceneObject> view;
  reflect::Ref<engine::Image> ImgHead, ImgHeadFrame, Barrier, HighLight, ImgVip, ImgMedal;
  reflect::Ref<engine::SceneObject> HeadFrameFxPivot, MedalGo, VipGo, TitleGo, ScrollRootGo;
  int32_t MedalId = -1;
  reflect::Delegate<void()> HeadImageLoadCallback;
  int32_t HeadImage = 0;
  std::string ImageUrl;
  int32_t VipLevel = 0;
  int32_t VipHideFlag = 0;
  int32_t VipLayerOffset = -1;
  int32_t HeadFrameId = 0;
  int32_t HeadFrameEffectId = 0;
  int32_t TitleId = 0;
  bool VisiableInMask = false;
  reflect::Ref<engine::Canvas> Canvas;
  reflect::Ref<RectClipSync> ClipSync;
  reflect::Delegate<void(reflect::Ref<engine::SceneObject>)> TitleLoadCallback;
  std::map<HeadCompType, bool> loadState;
  reflect::Delegate<void()> headLoadCallback;
  std::string OwnerId;
  bool LoadinHeadTexFinish = false;
  reflect::Ref<EmptyMaterialAsset> _emptyMaterialAsset;

  reflect::Ref<engine::SceneObject> get_view() const { return view; }

 private:
  void CreateView(const engine::SceneObject& templ);
  /// Puts the view under the placeholder, sized to it, finds its parts and draws the layers.
  void UpdateUI();
  /// Medal, head image, VIP, head frame, frame effect, title.
  void DrawLayers();
  void Draw(
      bool switchedOn,
      reflect::Delegate<void(reflect::Ref<engine::Component>)> VUSK::Engine::Common::LuaNotifyHandler::*slot);
  void ClearFxHandler();
};
