#pragma once
// The features whose cost the scripts can lower, and what listens for their levels.
#include <cstdint>

enum class eQualityLevelKey : int32_t {
  Antialiasing = 1,
  Bloom = 2,
  Blur = 3,
  ColorCorrection = 4,
  OutlineLight = 5
};

class IQualityListener {
 public:
  virtual ~IQualityListener() = default;
  /// The level of `key` changed (or was set for the first time).
  virtual void OnQualityChange(eQualityLevelKey key) = 0;
};

/// The rule every listener follows for its own key: a level of 0 or more switches it on exactly
/// when it is not 0; -1 (no level) leaves it as it is. Returns the new state.
bool quality_enabled(eQualityLevelKey key, bool current);
