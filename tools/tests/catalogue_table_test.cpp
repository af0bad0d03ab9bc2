/*
 * Checks that WriteCatalogueTable writes SENEMATERIAS.DBF as a dBase table with one record per
 * entry in the given order, removes a leftover index, and leaves a table that Table can open and
 * search.
 */
#include "senematerias/catalogue_table.h"

#include <gtest/gtest.h>

#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "support/temp_folder.h"

namespace tt::tools {
namespace {

TEST(CatalogueTable, WritesOneRowPerEntryInOrderReplacingAnOldTable) {
  tt::testing::TempFolder folder;
  // A file that is not a table stands in the place of an old table; writing must replace it rather
  // than fail reading it.
  folder.Write("SENEMATERIAS.DBF", "not a table");
  folder.Write("senematerias.mdx", "stale index");
  // Fourth member of each entry is its source line, which the table does not hold.
  WriteCatalogueTable(folder.path(), {{"M\xFAsica", "MUS", "MUSICA", 2},
                                      {"Matem\xE1ticas", "MAT", "MATEMATIC", 3}});
  EXPECT_FALSE(std::filesystem::exists(folder / "senematerias.mdx"));
  Table table = Table::Open(folder / "SENEMATERIAS.DBF");
  ASSERT_EQ(table.RecordCount(), 2u);
  EXPECT_EQ(table.ValueAt(0, "NOMBRE"), "M\xFAsica");
  EXPECT_EQ(table.ValueAt(0, "COD"), "MUS");
  EXPECT_EQ(table.ValueAt(1, "CODLARGO"), "MATEMATIC");
  // Locate moves to the matching record, and AsText then reads a field of that record.
  ASSERT_TRUE(table.Locate("NOMBRE", {"Matem\xE1ticas"}));
  EXPECT_EQ(table.AsText("COD"), "MAT");
}

}  // namespace
}  // namespace tt::tools
