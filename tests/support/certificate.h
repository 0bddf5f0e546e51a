#pragma once
// A self-signed certificate for 127.0.0.1 with its key, written as PEM files, for HTTPS tests.
#include <filesystem>
#include <string>

namespace test_support {

struct SelfSigned {
  std::string certificate_file;
  std::string key_file;
};

/// Writes "<stem>.crt" and "<stem>.key" into `folder`: a fresh P-256 key and a certificate naming
/// the loopback address, valid for a day.
SelfSigned make_self_signed(const std::filesystem::path& folder, const std::string& stem = "loopback");

}  // namespace test_support
