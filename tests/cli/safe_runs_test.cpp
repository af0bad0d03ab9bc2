// The batch tool on a working folder that another run holds, a table that cannot
// be replaced, and the return to the tables an export replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/exit_codes.h"
#include "exchange/run_report.h"
#include "exchange/workspace.h"
#include "sample_runs.h"
#include "support/temp_folder.h"

#ifdef TT_SAMPLE_DIR

namespace tt::cli {
namespace {

namespace fs = std::filesystem;
using testing::Invoke;
using testing::Outcome;
using testing::Snapshot;

const fs::path kSample = TT_SAMPLE_DIR;

// Every file and folder below `folder` with its bytes; with `tables_only`, not
// the previous set, the lock file nor the last run's report.
Snapshot Take(const fs::path& folder, bool tables_only = false) {
  Snapshot s = testing::Take(folder);
  if (tables_only) {
    std::erase_if(s, [](const auto& entry) {
      return entry.first == kLockFile || entry.first == kReportFile ||
             entry.first.rfind(kPreviousFolder, 0) == 0;
    });
  }
  return s;
}

class SafeRuns : public ::testing::Test {
 protected:
  SafeRuns() {
    fs::create_directories(ktemp_);
    // The same school in another year: every table it writes differs.
    seneca_2027_ = testing::WriteSeneca2027(dir_, kSample / "seneca.xml");
  }

  Outcome Export(const fs::path& seneca) {
    return Invoke({"exportar", "--ktemp", ktemp_.string(), "--seneca", seneca.string(),
                   "--planificacion", (kSample / "planificacion.xml").string(), "--senematerias",
                   TT_SENEMATERIAS_FILE, "--niveles", (kSample / "niveles.txt").string(),
                   "--marcos", "8101,8102"});
  }
  Outcome Restore() { return Invoke({"restaurar", "--ktemp", ktemp_.string()}); }

  testing::TempFolder dir_;
  const fs::path ktemp_ = dir_ / "KTEMP";
  const fs::path seneca_2026_ = kSample / "seneca.xml";
  fs::path seneca_2027_;
};

TEST_F(SafeRuns, AFolderInUseStopsTheRunWithExit1) {
  ASSERT_EQ(Export(seneca_2026_).code, kExitOk);
  const Snapshot before = Take(ktemp_);
  const Workspace other = Workspace::Direct(ktemp_, FolderClaim::Run);
  for (const Outcome& r :
       {Export(seneca_2027_), Restore(),
        Invoke({"importar", "--ktemp", ktemp_.string(), "--seneca", seneca_2026_.string()})}) {
    EXPECT_EQ(r.code, kExitFailed);
    EXPECT_EQ(r.err, "Error: La carpeta de trabajo " + ktemp_.string() +
                         " está en uso por otra exportación o importación\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Take(ktemp_), before);
}

TEST_F(SafeRuns, ATableThatCannotBeReplacedLeavesEveryFileAsItWas) {
  ASSERT_EQ(Export(seneca_2026_).code, kExitOk);
  ASSERT_EQ(Export(seneca_2026_).code, kExitOk);  // so that a previous set exists too
  // A folder by the name of a table: no rename can put a table in its place,
  // even for root.
  fs::remove(ktemp_ / "GRUPOST.DBF");
  fs::create_directories(ktemp_ / "GRUPOST.DBF" / "dentro");
  const Snapshot before = Take(ktemp_);
  ASSERT_TRUE(before.count(std::string(kPreviousFolder) + "/PROFT.DBF"));

  const Outcome r = Export(seneca_2027_);
  EXPECT_EQ(r.code, kExitFailed);
  EXPECT_NE(r.err.find("No se puede colocar la tabla GRUPOST"), std::string::npos) << r.err;
  // Only the report changes: it says why the tables stay as they were.
  Snapshot after = Take(ktemp_);
  EXPECT_NE(after[kReportFile].find("No se puede colocar la tabla GRUPOST"), std::string::npos);
  EXPECT_NE(after[kReportFile].find("Las tablas de trabajo quedan como estaban."),
            std::string::npos);
  Snapshot expected = before;
  after.erase(kReportFile);
  expected.erase(kReportFile);
  EXPECT_EQ(after, expected);
}

TEST_F(SafeRuns, RestoringBringsBackTheFormerTablesAndRestoringAgainUndoesIt) {
  const Outcome nothing = Restore();
  EXPECT_EQ(nothing.code, kExitFailed);
  EXPECT_EQ(nothing.err, "Error: No hay tablas anteriores que restaurar en la carpeta de trabajo " +
                             ktemp_.string() + "\n");

  ASSERT_EQ(Export(seneca_2026_).code, kExitOk);
  const Snapshot former = Take(ktemp_, true);
  ASSERT_EQ(Export(seneca_2027_).code, kExitOk);
  const Snapshot latest = Take(ktemp_, true);
  ASSERT_NE(latest.at("PERIODOS.DBF"), former.at("PERIODOS.DBF"));

  const Outcome first = Restore();
  EXPECT_EQ(first.code, kExitOk) << first.err;
  EXPECT_NE(first.out.find("PERIODOS"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("Proceso finalizado"), std::string::npos) << first.out;
  EXPECT_EQ(Take(ktemp_, true), former);

  EXPECT_EQ(Restore().code, kExitOk);
  EXPECT_EQ(Take(ktemp_, true), latest);
}

}  // namespace
}  // namespace tt::cli

#endif  // TT_SAMPLE_DIR
