#include "device/desktop/bootstrap_loader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/digest.h"
#include "base/failure.h"
#include "base/file.h"
#include "engine/log/log.h"
#include "engine/storage/folders.h"

namespace device::bootstrap {

namespace fs = std::filesystem;

namespace {

// Set for the staged build's process: the metadata file it runs with. It also keeps a staged build
// from handing over again.
constexpr const char* kStagedVariable = "VUSK_STAGED_BUILD_METADATA";

fs::path record_file() { return fs::path(engine::Folders::current().persistent()) / "bootstrap.json"; }

void log(engine::LogType type, const std::string& text) { engine::Log::write(type, "bootstrap: " + text); }

std::string sha256_of(const fs::path& file) {
  return base::digest_hex(base::DigestKind::Sha256, base::read_file_bytes(file));
}

// Starts of a staged build that never reported itself running, after which it is given up.
constexpr int kStartsWithoutConfirmation = 2;

// The staged build the record names, checked against the digest taken when it was staged, and the
// starts it has had since it last came up.
struct Choice {
  fs::path library, metadata;
  std::string sha256;
  int unconfirmed_starts = 0;
};

std::optional<Choice> read_choice() {
  const fs::path file = record_file();
  if (!base::path_exists(file)) return std::nullopt;
  const auto record = nlohmann::json::parse(base::read_file_text(file));
  return Choice{record.at("library").get<std::string>(), record.at("metadata").get<std::string>(),
                record.at("sha256").get<std::string>(), record.value("unconfirmed_starts", 0)};
}

void write_choice(const Choice& choice) {
  const nlohmann::json record{{"library", choice.library.string()},
                              {"metadata", choice.metadata.string()},
                              {"sha256", choice.sha256},
                              {"unconfirmed_starts", choice.unconfirmed_starts}};
  base::write_file_atomic(record_file(), std::string_view(record.dump()));
}

}  // namespace

Metadata parse_metadata(std::string_view text) {
  try {
    const auto json = nlohmann::json::parse(text);
    Metadata metadata{json.at("code_version").get<std::string>(), json.at("abi").get<std::string>()};
    const bool decimal = !metadata.code_version.empty() &&
                         metadata.code_version.find_first_not_of("0123456789") == std::string::npos;
    if (!decimal) base::fail(base::FailureKind::Parse, "the code version is not a decimal number");
    return metadata;
  } catch (const nlohmann::json::exception& e) {
    base::fail(base::FailureKind::Parse, "bad build metadata: {}", e.what());
  }
}

std::string metadata_text(const Metadata& metadata) {
  return nlohmann::json{{"code_version", metadata.code_version}, {"abi", metadata.abi}}.dump();
}

std::string arch_abi() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "arm64-v8a";
#elif defined(__i386__)
  return "x86";
#elif defined(__arm__)
  return "armeabi-v7a";
#elif defined(__riscv) && __riscv_xlen == 64
  return "riscv64";
#else
  return "unknown";
#endif
}

std::string use_data_dir(const std::string& library_dir, const std::string& metadata_dir) {
  try {
    if (library_dir.empty() && metadata_dir.empty()) {
      std::error_code error;
      fs::remove(record_file(), error);
      return error ? "cannot forget the staged build: " + error.message() : std::string();
    }
    if (library_dir.empty() || metadata_dir.empty()) return "give both folders, or neither";
    const fs::path unpacked = fs::path(library_dir) / kLibraryFile;
    const fs::path metadata_file = fs::path(metadata_dir) / kMetadataFile;
    if (!base::file_exists(unpacked)) return "no " + unpacked.string();
    if (!base::file_exists(metadata_file)) return "no " + metadata_file.string();
    const Metadata metadata = parse_metadata(base::read_file_text(metadata_file));
    if (metadata.abi != arch_abi())
      return "the build is for " + metadata.abi + ", this one runs " + arch_abi();

    const fs::path staged = fs::path(library_dir) / kStagedLibraryFile;
    fs::rename(unpacked, staged);
    fs::permissions(staged, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    write_choice({fs::absolute(staged).lexically_normal(), fs::absolute(metadata_file).lexically_normal(),
                  sha256_of(staged), 0});
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

std::optional<Metadata> running_metadata() {
  try {
    fs::path file;
    if (const char* staged = std::getenv(kStagedVariable)) {
      file = staged;
    } else {
      std::error_code error;
      const fs::path self = fs::read_symlink("/proc/self/exe", error);
      if (error) return std::nullopt;
      file = self.parent_path() / kMetadataFile;
    }
    if (!base::file_exists(file)) return std::nullopt;
    return parse_metadata(base::read_file_text(file));
  } catch (const std::exception& e) {
    log(engine::LogType::Error, std::string("unreadable build metadata: ") + e.what());
    return std::nullopt;
  }
}

void run_chosen_build(char** argv) {
  if (std::getenv(kStagedVariable)) return;  // this is the staged build
  std::optional<Choice> choice;
  try {
    choice = read_choice();
    if (!choice) return;
    if (!base::file_exists(choice->library) || sha256_of(choice->library) != choice->sha256) {
      log(engine::LogType::Warning, "the staged build " + choice->library.string() +
                                        " is missing or damaged; running the shipped build");
      return;
    }
    if (!base::file_exists(choice->metadata)) {
      log(engine::LogType::Warning, "the staged build has no metadata; running the shipped build");
      return;
    }
    if (choice->unconfirmed_starts >= kStartsWithoutConfirmation) {
      log(engine::LogType::Warning, "the staged build " + choice->library.string() +
                                        " did not come up on its last starts; running the shipped build");
      return;
    }
    // Counted before it runs: a build that dies before it comes up is not tried for ever.
    ++choice->unconfirmed_starts;
    write_choice(*choice);
  } catch (const std::exception& e) {
    log(engine::LogType::Warning,
        std::string("unreadable choice of build; running the shipped build: ") + e.what());
    return;
  }
  const std::string library = choice->library.string();
  log(engine::LogType::Log, "running the staged build " + library);
  ::setenv(kStagedVariable, choice->metadata.c_str(), 1);
  argv[0] = const_cast<char*>(library.c_str());
  ::execv(library.c_str(), argv);
  // Only a failed exec comes back.
  const int error = errno;
  ::unsetenv(kStagedVariable);
  log(engine::LogType::Error, "cannot execute the staged build " + library + ": " + std::strerror(error) +
                                  "; running the shipped build");
}

void confirm_started() {
  if (!std::getenv(kStagedVariable)) return;
  try {
    std::optional<Choice> choice = read_choice();
    if (!choice || choice->unconfirmed_starts == 0) return;
    choice->unconfirmed_starts = 0;
    write_choice(*choice);
  } catch (const std::exception& e) {
    log(engine::LogType::Warning, std::string("cannot record that the staged build came up: ") + e.what());
  }
}

std::shared_ptr<Plugin> make_plugin() {
  auto table = std::make_shared<MethodTable>(kClass);
  table->on("get_arch_abi", [](const Arguments&) { return reflect::Value(arch_abi()); });
  table->on("use_data_dir", [](const Arguments& a) {
    return reflect::Value(use_data_dir(unbox<std::string>(a.at(0), "the library folder"),
                                       unbox<std::string>(a.at(1), "the metadata folder")));
  });
  return table;
}

}  // namespace device::bootstrap
