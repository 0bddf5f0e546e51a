#include "platform/s3/dispatcher.h"

#include "reflect/builder.h"

namespace s3 {

void MainThreadDispatcher::Update() { runner_.advance(engine::FrameMoment::Update); }

}  // namespace s3

VUSK_CLASS(s3::MainThreadDispatcher, engine::Component) {}
