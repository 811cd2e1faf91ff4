#pragma once
// Subcommands of lumora-creator register themselves here, one .cpp each, so adding a command
// touches no shared file.

#include <CLI/CLI.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Creator {

// Exit statuses: 0 done, 1 the work ran but failed, 2 bad input (one line on stderr).
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitBadInput = 2;

// Thrown by a command for bad input; main prints the message as one line and exits 2.
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CommandRegistration {
  // Adds the subcommand to the app; the returned function runs it after parsing.
  using Setup = std::function<std::function<int()>(CLI::App& app)>;
  CommandRegistration(int order, Setup setup);
};

}  // namespace Creator
