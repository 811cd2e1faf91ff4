#pragma once
// For code that drives the command-line parser itself (main, the designer's edit command):
// subcommands register themselves (Subcommand.h), one .cpp each, so adding a command touches no
// shared file.

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include "Subcommand.h"

namespace Creator {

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

}  // namespace Creator
