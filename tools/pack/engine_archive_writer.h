#pragma once
// Engine archives: a build of the client packed for the engine patch and signed with the
// publisher's Ed25519 key, and the key pair itself.
#include <filesystem>
#include <string>

#include "base/bytes.h"

namespace pack {

struct EngineBuild {
  std::filesystem::path executable;
  std::string code_version;  ///< decimal; the number the engine version file publishes
  std::string abi;           ///< the processor ABI it runs on
};

/// The archive's bytes: the executable's zip and the metadata's zip, side by side.
base::Bytes write_engine_archive(const EngineBuild& build);
/// Writes the archive to `output` and its signature (Base64) to `output` + ".sig".
void publish_engine_archive(const EngineBuild& build, const std::filesystem::path& private_key,
                            const std::filesystem::path& output);
/// A fresh key pair. The private key's file is readable by its owner only; an existing file is
/// never overwritten, so a key in use cannot be lost by a slip.
void write_key_pair(const std::filesystem::path& private_key, const std::filesystem::path& public_key);

}  // namespace pack
