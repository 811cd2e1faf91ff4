/*
 * Declares a subcommand's arguments by forwarding to CLI11. Constructing a Subcommand adds it to
 * the app; each Add binds the caller's variable to a new option and wraps the option's pointer in
 * an Argument, whose methods attach checks and return the same object so that calls chain. The
 * parser writes to the bound variables later, while it parses, so they have to outlive the code
 * that declares them.
 */
#include "Subcommand.h"

#include "Command.h"

namespace Creator {

Argument& Argument::Required() {
  option_->required();
  return *this;
}

Argument& Argument::Range(int min, int max) {
  // The check runs on the text of each item while parsing, so a value outside min to max ends as a
  // parse error before the command runs.
  option_->check(CLI::Range(min, max));
  return *this;
}

Argument& Argument::Seed() {
  option_->check(SeedNumber);
  return *this;
}

Argument& Argument::Delimiter(char separator) {
  option_->delimiter(separator);
  return *this;
}

Subcommand::Subcommand(CLI::App& app, const std::string& name, const std::string& description)
    : command_(app.add_subcommand(name, description)) {}

Argument Subcommand::Add(const std::string& name, std::string& value, const std::string& help) {
  return Argument(command_->add_option(name, value, help));
}

Argument Subcommand::Add(const std::string& name, int& value, const std::string& help) {
  return Argument(command_->add_option(name, value, help));
}

Argument Subcommand::Add(const std::string& name, uint64_t& value, const std::string& help) {
  return Argument(command_->add_option(name, value, help));
}

Argument Subcommand::Add(const std::string& name, std::optional<uint64_t>& value, const std::string& help) {
  return Argument(command_->add_option(name, value, help));
}

Argument Subcommand::Add(const std::string& name, std::vector<int>& values, const std::string& help) {
  return Argument(command_->add_option(name, values, help));
}

Argument Subcommand::Add(const std::string& name, std::vector<std::string>& values, const std::string& help) {
  return Argument(command_->add_option(name, values, help));
}

Argument Subcommand::Flag(const std::string& name, bool& value, const std::string& help) {
  return Argument(command_->add_flag(name, value, help));
}

Argument Subcommand::Threads(int& threads) { return Argument(AddThreadsOption(command_, threads)); }

}  // namespace Creator
