// Writes the subject catalogue as the dBase table SENEMATERIAS.DBF.
#pragma once

#include <filesystem>
#include <vector>

#include "senematerias/catalogue_source.h"

namespace tt::tools {

// Replaces SENEMATERIAS.DBF in `folder` with one row per entry, in the given
// order. On failure nothing half-written is left behind: the file is removed and
// the RunError passed on.
void WriteCatalogueTable(const std::filesystem::path& folder,
                         const std::vector<CatalogueEntry>& entries);

}  // namespace tt::tools
