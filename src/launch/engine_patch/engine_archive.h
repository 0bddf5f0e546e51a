#pragma once
// The engine archive: one zip holding, at its top level, the build's executable in its own zip
// ("lib_" + ABI + "_" + the executable's name + ".zip") and its metadata file in another (the
// metadata file's stem + ".zip"). Its Ed25519 signature, in Base64, is published beside it at the
// archive's address + ".sig"; the public key travels in the package.
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace VUSK::Engine::EngineArchive {

std::string LibraryArchiveName(const std::string& abi);
std::string MetadataArchiveName();
inline std::string SignatureAddress(const std::string& archiveAddress) { return archiveAddress + ".sig"; }

/// "" when the archive matches the signature under the key; otherwise why it is refused. Nothing of
/// the archive is read before this holds.
std::string Refusal(base::ByteView archive, std::string_view signatureText, std::string_view publicKeyPem);

/// What survives the unpacking in the engine-patch folder: files whose name holds ".dat" or ".new".
bool IsKeptFileName(std::string_view name);

}  // namespace VUSK::Engine::EngineArchive
