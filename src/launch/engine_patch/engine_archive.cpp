#include "launch/engine_patch/engine_archive.h"

#include <filesystem>

#include "base/base64.h"
#include "base/signature.h"
#include "device/desktop/bootstrap_loader.h"

namespace VUSK::Engine::EngineArchive {

std::string LibraryArchiveName(const std::string& abi) {
  return "lib_" + abi + "_" + device::bootstrap::kLibraryFile + ".zip";
}

std::string MetadataArchiveName() {
  return std::filesystem::path(device::bootstrap::kMetadataFile).stem().string() + ".zip";
}

std::string Refusal(base::ByteView archive, std::string_view signatureText, std::string_view publicKeyPem) {
  if (publicKeyPem.empty()) return "the package holds no key to check engine archives with";
  base::Bytes signature;
  try {
    signature = base::base64_decode(signatureText);
  } catch (const std::exception&) {
    return "the signature is not Base64";
  }
  try {
    if (!base::verify_ed25519(publicKeyPem, archive, signature))
      return "the signature does not match the archive";
  } catch (const std::exception& e) {
    return std::string("the package's key is unusable: ") + e.what();
  }
  return {};
}

bool IsKeptFileName(std::string_view name) {
  return name.find(".dat") != std::string_view::npos || name.find(".new") != std::string_view::npos;
}

}  // namespace VUSK::Engine::EngineArchive
