// Where --informe may write its copy of the report: never over a file the run
// reads or writes, nor among the working folder's own files (tables, the lock,
// the previous set, staging folders), which a report would silently replace.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tt::cli {

// A file the run reads or writes, with what it is, as a message names it
// ("el documento de Séneca").
struct RunFile {
  std::string what;
  std::filesystem::path path;
};

// Why the report may not be written at `report`; empty when it may. Paths are
// compared as the system sees them (links, relative paths, and letter case on
// Windows), so another spelling of a protected file is refused too.
std::string ReportTargetRefusal(const std::filesystem::path& report,
                                const std::filesystem::path& working_folder,
                                const std::vector<RunFile>& run_files);

}  // namespace tt::cli
