/*
 * Reads and writes the version texts and the checksum lists, and works out how one list differs
 * from another. A list takes three forms: the asset inside a bundle, the ChecksumMap used for
 * lookups and merging, and a compact binary file. list_fault belongs before checksum_map, because
 * the map silently keeps the first of two records with one name. merge and patched_against are
 * counterparts: one applies a set of changes to a base list, the other derives such a set.
 */
#include "launch/patch/patch_format.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <set>

#include "base/digest.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "engine/assets/bundle_format.h"
#include "engine/scene/template_loader.h"
#include "host/logging/d.h"

namespace VUSK::Engine::patch_format {

namespace {

// The whole text must be one number in int32 range: \"-5\" parses, while \"12x\", \"+5\", \" 5\"
// and an empty text give none.
std::optional<int32_t> parse_int(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The byte at `from` becomes the highest one, so 00 00 00 00 00 00 01 02 gives 258. The digest
// must hold eight bytes from there on.
uint64_t big_endian(const base::Bytes& digest, size_t from) {
  uint64_t value = 0;
  for (size_t i = from; i < from + 8; ++i) value = value << 8 | digest[i];
  return value;
}

}  // namespace

// Refuses names that are empty, absolute, carry a drive letter or hold a backslash or a NUL. Of
// the parts between slashes, only one that is exactly `..` is refused: \"a/../b\" fails and
// \"a..b\" passes.
bool is_safe_relative_path(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos ||
      name.find('\\') != std::string::npos || (name.size() > 1 && name[1] == ':'))
    return false;
  size_t start = 0;
  while (start <= name.size()) {
    // Without a further slash find gives npos, which min turns into the end of the name; `start`
    // then passes the size and the loop ends after the last part.
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

namespace {

template <typename T>
void put(base::Bytes& out, T value) {
  // Shifts give the lowest byte first whatever the host's byte order: 259 as int32 becomes 03 01
  // 00 00. A negative value is sign-extended on the way, so -1 becomes four FF bytes and `take`
  // restores it.
  for (size_t i = 0; i < sizeof(T); ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

template <typename T>
T take(base::ByteView bytes, size_t& at) {
  // `at` never passes the size, so the subtraction cannot wrap; each reader has to keep that true
  // when it moves `at`.
  if (bytes.size() - at < sizeof(T))
    base::fail(base::FailureKind::Parse, "the checksum file ends inside a record");
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
  at += sizeof(T);
  return static_cast<T>(value);
}

}  // namespace

FileChecksum checksum_of(base::ByteView bytes) {
  const base::Bytes md5 = base::digest(base::DigestKind::Md5, bytes);
  return {big_endian(md5, 0), big_endian(md5, 8)};
}

CheckSumData record_of(const std::string& filename, base::ByteView bytes, int32_t version,
                       int32_t patchVersion) {
  // CheckSumData holds the size as int32, so a larger file is refused here instead of being cut to
  // a wrong size.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    base::fail(base::FailureKind::Argument, "{}: too large for a checksum list", filename);
  const FileChecksum sum = checksum_of(bytes);
  CheckSumData record;
  record.filename = filename;
  record.filesize = static_cast<int32_t>(bytes.size());
  record.checksum1 = sum.checksum1;
  record.checksum2 = sum.checksum2;
  record.version = version;
  record.patchVersion = patchVersion;
  return record;
}

RemoteVersion parse_remote_version(const std::string& text, int32_t localEngine) {
  // What each early return hands back: not valid, with the local engine version for engine and
  // game, and patch 0.
  RemoteVersion version{false, localEngine, localEngine, 0};
  if (text.empty()) return version;
  std::map<std::string, std::string> values;
  try {
    const base::Json json = base::parse_json(text, true);
    if (!json.is_object()) return version;
    // A map of texts: numbers stand for their texts, as a hand-written file may give them, and null
    // is no text; a list, an object or a truth value makes the file no version file at all.
    for (const auto& [key, value] : json.items()) {
      if (value.is_string())
        values[key] = value.get<std::string>();
      else if (value.is_number())
        values[key] = value.dump();
      else if (!value.is_null())
        return version;
    }
  } catch (const std::exception&) {
    return version;
  }
  const auto get = [&](const char* key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  };
  // A missing or unreadable number falls back on its own without spoiling the rest: a game version
  // of \"12.5\" becomes localEngine, and `valid` can still be true. Only a negative number clears
  // it below.
  version.engine = parse_int(get(ENGINE_VERSION_KEY)).value_or(localEngine);
  version.game = parse_int(get(GAME_VERSION_KEY)).value_or(localEngine);
  version.patch = parse_int(get(PATCH_VERSION_KEY)).value_or(0);
  D::LogFormat("remote version info, EngineVersion:{0}, GameVersion:{1}, PatchVersion:{2}",
               {reflect::Value(version.engine), reflect::Value(version.game), reflect::Value(version.patch)});
  version.valid = version.engine >= 0 && version.game >= 0 && version.patch >= 0;
  return version;
}

std::string remote_version_text(int32_t engine, int32_t game, int32_t patch) {
  return base::Json{{ENGINE_VERSION_KEY, std::to_string(engine)},
                    {GAME_VERSION_KEY, std::to_string(game)},
                    {PATCH_VERSION_KEY, std::to_string(patch)}}
             .dump(1) +
         "\n";
}

// Reads what local_version_text writes. With engineVersion 100, \"105p3\" gives game 105 and patch
// 3, while \"99p3\" counts as unpatched because the engine is already newer than that game
// version.
LocalVersion parse_local_version(const std::string& text, int32_t engineVersion) {
  const LocalVersion unpatched{false, engineVersion, 0};
  // Only the first line counts, so a trailing line break does not make the patch number
  // unreadable.
  const std::string line = text.substr(0, text.find_first_of("\r\n"));
  const size_t p = line.find('p');
  if (p == std::string::npos || p == 0) return unpatched;
  const auto game = parse_int(std::string_view(line).substr(0, p));
  const auto patch = parse_int(std::string_view(line).substr(p + 1));
  if (!game || !patch || *patch < 0 || *game < engineVersion) return unpatched;
  return {true, *game, *patch};
}

std::string local_version_text(int32_t game, int32_t patch) {
  return std::to_string(game) + "p" + std::to_string(patch);
}

std::optional<std::string> list_fault(const CResourceCheckSumData& list) {
  const PackageMetaInfo& m = list.packageMetaInfo;
  if (m.recentPatchCount < 0 || m.recentMaxFile < 0 || m.recentMaxSize < 0 || m.oldMaxFile < 0 ||
      m.oldMaxSize < 0)
    return std::string("negative package limits");
  std::set<std::string> names;
  for (const CheckSumData& record : list.GlobalData) {
    if (!is_safe_relative_path(record.filename))
      return "unsafe file name '" + base::Json(record.filename).dump() + "'";
    if (!names.insert(record.filename).second) return record.filename + ": listed twice";
    // Deletion markers carry size -1, so a negative size is a fault only in other records.
    if (record.filesize < 0 && !record.IsDeleted())
      return record.filename + ": negative size " + std::to_string(record.filesize);
  }
  return std::nullopt;
}

// A null list gives an empty map.
ChecksumMap checksum_map(const CResourceCheckSumData* list) {
  ChecksumMap map;
  if (list)
    for (const CheckSumData& record : list->GlobalData) map.emplace(record.filename, record);
  return map;
}

// Fails with NotFound when the bundle lacks the asset, and with Parse when the asset loads as some
// other type, so a returned list is not null.
reflect::Ref<CResourceCheckSumData> read_checksum_bundle(base::ByteView bytes) {
  const ::engine::bundle_format::Contents contents = ::engine::bundle_format::decode(bytes);
  const auto found = contents.assets.find(CHECKSUM_ASSET_PATH);
  if (found == contents.assets.end())
    base::fail(base::FailureKind::NotFound, "the checksum bundle holds no {}", CHECKSUM_ASSET_PATH);
  auto list = ::engine::load_object(base::as_text(found->second.bytes),
                                    reflect::type_of<::engine::DataAsset>(), CHECKSUM_ASSET_PATH)
                  .as<CResourceCheckSumData>();
  if (!list) base::fail(base::FailureKind::Parse, "{} is no checksum list", CHECKSUM_ASSET_PATH);
  return list;
}

base::Bytes checksum_bundle(const std::vector<CheckSumData>& records, const PackageMetaInfo& limits) {
  // Checksums are written as JSON integers, every digit kept: the reader takes them as uint64.
  base::Json list = base::Json::array();
  for (const CheckSumData& r : records)
    list.push_back({{"filename", r.filename},
                    {"filesize", r.filesize},
                    {"checksum1", r.checksum1},
                    {"checksum2", r.checksum2},
                    {"version", r.version},
                    {"patchVersion", r.patchVersion}});
  const base::Json meta = {{"recentPatchCount", limits.recentPatchCount},
                           {"recentMaxFile", limits.recentMaxFile},
                           {"recentMaxSize", limits.recentMaxSize},
                           {"oldMaxFile", limits.oldMaxFile},
                           {"oldMaxSize", limits.oldMaxSize}};
  // The type name and field names are what load_object goes by when read_checksum_bundle reads
  // this back, so they must match the reflected class.
  const base::Json asset = {{"type", "VUSK.Engine.CResourceCheckSumData"},
                            {"fields", {{"GlobalData", std::move(list)}, {"packageMetaInfo", meta}}}};
  const std::string text = asset.dump(1);
  ::engine::bundle_format::Contents contents{CHECKSUM_BUNDLE_NAME, {}};
  contents.assets[CHECKSUM_ASSET_PATH] = {
      ::engine::AssetKind::Data, {}, base::Bytes(text.begin(), text.end())};
  return ::engine::bundle_format::encode(contents);
}

// After an int32 count, each record is a uint16 name length, the name and 28 bytes of numbers. One
// record named \"a.b\" therefore makes a file of 4 + 2 + 3 + 28 = 37 bytes. The fields must be
// read in the order encode_checksum_file writes them.
ChecksumMap decode_checksum_file(base::ByteView bytes) {
  size_t at = 0;
  const int32_t count = take<int32_t>(bytes, at);
  if (count < 0) base::fail(base::FailureKind::Parse, "the checksum file counts {} records", count);
  ChecksumMap records;
  for (int32_t i = 0; i < count; ++i) {
    CheckSumData r;
    const uint16_t length = take<uint16_t>(bytes, at);
    if (bytes.size() - at < length)
      base::fail(base::FailureKind::Parse, "the checksum file ends inside a name");
    r.filename.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
    at += length;
    r.filesize = take<int32_t>(bytes, at);
    r.checksum1 = take<uint64_t>(bytes, at);
    r.checksum2 = take<uint64_t>(bytes, at);
    r.version = take<int32_t>(bytes, at);
    r.patchVersion = take<int32_t>(bytes, at);
    // A copy, because `r` is moved from in the same call that takes the name by reference.
    const std::string name = r.filename;
    if (!records.emplace(name, std::move(r)).second)
      base::fail(base::FailureKind::Parse, "the checksum file names {} twice", name);
  }
  return records;
}

ChecksumMap read_checksum_file(const std::filesystem::path& path) {
  return decode_checksum_file(base::ByteView(base::read_file_bytes(path)));
}

base::Bytes encode_checksum_file(const ChecksumMap& records) {
  base::Bytes out;
  put<int32_t>(out, static_cast<int32_t>(records.size()));
  // Records go out in the map's own order, which decoding keeps. The written name is the record's
  // filename, not the map key, so the two must agree for a file to read back under the same names.
  for (const auto& [name, r] : records) {
    if (r.filename.size() > std::numeric_limits<uint16_t>::max())
      base::fail(base::FailureKind::Argument, "a checksum file name is {} bytes long", r.filename.size());
    put<uint16_t>(out, static_cast<uint16_t>(r.filename.size()));
    out.insert(out.end(), r.filename.begin(), r.filename.end());
    put<int32_t>(out, r.filesize);
    put<uint64_t>(out, r.checksum1);
    put<uint64_t>(out, r.checksum2);
    put<int32_t>(out, r.version);
    put<int32_t>(out, r.patchVersion);
  }
  return out;
}

// With a base of a and b, and changes that delete b and add c, the result is a and c. A replaced
// record keeps its place in the order, and a new one goes last.
ChecksumMap merge(const ChecksumMap& base, const ChecksumMap& patched) {
  ChecksumMap merged = base;
  for (const auto& [name, record] : patched) {
    if (record.IsDeleted())
      merged.erase(name);
    else
      merged[name] = record;
  }
  return merged;
}

CheckSumData deletion_marker(const std::string& filename) {
  CheckSumData marker;
  marker.filename = filename;
  marker.filesize = -1;
  marker.version = -1;
  marker.patchVersion = -1;
  return marker;
}

ChecksumMap patched_against(const ChecksumMap& appBase, const ChecksumMap& merged) {
  ChecksumMap out;
  for (const auto& [name, record] : merged) {
    // Only checksums are compared: a file whose version alone differs yields no record, and
    // merging the result onto appBase keeps the old version for it.
    const auto found = appBase.find(name);
    if (found == appBase.end() || found->second.checksum1 != record.checksum1 ||
        found->second.checksum2 != record.checksum2)
      out.emplace(name, record);
  }
  // A name missing from `merged` needs an explicit marker, or merge would leave the app's own
  // record in place. With a and b in appBase and only a in `merged`, b gets a marker.
  for (const auto& [name, record] : appBase)
    if (!merged.count(name)) out.emplace(name, deletion_marker(name));
  return out;
}

}  // namespace VUSK::Engine::patch_format
