#pragma once
// The holder of the UI camera, for conversions between screen and UI coordinates.
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace VUSK::Engine {

class UIMainCamera final : public engine::Component {
 public:
  void Awake() override;
  /// The newest holder.
  static reflect::Ref<UIMainCamera> Inst() { return m_Inst; }
  /// The holder's camera while its object is alive, else none.
  static reflect::Ref<engine::Camera> Main();

  reflect::Ref<engine::Camera> m_MainCamera;

 protected:
  void on_destroyed() override;

 private:
  static inline reflect::Ref<UIMainCamera> m_Inst;
};

}  // namespace VUSK::Engine
