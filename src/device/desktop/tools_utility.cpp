#include "device/desktop/tools_utility.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/file.h"
#include "device/desktop/file_copy.h"
#include "device/desktop/secret_store.h"
#include "device/facts.h"
#include "engine/app/application.h"
#include "engine/input/gui_utility.h"
#include "engine/storage/folders.h"
#include "engine/storage/preferences.h"

namespace device {

namespace fs = std::filesystem;

namespace {

using reflect::Value;

// ---- plain values: a small file of the data folder --------------------------------------------

fs::path values_file() { return fs::path(engine::Folders::current().persistent()) / "device_utility.json"; }

// ---- device facts -----------------------------------------------------------------------------

// A fraction of the first battery the kernel reports; none on most desktops.
std::optional<double> kernel_battery() {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/sys/class/power_supply", error)) {
    std::ifstream type(entry.path() / "type"), capacity(entry.path() / "capacity");
    std::string kind;
    double percent = -1;
    if (type >> kind && kind == "Battery" && capacity >> percent && percent >= 0)
      return std::clamp(percent / 100.0, 0.0, 1.0);
  }
  return std::nullopt;
}

// Free space in MiB; -1 when the file system does not say.
int64_t free_mib(const std::string& folder) {
  base::create_folders(folder);
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(static_cast<unsigned long long>(info.f_bavail) * info.f_frsize / (1024 * 1024));
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// One path component chosen by the caller: no folders, no climbing.
std::string component(const std::string& name, const char* what) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
      name.find('\0') != std::string::npos)
    base::fail(base::FailureKind::Argument, "{} '{}' must be a plain name", what, name);
  return name;
}

std::vector<FileCopy::Job> copy_jobs(const Value& sources, const Value& destinations) {
  const auto& from = sources.as_list();
  const auto& to = destinations.as_list();
  std::vector<FileCopy::Job> jobs;
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
    jobs.emplace_back(unbox<std::string>(from[i], "a copy source"),
                      unbox<std::string>(to[i], "a copy destination"));
  return jobs;
}

void put(MethodTable& table, std::string save, std::string load, std::string key) {
  table.on(std::move(save), [key](const Arguments& a) {
    engine::Preferences store(values_file());
    store.set_string(key, unbox<std::string>(a.at(0), key));
    store.save();
    return Value();
  });
  table.on(std::move(load),
           [key](const Arguments&) { return Value(engine::Preferences(values_file()).get_string(key)); });
}

void secret(MethodTable& table, std::string save, std::string load, std::string key) {
  table.on(std::move(save), [key](const Arguments& a) {
    SecretStore::current().save(key, unbox<std::string>(a.at(0), key));
    return Value();
  });
  table.on(std::move(load), [key](const Arguments&) { return Value(SecretStore::current().load(key)); });
}

}  // namespace

std::string external_root() {
  const std::string root = engine::Folders::current().persistent() + "/external";
  base::create_folders(root);
  return root;
}

std::shared_ptr<Plugin> make_tools_utility() {
  auto table = std::make_shared<MethodTable>(kToolsUtilityClass);
  auto copy = std::make_shared<FileCopy>();

  table->on("StartCopyProcess", [copy](const Arguments& a) {
    std::vector<FileCopy::Job> jobs;
    try {
      if (a.size() < 2 || a[0].kind() != Value::Kind::List || a[1].kind() != Value::Kind::List)
        base::fail(base::FailureKind::Argument,
                   "StartCopyProcess takes a list of sources and one of destinations");
      if (a[0].as_list().size() != a[1].as_list().size())
        base::fail(base::FailureKind::Argument, "StartCopyProcess got {} sources for {} destinations",
                   a[0].as_list().size(), a[1].as_list().size());
      jobs = copy_jobs(a[0], a[1]);
    } catch (const std::exception& e) {
      copy->refuse(e.what());  // a poll must not read the last copy's "done"
      throw;
    }
    copy->start(engine::Folders::current().packaged(), std::move(jobs));
    return Value();
  });
  table->on("GetCopyFilesProgress", [copy](const Arguments&) { return Value(copy->progress()); });
  table->on("GetCopyFilesErrorInfo", [copy](const Arguments&) { return Value(copy->error()); });

  table->on("GetNetworkInfo",
            [](const Arguments&) { return Value(Facts::current().integer("network_info", 1)); });
  table->on("GetDetailNetworkInfo",
            [](const Arguments&) { return Value(Facts::current().integer("detail_network_info", 0)); });
  table->on("GetBatteryLevel", [](const Arguments&) {
    if (auto level = kernel_battery()) return Value(*level);
    return Value(Facts::current().number("battery_level", 1.0));
  });
  // No carrier on a desktop: no answer at all, unless the facts name one.
  table->on("GetCarrierName", [](const Arguments&) {
    return Facts::current().has("carrier_name") ? Value(Facts::current().text("carrier_name")) : Value();
  });
  table->on("GetPushToken", [](const Arguments&) { return Value(Facts::current().text("push_token")); });

  put(*table, "SaveUUIDToLocal", "LoadUUIDFromLocal", "uuid");
  put(*table, "SaveAppOpenRecord", "LoadAppOpenRecord", "app_open_record");
  put(*table, "SaveLastLoginChannelToLocal", "LoadLastLoginChannelFromLocal", "last_login_channel");
  put(*table, "SaveBirthdayToLocal", "LoadBirthdayFromLocal", "birthday");
  secret(*table, "SaveQZTokenToLocal", "LoadQZTokenFromLocal", "qz_token");
  secret(*table, "SaveFBTokenToLocal", "LoadFBTokenFromLocal", "fb_token");
  secret(*table, "SaveLastQZAccountNameToLocal", "LoadLastQZAccountNameFromLocal", "last_account_name");
  secret(*table, "SaveLastQZAccountPwdToLocal", "LoadLastQZAccountPwdFromLocal", "last_account_password");

  table->on("GetAbosolutePath", [](const Arguments&) { return Value(external_root()); });
  table->on("CopyTextToClipboard", [](const Arguments& a) {
    engine::GUIUtility::set_systemCopyBuffer(unbox<std::string>(a.at(0), "the clipboard text"));
    return Value();
  });
  // Desktop galleries read the folders themselves; there is no index to tell, only the file to check.
  table->on("RefreshPicture", [](const Arguments& a) {
    const auto path = unbox<std::string>(a.at(0), "the picture path");
    if (!base::file_exists(path)) base::fail(base::FailureKind::NotFound, "no picture at {}", path);
    return Value();
  });
  table->on("SaveToPicture", [](const Arguments& a) {
    const fs::path image = unbox<std::string>(a.at(0), "the picture path");
    fs::path name = component(unbox<std::string>(a.at(1), "the picture name"), "the picture name");
    const auto folder = component(unbox<std::string>(a.at(2), "the album name"), "the album name");
    if (!name.has_extension()) name += image.extension();
    const fs::path album = fs::path(external_root()) / "Pictures" / folder;
    base::create_folders(album);
    fs::copy_file(image, album / name, fs::copy_options::overwrite_existing);
    return Value();
  });
  table->on("GetFreeDiskSpace", [](const Arguments&) { return Value(free_mib(external_root())); });
  table->on("GetFreeDiskSpace_Internal",
            [](const Arguments&) { return Value(free_mib(engine::Folders::current().persistent())); });

  table->on("IsSureNotch", [](const Arguments&) { return Value(Facts::current().flag("sure_notch")); });
  table->on("IsManufactoryNotch", [](const Arguments& a) {
    const auto maker = lower(unbox<std::string>(a.at(0), "the manufacturer"));
    const auto listed = Facts::current().texts("notch_manufacturers");
    return Value(std::any_of(listed.begin(), listed.end(), [&](const auto& m) { return lower(m) == maker; }));
  });

  // The package manager's answers for the application's own package and for others.
  table->on("SafeGetVersionCode", [](const Arguments&) {
    if (!Facts::current().has("version_code"))
      base::fail(base::FailureKind::NotFound, "the settings give no device.version_code");
    return Value(Facts::current().integer("version_code"));
  });
  table->on("IsAppInstalled", [](const Arguments& a) {
    const auto name = unbox<std::string>(a.at(0), "the package name");
    const auto installed = Facts::current().value("installed_packages");
    if (installed.is_object()) {
      const auto found = installed.find(name);
      if (found != installed.end() && found->is_number_integer()) return Value(found->get<int64_t>());
    }
    return Value(0);
  });
  return table;
}

std::shared_ptr<Plugin> make_build_version() {
  auto table = std::make_shared<MethodTable>(kBuildVersionClass);
  table->on("SDK_INT", [](const Arguments&) { return Value(Facts::current().integer("sdk_int", 0)); });
  return table;
}

std::shared_ptr<Plugin> make_player() {
  auto table = std::make_shared<MethodTable>(kPlayerClass);
  // The desktop's one activity is the application itself.
  table->on("currentActivity",
            [](const Arguments&) { return Value(engine::Application::current().identifier); });
  return table;
}

}  // namespace device
