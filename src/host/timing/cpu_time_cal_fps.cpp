/*
 * Gathers frame times between BeginSampleFPS and EndSampleFPS and reports their mean, extremes and
 * the real time that passed. Update does the summing while isCalculating is set, Begin clears the
 * sums, and End only reads them into the shared info, so each new sample has to start with Begin.
 */
#include "host/timing/cpu_time_cal_fps.h"

#include <algorithm>

#include "engine/time/time.h"
#include "reflect/builder.h"

void CPUTimeCalFPS::Update() {
  // Refreshed even when no sample runs, so the field follows the latest Update.
  deltaTime = engine::Time::current().delta_time();
  if (!isCalculating) return;
  ++sampleCount;
  sumDeltaTime += deltaTime;
  maxDeltaTime = std::max(maxDeltaTime, deltaTime);
  minDeltaTime = std::min(minDeltaTime, deltaTime);
}

void CPUTimeCalFPS::BeginSampleFPS() {
  sampleCount = 0;
  sumDeltaTime = 0;
  // Each extreme starts at the opposite end of the float range, so the first sampled frame
  // replaces both.
  maxDeltaTime = std::numeric_limits<float>::lowest();
  minDeltaTime = std::numeric_limits<float>::max();
  startTime = engine::Time::current().realtime_since_startup();
  isCalculating = true;
}

reflect::Ref<CPUTimeFrameInfo> CPUTimeCalFPS::EndSampleFPS() {
  // The sums stay in place: a second end without a new begin repeats the mean and extremes but
  // measures a longer duration.
  isCalculating = false;
  auto& info = *cPUTimeFrameInfo;
  // 0 / 0 for no frames: a NaN mean tells callers the sample is empty.
  info.meanDeltaTime = sampleCount == 0 ? std::numeric_limits<float>::quiet_NaN()
                                        : sumDeltaTime / static_cast<float>(sampleCount);
  info.maxDeltaTime = maxDeltaTime;
  info.minDeltaTime = minDeltaTime;
  info.duration = engine::Time::current().realtime_since_startup() - startTime;
  return cPUTimeFrameInfo;
}

VUSK_CLASS(CPUTimeFrameInfo, reflect::Object) {
  type.field("meanDeltaTime", &Self::meanDeltaTime);
  type.field("maxDeltaTime", &Self::maxDeltaTime);
  type.field("minDeltaTime", &Self::minDeltaTime);
  type.field("duration", &Self::duration);
}

VUSK_CLASS(CPUTimeCalFPS, engine::Component) {
  type.field("deltaTime", &Self::deltaTime);
  type.field("isCalculating", &Self::isCalculating);
  type.field("sampleCount", &Self::sampleCount);
  type.field("sumDeltaTime", &Self::sumDeltaTime);
  type.field("maxDeltaTime", &Self::maxDeltaTime);
  type.field("minDeltaTime", &Self::minDeltaTime);
  type.field("startTime", &Self::startTime);
  type.field("cPUTimeFrameInfo", &Self::cPUTimeFrameInfo);
  type.method("BeginSampleFPS", &Self::BeginSampleFPS);
  type.method("EndSampleFPS", &Self::EndSampleFPS);
}
