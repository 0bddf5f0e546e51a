#pragma once
// The scene component on whose frames an object-storage client delivers its answers: the
// client's requests complete in steps on this runner, which the component advances each Update,
// on the main thread. Destroying it drops the answers still to come.
#include "engine/scene/component.h"
#include "engine/step/step_runner.h"

namespace s3 {

class MainThreadDispatcher : public engine::Component {
 public:
  engine::StepRunner& runner() { return runner_; }
  void Update() override;

 private:
  engine::StepRunner runner_;
};

}  // namespace s3
