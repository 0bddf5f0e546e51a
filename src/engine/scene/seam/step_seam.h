#pragma once
// The seam between components and resumable steps. Components use engine::Step, engine::StepHandle,
// engine::StepRunner and engine::FrameMoment only through this header; the stand-in below has the
// same shape as the step facility and gives way to it.
#include "engine/scene/seam/step_standin.h"

namespace engine {
using standin::FrameMoment;
using standin::NextFrame;
using standin::Step;
using standin::StepHandle;
using standin::StepRunner;
using standin::WaitForEndOfFrame;
}  // namespace engine
