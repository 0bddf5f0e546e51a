#pragma once
// Static helpers of the client.
#include <string>

#include "reflect/object.h"

class Utilities {
 public:
  /// The package channel of this build; fixed, so every build behaves as a production build.
  static std::string GetPackageChannel();
  /// True when the package channel is "UseQmtr": the production channel.
  static bool IsQmtr();
  /// Called by a component that keeps itself in a static slot, with the slot's holder, before it
  /// takes the slot: a live holder is reported as an error.
  static void CheckMultipleInst(const reflect::Ref<reflect::Object>& obj);
};
