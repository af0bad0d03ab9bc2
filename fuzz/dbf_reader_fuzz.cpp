// The dBase reader on any file: a damaged table is a RunError, never a crash. The
// table layer is walked the way the runs read tables, field by field.
#include <cstddef>
#include <cstdint>

#include "exchange/dbf_file.h"
#include "exchange/error.h"
#include "exchange/table.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path folder = tt::fuzz::ScratchFolder("dbf");
  const fs::path file = folder / "TABLA.DBF";
  tt::fuzz::ClearFolder(folder);
  tt::fuzz::WriteBytes(file, data, size);

  try {
    const tt::DbfContents contents = tt::ReadDbf(file);
    for (const auto& row : contents.rows) {
      if (row.size() != contents.fields.size()) __builtin_trap();
    }
  } catch (const tt::RunError&) {
  }

  try {
    tt::Table table = tt::Table::Open(file, tt::OpenMode::Shared);
    for (table.First(); !table.Eof(); table.Next()) {
      for (const tt::DbfField& field : table.fields()) {
        (void)table.AsText(field.name);
        (void)table.IsBlank(field.name);
        // Each field read as the runs read its type; a value that does not fit
        // the type is the table's RunError.
        try {
          switch (field.type) {
            case 'N':
            case 'F':
              (void)table.AsFloat(field.name);
              if (field.decimals == 0) (void)table.AsInteger(field.name);
              break;
            case 'I':
            case '+':
              (void)table.AsInteger(field.name);
              break;
            case 'L':
              (void)table.AsBool(field.name);
              break;
            default:
              break;
          }
        } catch (const tt::RunError&) {
        }
      }
    }
    if (!table.fields().empty() && table.RecordCount() > 0) {
      const std::string& first = table.fields().front().name;
      (void)table.RowsWhere(first, {table.ValueAt(0, first)});
    }
    table.Close();
  } catch (const tt::RunError&) {
  }
  return 0;
}
