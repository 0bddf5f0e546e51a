#pragma once
// The scripts' handles on 3D scene pieces: the colour picker, the QMB box, and the community cup's
// round board and billboard.
#include <cstdint>

#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}

namespace VUSK::UI {

class UIManager;

struct UIManagerScenePieces {
  /// The picker on `parent` plays the click of model `index` (0..3).
  static void PlayChooseColorModelClickAnim(const reflect::Value& parent, int32_t index);
  static void SetChooseColorModelChoosingColor(const reflect::Value& parent, bool value);
  /// Removes the picker on `parent`.
  static void DestoryChooseColorModel(const reflect::Value& parent);
  /// BoxNear or BoxFar on the QMB box of `go`.
  static void BoxNear(const reflect::Value& go, bool near);
  /// Round `roundIndex` (from 1) on the first round board below the active scene's roots.
  static void SceneSetRoundInfo(int32_t roundIndex);
  static void StartPlayBillboard(float displayTime);

  static void describe(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI
