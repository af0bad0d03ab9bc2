#include "exchange/subject_catalogue.h"

#include <string>

#include "exchange/executable_folder.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"

namespace tt {

std::filesystem::path SubjectCatalogueIn(const std::filesystem::path& folder) {
  const std::string name = layouts::SeneMaterias().name;
  for (const std::filesystem::path& data : ProgramDataFolders(folder))
    if (auto found = FindTableFile(data, name)) return *found;
  return folder / (name + ".DBF");
}

}  // namespace tt
