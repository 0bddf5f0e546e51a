/*
 * Lays JSON tables out as one binary file: a header, a table directory, a row index, the rows,
 * then the texts. Positions that are not yet known are written as zero words and patched once the
 * part they point to is reached, so the order of the passes matters. Input that breaks a rule
 * throws an Argument failure, and no partial file is returned.
 */
#include "design_data_writer.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>
#include <map>

#include "base/failure.h"
#include "host/design_data/design_data_key.h"

namespace pack {
namespace {

// A text cell takes 4 bytes, the position of its text; a number takes 8, the double itself.
struct Column {
  std::string name;
  bool text = false;
};

// Appends values without padding, in the host's byte order.
class Writer {
 public:
  void word(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      base::fail(base::FailureKind::Argument, "design data: {} does not fit a 32-bit word", value);
    put(static_cast<int32_t>(value));
  }
  void number(double value) { put(value); }
  // Overwrites four bytes that must already have been written; it does not grow the buffer.
  void patch(size_t at, int32_t value) { std::memcpy(out_.data() + at, &value, 4); }
  size_t size() const { return out_.size(); }
  base::Bytes& bytes() { return out_; }

 private:
  template <class T>
  void put(T value) {
    const size_t at = out_.size();
    out_.resize(at + sizeof(T));
    std::memcpy(out_.data() + at, &value, sizeof(T));
  }
  base::Bytes out_;
};

[[noreturn]] void bad(const std::string& where, const std::string& why) {
  throw base::Failure(base::FailureKind::Argument, "design data: " + where + ": " + why);
}

}  // namespace

base::Bytes write_design_data(const base::Json& source) {
  if (!source.is_object() || !source.contains("tables") || !source["tables"].is_array())
    bad("source", "expected an object with a \"tables\" list");
  const auto& tables = source["tables"];
  // Points into the source, which stays unchanged throughout, and gives the id order used for the
  // row index.
  std::map<int64_t, const base::Json*> by_id;
  for (const auto& table : tables) {
    if (!table.is_object() || !table.contains("id") || !table["id"].is_number_integer())
      bad("table", "every table needs an integer \"id\"");
    if (!by_id.emplace(table["id"].get<int64_t>(), &table).second)
      bad("table " + table["id"].dump(), "the id is used twice");
  }
  const auto n = static_cast<int64_t>(tables.size());
  // With n distinct ids, finding each of 1 to n also proves that there are no others.
  for (int64_t id = 1; id <= n; ++id)
    if (!by_id.count(id))
      bad("tables", "ids must be 1 to " + std::to_string(n) + "; " + std::to_string(id) + " is missing");

  Writer out;
  for (int i = 0; i < 5; ++i) out.word(0);  // data and string offsets, patched below; three unused words
  out.word(n);
  // The directory keeps the source's order, unlike the row index. Each entry is 12 bytes, so with
  // two tables the index starts at 24 + 2 * 12 + 4 = 52.
  for (const auto& table : tables) {
    out.word(table["id"].get<int64_t>());
    // A "rows" that is not a list counts as 0 here and is refused in the pass below.
    out.word(table.contains("rows") && table["rows"].is_array() ? static_cast<int64_t>(table["rows"].size())
                                                                : 0);
    out.word(0);
  }
  out.word(0);

  // The row index comes in id order; its positions are patched once the rows are laid out.
  std::vector<size_t> index_slots;
  std::vector<const base::Json*> rows_in_order;
  std::vector<std::vector<Column>> columns_in_order;
  for (const auto& [id, table] : by_id) {
    const std::string where = "table " + std::to_string(id);
    std::vector<Column> columns;
    for (const auto& column : table->value("columns", base::Json::array())) {
      const std::string type = column.value("type", "");
      if (!column.contains("name") || (type != "number" && type != "text"))
        bad(where, "each column needs a \"name\" and a \"type\" of \"number\" or \"text\"");
      columns.push_back({column["name"].get<std::string>(), type == "text"});
    }
    static const base::Json none = base::Json::array();
    const base::Json& rows = table->contains("rows") ? (*table)["rows"] : none;  // rows are kept by address
    if (!rows.is_array()) bad(where, "\"rows\" must be a list");
    for (const auto& row : rows) {
      if (!row.is_object() || !row.contains("key") || !row["key"].is_number_integer())
        bad(where, "every row needs an integer \"key\"");
      out.word(row["key"].get<int64_t>());
      // Remembers where the row's position belongs; the slots, rows and columns lists stay
      // parallel, one entry per index entry.
      index_slots.push_back(out.size());
      out.word(0);
      rows_in_order.push_back(&row);
      columns_in_order.push_back(columns);
    }
  }

  out.patch(0, static_cast<int32_t>(out.size()));
  std::vector<std::pair<size_t, std::string>> text_slots;
  for (size_t r = 0; r < rows_in_order.size(); ++r) {
    const base::Json& row = *rows_in_order[r];
    const std::string where = "row " + row["key"].dump();
    out.patch(index_slots[r], static_cast<int32_t>(out.size()));
    int64_t cells = 0;
    // The row's length word counts its cells only, not itself: one text and two numbers give 4 + 8
    // + 8 = 20.
    for (const auto& column : columns_in_order[r]) cells += column.text ? 4 : 8;
    out.word(cells);
    for (const auto& column : columns_in_order[r]) {
      // A missing cell reads as null, which becomes 0.0 for a number and position 0 for a text.
      const base::Json value = row.value(column.name, base::Json());
      if (column.text) {
        if (!value.is_null() && !value.is_string())
          bad(where, "\"" + column.name + "\" must be a text or null");
        // An empty text also gets a slot, so it ends up with a real position and stays distinct
        // from null. Position 0 lies in the header and can never be a text's.
        if (value.is_string()) text_slots.emplace_back(out.size(), value.get<std::string>());
        out.word(0);  // no text, unless patched below
      } else {
        if (!value.is_null() && !value.is_number()) bad(where, "\"" + column.name + "\" must be a number");
        out.number(value.is_null() ? 0.0 : value.get<double>());
      }
    }
  }

  out.patch(4, static_cast<int32_t>(out.size()));
  std::map<std::string, int64_t> placed;  // the same text is stored once
  for (const auto& [slot, text] : text_slots) {
    auto found = placed.find(text);
    if (found == placed.end()) {
      // The position is that of the length word, with the text's bytes right behind it.
      const auto position = static_cast<int64_t>(out.size());
      out.word(static_cast<int64_t>(text.size()));
      const size_t body = out.size();
      out.bytes().insert(out.bytes().end(), text.begin(), text.end());
      // Only the bytes are scrambled, not the length. The call is given their place in the file,
      // so the texts must not move afterwards.
      design_data::scramble(std::span(out.bytes().data() + body, text.size()), static_cast<int64_t>(body));
      found = placed.emplace(text, position).first;
    }
    out.patch(slot, static_cast<int32_t>(found->second));
  }
  // Positions were narrowed to 32 bits on the way; this check discards a file in which one might
  // not have fitted.
  if (out.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    bad("source", "the file would pass 2 GiB");
  return std::move(out.bytes());
}

}  // namespace pack
