#pragma once
// A package with a script archive and a little design data, and a data folder, for running the
// client binary on them.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "app/client_run.h"
#include "base/file.h"
#include "base/json.h"
#include "base/zip.h"
#include "design_data_writer.h"
#include "engine/storage/folders.h"
#include "package_builder.h"
#include "script/runtime.h"

namespace apptest {

namespace fs = std::filesystem;

struct Package {
  fs::path root = fs::path(engine::Folders::current().persistent()) / "package";
  fs::path data = fs::path(engine::Folders::current().persistent()) / "client-data";

  Package() {
    fs::remove_all(root);
    fs::remove_all(data);
    fs::create_directories(data / "data/LOG_ENABLE");  // every level is logged, print too
    const fs::path content = fs::path(engine::Folders::current().persistent()) / "content";
    fs::remove_all(content);
    fs::create_directories(content / "assets/Res/SyncLoad");
    base::write_file_atomic(content / "assets/Res/SyncLoad/data2.bytes",
                            pack::write_design_data(base::Json::parse(R"({
      "tables": [{"id": 1, "columns": [{"name": "price", "type": "number"}, {"name": "title", "type": "text"}],
                  "rows": [{"key": 1001, "price": 12.5, "title": "Sword"}]}]})")));
    pack::build_package({content}, root, std::nullopt);
  }
  void scripts(const std::string& main) {
    auto writer = base::ZipWriter::to_memory();
    base::Bytes stored(main.begin(), main.end());
    script::tolua_scramble(stored.data(), stored.size());
    writer.add("mainframe/dazmain.bytes", stored);
    archive(writer.finish());
  }
  void archive(const base::Bytes& bytes) {
    fs::create_directories(root / "assetbundles/assets/res/syncload");
    base::write_file_atomic(root / "assetbundles/assets/res/syncload/vusklua.assetbundle", bytes);
  }
  apptest::Outcome run(const std::string& more = " --frames 200") {
    return run_client("--package " + root.string() + " --data " + data.string() +
                      " --headless --fixed-step 16" + more);
  }
};

}  // namespace apptest
