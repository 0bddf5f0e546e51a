/*
 * Keeps a set of marked 1-based indices as bits, stores it in the preferences as base64 and posts
 * it as an event. Initialize loads the set and has to succeed before Set, Save or UploadLocalize
 * has an effect. Set changes memory only, Save writes the preferences, and an upload sends the
 * present bits without saving them.
 */
#include "ui/widgets/localize_booker.h"

#include <charconv>
#include <stdexcept>

#include "base/base64.h"
#include "engine/app/application.h"
#include "engine/storage/preferences.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "launch/patch_mgr.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {

constexpr const char* kEventName = "client_app_localize_usage";

// The digits after the first 'p' of the game version; -1 for a development build or no number.
int32_t local_patch_number(const std::string& gameVersion) {
  const size_t p = gameVersion.find('p');
  // Text is needed on both sides of the 'p': "1.2p34" gives 34, but "p34" and "1.2p" give -1.
  if (p == std::string::npos || p == 0 || p + 1 >= gameVersion.size()) return -1;
  const char* first = gameVersion.data() + p + 1;
  const char* last = gameVersion.data() + gameVersion.size();
  int32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // The number must run to the end of the string, so "1.2p34b" gives -1.
  return error == std::errc() && end == last ? number : -1;
}

}  // namespace

reflect::Ref<LocalizeBooker> LocalizeBooker::get_Instance() {
  if (!_instance) _instance = reflect::make<LocalizeBooker>();
  return _instance;
}

// The same text names the preferences key and goes into the upload, so each version and patch pair
// has its own set of marks. Version "1.2" without a patch number reads "1.2p-1".
std::string LocalizeBooker::GetVersion() {
  return engine::Application::current().version + "p" +
         std::to_string(local_patch_number(VUSK::Engine::PatchMgr::Inst().get_GameVersion()));
}

std::string LocalizeBooker::GetPlayerPrefsKey() { return "LocalizeBooker_" + GetVersion(); }

void LocalizeBooker::Initialize(int32_t count) {
  try {
    // Lowered first, so that a failure further down leaves the other methods idle instead of
    // saving a set that was not fully loaded.
    _initialized = false;
    if (count < 0) throw std::invalid_argument("LocalizeBooker::Initialize negative count");
    _prefsKey = GetPlayerPrefsKey();
    const std::string stored = engine::Preferences::current().get_string(_prefsKey);
    // Rounded up to whole bytes: a count of 10 takes 2 bytes, and Set then accepts indices up to
    // 16.
    const size_t size = (static_cast<size_t>(count) + 7) / 8;
    base::Bytes bytes;
    if (stored.empty()) {
      bytes.assign(size, 0);
    } else {
      bytes = base::base64_decode(stored);
      // A shorter stored set keeps its marks and gains zero bits; a longer one is logged and kept
      // at its full length.
      if (bytes.size() < size) {
        bytes.resize(size, 0);
      } else if (bytes.size() > size) {
        D::Log(reflect::Value("!!! LocalizeBooker::Initialize invalid " + std::to_string(count) + " " +
                              std::to_string(bytes.size())));
      }
    }
    _bitArray.assign(bytes.size() * 8, false);
    // Lowest bit first: index 11 is bit 10, found in byte 1 at position 2. cache_bytes has to use
    // the same order, or stored marks would move.
    for (size_t bit = 0; bit < _bitArray.size(); ++bit) _bitArray[bit] = (bytes[bit / 8] >> (bit % 8)) & 1;
    _cachedBytes = std::move(bytes);
    _initialized = true;
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

void LocalizeBooker::Set(int32_t luaIndex) {
  if (!_initialized) return;
  // Indices start at 1, so 0 is out of range and is logged, not stored.
  if (luaIndex >= 1 && static_cast<size_t>(luaIndex) <= _bitArray.size()) {
    _bitArray[static_cast<size_t>(luaIndex) - 1] = true;
    return;
  }
  D::Log(reflect::Value("LocalizeBooker::Set luaIndex: " + std::to_string(luaIndex) +
                        " length: " + std::to_string(_bitArray.size())));
}

void LocalizeBooker::cache_bytes() {
  _cachedBytes.assign((_bitArray.size() + 7) / 8, 0);
  for (size_t bit = 0; bit < _bitArray.size(); ++bit)
    if (_bitArray[bit]) _cachedBytes[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
}

std::string LocalizeBooker::GetBase64Str() {
  // Set touches only the bit array, so the bytes are rebuilt before each encoding.
  cache_bytes();
  return base::base64_encode(base::ByteView(_cachedBytes));
}

void LocalizeBooker::Save() {
  if (!_initialized) return;
  // Writes to the key that Initialize read from, without working out the version again.
  engine::Preferences::current().set_string(_prefsKey, GetBase64Str());
}

void LocalizeBooker::UploadLocalize() {
  if (!_initialized) return;
  EventPostManager& events = EventPostManager::Inst();
  // Held by reference, so both entries are written into the event manager's own dictionary.
  EventPostManager::Body& body = events.GetCacheDict();
  body["version"] = reflect::Value(GetVersion());
  body["base64str"] = reflect::Value(GetBase64Str());
  events.RequestWriteClientPlayerEventForHosk(kEventName, body);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::LocalizeBooker, reflect::Object) {
  type.static_property("Instance", &Self::get_Instance);
  type.method("Initialize", &Self::Initialize);
  type.method("Set", &Self::Set);
  type.method("Save", &Self::Save);
  type.method("UploadLocalize", &Self::UploadLocalize);
}
