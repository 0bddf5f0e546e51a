/*
 * Publishes a package onto a site folder, as a full release or as a patch of the current one. Both
 * ways read back what the site holds, make a list of records keyed by lower-case file name, and
 * let write_level fill the new level's folder. The version file is written last, so it does not
 * name a level before its files are in place. A release lists every package file; a patch lists
 * only what differs from the release, with markers for files that are gone.
 */
#include "site_publisher.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <map>

#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "checksum_list.h"
#include "host/timing/client_version.h"
#include "launch/patch/package_layout.h"

namespace pack {

namespace {

namespace fs = std::filesystem;
using namespace VUSK::Engine;

constexpr const char* kPlatform = "android";

// What the site offers now. patched stays empty while the release has no patch.
struct Published {
  RemoteVersion version;
  ChecksumMap base, patched;  // the release's list, and the current level's patched list
};

// Release 5 lies in 5/android under the site; a patch of it has a folder of its own, named by
// local_version_text.
fs::path level_folder(const fs::path& site, int32_t game, int32_t patch) {
  return site / ((patch > 0 ? patch_format::local_version_text(game, patch) : std::to_string(game))) /
         kPlatform;
}

ChecksumMap read_list(const fs::path& folder) {
  const fs::path file = folder / CHECKSUM_BUNDLE_NAME;
  const auto list = patch_format::read_checksum_bundle(base::ByteView(base::read_file_bytes(file)));
  // The list is checked before it becomes a map, so a damaged site stops the run before anything
  // is written.
  if (const auto fault = patch_format::list_fault(*list))
    base::fail(base::FailureKind::Parse, "{}: {}", file.string(), *fault);
  return patch_format::checksum_map(list.get());
}

std::optional<Published> read_site(const fs::path& site) {
  const fs::path file = site / VERSION_FILENAME;
  // No version file means nothing has been published yet: publish_release accepts that,
  // publish_patch refuses it.
  if (!base::file_exists(file)) return std::nullopt;
  Published published;
  published.version = patch_format::parse_remote_version(base::read_file_text(file), -1);
  if (!published.version.valid) base::fail(base::FailureKind::Parse, "{}: not a version file", file.string());
  published.base = read_list(level_folder(site, published.version.game, 0));
  if (published.version.patch > 0)
    published.patched = read_list(level_folder(site, published.version.game, published.version.patch));
  return published;
}

// The package's files by the names the patch folder gives them.
std::map<std::string, fs::path> package_files(const fs::path& package) {
  const fs::path root = package / "assetbundles";
  if (!base::folder_exists(root))
    base::fail(base::FailureKind::NotFound, "{}: no package here", package.string());
  std::map<std::string, fs::path> files;
  for (const auto& item : fs::recursive_directory_iterator(root))
    if (item.is_regular_file())
      files[base::ascii_lower(fs::relative(item.path(), root).generic_string())] = item.path();
  return files;
}

int32_t package_engine_version(const fs::path& package) {
  std::string version = "0.0.0";
  const fs::path file = package / "build_config.json";
  if (base::file_exists(file)) {
    const base::Json config = base::parse_json(base::read_file_text(file), true);
    if (config.is_object() && config.contains("version") && config["version"].is_string())
      version = config["version"].get<std::string>();
  }
  const std::string text = CClientVersion::build_version_of(version);
  int32_t engine = 0;
  // Text that does not start with a number leaves engine at 0.
  std::from_chars(text.data(), text.data() + text.size(), engine);
  return engine;
}

// Version and name are left out, since the question is whether the content is the same as in an
// earlier level.
bool same_content(const CheckSumData& a, const CheckSumData& b) {
  return a.filesize == b.filesize && a.checksum1 == b.checksum1 && a.checksum2 == b.checksum2;
}

// The list, its packages cut by the shared layout and the code bundle, into `folder`, which is made
// afresh.
void write_level(const fs::path& folder, const ChecksumMap& list,
                 const std::map<std::string, fs::path>& files, const PublishOptions& options, bool patched,
                 int32_t game) {
  PackageSizes sizes;
  FilePlaces places;
  if (const auto fault = patch_format::BuildPackageInfo(list, options.limits, patched, game, sizes, places))
    base::fail(base::FailureKind::Argument, "{}", *fault);
  std::map<std::string, base::Bytes> packages;
  const PackageHeader header;
  for (const auto& [name, size] : sizes) {
    base::Bytes& bytes = packages[name];
    bytes.reserve(static_cast<size_t>(size));
    // The header comes first and counts towards the offsets: after a header of h bytes and a file
    // of 100, the next file must start at h + 100.
    bytes.assign(header.m_HeaderContent.begin(), header.m_HeaderContent.end());
  }
  // Places grow within a package in the order files were appended, which is the offsets' order.
  std::vector<std::pair<const FilePackageInfo*, const std::string*>> order;
  for (const auto& [name, place] : places) order.emplace_back(&place, &name);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first->package, a.first->offset) < std::tie(b.first->package, b.first->offset);
  });
  for (const auto& [place, name] : order) {
    base::Bytes& bytes = packages.at(place->package);
    const base::Bytes content = base::read_file_bytes(files.at(*name));
    // The files were read once before for their checksums. One that has since changed its size
    // would shift all that follow it in the package, so both position and length are compared.
    if (bytes.size() != static_cast<size_t>(place->offset) ||
        content.size() != static_cast<size_t>(list.at(*name).filesize))
      base::fail(base::FailureKind::IO, "{} changed while it was published", files.at(*name).string());
    bytes.insert(bytes.end(), content.begin(), content.end());
  }
  const fs::path staging = folder.string() + ".partial";
  base::remove_tree(staging);
  base::create_folders(staging);
  for (const auto& [name, bytes] : packages) {
    if (bytes.size() != static_cast<size_t>(sizes.at(name)))
      base::fail(base::FailureKind::IO, "{}: {} bytes where the layout gives {}", name, bytes.size(),
                 sizes.at(name));
    base::write_file_atomic(staging / name, base::ByteView(bytes));
  }
  // The code bundle lies in the level's folder as a file of its own when this level's list has it;
  // a patch that leaves it as released does not.
  if (list.count(CODE_BUNDLE_PATH))
    base::write_file_atomic(staging / CODE_BUNDLE_NAME,
                            base::ByteView(base::read_file_bytes(files.at(CODE_BUNDLE_PATH))));
  std::vector<CheckSumData> records;
  for (const auto& [name, record] : list) records.push_back(record);
  // The written list follows CompareTo, which need not agree with the map's name order.
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
  base::write_file_atomic(staging / CHECKSUM_BUNDLE_NAME,
                          base::ByteView(patch_format::checksum_bundle(records, options.limits)));
  // A folder may remain from a run that ended before the version file was written; the rename
  // needs it gone.
  base::remove_tree(folder);
  base::create_folders(folder.parent_path());
  fs::rename(staging, folder);
}

ChecksumMap records_of(const std::map<std::string, fs::path>& files, int32_t version, int32_t patch) {
  ChecksumMap list;
  for (const auto& [name, file] : files) {
    const base::Bytes bytes = base::read_file_bytes(file);
    list.emplace(name, patch_format::record_of(name, base::ByteView(bytes), version, patch));
  }
  // The same test that read_list applies to a published list, run here before anything is written.
  CResourceCheckSumData check;
  for (const auto& [name, record] : list) check.GlobalData.push_back(record);
  if (const auto fault = patch_format::list_fault(check))
    base::fail(base::FailureKind::Argument, "{}", *fault);
  return list;
}

}  // namespace

void publish_release(const fs::path& package, const fs::path& site, int32_t gameVersion,
                     const PublishOptions& options) {
  const auto previous = read_site(site);
  // Game versions only go up: with 7 published, 8 is accepted and 7 is refused. A first release
  // may have any number from 0.
  if (gameVersion < 0 || (previous && gameVersion <= previous->version.game))
    base::fail(base::FailureKind::Argument, "--game-version {}: the site publishes {} already", gameVersion,
               previous ? previous->version.game : 0);
  const auto files = package_files(package);
  ChecksumMap list = records_of(files, gameVersion, 0);
  if (previous) {
    const ChecksumMap published = patch_format::merge(previous->base, previous->patched);
    for (auto& [name, record] : list) {
      const auto found = published.find(name);
      // A file with the same content keeps the version it had: one unchanged since release 5 is
      // still listed under 5 in release 8.
      if (found != published.end() && same_content(found->second, record))
        record.version = found->second.version;
    }
  }
  write_level(level_folder(site, gameVersion, 0), list, files, options, false, gameVersion);
  const int32_t engine = options.engineVersion.value_or(package_engine_version(package));
  base::write_file_atomic(site / VERSION_FILENAME,
                          std::string_view(patch_format::remote_version_text(engine, gameVersion, 0)));
}

void publish_patch(const fs::path& package, const fs::path& site, const PublishOptions& options) {
  const auto previous = read_site(site);
  if (!previous) base::fail(base::FailureKind::NotFound, "{}: no release to patch", site.string());
  const int32_t game = previous->version.game;
  const int32_t patch = previous->version.patch + 1;
  const auto files = package_files(package);
  const ChecksumMap wanted = records_of(files, game, patch);
  // Holds the difference from the release, not from the last patch, so the release and this one
  // list together give the full content.
  ChecksumMap list;
  for (const auto& [name, record] : wanted) {
    const auto inBase = previous->base.find(name);
    // A file put back to its released content drops out of the list, whatever earlier patches
    // held.
    if (inBase != previous->base.end() && same_content(inBase->second, record)) continue;
    const auto before = previous->patched.find(name);
    // Content unchanged since the last patch keeps its old record: a file changed in patch 1 keeps
    // that record when patch 2 is made.
    list.emplace(name, before != previous->patched.end() && same_content(before->second, record)
                           ? before->second
                           : record);
  }
  // Only files of the release need a marker; one that came with an earlier patch simply is not
  // listed any more.
  for (const auto& [name, record] : previous->base)
    if (!wanted.count(name)) list.emplace(name, patch_format::deletion_marker(name));
  // Works because unchanged files kept their old records; fresh ones are made with the new patch
  // number and would make the two states differ.
  if (patch_format::merge(previous->base, list) == patch_format::merge(previous->base, previous->patched))
    base::fail(base::FailureKind::Argument, "{}: the site publishes this content already", package.string());
  write_level(level_folder(site, game, patch), list, files, options, true, game);
  // Unlike a release, a patch keeps the site's engine number when none is given.
  const int32_t engine = options.engineVersion.value_or(previous->version.engine);
  base::write_file_atomic(site / VERSION_FILENAME,
                          std::string_view(patch_format::remote_version_text(engine, game, patch)));
}

}  // namespace pack
