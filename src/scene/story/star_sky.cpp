/*
 * Awake switches all three splash channels off on the shared material and starts one endless
 * coroutine that flashes them in turn. A full round lasts at least the three waits plus 0.3 s.
 */
#include "scene/story/star_sky.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace {
constexpr const char* kSwitches[] = {"_RSplashSwitch", "_GSplashSwitch", "_BSplashSwitch"};
constexpr float kFlash = 0.1f;  // seconds a channel stays on
}  // namespace

void StarSky::Awake() {
  const auto renderer = object()->GetComponent<engine::MeshRenderer>();
  skyMat = renderer ? renderer->sharedMaterial() : nullptr;
  if (!skyMat) return;
  for (const char* name : kSwitches) skyMat->SetFloat(name, 0);
  StartCoroutine(Twinkle(reflect::Ref<StarSky>(this)));
}

engine::Step StarSky::Twinkle(reflect::Ref<StarSky> self) {
  for (;;) {
    for (int channel = 0; channel < 3; ++channel) {
      // The wait is read afresh each time, so a changed tick time takes effect on that channel's
      // next turn.
      const float wait = channel == 0 ? self->RTickTime : channel == 1 ? self->GTickTime : self->BTickTime;
      co_await engine::WaitForSeconds{wait};
      // The component may have died or lost its material during the wait, so both are checked
      // after each wait before the material is touched.
      if (!self.alive() || !self->skyMat) co_return;
      self->skyMat->SetFloat(kSwitches[channel], 1);
      co_await engine::WaitForSeconds{kFlash};
      if (!self.alive() || !self->skyMat) co_return;
      self->skyMat->SetFloat(kSwitches[channel], 0);
    }
  }
}

VUSK_CLASS(StarSky, engine::Component) {
  type.constructor<>();
  type.field("skyMat", &Self::skyMat);
  type.field("RTickTime", &Self::RTickTime);
  type.field("GTickTime", &Self::GTickTime);
  type.field("BTickTime", &Self::BTickTime);
}
