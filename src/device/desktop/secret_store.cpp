#include "device/desktop/secret_store.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "base/base64.h"
#include "base/failure.h"
#include "base/file.h"
#include "device/facts.h"
#include "engine/log/log.h"
#include "engine/storage/folders.h"

namespace device {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
using Key = std::array<unsigned char, kKeySize>;

// ---- the desktop's secret service ------------------------------------------------------------

const SecretSchema* schema() {
  static const SecretSchema value = {"org.vusk.DeviceSecret",
                                     SECRET_SCHEMA_NONE,
                                     {{"store", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
  return &value;
}

// Secrets of two data folders (two installations, or tests) stay apart.
std::string store_id() { return engine::Folders::current().persistent(); }

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorHolder = std::unique_ptr<GError, GErrorFree>;

// False when the service did not answer.
bool service_save(const std::string& name, const std::string& value) {
  GError* raw = nullptr;
  const std::string store = store_id();
  if (value.empty()) {
    secret_password_clear_sync(schema(), nullptr, &raw, "store", store.c_str(), "name", name.c_str(),
                               nullptr);
  } else {
    const std::string label = "vusk " + name;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                               &raw, "store", store.c_str(), "name", name.c_str(), nullptr);
  }
  ErrorHolder error(raw);
  return !error;
}

bool service_load(const std::string& name, std::string& found) {
  GError* raw = nullptr;
  const std::string store = store_id();
  gchar* value = secret_password_lookup_sync(schema(), nullptr, &raw, "store", store.c_str(), "name",
                                             name.c_str(), nullptr);
  ErrorHolder error(raw);
  if (error) return false;
  found = value ? value : "";
  if (value) secret_password_free(value);
  return true;
}

// ---- the encrypted file ----------------------------------------------------------------------

fs::path key_file() {
  const std::string chosen = Facts::current().text("secret_key_file");
  if (!chosen.empty()) return chosen;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const fs::path base = config && *config ? fs::path(config) : fs::path(home ? home : ".") / ".config";
  return base / "vusk" / "device.key";
}

fs::path secret_file() { return fs::path(engine::Folders::current().persistent()) / "device_secrets.json"; }

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads the key, making a new random one when there is no key file. Throws base::Failure (IO).
Key read_key(bool create) {
  const fs::path path = key_file();
  Key key{};
  Fd file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (file.fd < 0 && errno == ENOENT && create) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
      base::fail(base::FailureKind::IO, "no random bytes for a new key");
    Fd made{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (made.fd < 0 || ::write(made.fd, key.data(), key.size()) != static_cast<ssize_t>(key.size()))
      base::fail(base::FailureKind::IO, "cannot write the key file {}", path.string());
    return key;
  }
  if (file.fd < 0) base::fail(base::FailureKind::IO, "cannot open the key file {}", path.string());
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
    base::fail(base::FailureKind::IO, "the key file {} is not a file of this user", path.string());
  if (info.st_mode & 077) {
    engine::Log::write(engine::LogType::Warning,
                       "the key file " + path.string() + " was open to others; now 0600");
    ::fchmod(file.fd, 0600);
  }
  if (::read(file.fd, key.data(), key.size()) != static_cast<ssize_t>(key.size()) || info.st_size != kKeySize)
    base::fail(base::FailureKind::IO, "the key file {} does not hold a key", path.string());
  return key;
}

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// nonce | ciphertext | tag; the secret's name is authenticated with it, so entries cannot be swapped.
base::Bytes seal(const Key& key, const std::string& name, const std::string& value) {
  base::Bytes out(kNonceSize + value.size() + kTagSize);
  if (RAND_bytes(out.data(), kNonceSize) != 1)
    base::fail(base::FailureKind::IO, "no random bytes for a nonce");
  std::unique_ptr<EVP_CIPHER_CTX, CipherFree> c(EVP_CIPHER_CTX_new());
  int length = 0;
  bool ok = c && EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1 &&
            EVP_EncryptUpdate(c.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(name.data()),
                              static_cast<int>(name.size())) == 1 &&
            EVP_EncryptUpdate(c.get(), out.data() + kNonceSize, &length,
                              reinterpret_cast<const unsigned char*>(value.data()),
                              static_cast<int>(value.size())) == 1 &&
            EVP_EncryptFinal_ex(c.get(), out.data() + kNonceSize + length, &length) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                                out.data() + kNonceSize + value.size()) == 1;
  if (!ok) base::fail(base::FailureKind::IO, "cannot encrypt the secret {}", name);
  return out;
}

// Empty optional when the entry was made under another key or was altered.
std::optional<std::string> open_sealed(const Key& key, const std::string& name, const base::Bytes& sealed) {
  if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
  const std::size_t size = sealed.size() - kNonceSize - kTagSize;
  std::string out(size, '\0');
  std::unique_ptr<EVP_CIPHER_CTX, CipherFree> c(EVP_CIPHER_CTX_new());
  base::Bytes tag(sealed.end() - kTagSize, sealed.end());
  int length = 0;
  const bool ok =
      c && EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, key.data(), sealed.data()) == 1 &&
      EVP_DecryptUpdate(c.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(name.data()),
                        static_cast<int>(name.size())) == 1 &&
      EVP_DecryptUpdate(c.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                        sealed.data() + kNonceSize, static_cast<int>(size)) == 1 &&
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(c.get(), reinterpret_cast<unsigned char*>(out.data()) + length, &length) == 1;
  if (!ok) return std::nullopt;
  return out;
}

nlohmann::json read_entries() {
  const fs::path path = secret_file();
  if (!base::file_exists(path)) return nlohmann::json::object();
  auto entries = nlohmann::json::parse(base::read_file_text(path), nullptr, false);
  if (!entries.is_object()) {
    engine::Log::write(engine::LogType::Warning,
                       "the secret file " + path.string() + " is damaged; starting anew");
    return nlohmann::json::object();
  }
  return entries;
}

void file_save(const std::string& name, const std::string& value) {
  auto entries = read_entries();
  if (value.empty()) {
    if (!entries.contains(name)) return;
    entries.erase(name);
  } else {
    entries[name] = base::base64_encode(seal(read_key(true), name, value));
  }
  base::write_file_atomic(secret_file(), entries.dump());
}

std::string file_load(const std::string& name) {
  const auto entries = read_entries();
  const auto found = entries.find(name);
  if (found == entries.end() || !found->is_string()) return {};
  const auto opened = open_sealed(read_key(false), name, base::base64_decode(found->get<std::string>()));
  if (!opened) {
    engine::Log::write(engine::LogType::Warning,
                       "the stored secret " + name + " does not open with this key");
    return {};
  }
  return *opened;
}

}  // namespace

SecretStore& SecretStore::current() {
  static SecretStore store;
  return store;
}

void SecretStore::save(const std::string& name, const std::string& value) {
  std::lock_guard guard(lock_);
  const bool use_service = Facts::current().flag("secret_service", true) && !service_failed_;
  if (use_service && service_save(name, value)) {
    file_save(name, {});  // an older copy in the file must not outlive the new one
    return;
  }
  if (use_service) {
    service_failed_ = true;
    engine::Log::write(engine::LogType::Log, "no secret service answers; secrets go to an encrypted file");
  }
  file_save(name, value);
}

std::string SecretStore::load(const std::string& name) {
  std::lock_guard guard(lock_);
  const bool use_service = Facts::current().flag("secret_service", true) && !service_failed_;
  std::string found;
  if (use_service) {
    if (!service_load(name, found)) {
      service_failed_ = true;
    } else if (!found.empty()) {
      return found;
    }
  }
  try {
    return file_load(name);
  } catch (const std::exception& failure) {
    engine::Log::write(engine::LogType::Warning,
                       std::string("cannot read the secret ") + name + ": " + failure.what());
    return {};
  }
}

}  // namespace device
