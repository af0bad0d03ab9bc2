#include "cli/report_target.h"

#include <system_error>

#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/same_path.h"
#include "exchange/working_folder.h"

namespace tt::cli {

namespace fs = std::filesystem;

namespace {

// The start of the names of the staging folders of runs.
constexpr std::string_view kStagingPrefix = ".transtesmora-";

// The first part of `path` below `folder`, which it lies inside (both canonical).
fs::path FirstPartBelow(const fs::path& path, const fs::path& folder) {
  size_t depth = 0;
  for (const fs::path& part : folder)
    if (!part.empty()) ++depth;
  auto it = path.begin();
  for (size_t i = 0; i < depth && it != path.end(); ++i) ++it;
  return it == path.end() ? fs::path() : *it;
}

}  // namespace

std::string ReportTargetRefusal(const fs::path& report, const fs::path& working_folder,
                                const std::vector<RunFile>& run_files) {
  std::error_code error;
  if (fs::is_directory(report, error)) return "es una carpeta";
  for (const RunFile& file : run_files)
    if (SamePath(report, file.path)) return "es " + file.what;
  const fs::path work = CanonicalPath(working_folder);
  const fs::path target = CanonicalPath(report);
  if (!IsInside(target, work)) return {};
  const std::string first = PathText(FirstPartBelow(target, work));
  if (SamePath(work / first, work / kPreviousFolder))
    return std::string("está dentro de ") + kPreviousFolder +
           ", donde se guardan las tablas anteriores";
  if (first.starts_with(kStagingPrefix))
    return "está dentro de una carpeta provisional de la carpeta de trabajo";
  if (SamePath(target.parent_path(), work) && !SamePath(target, work / kReportFile))
    return std::string("es un archivo de la carpeta de trabajo (allí el informe solo puede ser ") +
           kReportFile + ")";
  return {};
}

}  // namespace tt::cli
