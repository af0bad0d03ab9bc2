// What the command line asks of the program. Exactly two arguments mean the host
// (the timetabling program) started it: a job word and the handle of the host's
// window in hexadecimal digits (0-9, A-F in either case, no "$" or "0x" prefix).
// Any other number of arguments means stand-alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tt::app {

enum class Job { None, Exportar, Importar };

struct StartOptions {
  // The job started when the window is first shown: set whenever there are exactly
  // two arguments, even when the handle is not valid.
  Job job = Job::None;
  // The host's window; set only when the handle is valid (host mode).
  std::optional<std::uint64_t> host;
  // The error to show for a handle that is not hexadecimal, e.g.
  // "'$zz' is not a valid integer value"; empty otherwise.
  std::string error;
};

// `args` excludes the program's own name; texts are UTF-8.
StartOptions ParseCommandLine(const std::vector<std::string>& args);

// The job word compared without regard to letter case; Job::None for any other word.
Job JobOf(const std::string& word);

// The value of a hexadecimal handle, or nullopt when the text is empty, holds a
// character other than a hexadecimal digit, or does not fit in 64 bits.
std::optional<std::uint64_t> ParseHexHandle(const std::string& text);

}  // namespace tt::app
