#pragma once
// vusk-pack release and patch: a package's files published on a site, the plain folder a static
// web server serves to the patch manager:
//
//   SITE/version.txt                  what is published: minimum engine, game and patch version
//   SITE/<game>/android/              the game's checksum list, its "release-" packages, the code bundle
//   SITE/<game>p<patch>/android/      the patched list of that patch level and its "patch-" packages
//
// Everything is written before version.txt names it, so a client never sees a half-written level.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "launch/checksum_data.h"

namespace pack {

struct PublishOptions {
  /// How files are laid into packages; travels in the published list.
  VUSK::Engine::PackageMetaInfo limits{2, 256, 16 << 20, 1024, 64 << 20};
  /// The lowest engine that may run it; none: the package's own engine version.
  std::optional<int32_t> engineVersion;
};

/// Publishes the package's files as game version `gameVersion`, at patch level 0. Files whose content
/// the site already publishes keep the version they came with, so that a device only fetches the
/// packages of what changed. Throws Argument for a game version not above the site's.
void publish_release(const std::filesystem::path& package, const std::filesystem::path& site,
                     int32_t gameVersion, const PublishOptions& options);

/// Publishes the package's files as the next patch level of the site's game version: what differs
/// from that release, and deletion markers for what the package no longer holds. Throws NotFound
/// for a site without a release and Argument for a package that changes nothing.
void publish_patch(const std::filesystem::path& package, const std::filesystem::path& site,
                   const PublishOptions& options);

}  // namespace pack
