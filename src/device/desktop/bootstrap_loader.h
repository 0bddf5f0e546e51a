#pragma once
// The bootstrap loader: which build of the client a start runs. An engine patch unpacks a build (the
// executable and its metadata file) into a folder and chooses it with use_data_dir; from the next
// start on, the shipped executable hands over to that staged build at once, and runs itself only
// when there is none or it cannot be executed. The choice is a small record in the data folder.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/gateway.h"

namespace device::bootstrap {

/// The gateway class; its methods are get_arch_abi() and use_data_dir(library_dir, metadata_dir).
inline constexpr const char* kClass = "bootstrap";
/// A build's executable as its archive holds it, and the name it is staged under: only files named
/// with ".new" or ".dat" outlive the engine patch's clean-up.
inline constexpr const char* kLibraryFile = "vusk";
inline constexpr const char* kStagedLibraryFile = "vusk.new";
inline constexpr const char* kMetadataFile = "vusk-metadata.dat";

/// What a build says of itself, in the metadata file beside its executable.
struct Metadata {
  std::string code_version;  ///< decimal; the engine patch compares it with the published number
  std::string abi;
};
/// JSON {"code_version": "...", "abi": "..."}; throws base::Failure (Parse) for anything else.
Metadata parse_metadata(std::string_view text);
std::string metadata_text(const Metadata& metadata);

/// The processor ABI this executable was built for, as engine archives name it.
std::string arch_abi();

/// Chooses the build unpacked in the folders for the next start: the executable `kLibraryFile` of
/// `library_dir` is staged as `kStagedLibraryFile`, and the metadata of `metadata_dir` must name
/// this ABI. Two empty texts return to the shipped build. "" on success, else why not; a refused
/// build leaves the earlier choice as it was. Any thread.
std::string use_data_dir(const std::string& library_dir, const std::string& metadata_dir);

/// The metadata of the build that is running: the staged build's, or a file beside the executable;
/// none for a shipped build without one.
std::optional<Metadata> running_metadata();

/// At the start of the process, once the data folder is known: executes the chosen staged build
/// with the same arguments, in place of this process. Returns when this build is to run: nothing
/// chosen, this is the staged build already, or the staged one is missing, damaged, cannot be
/// executed or did not come up on its last two starts (logged).
void run_chosen_build(char** argv);
/// A build calls this once it runs (its first frame is done): the staged build has come up.
void confirm_started();

std::shared_ptr<Plugin> make_plugin();

}  // namespace device::bootstrap
