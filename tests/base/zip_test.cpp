/*
 * Writes ZIP archives with ZipWriter and reads them back with ZipReader, in memory and on disk,
 * with and without a password. The tests share one set of entries: build() writes it and
 * expect_items() compares names, sizes, times and contents with it. The remaining cases damage
 * archives or misuse the classes and check which FailureKind comes back, since that is how callers
 * tell a missing file from a broken one or a bad argument.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "base/failure.h"
#include "base/file.h"
#include "base/zip.h"

namespace {

using base::as_bytes;
using base::ZipReader;
using base::ZipWriter;

// The level is a zlib one: -1 takes the default, 0 stores without compressing, 9 compresses
// hardest.
struct Item {
  const char* name;
  std::string data;
  int level;
};

// Stored uncompressed, this text appears verbatim in the archive, which lets the damage test find
// it by searching.
const std::string kPayload = std::string(4000, 'P') + "-stored-payload-";

// The big entry comes to 108,890 bytes, 88,890 digits and 20,000 commas. Tests refer to entries by
// position, so the order matters: 1 is the big one, 2 the stored one.
std::vector<Item> items() {
  std::string big;
  for (int i = 0; i < 20'000; ++i) big += std::to_string(i) + ",";
  return {{"b.txt", "hello", -1}, {"lua/a.bytes", big, 9}, {"stored.bin", kPayload, 0}, {"empty", "", 1}};
}

// The seconds are even, so the time survives the two-second steps of the classic ZIP time field.
const base::DateTime kWhen = base::DateTime::from_parts(2025, 6, 7, 8, 9, 10, 0, base::DateKind::Utc);

base::Bytes build(const base::NullableText& password = {}) {
  ZipWriter writer = ZipWriter::to_memory();
  for (const auto& item : items()) writer.add(item.name, as_bytes(item.data), {item.level, kWhen, password});
  return writer.finish();
}

void expect_kind(base::FailureKind kind, const auto& action) {
  try {
    action();
    ADD_FAILURE() << "no failure";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), kind) << failure.what();
  }
}

void expect_items(ZipReader& reader) {
  const auto expected = items();
  // ASSERT leaves only this helper, but that is enough to keep the loop from indexing past the
  // entries.
  ASSERT_EQ(reader.entries().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const base::ZipEntry& entry = reader.entries()[i];
    const std::string& data = expected[i].data;
    EXPECT_EQ(entry.name, expected[i].name);
    EXPECT_EQ(entry.size, data.size());
    // WinZip AES entries carry an authentication code instead of a CRC.
    if (!entry.encrypted) {
      EXPECT_EQ(entry.crc,
                crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    }
    EXPECT_EQ(entry.modified, kWhen);
    EXPECT_EQ(base::as_text(reader.read(i)), data);
    EXPECT_EQ(base::as_text(reader.read(entry.name)), data);
  }
}

TEST(Zip, MemoryAndFileRoundTrips) {
  base::Bytes archive = build();
  ZipReader reader = ZipReader::open_memory(archive);
  expect_items(reader);
  EXPECT_EQ(reader.names(), (std::vector<std::string>{"b.txt", "lua/a.bytes", "stored.bin", "empty"}));
  EXPECT_EQ(reader.entries()[2].compressed_size, kPayload.size());  // level 0 stores
  EXPECT_LT(reader.entries()[1].compressed_size, reader.entries()[1].size / 2);
  EXPECT_EQ(reader.find("LUA/A.BYTES", true), 1u);
  EXPECT_FALSE(reader.find("LUA/A.BYTES"));
  expect_kind(base::FailureKind::NotFound, [&] { reader.read("nope"); });
  expect_kind(base::FailureKind::IndexOutOfRange, [&] { reader.read(4); });
  // The second argument limits the size: an entry of 108,890 bytes does not fit in 100 and fails
  // instead of being cut short.
  expect_kind(base::FailureKind::Parse, [&] { reader.read(1, 100); });

  // The process id in the name keeps test runs going on at the same time from sharing a file.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vusk-zip-" + std::to_string(getpid()));
  ZipWriter writer = ZipWriter::to_file(file);
  for (const auto& item : items()) writer.add(item.name, as_bytes(item.data), {item.level, kWhen});
  // A writer to a file returns no bytes from finish(); the archive is on disk by then and can be
  // opened.
  EXPECT_TRUE(writer.finish().empty());
  ZipReader from_file = ZipReader::open_file(file);
  expect_items(from_file);
  base::remove_tree(file);
  expect_kind(base::FailureKind::IO, [&] { ZipReader::open_file(file); });

  // An archive without entries is valid and opens as an empty list. A file of zero bytes is no
  // archive and fails with Parse, unlike a missing file, which gives IO.
  EXPECT_TRUE(ZipReader::open_memory(ZipWriter::to_memory().finish()).entries().empty());
  EXPECT_TRUE(ZipWriter::to_file(file).finish().empty());
  EXPECT_TRUE(ZipReader::open_file(file).entries().empty());
  base::write_file_atomic(file, std::string_view());
  expect_kind(base::FailureKind::Parse, [&] { ZipReader::open_file(file); });
  base::remove_tree(file);

  ZipWriter twice = ZipWriter::to_memory();
  twice.add("x", as_bytes("1"));
  expect_kind(base::FailureKind::Argument, [&] { twice.add("x", as_bytes("2")); });
  expect_kind(base::FailureKind::Argument, [&] { twice.add("y", as_bytes("2"), {12}); });
}

TEST(Zip, Passwords) {
  auto archive = std::make_shared<const base::Bytes>(build("s3cret"));
  ZipReader right = ZipReader::open_memory(archive, "s3cret");
  expect_items(right);
  EXPECT_TRUE(right.entries()[0].encrypted);
  // Opening needs no password, as the directory is readable without it; the failure comes only
  // when an entry is read.
  ZipReader none = ZipReader::open_memory(archive);
  expect_kind(base::FailureKind::Argument, [&] { none.read(0); });
  ZipReader wrong = ZipReader::open_memory(archive, "guess");
  expect_kind(base::FailureKind::Argument, [&] { wrong.read(1); });
}

TEST(Zip, DamagedArchivesFailCleanly) {
  base::Bytes archive = build();
  base::Bytes cut(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(archive.size() / 2));
  base::Bytes garbage(1000, 0x50);
  base::Bytes no_end = archive;
  // The closing directory record takes 22 bytes when it has no comment, so dropping 10 cuts into
  // it.
  no_end.resize(no_end.size() - 10);
  for (const auto& bad : {cut, garbage, no_end, base::Bytes{}}) {
    SCOPED_TRACE(bad.size());
    expect_kind(base::FailureKind::Parse, [&] { ZipReader::open_memory(bad); });
  }
  // A changed byte inside stored data passes the directory checks but not the CRC.
  base::Bytes flipped = archive;
  auto at = std::search(flipped.begin(), flipped.end(), kPayload.begin(), kPayload.end());
  ASSERT_NE(at, flipped.end());
  // One bit changes while every size stays the same, so opening succeeds and only reading entry 2
  // fails. Entry 0 must still read correctly.
  at[100] ^= 0x01;
  ZipReader reader = ZipReader::open_memory(flipped);
  EXPECT_EQ(base::as_text(reader.read(0)), "hello");
  expect_kind(base::FailureKind::Parse, [&] { reader.read(2); });
}

// Each thread opens its own reader over the same archive bytes. The threads only count good reads,
// and the total is checked after the joins: 4 threads times 20 rounds gives 80.
TEST(Zip, OneReaderPerThread) {
  auto archive = std::make_shared<const base::Bytes>(build());
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      ZipReader reader = ZipReader::open_memory(archive);
      for (int round = 0; round < 20; ++round) {
        good += base::as_text(reader.read(1)) == items()[1].data;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(good, 80);
}

}  // namespace
