/*
 * Forwards calls to components found on scene objects, and does nothing to the scene when the
 * component is not there. The picker methods look on the object they are given, through picker_of,
 * while the round and billboard methods search the active scene through round_board on each call.
 * No result is cached between calls, so a scene change needs no reset here. describe registers the
 * methods on the UIManager type.
 */
#include "ui/facade/ui_manager_scene_pieces.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "fx/scene_props/community_cup_round_info_change.h"
#include "fx/scene_props/qmb_props.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "scene/picker/choose_color_model_click.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

namespace {

// The kind is tested first because as_object is meant for an Object value. Nil or a number is
// therefore not "destroyed" and takes the silent path in picker_of.
bool destroyed(const reflect::Value& arg) {
  return arg.kind() == reflect::Value::Kind::Object && arg.as_object().destroyed();
}

/// The picker on a live `parent`, or none; a destroyed parent is logged with `missing`.
reflect::Ref<ChooseColorModelClick> picker_of(const reflect::Value& parent, const char* missing) {
  if (destroyed(parent)) {
    // A null `missing` means the caller wants no log for a destroyed parent.
    if (missing) D::LogError(reflect::Value(std::string(missing)));
    return nullptr;
  }
  const auto object = facade::scene_object(parent);
  return object ? object->GetComponent<ChooseColorModelClick>() : nullptr;
}

/// The first round board on the active scene's active roots or below them, in root order.
reflect::Ref<CommunityCupRoundInfoChange> round_board() {
  for (const auto& root : engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
    // An inactive root is skipped with its whole subtree, so a board below it is not found.
    if (!root || !root->activeInHierarchy()) continue;
    if (auto board = root->GetComponentInChildren<CommunityCupRoundInfoChange>()) return board;
  }
  return nullptr;
}

}  // namespace

void UIManagerScenePieces::PlayChooseColorModelClickAnim(const reflect::Value& parent, int32_t index) {
  VUSK_HOTFIX_STATIC(&UIManagerScenePieces::PlayChooseColorModelClickAnim, parent, index);
  if (const auto picker = picker_of(parent, "PlayChooseColorModelClickAnim parent has been destoryed!"))
    picker->PlayClickAnim(index);
}

// Unlike the click and the hiding, this passes no message, so a destroyed parent is ignored
// silently.
void UIManagerScenePieces::SetChooseColorModelChoosingColor(const reflect::Value& parent, bool value) {
  VUSK_HOTFIX_STATIC(&UIManagerScenePieces::SetChooseColorModelChoosingColor, parent, value);
  if (const auto picker = picker_of(parent, nullptr)) picker->set_ChoosingColor(value);
}

void UIManagerScenePieces::DestoryChooseColorModel(const reflect::Value& parent) {
  VUSK_HOTFIX_STATIC(&UIManagerScenePieces::DestoryChooseColorModel, parent);
  if (const auto picker = picker_of(parent, "DestoryChooseColorModel parent has been destoryed!"))
    picker->HideEffect();
}

void UIManagerScenePieces::BoxNear(const reflect::Value& go, bool near) {
  VUSK_HOTFIX_STATIC(&UIManagerScenePieces::BoxNear, go, near);
  const auto object = facade::scene_object(go);
  const auto box = object ? object->GetComponent<QMBBoxChange>() : nullptr;
  // A missing object and an object without the component end in the same report.
  if (!box) return facade::report("qMBBoxChange is null");
  near ? box->BoxNear() : box->BoxFar();
}

void UIManagerScenePieces::SceneSetRoundInfo(int32_t roundIndex) {
  VUSK_HOTFIX_STATIC(&UIManagerScenePieces::SceneSetRoundInfo, roundIndex);
  // Callers count rounds from 1 and the board from 0: round 1 is passed on as 0.
  if (const auto board = round_board()) board->SetRoundInfo(roundIndex - 1);
}

void UIManagerScenePieces::StartPlayBillboard(float displayTime) {
  VUSK_HOTFIX_STATIC(&UIManagerScenePieces::StartPlayBillboard, displayTime);
  if (const auto board = round_board()) board->StartPlayBillboard(displayTime);
}

void UIManagerScenePieces::describe(reflect::TypeBuilder<UIManager>& type) {
  type.method("PlayChooseColorModelClickAnim", &PlayChooseColorModelClickAnim);
  type.method("SetChooseColorModelChoosingColor", &SetChooseColorModelChoosingColor);
  type.method("DestoryChooseColorModel", &DestoryChooseColorModel);
  type.method("BoxNear", &BoxNear);
  type.method("SceneSetRoundInfo", &SceneSetRoundInfo);
  type.method("StartPlayBillboard", &StartPlayBillboard);
}

}  // namespace VUSK::UI
