/*
 * Packs a client executable and its metadata into an archive for one processor ABI, signs it, and
 * makes the key pair that signing needs. write_engine_archive builds everything in memory;
 * publish_engine_archive signs exactly those bytes, then writes archive and signature side by
 * side. write_key_pair works apart from both, through write_new_file, which refuses to touch an
 * existing path.
 */
#include "engine_archive_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/base64.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/signature.h"
#include "base/zip.h"
#include "device/desktop/bootstrap_loader.h"
#include "launch/engine_patch/engine_archive.h"

namespace pack {

namespace fs = std::filesystem;
using VUSK::Engine::EngineArchive::LibraryArchiveName;
using VUSK::Engine::EngineArchive::MetadataArchiveName;

namespace {

base::Bytes zip_of(std::string_view name, base::ByteView data) {
  auto writer = base::ZipWriter::to_memory();
  writer.add(name, data);
  return writer.finish();
}

// Created exclusively with the given mode, so a secret is never readable by others, not even briefly.
void write_new_file(const fs::path& path, std::string_view text, mode_t mode) {
  // O_EXCL makes the open fail when the path exists, so the check and the creation are one step.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) base::fail(base::FailureKind::IO, "cannot create {}: {}", path.string(), std::strerror(errno));
  const ssize_t written = ::write(fd, text.data(), text.size());
  const bool closed = ::close(fd) == 0;
  // A short write counts as a failure too, and close is checked because some errors surface only
  // there.
  if (written != static_cast<ssize_t>(text.size()) || !closed)
    base::fail(base::FailureKind::IO, "cannot write {}", path.string());
}

}  // namespace

base::Bytes write_engine_archive(const EngineBuild& build) {
  if (!base::file_exists(build.executable))
    base::fail(base::FailureKind::NotFound, "no executable {}", build.executable.string());
  const device::bootstrap::Metadata metadata{build.code_version, build.abi};
  // Reading it back checks the code version the same way the device will.
  device::bootstrap::parse_metadata(device::bootstrap::metadata_text(metadata));
  const std::string metadataText = device::bootstrap::metadata_text(metadata);
  auto outer = base::ZipWriter::to_memory();
  // Each part is a zip inside the outer zip: the ABI picks the outer entry's name, while the inner
  // file is kLibraryFile whatever the ABI.
  outer.add(LibraryArchiveName(build.abi),
            zip_of(device::bootstrap::kLibraryFile, base::read_file_bytes(build.executable)));
  outer.add(MetadataArchiveName(), zip_of(device::bootstrap::kMetadataFile, base::as_bytes(metadataText)));
  return outer.finish();
}

void publish_engine_archive(const EngineBuild& build, const fs::path& private_key, const fs::path& output) {
  const base::Bytes archive = write_engine_archive(build);
  // Signed before anything is written, so a failure here leaves the output untouched.
  const base::Bytes signature = base::sign_ed25519(base::read_file_text(private_key), archive);
  if (output.has_parent_path()) base::create_folders(output.parent_path());
  base::write_file_atomic(output, base::ByteView(archive));
  base::write_file_atomic(fs::path(output.string() + ".sig"),
                          std::string_view(base::base64_encode(signature)));
}

void write_key_pair(const fs::path& private_key, const fs::path& public_key) {
  // Tested before the private key is written, so a public key already in place does not leave a
  // new private key without its partner.
  if (base::path_exists(public_key))
    base::fail(base::FailureKind::IO, "{} exists already", public_key.string());
  const base::SigningKeyPair pair = base::make_signing_key_pair();
  write_new_file(private_key, pair.private_pem, 0600);
  write_new_file(public_key, pair.public_pem, 0644);
}

}  // namespace pack
