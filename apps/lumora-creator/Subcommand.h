#pragma once
// What a subcommand of lumora-creator is made of: its exit statuses, its registration and the
// declaration of its arguments. The parser (CLI11) is header-only and costly to compile, so the
// commands declare their arguments through Subcommand and only Subcommand.cpp and main.cpp
// compile the parser; Command.h is for code that drives the parser itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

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

// Loads the game's GameConfig (seconds a pair, power-up counts) as the game does, for commands
// that play or rate maps: their figures must follow the game's rules. Throws when it is missing.
void UseGameConfig();

struct CommandRegistration {
  // Adds the subcommand to the app; the returned function runs it after parsing.
  using Setup = std::function<std::function<int()>(CLI::App& app)>;
  CommandRegistration(int order, Setup setup);
};

// One positional argument or option being declared; each call adds a check of the parser.
class Argument {
 public:
  explicit Argument(CLI::Option* option) : option_(option) {}
  Argument& Required();
  // Whole numbers from min to max (every item of a list).
  Argument& Range(int min, int max);
  // A seed: decimal digits that fit 64 bits (Command.h: SeedNumber).
  Argument& Seed();
  // A list may also be given as one argument, its items split at separator.
  Argument& Delimiter(char separator);

 private:
  CLI::Option* option_;
};

// A subcommand added to the app, with the arguments it takes; the help texts are the parser's.
class Subcommand {
 public:
  Subcommand(CLI::App& app, const std::string& name, const std::string& description);

  // A positional argument (a name without dashes) or an option ("--name") that takes a value.
  Argument Add(const std::string& name, std::string& value, const std::string& help);
  Argument Add(const std::string& name, int& value, const std::string& help);
  Argument Add(const std::string& name, uint64_t& value, const std::string& help);
  Argument Add(const std::string& name, std::optional<uint64_t>& value, const std::string& help);
  Argument Add(const std::string& name, std::vector<int>& values, const std::string& help);
  Argument Add(const std::string& name, std::vector<std::string>& values, const std::string& help);
  Argument Flag(const std::string& name, bool& value, const std::string& help);
  // --threads: 0 (one per core) to MaxThreads.
  Argument Threads(int& threads);

 private:
  CLI::App* command_;
};

}  // namespace Creator
