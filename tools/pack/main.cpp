// vusk-pack: turns content sources into the files the client ships with.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include <iostream>
#include <limits>

#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "design_data_writer.h"
#include "device/desktop/bootstrap_loader.h"
#include "engine_archive_writer.h"
#include "package_builder.h"
#include "site_publisher.h"

int main(int argc, char** argv) {
  // Zip entry dates are written in the process's zone: packing in UTC gives the same bytes anywhere.
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  CLI::App app{"vusk-pack: content sources to client files"};
  // Exactly one subcommand must be named, which lets several of them bind their options to the
  // same variables below.
  app.require_subcommand(1);
  std::string source, output;
  CLI::App* design = app.add_subcommand("design-data", "design tables (JSON) -> the binary design-data file");
  design->add_option("SRC", source, "the tables, as JSON")->required();
  design->add_option("-o,--output", output, "the file to write (data2.bytes)")->required();
  std::vector<std::string> sources;
  std::string package, version;
  CLI::App* build = app.add_subcommand("build", "content folders -> an application package");
  build->add_option("SRC", sources, "content folders; later ones override earlier ones, file by file")
      ->required();
  build->add_option("-o,--output", package, "the package folder to write")->required();
  build->add_option("--version", version, "the version a.b.c, written into build_config.json");
  std::string site;
  int32_t game_version = 0;
  // Left unset unless --engine-version is given, since the fallback differs: publish_release takes
  // the number from the package, publish_patch keeps the site's.
  std::optional<int32_t> engine_version;
  pack::PublishOptions publish;
  // A reference, so the limit options write straight into publish, and the defaults shown in the
  // help are the ones PublishOptions starts with.
  auto& limits = publish.limits;
  CLI::App* release = app.add_subcommand("release", "a package -> a new game version on a site");
  CLI::App* patch = app.add_subcommand("patch", "a package -> the next patch of the site's game version");
  // Both commands take the same options; only release also needs --game-version, as a patch keeps
  // the site's current one and raises its patch number.
  for (CLI::App* command : {release, patch}) {
    command->add_option("PACKAGE", package, "the package folder (vusk-pack build)")->required();
    command->add_option("-o,--output", site, "the site folder, served as it is by a static web server")
        ->required();
    command->add_option("--engine-version", engine_version, "the lowest engine that may run it");
    command
        ->add_option("--recent-groups", limits.recentPatchCount, "newest versions with packages of their own")
        ->capture_default_str()
        ->check(CLI::Range(0, std::numeric_limits<int32_t>::max()));  // whole numbers, stated as such
    command->add_option("--recent-max-files", limits.recentMaxFile)->capture_default_str();
    command->add_option("--recent-max-size", limits.recentMaxSize)->capture_default_str();
    command->add_option("--old-max-files", limits.oldMaxFile)->capture_default_str();
    command->add_option("--old-max-size", limits.oldMaxSize)->capture_default_str();
  }
  release->add_option("--game-version", game_version, "the game version it publishes")->required();
  // The ABI starts as what arch_abi() reports, so --abi is needed only to name another one. It has
  // to be set before capture_default_str copies it into the help text.
  pack::EngineBuild engine_build{{}, {}, device::bootstrap::arch_abi()};
  std::string private_key, public_key, archive;
  CLI::App* engine = app.add_subcommand("engine", "a build of the client -> a signed engine archive");
  engine->add_option("EXECUTABLE", engine_build.executable, "the client's executable")->required();
  engine->add_option("-o,--output", archive, "the archive to write; its signature goes beside it, + .sig")
      ->required();
  engine->add_option("--code-version", engine_build.code_version, "the build number it publishes")
      ->required();
  engine->add_option("--abi", engine_build.abi, "the processor ABI it runs on")->capture_default_str();
  engine->add_option("--key", private_key, "the private key (vusk-pack engine-key)")->required();
  CLI::App* engine_key = app.add_subcommand("engine-key", "a key pair for signing engine archives");
  engine_key->add_option("--private", private_key, "where the private key goes; keep it secret")->required();
  engine_key
      ->add_option("--public", public_key,
                   "where the public key goes; ship it as the package's engine_patch_public_key.pem")
      ->required();
  // On a parse error or a help request this macro returns from main with CLI11's own exit code, so
  // nothing below runs with incomplete options.
  CLI11_PARSE(app, argc, argv);
  publish.engineVersion = engine_version;
  try {
    // An App converts to true when its subcommand was on the command line, so just one branch
    // runs.
    if (*release) {
      pack::publish_release(package, site, game_version, publish);
    } else if (*patch) {
      pack::publish_patch(package, site, publish);
    } else if (*engine) {
      pack::publish_engine_archive(engine_build, private_key, archive);
    } else if (*engine_key) {
      pack::write_key_pair(private_key, public_key);
    } else if (*build) {
      // An empty text becomes nullopt, and build_package then leaves the version in
      // build_config.json as the sources have it.
      pack::build_package(std::vector<std::filesystem::path>(sources.begin(), sources.end()), package,
                          version.empty() ? std::nullopt : std::optional<std::string>(version));
    } else {
      // Reached only for design-data, since one subcommand is required. The bytes are complete
      // before the output is opened, so a bad table leaves an earlier file as it was.
      const base::Bytes bytes = pack::write_design_data(base::parse_json(base::read_file_text(source), true));
      base::write_file_atomic(output, base::ByteView(bytes));
    }
  } catch (const std::exception& failure) {
    // Failures from the branches above end up here as a message on stderr and exit code 1, which a
    // calling script can test.
    std::cerr << "vusk-pack: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
