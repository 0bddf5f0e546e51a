#pragma once
// Static helpers of the client.
#include <string>

class Utilities {
 public:
  /// The package channel of this build; fixed, so every build behaves as a production build.
  static std::string GetPackageChannel();
  /// True when the package channel is "UseQmtr": the production channel.
  static bool IsQmtr();
  /// The code of the device's language ("FR", "PT_BR"); "EN" for a language without one.
  static std::string GetSystemLanguage();
};
