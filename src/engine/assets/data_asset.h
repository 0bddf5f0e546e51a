#pragma once
// A data asset: a registered class whose fields a hand-written JSON file (".asset") sets.
#include "reflect/object.h"

namespace engine {

class DataAsset : public reflect::Object {
 public:
  /// Runs once after the fields have been set, before the asset is handed out.
  virtual void OnLoaded() {}
};

}  // namespace engine
