#pragma once
// The scripts' entry point for their own errors.
#include <string>

#include "reflect/object.h"

class UniCrashReporter : public reflect::Object {
 public:
  static reflect::Ref<UniCrashReporter> Instance();
  /// As CrashLogCrashReporter::ReportLuaError: never fails towards the scripts.
  void ReportLuaError(const std::string& stackTrace);
};
