#pragma once
// Button parts that make no picture: a click sound handed to the scripts, and a graphic that only
// catches the pointer.
#include <string>

#include "engine/canvas/graphic.h"
#include "engine/canvas/selectable.h"
#include "engine/scene/component.h"

/// Tells the scripts which sound a click of its button plays; the scripts play it.
class KAGUSoundEffectUnit final : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  bool get_EnableSound() const { return m_EnableSound; }
  void set_EnableSound(bool on) { m_EnableSound = on; }

  reflect::Ref<engine::Button> DestButton;  ///< empty: the button on this object
  std::string SoundType;

 private:
  void OnClick();

  bool m_EnableSound = true;
  reflect::Ref<engine::Button> heard_;
  engine::UIEvent<>::Listener listener_;
};

/// Hit by the pointer over its whole rectangle and never drawn.
class EmptyRaycastGraphic final : public engine::Graphic {
 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};
