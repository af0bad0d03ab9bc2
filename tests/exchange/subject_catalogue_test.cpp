#include "exchange/subject_catalogue.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tt::testing {
namespace {

// Both front ends find the catalogue the same way, also when it was copied under
// a lower-case name onto a file system that tells the cases apart.
TEST(SubjectCatalogue, FoundInAnyLetterCaseElseNamedInCapitals) {
  TempFolder folder;
  EXPECT_EQ(SubjectCatalogueIn(folder.path()), folder / "SENEMATERIAS.DBF");
  const auto lower = folder.Write("senematerias.dbf", "x");
  EXPECT_EQ(SubjectCatalogueIn(folder.path()), lower);
}

}  // namespace
}  // namespace tt::testing
