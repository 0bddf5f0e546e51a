// The typed getters of animations, progress bars, outlines, text and particle effects, with the
// operations listed among them.
#include "ui/facade/ui_manager_lookup.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/text/text.h"
#include "fx/anim/acceleration_rotate.h"
#include "fx/anim/custom_bezier_move.h"
#include "fx/clip/rect_clip_sync.h"
#include "fx/coins/coin_fly_effect.h"
#include "fx/particles/particle_helpers.h"
#include "fx/particles/particle_mask.h"
#include "fx/scene_props/balloon_state.h"
#include "platform/voice/voice_energy_img.h"
#include "reflect/builder.h"
#include "scene/story/story_camera_control.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/gradient_color.h"
#include "ui/widgets/kagu_frame_animations.h"
#include "ui/widgets/kagu_progress_bar.h"
#include "ui/widgets/kagu_sliced_progress_bar.h"
#include "ui/widgets/outline_opt.h"
#include "ui/widgets/text_effects.h"
#include "ui/widgets/text_typer.h"

namespace VUSK::UI {

// Fills the script-facing method table of UIManager with getters for animation, progress bar, text
// and particle components. Most rows take the address of GetTyped<T> or GetTypedInChildren<T>, so
// the component type is fixed at compile time and a script picks it by name alone. The string and
// the template argument are tied together by nothing but their row. No state is kept here; the
// function only writes to the builder it is handed.
void UIManagerLookup::describe_typed_effects(reflect::TypeBuilder<UIManager>& type) {
  type.method("Vello_GetKAGUAnimator", &GetTyped<engine::Animator>);
  type.method("Vello_GetKAGUAnimation", &GetTyped<engine::Animation>);
  type.method("Vello_GetKAGUScaleButtonOpt", &GetTyped<ScaleButtonOpt>);
  type.method("Vello_GetKAGUProgressBar", &GetTyped<KAGUProgressBar>);
  type.method("Vello_GetKAGUSlicedProgressBar", &GetTyped<KAGUSlicedProgressBar>);
  type.method("Vello_GetKAGUAdpterSlicedProgressBar", &GetTyped<KAGUAdpterSlicedProgressBar>);
  type.method("Vello_GetOutlineOptShadow", &GetTyped<OutlineOptShadow>);
  type.method("Vello_GetThickOutlineOpt", &GetTyped<ThickOutlineOpt>);
  type.method("Vello_GetKAGUTextTyper", &GetTyped<TextTyper>);
  type.method("Vello_GetKAGUSimpleTextTyper", &GetTyped<SimpleTextTyper>);
  type.method("Vello_GetKAGUParticleMask", &GetTyped<ParticleMask>);
  type.method("Vello_GetRectClipSync", &GetTyped<RectClipSync>);
  type.method("Vello_GetCoinFlyEffectMgr", &GetTyped<CoinFlyEffectMgr>);
  type.method("Vello_GetSkeletonAnimation", &GetTyped<engine::SkeletonAnimation>);
  type.method("Vello_GetVoiceEnergyImg", &GetTyped<VoiceEnergyImg>);
  type.method("Vello_SetOutlineOptShadowEnable", &Vello_SetOutlineOptShadowEnable);
  // Goes through the children variant although its name lacks the InChildren ending that the
  // Animator, RawImage and Text rows below carry.
  type.method("Vello_GetParticleCollisionNotify", &GetTypedInChildren<ParticleCollisionNotify>);
  type.method("Vello_GetParticleConvergeInChild", &Vello_GetParticleConvergeInChild);
  // Animator is registered twice. Vello_GetKAGUAnimator goes through GetTyped and this name
  // through GetTypedInChildren, so the two are not interchangeable.
  type.method("Vello_GetKAGUAnimatorInChildren", &GetTypedInChildren<engine::Animator>);
  // RawImage and Text have only their children variant here; the GetTyped rows for both are in
  // describe_typed_widgets.
  type.method("Vello_GetKAGURawImageInChildren", &GetTypedInChildren<engine::RawImage>);
  type.method("Vello_GetKAGUTextInChildren", &GetTypedInChildren<engine::Text>);
  type.method("Vello_GetKAGUGradientColor", &GetTyped<GradientColor>);
  type.method("Vello_GetKAGUStoryCameraControl", &GetTyped<StoryCameraControl>);
  type.method("Vello_GetKAGUSpriteAnimation", &GetTyped<KAGUSpriteAnimation>);
  type.method("Vello_GetKAGUMaterialAnimation", &GetTyped<KAGUMaterialAnimation>);
  type.method("Vello_GetAccelerationRotate", &GetTyped<AccelerationRotate>);
  // The name differs from the bound type, CustomBezierMove. Renaming the class leaves this string
  // as it is, while editing the string changes what scripts must ask for.
  type.method("Vello_GetKAGUBezierMove", &GetTyped<CustomBezierMove>);
  type.method("Vello_GetKAGUBalloonState", &GetTyped<BalloonState>);
}

}  // namespace VUSK::UI
