/*
 * Reads the two-argument start from the host. JobOf matches the job word after lowering only ASCII
 * letters, and ParseHexHandle builds the handle one digit at a time. ParseCommandLine sets the job
 * even when the handle fails, and in that case fills the error text and leaves the host unset.
 */
#include "app/command_line.h"

namespace tt::app {
namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Job JobOf(const std::string& word) {
  const std::string lower = Lower(word);
  if (lower == "importar") return Job::Importar;
  if (lower == "exportar") return Job::Exportar;
  return Job::None;
}

std::optional<std::uint64_t> ParseHexHandle(const std::string& text) {
  // Each digit adds 4 bits, so 16 digits fill exactly 64 bits and value * 16 never overflows;
  // "FFFFFFFFFFFFFFFF" is the largest handle accepted.
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  return value;
}

StartOptions ParseCommandLine(const std::vector<std::string>& args) {
  StartOptions options;
  if (args.size() != 2) return options;
  options.job = JobOf(args[0]);
  options.host = ParseHexHandle(args[1]);
  if (!options.host) options.error = "'$" + args[1] + "' is not a valid integer value";
  return options;
}

}  // namespace tt::app
