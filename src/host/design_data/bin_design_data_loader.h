#pragma once
// The reader of the older design-data layout, whose rows are named "table@id" in a string table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/design_data/design_data_file.h"
#include "net/buffer/buffer.h"
#include "reflect/object.h"

namespace VUSK::Engine::Common {

/// Main thread only. The static reads use the one instance, which GetInstance makes and Init fills.
class CBinDesignDataLoader : public reflect::Object {
 public:
  static const std::array<uint8_t, 16> key;

  static reflect::Ref<CBinDesignDataLoader> GetInstance();
  /// Loads and indexes the file; names without "@" or without a number after it are skipped, and a
  /// later entry for the same table and id wins. A row count that cannot fit the file fails.
  void Init();
  /// Type must be 0 (number cells); 0 for an unknown table or row.
  static double ReadDataNumber(const std::string& tblName, int64_t nInTblId, int32_t offset, int32_t type);
  /// Type must be 1 (text cells); nil for an unknown row, a string id of 0 or one out of range.
  static std::optional<std::string> ReadDataString(const std::string& tblName, int64_t nInTblId,
                                                   int32_t offset, int32_t type);
  /// String `sid` (from 1); nil out of range or past the end of the file.
  std::optional<std::string> ReadStringById(int32_t sid) const;

 private:
  static CBinDesignDataLoader& ready();
  std::optional<int32_t> row(const std::string& tblName, int64_t nInTblId) const;

  static inline reflect::Ref<CBinDesignDataLoader> s_Instance;
  reflect::Ref<CBuffer> m_Buffer;
  int32_t m_pStringTableOffset = 0;
  int32_t m_StringTableSize = 0;
  std::unordered_map<std::string, std::unordered_map<int64_t, int32_t>> m_idmap;
  bool m_Loaded = false;
};

}  // namespace VUSK::Engine::Common
