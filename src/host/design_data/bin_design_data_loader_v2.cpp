/*
 * Loads the design file into one buffer and indexes it as table id, then row key, then row
 * position. Init checks the counts in a first pass and builds the index in a second. Both reads go
 * through cell(), which finds the row and checks the offset against the row's size. A number is
 * stored in the cell itself, while a text cell holds the file position of a length followed by the
 * bytes. One successful Init must come before the reads.
 */
#include "host/design_data/bin_design_data_loader_v2.h"

#include "host/design_data/design_data_key.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {
constexpr int64_t kDirectory = 24;  // after the header words, N at 20
// Of the 12 bytes, Init reads the table id at 0 and the row count at 4.
constexpr int64_t kEntry = 12;
}  // namespace

const std::array<uint8_t, 16> CBinDesignDataLoaderV2::key = design_data::kKey;

CBinDesignDataLoaderV2& CBinDesignDataLoaderV2::Instance() {
  static const reflect::Ref<CBinDesignDataLoaderV2> instance = reflect::make<CBinDesignDataLoaderV2>();
  return *instance;
}

void CBinDesignDataLoaderV2::Init() {
  std::optional<base::Bytes> bytes = design_data::fetch(CBinDesignDataLoader_OWNER);
  if (!bytes || bytes->empty()) {
    D::LogError("Failed to load data2.bytes");
    return;
  }
  auto buffer = reflect::make<VUSK::Engine::Common::CBuffer>(std::move(*bytes));
  buffer->moveWriteIndex(static_cast<int32_t>(buffer->Data().size()));
  const design_data::FileView file(buffer.get());

  // Every count is checked against the file before the index is touched, so that a damaged file
  // neither allocates without bound nor loses the index already in place.
  const int64_t tables = file.word(20);
  // The extra 4 bytes are the word between the directory and the row index: with 2 tables the
  // directory ends at 48 and the index starts at 52.
  if (tables < 0 || !file.inside(kDirectory, tables * kEntry + 4))
    base::fail(base::FailureKind::Parse, "Failed to load data2.bytes: {} tables do not fit {} bytes", tables,
               file.size());
  int64_t rows = 0;
  for (int64_t i = 0; i < tables; ++i) {
    const int64_t count = file.word(kDirectory + i * kEntry + 4);
    if (count < 0)
      base::fail(base::FailureKind::Parse, "Failed to load data2.bytes: {} rows in a table", count);
    // Summed in 64 bits, since several valid 32-bit counts together can pass the 32-bit range.
    rows += count;
  }
  const int64_t index = kDirectory + tables * kEntry + 4;
  if (!file.inside(index, rows * 8))
    base::fail(base::FailureKind::Parse, "Failed to load data2.bytes: {} rows do not fit {} bytes", rows,
               file.size());

  // The earlier data is replaced from here on, so a failure below cannot bring it back.
  _buffer = buffer;
  _dataOffset = file.word(0);
  _stringOffset = file.word(4);
  std::unordered_map<int32_t, int32_t> row_counts(static_cast<size_t>(tables));
  auto& dict = _dict.emplace(static_cast<size_t>(tables));
  for (int64_t i = 0; i < tables; ++i) {
    const int32_t id = file.word(kDirectory + i * kEntry);
    const int32_t count = file.word(kDirectory + i * kEntry + 4);
    // With duplicates refused, there are exactly N distinct ids, so finding each of 1 to N below
    // proves that no other id is present.
    if (!row_counts.emplace(id, count).second)
      base::fail(base::FailureKind::Argument, "An item with the same key has already been added. Key: {}",
                 id);
    dict[id].reserve(static_cast<size_t>(count));
  }
  int64_t at = index;
  // The row pairs are packed by ascending table id, whatever the directory's order. If the
  // directory lists table 2 with 3 rows and then table 1 with 2 rows, and the index starts at 52,
  // table 1 takes 52 to 68 and table 2 takes 68 to 92.
  for (int32_t id = 1; id <= tables; ++id) {
    auto count = row_counts.find(id);
    if (count == row_counts.end())
      base::fail(base::FailureKind::NotFound, "The given key '{}' was not present in the dictionary.", id);
    auto& table = dict[id];
    // Each pair is a row key and a file position; a key repeated within a table keeps its last
    // position.
    for (int32_t row = 0; row < count->second; ++row, at += 8) table[file.word(at)] = file.word(at + 4);
  }
}

std::optional<int64_t> CBinDesignDataLoaderV2::cell(int32_t tableId, int32_t keyId, int32_t offset,
                                                    int32_t width) {
  if (!_dict) throw base::Failure(base::FailureKind::InvalidOperation, "The design data has not been loaded");
  auto table = _dict->find(tableId);
  if (table == _dict->end()) {
    D::LogErrorFormat("Unable to find tableId: {0}", {tableId});
    return std::nullopt;
  }
  auto row = table->second.find(keyId);
  if (row == table->second.end()) {
    D::LogErrorFormat("Unable to find keyId: {0}", {keyId});
    return std::nullopt;
  }
  const design_data::FileView file(_buffer.get());
  const int32_t size = file.word(row->second);
  // The size word at the row's start does not count itself. For a row at 1000 with size 16 and an
  // 8-byte cell, the largest offset is 8, giving position 1012. A row smaller than the cell
  // refuses every offset.
  if (offset < 0 || static_cast<int64_t>(offset) > static_cast<int64_t>(size) - width) {
    D::LogErrorFormat("Invalid {0} {1}", {offset, size});
    return std::nullopt;
  }
  return static_cast<int64_t>(row->second) + 4 + offset;
}

double CBinDesignDataLoaderV2::ReadDataNumber(int32_t tableId, int32_t keyId, int32_t offset) {
  auto at = cell(tableId, keyId, offset, 8);
  return at ? design_data::FileView(_buffer.get()).number(*at) : 0;
}

std::optional<std::string> CBinDesignDataLoaderV2::ReadDataString(int32_t tableId, int32_t keyId,
                                                                  int32_t offset) {
  auto at = cell(tableId, keyId, offset, 4);
  if (!at) return std::nullopt;
  const design_data::FileView file(_buffer.get());
  const int64_t position = file.word(*at);
  // Position 0 marks a cell without text. Only the length word is checked here; text() checks the
  // bytes after it.
  if (position == 0 || !file.inside(position, 4)) return std::nullopt;
  return file.text(position + 4, file.word(position));
}

VUSK_CLASS(CBinDesignDataLoaderV2, reflect::Object) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<CBinDesignDataLoaderV2>(&CBinDesignDataLoaderV2::Instance()); });
  type.static_field("CBinDesignDataLoader_OWNER", &CBinDesignDataLoaderV2::CBinDesignDataLoader_OWNER);
  type.method("Init", &Self::Init);
  type.method("ReadDataNumber", &Self::ReadDataNumber);
  type.method("ReadDataString", &Self::ReadDataString);
}
