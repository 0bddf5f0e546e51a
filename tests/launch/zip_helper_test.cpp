// The zip helper: unpacking stays inside its target, keeps or replaces files as asked, and the
// writers' archives read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/failure.h"
#include "base/file.h"
#include "base/zip.h"
#include "engine/storage/folders.h"
#include "launch/archive/zip_helper.h"

namespace {

namespace fs = std::filesystem;
using VUSK::Engine::ZipHelper;

// Packs the pairs in the order given, which matters to the test that looks at what was unpacked
// before and after a bad entry. A null password leaves the options without one, and an empty text
// makes an entry of no bytes.
base::Bytes archive(std::initializer_list<std::pair<const char*, const char*>> entries,
                    const char* password = nullptr) {
  base::ZipWriter zip = base::ZipWriter::to_memory();
  base::ZipEntryOptions options;
  if (password) options.password = password;
  for (const auto& [name, text] : entries)
    zip.add(name, base::ByteView(reinterpret_cast<const uint8_t*>(text), std::strlen(text)), options);
  return zip.finish();
}

struct Zips : ::testing::Test {
  // On disk and shared by the tests, so the constructor creates it and the destructor removes the
  // whole tree; no test sees another's files.
  const fs::path root = fs::path(engine::Folders::current().persistent()) / "zips";
  Zips() { base::create_folders(root); }
  ~Zips() override { base::remove_tree(root); }
  fs::path at(const std::string& relative) const { return root / relative; }
  std::string text(const std::string& relative) const { return base::read_file_text(at(relative)); }
};

TEST_F(Zips, UnpacksIntoTheTargetKeepingOrReplacingFiles) {
  // The name ending in "/" stands for a folder with nothing in it, which must still be created.
  const base::Bytes bytes = archive({{"top.txt", "top"}, {"a/b/deep.txt", "deep"}, {"only/", ""}});
  const std::string file = at("x.zip").string();
  base::write_file_atomic(file, base::ByteView(bytes));
  ZipHelper::UnZip(file, at("out").string(), "", false);  // no final "/": inside, not beside
  EXPECT_EQ(text("out/top.txt"), "top");
  EXPECT_EQ(text("out/a/b/deep.txt"), "deep");
  EXPECT_TRUE(base::folder_exists(at("out/only")));

  // Changed text tells the two modes apart: with false the file stays "mine", with true the
  // archive's "top" comes back.
  base::write_file_atomic(at("out/top.txt"), std::string_view("mine"));
  ZipHelper::UnZipBytes(bytes, at("out/").string(), "", false);
  EXPECT_EQ(text("out/top.txt"), "mine");
  ZipHelper::UnZipBytes(bytes, at("out/").string(), "", true);
  EXPECT_EQ(text("out/top.txt"), "top");

  // An empty target means the current folder. That folder belongs to the whole process, so it is
  // put back before the check.
  const fs::path previous = fs::current_path();
  fs::current_path(at("."));
  ZipHelper::UnZipBytes(bytes, "", "", true);
  fs::current_path(previous);
  EXPECT_EQ(text("a/b/deep.txt"), "deep");
}

TEST_F(Zips, AnEntryClimbingOutStopsTheUnpacking) {
  // Seen from "in", the first name climbs at once, the second goes down one folder and up two, and
  // the third is absolute.
  for (const char* evil : {"../evil.txt", "a/../../evil.txt", "/tmp/../evil.txt"}) {
    const base::Bytes bytes = archive({{"first.txt", "1"}, {evil, "x"}, {"after.txt", "2"}});
    try {
      ZipHelper::UnZipBytes(bytes, at("in").string(), "", true);
      // Reached only when nothing was thrown. It records the failure and lets the other names be
      // tried.
      ADD_FAILURE() << evil;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.kind(), base::FailureKind::IO) << evil;
    }
    // There is no rollback: entries ahead of the refused one stay on disk, and those behind it are
    // not reached.
    EXPECT_EQ(text("in/first.txt"), "1");
    EXPECT_FALSE(base::path_exists(at("evil.txt"))) << evil;
    EXPECT_FALSE(base::path_exists(at("in/after.txt"))) << evil;
  }
}

TEST_F(Zips, PasswordsAreGivenToTheArchive) {
  const base::Bytes locked = archive({{"s.txt", "secret"}}, "pw");
  ZipHelper::UnZipBytes(locked, at("ok").string(), "pw", true);
  EXPECT_EQ(text("ok/s.txt"), "secret");
  // A wrong password, an absent one and a missing archive all surface as the same exception type.
  EXPECT_THROW(ZipHelper::UnZipBytes(locked, at("bad").string(), "wrong", true), base::Failure);
  EXPECT_THROW(ZipHelper::UnZipBytes(locked, at("none").string(), "", true), base::Failure);
  EXPECT_THROW(ZipHelper::UnZip(at("missing.zip").string(), at("m").string(), "", true), base::Failure);
}

TEST_F(Zips, WritersReadBack) {
  base::create_folders(at("src/sub"));
  base::write_file_atomic(at("src/one.txt"), std::string_view("one"));
  base::write_file_atomic(at("src/sub/two.txt"), std::string_view("two"));

  // Caught by hand because the message, with the path in it, is compared too.
  try {
    ZipHelper::ZipFile(at("src/none.txt").string(), at("none.zip").string());
    ADD_FAILURE();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "file not exist: " + at("src/none.txt").string());
  }
  EXPECT_FALSE(base::path_exists(at("none.zip")));

  // The entry takes the bare file name, without its folder.
  ZipHelper::ZipFile(at("src/one.txt").string(), at("one.zip").string());
  EXPECT_EQ(base::ZipReader::open_file(at("one.zip")).names(), std::vector<std::string>{"one.txt"});
  // This overload names the entry itself. Writing to the same archive replaces it, so one name is
  // listed and not two.
  ZipHelper::ZipFile(at("src/one.txt").string(), "in/named.txt", at("one.zip").string(), 9);
  EXPECT_EQ(base::ZipReader::open_file(at("one.zip")).names(), std::vector<std::string>{"in/named.txt"});

  // The missing file and the folder are passed over without an exception; the two real files are
  // stored in list order under their bare names.
  ZipHelper::ZipFileList({at("src/one.txt").string(), at("src/gone.txt").string(), at("src/sub").string(),
                          at("src/sub/two.txt").string()},
                         at("list.zip").string(), 1, 0);
  EXPECT_EQ(base::ZipReader::open_file(at("list.zip")).names(),
            (std::vector<std::string>{"one.txt", "two.txt"}));

  // Names are relative to the packed folder, so the files come back as "back/one.txt" and not
  // "back/src/one.txt".
  ZipHelper::ZipFileDirectory(at("src").string(), at("dir.zip").string());
  ZipHelper::UnZip(at("dir.zip").string(), at("back").string(), "", true);
  EXPECT_EQ(text("back/one.txt"), "one");
  EXPECT_EQ(text("back/sub/two.txt"), "two");
}

}  // namespace
