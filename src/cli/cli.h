// The batch tool as a function: main() only forwards to RunCli, and tests call it
// with their own arguments and streams. Output is UTF-8.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tt::cli {

// `args` excludes the program name. Returns an ExitCode.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tt::cli
