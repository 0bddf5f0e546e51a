#pragma once
// Samples frame times between a begin and an end call (the QA tools' CPU-cost sampler).
#include <cstdint>
#include <limits>

#include "engine/scene/component.h"

class CPUTimeFrameInfo final : public reflect::Object {
 public:
  float meanDeltaTime = 0, maxDeltaTime = 0, minDeltaTime = 0;
  float duration = 0;  ///< seconds
};

class CPUTimeCalFPS final : public engine::Component {
 public:
  void Update() override;
  void BeginSampleFPS();
  /// The one shared info, overwritten by the next end; a sample of no frames has a NaN mean.
  reflect::Ref<CPUTimeFrameInfo> EndSampleFPS();

  float deltaTime = 0;
  bool isCalculating = false;
  int32_t sampleCount = 0;
  float sumDeltaTime = 0;
  float maxDeltaTime = std::numeric_limits<float>::lowest();
  float minDeltaTime = std::numeric_limits<float>::max();
  float startTime = 0;
  reflect::Ref<CPUTimeFrameInfo> cPUTimeFrameInfo = reflect::make<CPUTimeFrameInfo>();
};
