#pragma once
// The client's version texts.
#include <string>
#include <string_view>

namespace VUSK::Engine {

class CClientVersion {
 public:
  static inline std::string g_VersionInfo = "103541";
  static inline std::string g_CodeVersionInfo = "103541";
  static inline std::string g_RPCProListVersionInfo = "168b35589c136b4c1b5912a5563a3237";

  /// "Development Build" in a development run, else GetBuildVersion().
  static std::string VersionInfo();
  /// From the application's version a.b.c: the text of b * 10000 + c (a bad part counts as 0);
  /// g_VersionInfo when there are fewer than three parts or anything fails.
  static std::string GetBuildVersion();
  /// The same for any version text (the packer stamps packages with it).
  static std::string build_version_of(std::string_view version);
  /// Set by the command line's --development.
  static void set_development(bool development) { development_ = development; }
  /// A development run: test keys act only then.
  static bool development() { return development_; }

 private:
  static inline bool development_ = false;
};

}  // namespace VUSK::Engine
