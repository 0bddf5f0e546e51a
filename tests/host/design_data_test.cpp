// The design-data readers over files that vusk-pack writes (and hand-made damaged ones), from scripts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>

#include "base/file.h"
#include "design_data_writer.h"
#include "engine/log/log.h"
#include "engine/storage/folders.h"
#include "host/design_data/design_data_key.h"
#include "host/logging/d.h"
#include "resource/resource_manager.h"
#include "script/state.h"
#include "support/held_resources.h"
#include "support/package.h"

namespace {

// Tables are listed out of id order, key 10 appears twice in table 1, and key 11 has no title; the
// tests below depend on each of these. A number takes 8 bytes in a row and a text 4, so a row of
// table 1 has 12 bytes, with the price at offset 0 and the title at 8.
const char* kSource = R"({"tables": [
  {"id": 2, "columns": [{"name": "name", "type": "text"}], "rows": [{"key": 7, "name": ""}]},
  {"id": 1, "columns": [{"name": "price", "type": "number"}, {"name": "title", "type": "text"}],
   "rows": [{"key": 10, "price": 12.5, "title": "Épée"}, {"key": 11, "price": -3},
            {"key": 10, "price": 99, "title": "later"}]}
]})";

struct DesignData : ::testing::Test {
  test_support::HeldResources leftovers;  // the loader opens the shipped bundle
  std::vector<std::string> lines;
  engine::Log::Handler previous = engine::Log::handler();
  // Saved when the member is built, before the constructor body raises the level, so the
  // destructor can restore it.
  const D::LOG_LEVEL level = D::curLevel;
  base::Bytes shipped;
  script::ScriptState state;

  DesignData() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { lines.push_back(e.text); });
    D::curLevel = D::INFO;
  }
  ~DesignData() override {
    D::curLevel = level;
    engine::Log::set_handler(previous);
  }

  // Installs a package that holds just this one file and keeps a copy of the bytes for tests that
  // look at the raw layout.
  void ship(const base::Bytes& bytes) {
    test_support::PackagedContent content;
    content.put("assets/Res/SyncLoad/data2.bytes",
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    content.install();
    shipped = bytes;
  }
  void ship_source(const char* json) { ship(pack::write_design_data(base::Json::parse(json))); }
  // Log lines without their time prefix.
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    // A prefix such as "2026-03-04 05:06:07 " is 20 characters long and has a dash at index 4;
    // lines without that dash are kept whole. The collected lines are then emptied, so each call
    // returns only what was logged since the last one.
    for (const auto& l : lines) out.push_back(l.size() > 20 && l[4] == '-' ? l.substr(20) : l);
    lines.clear();
    return out;
  }
};

TEST_F(DesignData, CellsReadByTableRowAndOffset) {
  ship_source(kSource);
  auto r = state.run(R"(
    local d = Host.CBinDesignDataLoaderV2.Instance
    d:Init()
    return d:ReadDataNumber(1, 10, 0), d:ReadDataString(1, 10, 8), d:ReadDataNumber(1, 11, 0),
           d:ReadDataString(1, 11, 8), d:ReadDataString(2, 7, 0)
  )");
  EXPECT_EQ(r[0].as_number(), 99);  // a repeated key keeps the later row
  EXPECT_EQ(r[1].as_text(), "later");
  EXPECT_EQ(r[2].as_number(), -3);
  // An absent text reads as nil, while the stored empty text of table 2 reads as "". Scripts can
  // tell the two apart.
  EXPECT_TRUE(r[3].is_nil());  // no text, no message
  EXPECT_EQ(r[4].as_text(), "");
  EXPECT_EQ(messages(), (std::vector<std::string>{"Begin load binary data", "End load binary data"}));
}

// A read has to end inside the 12-byte row. A number at offset 4 ends at 12 and passes, although
// it straddles two cells; at 5 it would end at 13. A text cell needs 4 bytes, so offset 9 fails
// the same way. Failed number reads give 0 and failed text reads give nil.
TEST_F(DesignData, BadLookupsAndOffsetsAreLoggedAndReadAsNothing) {
  ship_source(kSource);
  auto r = state.run(R"(
    local d = Host.CBinDesignDataLoaderV2.Instance
    d:Init()
    return d:ReadDataNumber(1, 10, 4), d:ReadDataNumber(1, 10, 5), d:ReadDataNumber(1, 10, -1),
           d:ReadDataNumber(9, 10, 0), d:ReadDataString(9, 10, 0), d:ReadDataString(1, 12, 0),
           d:ReadDataString(1, 10, 9)
  )");
  EXPECT_NE(r[0].as_number(), 0);  // S - 8 is the last number offset
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(r[i].as_number(), 0) << i;
  for (int i = 4; i <= 6; ++i) EXPECT_TRUE(r[i].is_nil()) << i;
  const auto logged = messages();
  // The first two lines are the begin and end messages of Init. The rest follow the order of the
  // reads, with nothing logged for the valid offset 4.
  EXPECT_EQ(
      std::vector<std::string>(logged.begin() + 2, logged.end()),
      (std::vector<std::string>{"Invalid 5 12", "Invalid -1 12", "Unable to find tableId: 9",
                                "Unable to find tableId: 9", "Unable to find keyId: 12", "Invalid 9 12"}));
}

TEST_F(DesignData, TextsAreScrambledByTheirFilePosition) {
  ship_source(
      R"({"tables": [{"id": 1, "columns": [{"name": "a", "type": "text"}, {"name": "b", "type": "text"}],
                   "rows": [{"key": 1, "a": "same text", "b": "same text!"}]}]})");
  const base::Bytes bytes = shipped;
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EQ(all.find("same"), std::string::npos);
  const size_t first = all.size() - 9 - 4 - 10;  // the two texts end the file, each after its length
  // Compares the nine bytes that both texts share. The second text starts 9 + 4 bytes after the
  // first: past the first text and its own length word.
  EXPECT_NE(all.substr(first, 9), all.substr(first + 9 + 4, 9));  // same bytes, other positions
  auto r = state.run(R"(
    local d = Host.CBinDesignDataLoaderV2.Instance
    d:Init()
    return d:ReadDataString(1, 1, 0), d:ReadDataString(1, 1, 4)
  )");
  EXPECT_EQ(r[0].as_text(), "same text");
  EXPECT_EQ(r[1].as_text(), "same text!");
}

TEST_F(DesignData, AMissingFileLogsOnceEachAndKeepsTheIndex) {
  ship_source(kSource);
  state.run("Host.CBinDesignDataLoaderV2.Instance:Init()");
  test_support::PackagedContent().install();  // a package without the file
  // Called for its side effect: it drops the lines of the first, successful load, so the counts
  // below cover the second Init alone.
  messages();
  auto r =
      state.run("local d = Host.CBinDesignDataLoaderV2.Instance d:Init() return d:ReadDataNumber(1, 11, 0)");
  // The value still comes from the first load, so a failed Init leaves the old index in use.
  EXPECT_EQ(r[0].as_number(), -3);
  const auto logged = messages();
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "[Fatal] GetDesignDataBytes fail to load data2.bytes"),
            1);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "Failed to load data2.bytes"), 1);
}

// A file cut or overwritten anywhere fails Init or reads as nothing; the process goes on.
TEST_F(DesignData, DamagedFilesFailCleanly) {
  const base::Bytes good = pack::write_design_data(base::Json::parse(kSource));
  // Overwrites four bytes in a fresh copy of the good file, so each case carries one kind of
  // damage and no case builds on another.
  auto with_word = [&](size_t at, int32_t value) {
    base::Bytes b = good;
    std::memcpy(b.data() + at, &value, 4);
    return b;
  };
  // A 24-byte header, two table entries of 12 bytes and one further word come first, so this is
  // 52. The row position tested below is the second word of the entry there, at 56.
  const size_t index = 24 + 12 * 2 + 4;
  const struct {
    const char* name;
    base::Bytes bytes;
    bool init_fails;
  } cases[] = {
      {"huge table count", with_word(20, 0x7fffffff), true},
      {"negative table count", with_word(20, -5), true},
      {"huge row count", with_word(24 + 4, 0x7fffffff), true},
      {"ids not 1 to N", with_word(24, 5), true},
      {"row past the end", with_word(index + 4, 0x7ffffff0), false},
      {"row at a negative position", with_word(index + 4, -8), false},
      {"cut short", base::Bytes(good.begin(), good.begin() + static_cast<long>(good.size()) - 3), false},
  };
  ship(good);  // a good index first: a failed Init must keep it
  state.run("Host.CBinDesignDataLoaderV2.Instance:Init()");
  // Wrong counts and ids are found by Init, which raises an error. A bad row position or a cut
  // tail passes Init and matters only when a cell is read.
  for (const auto& c : cases) {
    ship(c.bytes);
    // pcall catches the error from Init, so the three reads run in every case; getting as far as
    // the check below shows that they returned.
    auto r = state.run(R"(
      local d = Host.CBinDesignDataLoaderV2.Instance
      local ok = pcall(d.Init, d)
      return ok, d:ReadDataNumber(1, 10, 0), d:ReadDataString(1, 10, 8), d:ReadDataString(2, 7, 0)
    )");
    EXPECT_EQ(r[0].as_bool(), !c.init_fails) << c.name;
  }
}

TEST_F(DesignData, TheNamedLayoutReadsByTableNameAndRowId) {
  // Row entries name their rows "table@id" through the string table.
  base::Bytes b;
  auto word = [&](int32_t v) {
    const size_t at = b.size();
    b.resize(at + 4);
    std::memcpy(b.data() + at, &v, 4);
  };
  const std::vector<std::string> strings = {"Hero@5", "Sword", "Hero@x", "Hero@5"};
  // The row count takes 4 bytes, three entries 8 each and the closing entry 8, so the rows start
  // at 36. Three rows of 8 bytes follow, which puts the string table at 60.
  const int32_t rows_at = 4 + 8 * 3 + 8, table_at = rows_at + 24;
  word(3);
  // Each entry is a string id and the position of its row. Ids count from 1, so 1 is the first
  // "Hero@5", 3 is "Hero@x", whose row id is not a number, and 4 is the second "Hero@5".
  word(1), word(rows_at);
  word(3), word(rows_at + 8);
  word(4), word(rows_at + 16);  // a later entry for Hero@5 wins
  // The closing entry names no row; its position is where the last row ends.
  word(0), word(table_at);
  const double cells[] = {1.0, 2.0, 42.0};
  for (int i = 0; i < 3; ++i) {
    b.resize(b.size() + 8);
    std::memcpy(b.data() + b.size() - 8, &cells[i], 8);
  }
  word(4);
  // Texts start after the count and five offsets, six words in all: 60 + 24 = 84. There is one
  // offset more than there are texts, so the end of the last text is known too.
  int32_t at = table_at + 4 * 6;
  for (const auto& s : strings) word(at), at += static_cast<int32_t>(s.size());
  word(at);
  for (const auto& s : strings) {
    const size_t start = b.size();
    b.insert(b.end(), s.begin(), s.end());
    // The scrambling depends on the position in the file, so each text is scrambled in place after
    // it has been appended at its final position.
    design_data::scramble(std::span(b.data() + start, s.size()), static_cast<int64_t>(start));
  }
  // The last cell doubles as a string id for the text read.
  const int32_t sid = 2;
  // Writes string id 2, "Sword", over the first four bytes of the third row, the one that the
  // later "Hero@5" entry points to. Reading "Sword" below therefore also proves that the later
  // entry won.
  std::memcpy(b.data() + rows_at + 16, &sid, 4);
  ship(b);
  auto r = state.run(R"(
    local L = Host.VUSK.Engine.Common.CBinDesignDataLoader
    local ok = pcall(L.ReadDataNumber, "Hero", 5, 0, 0)
    L.GetInstance():Init()
    return ok, L.ReadDataString("Hero", 5, 0, 1), L.ReadDataNumber("Hero", 5, 0, 1), L.ReadDataNumber("Nope", 5, 0, 0),
           L.GetInstance():ReadStringById(1)
  )");
  EXPECT_FALSE(r[0].as_bool());  // before Init there is nothing to read
  EXPECT_EQ(r[1].as_text(), "Sword");
  EXPECT_EQ(r[2].as_number(), 0);
  EXPECT_EQ(r[3].as_number(), 0);
  EXPECT_EQ(r[4].as_text(), "Hero@5");
  const auto logged = messages();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "ReadDataNumber invalid 1"), logged.end());
  // The count covers every row entry, including the repeated "Hero@5" and the "Hero@x" one.
  EXPECT_NE(
      std::find(logged.begin(), logged.end(),
                "Init for BinDesignData: Succeeded, all table row count is: 3, string table count is: 4"),
      logged.end());
}

// Runs the packer as a separate process, so its exit status is tested along with its output. The
// bad source has a single table with id 2 and neither columns nor rows, and has to end in a
// nonzero status.
TEST(DesignDataTool, WritesTheFileFromTheCommandLineAndRefusesBadSources) {
  const auto folder = std::filesystem::path(engine::Folders::current().persistent()) / "pack";
  base::create_folders(folder);
  base::write_file_atomic(folder / "good.json", std::string_view(kSource));
  base::write_file_atomic(folder / "bad.json", std::string_view(R"({"tables": [{"id": 2}]})"));
  const std::string tool = VUSK_PACK_BINARY;
  EXPECT_EQ(std::system((tool + " design-data " + (folder / "good.json").string() + " -o " +
                         (folder / "data2.bytes").string())
                            .c_str()),
            0);
  // The tool has to write the same bytes as the writer called in this process, which the other
  // tests rely on.
  EXPECT_EQ(base::read_file_bytes(folder / "data2.bytes"),
            pack::write_design_data(base::Json::parse(kSource)));
  // The error output is discarded because this failure is expected.
  EXPECT_NE(std::system((tool + " design-data " + (folder / "bad.json").string() + " -o " +
                         (folder / "x.bytes").string() + " 2>/dev/null")
                            .c_str()),
            0);
}

}  // namespace
