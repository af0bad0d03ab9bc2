#include "senematerias/catalogue_table.h"

#include "exchange/table.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"

namespace tt::tools {

void WriteCatalogueTable(const std::filesystem::path& folder,
                         const std::vector<CatalogueEntry>& entries) {
  const TableLayout& layout = layouts::SeneMaterias();
  try {
    Table table = Table::Create(folder, layout);
    for (const CatalogueEntry& entry : entries) {
      table.Append();
      table.SetText("NOMBRE", entry.nombre);
      table.SetText("COD", entry.cod);
      table.SetText("CODLARGO", entry.codlargo);
      table.Post();
    }
    table.Close();
  } catch (...) {
    DeleteTableFiles(folder, layout.name);
    throw;
  }
}

}  // namespace tt::tools
