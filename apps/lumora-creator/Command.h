#pragma once
// Subcommands of lumora-creator register themselves here, one .cpp each, so adding a command
// touches no shared file.

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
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

// More workers than this is a typing slip, not a machine.
constexpr int MaxThreads = 256;

// A --threads option: 0 (one per core) to MaxThreads.
inline CLI::Option* AddThreadsOption(CLI::App* cmd, int& threads) {
  return cmd->add_option("--threads", threads, "Workers (0: one per core, at most 256)")
      ->check(CLI::Range(0, MaxThreads));
}

// A seed is written in decimal digits and fits 64 bits: "-1", "1e23" or 2^64 would otherwise
// become some other seed without a word.
inline const CLI::Validator SeedNumber(
    [](std::string& text) -> std::string {
      uint64_t value = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos ||
          error != std::errc{} || end != text.data() + text.size())
        return "seed \"" + text + "\" is not a whole number from 0 to 18446744073709551615";
      return {};
    },
    "SEED");

// Loads the game's GameConfig (seconds a pair, power-up counts) as the game does, for commands
// that play or rate maps: their figures must follow the game's rules. Throws when it is missing.
void UseGameConfig();

struct CommandRegistration {
  // Adds the subcommand to the app; the returned function runs it after parsing.
  using Setup = std::function<std::function<int()>(CLI::App& app)>;
  CommandRegistration(int order, Setup setup);
};

}  // namespace Creator
