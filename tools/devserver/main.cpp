// vusk-devserver: the development server, on loopback only. It serves a folder (a published site:
// version texts, patches, server lists) over HTTP until interrupted.
//
// The game server half, which will speak the RPC wire format, starts beside the file site here
// once that format exists; it gets an option of its own (its port) and shares this process's life.
#include <signal.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>

#include "file_site.h"

int main(int argc, char** argv) {
  CLI::App app{"vusk-devserver: serves a folder over HTTP on 127.0.0.1"};
  std::string root;
  int port = 0;
  app.add_option("--root", root, "the folder to serve")->required()->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "the port; 0 picks a free one")->check(CLI::Range(0, 65535));
  CLI11_PARSE(app, argc, argv);

  // Signals are taken by sigwait below, not by a handler, so that stopping is an ordinary call.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  try {
    devserver::FileSite site(root, port);
    std::printf("serving %s on http://127.0.0.1:%d\n", site.root().c_str(), site.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop_signals, &signal);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vusk-devserver: %s\n", failure.what());
    return 1;
  }
  return 0;
}
