#pragma once
// The QA tool component on the main object: the scripts' door to the QA helpers and bug reports.
// Here: the component itself, which the start-up chain adds in every build, and its instance.
#include "engine/scene/component.h"

namespace VUSK::Test {

class AutoQATestInfo : public engine::Component {
 public:
  /// The component that started last, or none; it has no per-frame work.
  static inline reflect::Ref<AutoQATestInfo> Inst;

  void Start() override;
  void OnDestroy() override;
};

}  // namespace VUSK::Test
