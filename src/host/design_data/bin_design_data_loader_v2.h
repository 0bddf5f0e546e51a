#pragma once
// The reader of the binary design tables: an index from table id and row key to the row's position,
// over the whole file kept in memory; cells are read on demand.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/design_data/design_data_file.h"
#include "net/buffer/buffer.h"
#include "reflect/object.h"

/// Main thread only: text reads share one scratch array.
class CBinDesignDataLoaderV2 : public reflect::Object {
 public:
  static inline const std::string CBinDesignDataLoader_OWNER = "CBinDesignDataLoader";
  static const std::array<uint8_t, 16> key;

  static CBinDesignDataLoaderV2& Instance();

  /// Loads and indexes the file; a further call reloads it. A missing or empty file is logged and
  /// keeps the earlier index. Counts that cannot fit the file fail before anything changes; a
  /// directory whose ids are not 1 to N fails, keeping the rows indexed so far.
  void Init();
  /// 0 when the table, row or offset is wrong (logged). Fails before the first Init.
  double ReadDataNumber(int32_t tableId, int32_t keyId, int32_t offset);
  /// Nil for a cell without text and when the lookup fails (logged); fails before the first Init.
  std::optional<std::string> ReadDataString(int32_t tableId, int32_t keyId, int32_t offset);

 private:
  /// The cell's file position, or none after logging; `width` is the cell's.
  std::optional<int64_t> cell(int32_t tableId, int32_t keyId, int32_t offset, int32_t width);

  reflect::Ref<VUSK::Engine::Common::CBuffer> _buffer;
  std::optional<std::unordered_map<int32_t, std::unordered_map<int32_t, int32_t>>> _dict;
  int32_t _dataOffset = 0;
  int32_t _stringOffset = 0;
};
