// Runs another program and waits for it: how a test stands for a second program
// (the timetabling program, another run) touching the same files at the same time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tt::testing {

// The program's exit code, or -1 when it could not start or did not exit normally.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args);

#ifndef _WIN32
// The same, with the program's standard output written to the file `output`.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& output);
#endif

}  // namespace tt::testing
