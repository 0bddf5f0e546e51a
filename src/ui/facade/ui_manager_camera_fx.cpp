// The facade's bloom and blur switches on cameras.
#include "fx/quality/fast_mobile_bloom.h"
#include "reflect/hotfix.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

// A missing camera, or a camera object without the component, is reported and ends the call, so
// this switch never adds a bloom. Only the component's enabled flag changes; the values given
// through SetCameraBloom are not passed again.
void UIManager::EnableBloom(const reflect::Ref<engine::Camera>& camera, bool bEnable) {
  VUSK_HOTFIX_STATIC(&UIManager::EnableBloom, camera, bEnable);
  if (!camera) return facade::report("camera is null");
  auto bloom = camera->gameObject()->GetComponent<FastMobileBloom>();
  if (!bloom) return facade::report("bloom is null");
  bloom->set_enabled(bEnable);
}

// The six values go to the component in one call, in parameter order. The enabled flag is not set
// here; that is left to EnableBloom.
void UIManager::SetCameraBloom(const reflect::Ref<engine::Camera>& camera, float _lumilimit,
                               float _bloomfactor, float _threshold, float _intensity, float _blurSize,
                               int32_t _blurIterations) {
  VUSK_HOTFIX_STATIC(&UIManager::SetCameraBloom, camera, _lumilimit, _bloomfactor, _threshold, _intensity,
                     _blurSize, _blurIterations);
  if (!camera) return facade::report("camera is null");
  auto bloom = camera->gameObject()->GetComponent<FastMobileBloom>();
  if (!bloom) return facade::report("FastMobileBloom is null");
  bloom->SetConfig(_lumilimit, _bloomfactor, _threshold, _intensity, _blurSize, _blurIterations);
}

void UIManager::Vello_EnableMainCameraBlur(bool enable) {
  VUSK_HOTFIX_STATIC(&UIManager::Vello_EnableMainCameraBlur, enable);
  // Without a manager or its blur buffer the call does nothing and reports nothing, unlike the
  // bloom methods above.
  if (instance && instance->_worldBlurCommandBuffer)
    instance->_worldBlurCommandBuffer->set_EnabledBlur(enable);
}

}  // namespace VUSK::UI
