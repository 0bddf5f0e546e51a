#pragma once
// A player's head in a window or list row: the view made from one shared template, sized to the
// placeholder it sits in, with the placement (window canvas, mask, clip synchroniser) its effects
// sort and clip by. Main thread only.
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "fx/clip/rect_clip_sync.h"

/// Keeps the head template once the first head has loaded it, so that later heads copy it at once.
class HeadCompManager final : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

  /// The manager started last.
  static inline reflect::Ref<HeadCompManager> Inst;
  static reflect::Ref<HeadCompManager> get_Inst() { return Inst; }
  reflect::Ref<engine::SceneObject> Template;
};

class HeadComp final : public engine::Component {
 public:
  static constexpr const char* COMPPATH = "Assets/Res/UI/Prefab/Component/Comp_Player_Head.prefab";

  /// The head owns its resources apart from its window: `wndOwnerId` + "_" + a new GUID.
  void SetOwnerId(const std::string& wndOwnerId);
  void SetWndCanvas(const reflect::Ref<engine::Canvas>& canvas);
  void SetVisableInMask(bool mask);
  void SetRectClipSync(const reflect::Ref<RectClipSync>& clipSync);
  /// Makes the view from the manager's template, or loads the template for `OwnerId` first, then
  /// lays the head out; nothing while the head module is switched off.
  void InitComponent();
  /// Clears the effects, destroys the view and then this component.
  void DestroySelf();
  reflect::Ref<engine::Image> GetImageHead() const { return ImgHead; }

  void OnDestroy() override;

  reflect::Ref<engine::SceneObject> view;
  reflect::Ref<engine::Image> ImgHead, ImgHeadFrame, Barrier;
  reflect::Ref<engine::SceneObject> HeadFrameFxPivot, VipGo, TitleGo;
  bool VisiableInMask = false;
  reflect::Ref<engine::Canvas> Canvas;
  reflect::Ref<RectClipSync> ClipSync;
  std::string OwnerId;

 private:
  void CreateView(const engine::SceneObject& templ);
  /// Puts the view under the placeholder, sized to it, and finds its parts.
  void UpdateUI();
  void ClearFxHandler();
};
