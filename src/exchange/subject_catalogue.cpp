#include "exchange/subject_catalogue.h"

#include <string>

#include "exchange/table_layouts.h"
#include "exchange/workspace.h"

namespace tt {

std::filesystem::path SubjectCatalogueIn(const std::filesystem::path& folder) {
  const std::string name = layouts::SeneMaterias().name;
  return FindTableFile(folder, name).value_or(folder / (name + ".DBF"));
}

}  // namespace tt
