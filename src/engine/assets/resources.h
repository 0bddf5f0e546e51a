#pragma once
// Process-wide asset housekeeping.
#include "engine/assets/async_operation.h"

namespace engine {

class StepRunner;

class Resources {
 public:
  /// Drops every loaded asset that nothing but its bundle holds, one open bundle per update of
  /// `runner` (the global runner by default), so that a large sweep does not stall a frame.
  /// `progress` is the share of bundles swept; assets loaded again meanwhile are kept.
  static reflect::Ref<AsyncOperation> UnloadUnusedAssets(StepRunner* runner = nullptr);
};

}  // namespace engine
