/*
 * Indexes the older design file by table name and numeric id, then reads cells straight from the
 * buffer kept in memory. Init checks the counts, resolves each row's "table@id" name through the
 * string table and stores the row's file position. The static reads go through ready() and row(),
 * add the caller's offset to that position and decode the cell. A text cell holds only a string
 * id, which ReadStringById turns into text. Init must have loaded the file before a cell can be
 * read.
 */
#include "host/design_data/bin_design_data_loader.h"

#include <charconv>

#include "host/design_data/bin_design_data_loader_v2.h"
#include "host/design_data/design_data_key.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::Engine::Common {

const std::array<uint8_t, 16> CBinDesignDataLoader::key = design_data::kKey;

reflect::Ref<CBinDesignDataLoader> CBinDesignDataLoader::GetInstance() {
  if (s_Instance.none()) s_Instance = reflect::make<CBinDesignDataLoader>();
  return s_Instance;
}

void CBinDesignDataLoader::Init() {
  std::optional<base::Bytes> bytes = design_data::fetch(CBinDesignDataLoaderV2::CBinDesignDataLoader_OWNER);
  // Without a file the index from an earlier load stays in use.
  if (!bytes) return;
  auto buffer = reflect::make<CBuffer>(std::move(*bytes));
  buffer->moveWriteIndex(static_cast<int32_t>(buffer->Data().size()));
  const design_data::FileView file(buffer.get());
  const int64_t rows = file.word(0);
  // Each row takes 8 bytes from position 4, a string id and then a position. With 3 rows the last
  // pair starts at 20 and the string count is at 32. The max keeps a negative row count from
  // moving this position backwards before the check below rejects it.
  const int64_t strings_at = file.word(8 + 8 * std::max<int64_t>(rows, 0));
  const int64_t strings = file.word(strings_at);
  // The range runs through the string count word: 3 rows need 32 bytes from position 4, which ends
  // at 36.
  if (rows < 0 || (file.size() > 0 && !file.inside(4, rows * 8 + 8)))
    base::fail(base::FailureKind::Parse, "Failed to load data2.bytes: {} rows do not fit {} bytes", rows,
               file.size());
  // The table holds its count, one start offset per string and one closing offset, hence the 2
  // extra words: 5 strings need 28 bytes.
  if (strings < 0 || (strings > 0 && !file.inside(strings_at, (strings + 2) * 4)))
    base::fail(base::FailureKind::Parse, "Failed to load data2.bytes: {} strings do not fit {} bytes",
               strings, file.size());

  // Assigned only after both checks, so a bad count leaves the earlier data in place, and before
  // the loop, because ReadStringById uses these members.
  m_Buffer = buffer;
  m_pStringTableOffset = static_cast<int32_t>(strings_at);
  m_StringTableSize = static_cast<int32_t>(strings);
  m_idmap.clear();
  m_Loaded = true;
  for (int64_t i = 0; i < rows; ++i) {
    const int32_t sid = file.word(4 + 8 * i);
    const int32_t position = file.word(8 + 8 * i);
    if (sid == 0) continue;
    const std::optional<std::string> name = ReadStringById(sid);
    const size_t at = name ? name->find('@') : std::string::npos;
    if (at == std::string::npos) continue;
    int64_t id = 0;
    const char* first = name->data() + at + 1;
    const char* last = name->data() + name->size();
    auto [end, error] = std::from_chars(first, last, id);
    // The number must fill everything after the first "@": "item@12" gives table "item" and id 12,
    // while "item@", "item@12x" and "item@a@3" are skipped.
    if (error != std::errc() || end != last || first == last) continue;
    m_idmap[name->substr(0, at)][id] = position;
  }
  D::Log("Init for BinDesignData: Succeeded, all table row count is: " + std::to_string(rows) +
         ", string table count is: " + std::to_string(strings));
  D::Log("End reorganize binary data!");
}

std::optional<std::string> CBinDesignDataLoader::ReadStringById(int32_t sid) const {
  if (sid < 1 || sid > m_StringTableSize) return std::nullopt;
  const design_data::FileView file(m_Buffer.get());
  // A string runs from its own offset to the next one's, and the closing offset ends the last
  // string. Both are positions in the whole file, not relative to the table.
  const int64_t begin = file.word(static_cast<int64_t>(m_pStringTableOffset) + 4 * static_cast<int64_t>(sid));
  const int64_t end =
      file.word(static_cast<int64_t>(m_pStringTableOffset) + 4 * (static_cast<int64_t>(sid) + 1));
  return file.text(begin, end - begin);
}

CBinDesignDataLoader& CBinDesignDataLoader::ready() {
  // Init sets the flag only once a file has passed its checks, so an instance that merely exists
  // is still refused.
  if (s_Instance.none() || !s_Instance->m_Loaded)
    throw base::Failure(base::FailureKind::InvalidOperation, "The design data has not been loaded");
  return *s_Instance;
}

std::optional<int32_t> CBinDesignDataLoader::row(const std::string& tblName, int64_t nInTblId) const {
  auto table = m_idmap.find(tblName);
  if (table == m_idmap.end()) return std::nullopt;
  auto found = table->second.find(nInTblId);
  if (found == table->second.end()) return std::nullopt;
  return found->second;
}

double CBinDesignDataLoader::ReadDataNumber(const std::string& tblName, int64_t nInTblId, int32_t offset,
                                            int32_t type) {
  // Tested before ready(), so a wrong type is logged and answered with 0 even when no data is
  // loaded.
  if (type != 0) {
    D::LogErrorFormat("ReadDataNumber invalid {0}", {type});
    return 0;
  }
  const CBinDesignDataLoader& self = ready();
  const auto position = self.row(tblName, nInTblId);
  // An unknown row gives 0 without a log entry, so callers cannot tell it from a cell that holds
  // 0. The sum is made in 64 bits so that it cannot overflow.
  return position
             ? design_data::FileView(self.m_Buffer.get()).number(static_cast<int64_t>(*position) + offset)
             : 0;
}

std::optional<std::string> CBinDesignDataLoader::ReadDataString(const std::string& tblName, int64_t nInTblId,
                                                                int32_t offset, int32_t type) {
  if (type != 1) {
    D::LogErrorFormat("ReadDataString invalid {0}", {type});
    return std::nullopt;
  }
  const CBinDesignDataLoader& self = ready();
  const auto position = self.row(tblName, nInTblId);
  if (!position) return std::nullopt;
  const int32_t sid =
      design_data::FileView(self.m_Buffer.get()).word(static_cast<int64_t>(*position) + offset);
  if (sid == 0) return std::nullopt;
  // ReadStringById would also refuse such an id, but silently; testing here lets the table and row
  // be logged.
  if (sid < 1 || sid > self.m_StringTableSize) {
    D::LogFormat(
        "Try to read a string from BinDesignData: [{0}, {1}], but sid is out of string table range: {2}[1, "
        "{3}]",
        {tblName, nInTblId, sid, self.m_StringTableSize});
    return std::nullopt;
  }
  return self.ReadStringById(sid);
}

}  // namespace VUSK::Engine::Common

using VUSK::Engine::Common::CBinDesignDataLoader;

VUSK_CLASS(CBinDesignDataLoader, reflect::Object) {
  type.method("GetInstance", &CBinDesignDataLoader::GetInstance);
  type.method("Init", &Self::Init);
  type.method("ReadDataNumber", &CBinDesignDataLoader::ReadDataNumber);
  type.method("ReadDataString", &CBinDesignDataLoader::ReadDataString);
  type.method("ReadStringById", &Self::ReadStringById);
}
