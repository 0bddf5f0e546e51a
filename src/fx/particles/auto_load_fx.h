#pragma once
// Effects that come and go as the story camera rolls: each entry loads its effect when the roll
// progress enters its range, fades it in and out at the range's edges and unloads it on leaving.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "scene/render_object.h"

class StoryCameraControl;

class AutoLoadFx final : public engine::Component {
 public:
  /// One effect and its progress range: loaded over [ShowFrom, ShowEnd], fading in up to ShowFadeIn
  /// and out from ShowFadeOut.
  struct FxInfo {
    using IsReflectedValue = void;
    reflect::Ref<engine::SceneObject> FxRoot;  ///< the effect's parent
    std::string FxPath;                        ///< the effect's name
    float ShowFrom = 0, ShowFadeIn = 0, ShowFadeOut = 0, ShowEnd = 0;
    bool Loaded = false;
    reflect::Ref<engine::SceneObject> FxObj;  ///< whose renderers fade
    reflect::Ref<CRenderObject> FxRO;
  };

  /// While this marker file exists (beside the process), nothing is loaded: artists place effects by hand.
  static inline const std::string kArtistMarker = "Assets/artist.txt";

  reflect::Ref<StoryCameraControl> m_NewCamraControl;
  std::vector<FxInfo> m_FxInfoLst;
  float curProgress = 0;

  /// The camera control's roll progress; 0 without one.
  float GetCurRollProgress() const;
  void ControlFxLoad(FxInfo& info, float p);
  void ControlFxAlpha(FxInfo& info, float p);

  void Start() override;
  void Update() override;
};
