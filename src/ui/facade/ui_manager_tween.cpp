// The tween facade. A table says how each property is read and written and a set of target kinds
// how an argument becomes what is animated; one template per argument tail makes the start-to-end
// tweens of any property from them. Moves, turns and colours each have a file of their own, since
// every member of the family is a template of its own to compile.
#include "ui/facade/ui_manager_tween.h"

#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_tween_kit.h"

namespace VUSK::UI {

using namespace tween_kit;
using Self = UIManagerTween;

// The sections of the facade are registered beside their operations; the paths, number roll-ups,
// plain values and sequences, written elsewhere, are registered here.
void Self::describe(FacadeType& type) {
  // Overloads of one name are listed in the order the bridge tries them, which numbers their slots.
  describe_moves(type);
  describe_turns(type);
  describe_colours(type);

  // Paths, curves and Bezier.
  type.method("Vello_DoPathMoveWithDelay", &Self::Vello_DoPathMoveWithDelay)
      .defaults(0.0f, nullptr, kLinear, kOnce, true, true,
                static_cast<int64_t>(engine::PathType::CatmullRom));
  type.method("Vello_DoTweenLocalMovePath", &Self::Vello_DoTweenLocalMovePath).defaults(nullptr, true);
  type.method("Vello_DoTweenMoveWithCurve", &Self::Vello_DoTweenMoveWithCurve)
      .defaults(-1.0f, nullptr, false, 0.0f, nullptr, int64_t{0}, kOnce, true, true, false);
  type.method("CalCurvePath", &Self::CalCurvePath).hidden();
  type.method("BezierCore", &Self::BezierCore);
  type.method("Vello_AddBezierTweener", &Self::Vello_AddBezierTweener).defaults(true, nullptr);
  type.method("Vello_AddBezierTweenerByGo", &Self::Vello_AddBezierTweenerByGo).defaults(nullptr);

  // Number roll-ups.
  type.method("Vello_DoTextNumChange", &Self::Vello_DoTextNumChange);
  type.method("Vello_StopTextNumChange", &Self::Vello_StopTextNumChange);
  type.method("Vello_StartUpdateNum", &Self::Vello_StartUpdateNum);
  type.method("Vello_UpdateNumJump", &Self::Vello_UpdateNumJump);
  type.method("Vello_StopNumJump", &Self::Vello_StopNumJump);

  // Plain values and the camera.
  type.method("Vello_DoTweenFloat", &Self::Vello_DoTweenFloat).defaults(0.0f);
  type.method("Vello_DoTweenFloat2", &Self::Vello_DoTweenFloat2)
      .defaults(nullptr, kLinear, kOnce, true, true);
  type.method("Vello_DoAnimatorSpeedTween", &Self::Vello_DoAnimatorSpeedTween)
      .defaults(nullptr, kLinear, kOnce, true, true);
  type.method("Vello_SetAnimatorSpeed", &Self::Vello_SetAnimatorSpeed);
  type.method("Vello_DoTweenLieaner01", &Self::Vello_DoTweenLieaner01);
  type.method("Vello_DoTweenShakeCarmera", &Self::Vello_DoTweenShakeCarmera).defaults(int32_t{10}, 90.0f);

  // Sequences and killing.
  type.method("Vello_CreateSequence", &Self::Vello_CreateSequence).defaults(nullptr);
  type.method("Vello_Append2Sequence", &Self::Vello_Append2Sequence);
  type.method("Vello_Insert2Sequence", &Self::Vello_Insert2Sequence);
  type.method("Vello_InsertCallBack2Sequence", &Self::Vello_InsertCallBack2Sequence);
  type.method("Vello_KillSequence", &Self::Vello_KillSequence).defaults(false);
  type.method("Vello_KillTweener", &Self::Vello_KillTweener).defaults(false);
}

}  // namespace VUSK::UI
