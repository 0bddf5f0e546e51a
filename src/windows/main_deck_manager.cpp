/*
 * Keeps the newest manager reachable through a static Inst and holds one volume ratio, limited to
 * 0 to 1.
 */
#include "windows/main_deck_manager.h"

#include <algorithm>
#include <cmath>

#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {
// NaN would pass through std::clamp; it reads as silence.
float unit(float value) { return std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f); }
}  // namespace

void MainDeckManager::Awake() {
  // Runs before Inst is overwritten, while the earlier instance can still be seen.
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(Inst));
  Inst = reflect::Ref<MainDeckManager>(this);
}

void MainDeckManager::OnDestroy() {
  // An instance that was already replaced must leave the newer one's reference alone.
  if (Inst.get() == this) Inst = nullptr;
}

// Limited again on reading, since the field is also registered directly and can be written past
// the setter.
float MainDeckManager::get_VykVolume() const { return unit(m_VolumeRatio); }
void MainDeckManager::set_VykVolume(float value) { m_VolumeRatio = unit(value); }

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::MainDeckManager, engine::Component) {
  type.static_field("Inst", &Self::Inst);
  type.field("m_Stepper", &Self::m_Stepper);
  type.field("m_VolumeLimit", &Self::m_VolumeLimit);
  type.field("m_FillMultiply", &Self::m_FillMultiply);
  type.field("m_VolumeRatio", &Self::m_VolumeRatio).hidden();
  type.property("VykVolume", &Self::get_VykVolume, &Self::set_VykVolume);
}
