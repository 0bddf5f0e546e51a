#pragma once
// The general button of window templates: it presses through its scale effect unit and greys its
// label's outline while disabled. Scripts ask whether a button is one to style it as such.
#include "engine/canvas/selectable.h"
#include "engine/text/text.h"
#include "ui/widgets/kagu_effect_units.h"
#include "ui/widgets/outline_opt.h"

class GeneralButtonComp : public engine::Button {
 public:
  static inline engine::Color TEXT_OUTLINE_DISABLE_COLOR{0.3882353f, 0.3882353f, 0.3882353f, 1};

  reflect::Ref<engine::Text> m_RefText;
  reflect::Ref<OutlineOpt> textOutline;  ///< empty: the outline on m_RefText's object
  engine::Color textOutlineOptOriginalColor;
  reflect::Ref<VUSK::UI::KAGUScaleEffectUnit> _scaleEffectUnit;

  /// The colour the outline goes back to; the outline itself keeps its colour until then.
  void SetTextDefaultOutlineColor(engine::Color color) { textOutlineOptOriginalColor = color; }
  /// The outline in the colour of the interactable state.
  void ResetTextColor();
  void SetTextOutlineColor(engine::Color color);

  void Awake() override;

 protected:
  /// Normal and disabled also reset the press scale and the outline colour.
  void DoStateTransition(SelectionState state, bool instant) override;
};
