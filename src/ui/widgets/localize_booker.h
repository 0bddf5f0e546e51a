#pragma once
// Which localisation entries the scripts used, one bit an entry, kept in the stored preferences per
// application and patch version and sent as an analytics event.
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "reflect/object.h"

namespace VUSK::UI {

class LocalizeBooker : public reflect::Object {
 public:
  static reflect::Ref<LocalizeBooker> get_Instance();

  /// Reads the record of the current version for `count` entries; a record that cannot be read
  /// leaves the booker uninitialised, and every later call does nothing.
  void Initialize(int32_t count);
  /// Entry numbers start at 1; others are logged and ignored.
  void Set(int32_t luaIndex);
  void Save();
  void UploadLocalize();

  /// "LocalizeBooker_" + GetVersion().
  static std::string GetPlayerPrefsKey();
  /// The application's version, "p" and the local patch number, -1 when there is none.
  static std::string GetVersion();
  /// The record's bytes in Base64, bit k - 1 of the record being entry k, LSB first.
  std::string GetBase64Str();

  static inline reflect::Ref<LocalizeBooker> _instance;
  std::vector<bool> _bitArray;
  std::string _prefsKey;
  bool _initialized = false;
  base::Bytes _cachedBytes;

 private:
  void cache_bytes();
};

}  // namespace VUSK::UI
