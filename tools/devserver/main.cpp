// vusk-devserver: the development server, on loopback only. It serves a folder (a published site:
// version texts, patches, server lists) over HTTP, plays a game server from a reply file, keeps a
// signature-checked object store in a folder, or any of these together, until interrupted.
#include <signal.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "file_site.h"
#include "game_server.h"
#include "object_store.h"

int main(int argc, char** argv) {
  CLI::App app{"vusk-devserver: serves a folder over HTTP and plays a game server, on 127.0.0.1"};
  std::string root, game_script, store_root, settings;
  int port = 0, store_port = 0;
  std::optional<int> game_port;
  auto* root_option = app.add_option("--root", root, "the folder to serve")->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "the HTTP port; 0 picks a free one")->check(CLI::Range(0, 65535));
  auto* game_option = app.add_option("--game-port", game_port, "the game server's port; 0 picks a free one")
                          ->check(CLI::Range(0, 65535));
  app.add_option("--game-script", game_script, "the game server's reply file (JSON)")
      ->check(CLI::ExistingFile)
      ->needs(game_option);
  game_option->needs("--game-script");
  auto* store_option = app.add_option("--object-store", store_root,
                                      "the folder of an S3-compatible store: <bucket>/<key> files")
                           ->check(CLI::ExistingDirectory);
  app.add_option("--object-store-port", store_port, "the store's port; 0 picks a free one")
      ->check(CLI::Range(0, 65535))
      ->needs(store_option);
  // The key pair stays out of the command line, where every user of the machine could read it.
  app.add_option("--settings", settings,
                 "a settings file whose object_storage member holds the key pair the store accepts")
      ->check(CLI::ExistingFile);
  store_option->needs("--settings");
  CLI11_PARSE(app, argc, argv);
  if (root_option->count() == 0 && !game_port && store_option->count() == 0) {
    std::fprintf(stderr, "vusk-devserver: --root, --game-port or --object-store is required\n");
    return 1;
  }

  // Signals are taken by sigwait below, not by a handler, so that stopping is an ordinary call.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    std::unique_ptr<devserver::FileSite> site;
    std::unique_ptr<devserver::GameServer> game;
    std::unique_ptr<devserver::ObjectStore> store;
    if (root_option->count()) {
      site = std::make_unique<devserver::FileSite>(root, port);
      std::printf("serving %s on http://127.0.0.1:%d\n", site->root().c_str(), site->port());
    }
    if (game_port) {
      game = std::make_unique<devserver::GameServer>(devserver::GameScript::from_file(game_script),
                                                     *game_port, [](const std::string& line) {
                                                       std::printf("game: %s\n", line.c_str());
                                                       std::fflush(stdout);
                                                     });
      std::printf("game server on 127.0.0.1:%d\n", game->port());
    }
    if (store_option->count()) {
      store = std::make_unique<devserver::ObjectStore>(
          store_root, devserver::ObjectStore::keys_from_settings(settings), store_port);
      std::printf("object store of %s on http://127.0.0.1:%d\n", store->root().c_str(), store->port());
    }
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop_signals, &signal);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vusk-devserver: %s\n", failure.what());
    return 1;
  }
  return 0;
}
