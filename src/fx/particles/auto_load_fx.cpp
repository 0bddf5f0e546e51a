/*
 * Drives a list of effects from one number, the story camera's roll progress, read once per frame.
 * For each entry Update first settles whether the effect should be loaded, then sets its opacity,
 * both from that same progress. Loaded keeps the state between frames, so loading and unloading
 * happen only when the progress enters or leaves the range. Fading works on FxObj, which the
 * loading step does not touch; what that step creates is kept in FxRO.
 */
#include "fx/particles/auto_load_fx.h"

#include "base/file.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/c_effect_mgr.h"
#include "reflect/builder.h"
#include "scene/story/story_camera_control.h"

namespace {

/// The share of p between a and b, 0 to 1; a range of no width counts as passed.
float share(float p, float a, float b) { return b == a ? 1.f : (p - a) / (b - a); }

}  // namespace

void AutoLoadFx::Start() {
  if (!m_NewCamraControl) m_NewCamraControl = object()->GetComponent<StoryCameraControl>();
}

float AutoLoadFx::GetCurRollProgress() const {
  return m_NewCamraControl ? m_NewCamraControl->GetCurRollProgress() : 0;
}

void AutoLoadFx::Update() {
  curProgress = GetCurRollProgress();
  for (FxInfo& info : m_FxInfoLst) {
    ControlFxLoad(info, curProgress);
    ControlFxAlpha(info, curProgress);
  }
}

void AutoLoadFx::ControlFxLoad(FxInfo& info, float p) {
  const bool by_hand = base::file_exists(kArtistMarker);
  if (info.ShowFrom <= p && p <= info.ShowEnd) {
    if (info.Loaded) return;
    if (!by_hand) {
      const auto ro =
          CRenderObject::CreateRenderObject(EnumROType::eEffect3D, info.FxRoot, "RenderObject", 1);
      if (ro) {
        engine::Transform& at = ro->transform();
        at.set_local_position({0, 0, 0});
        at.set_local_scale({1, 1, 1});
        at.set_local_euler({0, 0, 0});
        VUSK::Engine::CEffectMgr::Inst().AddObjectFXByPath("fx/ui/prefab/" + info.FxPath + ".prefab", ro, 0,
                                                           1, 1, -1);
      }
      info.FxRO = ro;
    }
    // Set even when nothing was created, because of the marker file or a failed creation, so the
    // entry is not tried again every frame while the progress stays in the range.
    info.Loaded = true;
    return;
  }
  if (!info.Loaded) return;
  if (!by_hand && info.FxRO) {
    info.FxRO->Destroy();
    info.FxRO = nullptr;
  }
  info.Loaded = false;
}

// With ShowFrom 0.2, ShowFadeIn 0.3, ShowFadeOut 0.7 and ShowEnd 0.8, progress 0.25 gives alpha
// 0.5, 0.5 gives 1 and 0.75 gives 0.5. Where the two fades overlap, the fade-in wins because it is
// tested first.
void AutoLoadFx::ControlFxAlpha(FxInfo& info, float p) {
  if (!info.FxObj) return;
  float alpha = 1;
  if (info.ShowFrom <= p && p <= info.ShowFadeIn)
    alpha = share(p, info.ShowFrom, info.ShowFadeIn);
  else if (info.ShowFadeOut <= p && p <= info.ShowEnd)
    alpha = 1 - share(p, info.ShowFadeOut, info.ShowEnd);
  for (const auto& renderer : info.FxObj->GetComponentsInChildren<engine::Renderer>()) {
    const auto material = renderer->material();
    // Materials without this property are left as they are.
    if (material && material->HasProperty("_CustomAlphaFactor"))
      material->SetFloat("_CustomAlphaFactor", alpha);
  }
}

VUSK_CLASS(AutoLoadFx::FxInfo, void) {
  type.constructor<>();
  type.field("FxRoot", &Self::FxRoot);
  type.field("FxPath", &Self::FxPath);
  type.field("ShowFrom", &Self::ShowFrom);
  type.field("ShowFadeIn", &Self::ShowFadeIn);
  type.field("ShowFadeOut", &Self::ShowFadeOut);
  type.field("ShowEnd", &Self::ShowEnd);
  type.field("Loaded", &Self::Loaded);
  type.field("FxObj", &Self::FxObj);
  type.field("FxRO", &Self::FxRO);
}

VUSK_CLASS(AutoLoadFx, engine::Component) {
  type.constructor<>();
  type.field("m_NewCamraControl", &Self::m_NewCamraControl);
  type.field("m_FxInfoLst", &Self::m_FxInfoLst);
  type.field("curProgress", &Self::curProgress);
  type.method("GetCurRollProgress", &Self::GetCurRollProgress);
}
