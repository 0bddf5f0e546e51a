#pragma once
// Static helpers of the client: the login server list, text packing, digests, client time,
// identifiers, safe parsing, files and platform facts. Every method can be replaced by a script.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "reflect/builder.h"
#include "reflect/object.h"
#include "reflect/table.h"
#include "reflect/value.h"

#include "net/ip_port.h"

class Utilities {
 public:
  using Text = std::optional<std::string>;

  // Login server list, filled by the launch window.
  static inline bool EnableNullCheck = true;
  static inline Text ServerIP;
  static inline int32_t ServerPort = 0;
  static inline Text ServerGroupID;
  static inline std::vector<reflect::Ref<IPPort>> ServerList;

  static int32_t GetLoginListCount();
  static void ClearLoginList();
  /// A port that is not a 32-bit integer throws Parse.
  static void TryAddDefaultIPPort(const Text& ip, const std::string& port);
  static reflect::Ref<IPPort> GetIPPort(int32_t index);

  // Packing; text is UTF-8 and Base64 the standard alphabet with padding.
  static std::string CompressGZip(const std::string& data);
  /// Logs a failure and gives "".
  static std::string ZipUnCompressStringToString(const std::string& str);
  static std::string ZipUnCompressBytesToString(const base::Bytes& inputBytes);
  static std::string ToBase64String(const std::string& str);
  static std::string FromBase64String(const std::string& str);

  // Digests as lower-case hex.
  /// Characters outside ASCII count as "?".
  static std::string GetStringMD5(const std::string& input);
  static std::string GetHMAC_SHA256(const std::string& key, const std::string& message);

  // Client clock.
  static uint64_t GetClientUTCTimeMillisecond();
  static uint64_t GetClientUTCTimeSecond();
  static int64_t GetTimestampByStr(const Text& timeStr);
  static bool IsDaylightSavingTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                   int32_t second);

  // Identifiers and randomness.
  static std::string GetNewGUID();
  static std::string GetSafeUUID();
  /// Kept in the stored preferences for the life of the installation.
  static std::string GetAppTimeUUID();
  static int32_t GetUniformRandomRange(int32_t count);
  /// Shuffles in place with the engine's random generator.
  template <class T>
  static void Shuffle(std::vector<T>& list);
  static void ShuffleTable(const reflect::Ref<reflect::Table>& list);

  // Parsing, in the "en-US" culture.
  static int32_t TryParseInt(const Text& intString);
  static bool SafeTryParseFloat(const Text& str, float& result);
  static float SafeParseFloat(const Text& str);
  static bool SafeTryParseDouble(const Text& str, double& result);
  static double SafeParseDouble(const Text& str);
  static bool IsIPValid(const Text& address);
  static std::string LongNum2Str(uint64_t num);
  static std::string RegexReplaceString(const std::string& origin, const std::string& pattern,
                                        const std::string& replacement);

  // Files.
  static void CreateFilePathDirectoryIfNotExist(const std::string& filePath);
  static void SafeCreateDirectory(const std::string& filePath);

  // Platform.
  static std::string GetStreamingAssetsPath();
  /// The Java bridge of the mobile plug-ins; there is none here, so calls fail with NotSupported.
  static void CallStatic(const std::string& className, const std::string& method,
                         const std::vector<reflect::Value>& args);
  template <class T>
  static T GetStatic(const std::string& className, const std::string& method,
                     const std::vector<reflect::Value>& args);
  static Text GetABBExtractPath();
  static void ShakePhone();
  /// "FR", "PT_BR"... from the device's language; "EN" for any other.
  static std::string GetSystemLanguage();
  /// The package channel of this build; fixed, so every build behaves as a production build.
  static std::string GetPackageChannel();
  /// True when the package channel is "UseQmtr": the production channel.
  static bool IsQmtr();
  static bool IsSupportAccountTransfer();
  static bool IsLowEndIOSDevice();
  static void SetUseAssetBundleEditor(bool useAssetBundle);
  static bool IsUseAssetBundleEditor();

  // Checks.
  static bool IsNull(const Text& str);
  static bool IsNullObj(const reflect::Value& obj);
  /// Null, or the default of the value's own type (0, false, a zero record).
  static bool IsNullOrDefault(const reflect::Value& argument);
  template <class T>
  static bool IsNullOrDefault(const T& argument);
  /// Call with a static slot's holder before overwriting it: a live holder is reported.
  static void CheckMultipleInst(const reflect::Ref<reflect::Object>& obj);

 private:
  VUSK_REFLECTED(Utilities);
  static bool IsTaiwanNative(const Text& nativeCountryCode);
};

#include "host/utilities/utilities_templates.h"
