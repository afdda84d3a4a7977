#include "engine/runtime/QuitSignals.h"

#include <signal.h>

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t g_signal = 0;

void on_signal(int number) {
  if (g_signal != 0) {
    // Asked twice: the player means it.
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  g_signal = number;
}

}  // namespace

void install_quit_signals() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a write under way on another thread goes on
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int quit_signal() { return g_signal; }

}  // namespace engine
