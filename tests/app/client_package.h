#pragma once
// A package with a script archive and a little design data, and a data folder, for running the
// client binary on them.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/client_run.h"
#include "base/file.h"
#include "base/json.h"
#include "base/zip.h"
#include "design_data_writer.h"
#include "engine/assets/texture.h"
#include "engine/storage/folders.h"
#include "package_builder.h"
#include "script/runtime.h"

namespace apptest {

namespace fs = std::filesystem;

/// The opening of a script that shows each window it loads and keeps the one loaded as id 1 in
/// `wnd`, with `UI` and `find` at hand.
inline constexpr std::string_view kShowWindowsLua = R"(
local UI = Host.UIManager
local find = Host.Engine.SceneObject.Find
local wnd
function LoadWidgetOkCallback(w, id)
  if id == 1 then wnd = w end
  w:SetActive(true)
end
)";

/// A script driven by a plan: `open_windows` loads window 1 (and a second, which the launch waits for);
/// once 1 is in, `run_plan` shows it, sets `wnd` and `camera`, and runs one step of `plan` a frame.
/// `later` adds a step, `soon` one for the next frame; `note` gathers what a step saw, `taken` hands
/// it over.
inline constexpr std::string_view kPlanLua = R"(
local UI = Host.VUSK.UI.UIManager
local Input = Host.Engine.Input
local wnd, camera, plan, step, notes = nil, nil, {}, 0, {}
local function note(s) notes[#notes + 1] = s end
local function taken() local s = table.concat(notes, " ") notes = {} return s end
local function find(path) return wnd.transform:Find(path) end
local function later(fn) plan[#plan + 1] = fn end
local function soon(fn) table.insert(plan, step, fn) end
local function open_windows(main, empty)
  Host.UIDefine.GenerateUIData(1, main, "", true, 0, 0, 0)
  Host.UIDefine.GenerateUIData(2, empty, "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
end
local function run_plan()
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") or not UI.IsLoaded(1) then return end
    step = step + 1
    if step == 1 then
      local _
      _, wnd = UI.instance:IsLoaded(1)
      UI.SetVisible_s(1, true)
      camera = Host.Engine.SceneObject.Find("Main/UIManager/Camera"):GetComponent("Camera")
    elseif plan[step - 1] then
      plan[step - 1]()
    end
  end, 16)
end
)";

/// The last frame of a run, when the client wrote one, and what the run printed.
struct Photograph {
  apptest::Outcome outcome;
  reflect::Ref<engine::Texture2D> picture;
};

struct Package {
  fs::path root = fs::path(engine::Folders::current().persistent()) / "package";
  fs::path data = fs::path(engine::Folders::current().persistent()) / "client-data";
  fs::path content = fs::path(engine::Folders::current().persistent()) / "content";

  Package() {
    fs::remove_all(root);
    fs::remove_all(data);
    fs::create_directories(data / "data/LOG_ENABLE");  // every level is logged, print too
    fs::remove_all(content);
    fs::create_directories(content / "assets/Res/SyncLoad");
    base::write_file_atomic(content / "assets/Res/SyncLoad/data2.bytes",
                            pack::write_design_data(base::Json::parse(R"({
      "tables": [{"id": 1, "columns": [{"name": "price", "type": "number"}, {"name": "title", "type": "text"}],
                  "rows": [{"key": 1001, "price": 12.5, "title": "Sword"}]}]})")));
    build();
  }
  /// Packs the client's own content with the test's over it, as a game's package is made.
  void build() {
    fs::remove_all(root);
    pack::build_package({fs::path(VUSK_SOURCE_DIR) / "content/base", content}, root, std::nullopt);
  }
  /// The build configuration with these values over the client's own, packed again.
  void config(const std::map<std::string, std::string>& values) {
    base::Json config = base::parse_json(
        base::read_file_text(fs::path(VUSK_SOURCE_DIR) / "content/base/package/build_config.json"));
    for (const auto& [key, value] : values) config[key] = value;
    fs::create_directories(content / "package");
    base::write_file_atomic(content / "package/build_config.json", config.dump(2));
    build();
  }
  /// The main file in the packed script archive.
  void lua(const std::string& main) {
    fs::create_directories(content / "lua/mainframe");
    base::write_file_atomic(content / "lua/mainframe/dazmain.lua", main);
    build();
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
  /// Offline, as a development build: the launch shows its splash and hands over to the scripts
  /// without patching, a few hundred frames after the start.
  apptest::Outcome run(const std::string& more = " --frames 900") {
    return run_online(" --development" + more);
  }
  /// As run(), for at most `frames` frames drawn at this size, keeping the last one as `file` in the
  /// data folder.
  Photograph photograph(const std::string& file, int width, int height, int frames = 3000) {
    const fs::path shot = data / file;
    Photograph taken{run(" --frames " + std::to_string(frames) + " --size " + std::to_string(width) + "x" +
                         std::to_string(height) + " --screenshot " + shot.string()),
                     nullptr};
    if (fs::exists(shot)) taken.picture = engine::Texture2D::decode(base::read_file_bytes(shot));
    return taken;
  }
  /// As a published build: the launch checks the site of the build configuration.
  apptest::Outcome run_online(const std::string& more) { return run_client(arguments(more)); }
  /// The arguments of run_online(), for a test that drives the client while it runs.
  std::string online(const std::string& more) const { return arguments(more); }
  /// Started as run() starts it, without a frame limit, for a test to drive while it runs.
  std::string offline(const std::string& more = "") const { return arguments(" --development" + more); }
  /// As offline(), drawing in a window of the display the environment names.
  std::string in_window() const { return folders() + " --fixed-step 16 --development"; }
  /// The persistent folder below the data folder, where the day's log and the preferences go.
  fs::path persistent() const { return data / "data"; }

 private:
  std::string folders() const { return "--package " + root.string() + " --data " + data.string(); }
  std::string arguments(const std::string& more) const {
    return folders() + " --headless --fixed-step 16" + more;
  }
};

}  // namespace apptest
