// The batch tool on a working folder that another run holds, a table that cannot
// be replaced, and the return to the tables an export replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/exit_codes.h"
#include "exchange/run_report.h"
#include "exchange/workspace.h"
#include "sample_runs.h"
#include "support/open_elsewhere.h"
#include "support/temp_folder.h"
#include "support/without_root.h"
#include "timetable.h"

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

// --informe never replaces a file of the run: each is refused before the run
// starts (exit 2), however it is spelt, and nothing anywhere is written.
TEST_F(SafeRuns, AReportPathThatIsAFileOfTheRunIsRefusedBeforeItStarts) {
  ASSERT_EQ(Export(seneca_2026_).code, kExitOk);
  ASSERT_EQ(Export(seneca_2027_).code, kExitOk);
  standin::PlanStats stats;
  standin::WriteSoluc(ktemp_, standin::PlanTimetable(ktemp_, stats));
  const fs::path seneca = dir_ / "docs" / "seneca2027.xml";
  const fs::path output = dir_ / "docs" / "ResultadoTesmoraseneca2027.xml";
  std::ofstream(output) << "<anterior/>";
  const fs::path planificacion = kSample / "planificacion.xml";
  const fs::path niveles = kSample / "niveles.txt";
  const fs::path anterior = ktemp_ / kPreviousFolder;
  struct Case {
    const char* command;
    fs::path report;
    const char* why;
  };
  std::vector<Case> cases = {
      {"exportar", seneca, "es el documento de Séneca"},
      {"exportar", dir_ / "docs" / ".." / "docs" / "seneca2027.xml", "es el documento de Séneca"},
      {"exportar", planificacion, "es el documento de Planificación"},
      {"exportar", niveles, "es el fichero de niveles"},
      {"exportar", TT_SENEMATERIAS_FILE, "es el catálogo de materias"},
      {"comprobar", seneca, "es el documento de Séneca"},
      {"exportar", ktemp_ / "PROFT.DBF", "es un archivo de la carpeta de trabajo"},
      {"exportar", ktemp_ / "SOLUC.DBF", "es un archivo de la carpeta de trabajo"},
      {"exportar", ktemp_ / "CURSOST2.DBF", "es un archivo de la carpeta de trabajo"},
      {"exportar", ktemp_ / kLockFile, "es un archivo de la carpeta de trabajo"},
      {"exportar", ktemp_ / "nuevo.txt", "es un archivo de la carpeta de trabajo"},
      {"exportar", anterior / "tablas.txt", "está dentro de transtesmora-anterior"},
      {"exportar", anterior / "PROFT.DBF", "está dentro de transtesmora-anterior"},
      {"exportar", ktemp_ / ".transtesmora-abc123" / "x.txt",
       "está dentro de una carpeta "
       "provisional"},
      {"exportar", ktemp_, "es una carpeta"},
      {"importar", seneca, "es el documento de Séneca"},
      {"importar", output, "es el documento para Séneca que escribe la importación"},
      {"importar", ktemp_ / "SOLUC.DBF", "es un archivo de la carpeta de trabajo"},
      {"importar", anterior / "tablas.txt", "está dentro de transtesmora-anterior"},
  };
#ifndef _WIN32
  // A link elsewhere to a table is the table.
  fs::create_symlink(ktemp_ / "PROFT.DBF", dir_ / "docs" / "enlace.txt");
  cases.push_back({"exportar", dir_ / "docs" / "enlace.txt",
                   "es un archivo de la carpeta de "
                   "trabajo"});
#endif
  const Snapshot before = Take(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " --informe " + c.report.string());
    std::vector<std::string> args = {c.command,       "--ktemp",   ktemp_.string(),  "--seneca",
                                     seneca.string(), "--informe", c.report.string()};
    if (std::string(c.command) != "importar") {
      for (const std::string& more :
           {std::string("--planificacion"), planificacion.string(), std::string("--senematerias"),
            std::string(TT_SENEMATERIAS_FILE), std::string("--niveles"), niveles.string(),
            std::string("--marcos"), std::string("8101,8102")})
        args.push_back(more);
    }
    const Outcome r = Invoke(args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(
        r.err.rfind("Error: no se puede escribir el informe en " + c.report.string() + ": " + c.why,
                    0),
        0u)
        << r.err;
    EXPECT_EQ(Take(dir_.path()), before);
  }
  // The working folder's own report, and any file elsewhere, are written.
  for (const fs::path& report : {ktemp_ / kReportFile, dir_ / "informes" / "informe.txt"}) {
    fs::create_directories(report.parent_path());
    const Outcome r = Invoke({"importar", "--ktemp", ktemp_.string(), "--seneca", seneca.string(),
                              "--informe", report.string()});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(testing::ReadFile(report).find("INFORME DE TRANSTESMORA"), std::string::npos);
  }
}

#ifndef _WIN32
// A program that has a table open without sharing our locks (on this folder, most
// likely the timetabler under Wine) keeps both the export and the restore out:
// exit 1, every table as it was, and the message names the table and the program.
TEST_F(SafeRuns, ATableOpenInAnotherProgramIsNotReplaced) {
  ASSERT_EQ(Export(seneca_2026_).code, kExitOk);
  ASSERT_EQ(Export(seneca_2027_).code, kExitOk);
  const std::string in_use = "La tabla PROFT está en uso por otro programa (sleep)";
  const Snapshot before = Take(ktemp_);
  testing::OpenElsewhere timetabler(ktemp_ / "PROFT.DBF");
  ASSERT_TRUE(timetabler.ok());

  const Outcome exported = Export(seneca_2026_);
  EXPECT_EQ(exported.code, kExitFailed);
  EXPECT_NE(exported.err.find("Error: " + in_use + "\n"), std::string::npos) << exported.err;

  const Outcome restored = Restore();
  EXPECT_EQ(restored.code, kExitFailed);
  EXPECT_EQ(restored.err,
            "Error: " + in_use + "\nArchivo: " + (ktemp_ / "PROFT.DBF").string() + "\n");
  // Only the report changed: it says why the export stopped.
  Snapshot after = Take(ktemp_);
  EXPECT_NE(after[kReportFile].find(in_use), std::string::npos);
  after.erase(kReportFile);
  Snapshot expected = before;
  expected.erase(kReportFile);
  EXPECT_EQ(after, expected);
}

// An import writes nothing in the working folder: one it cannot write is read
// without the folder's lock, and the report says so.
TEST_F(SafeRuns, AnImportReadsAFolderItCannotWrite) {
  ASSERT_EQ(Export(seneca_2026_).code, kExitOk);
  standin::PlanStats stats;
  standin::WriteSoluc(ktemp_, standin::PlanTimetable(ktemp_, stats));
  const fs::path documents = dir_ / "documentos";
  fs::create_directories(documents);
  fs::permissions(documents, fs::perms::all);
  fs::copy_file(seneca_2026_, documents / "seneca.xml");
  fs::permissions(ktemp_, fs::perms::owner_write, fs::perm_options::remove);
  const Snapshot before = Take(ktemp_);
  const std::optional<std::string> seen = testing::RunWithoutRoot([&] {
    const Outcome r = Invoke(
        {"importar", "--ktemp", ktemp_.string(), "--seneca", (documents / "seneca.xml").string()});
    return std::to_string(r.code) + "\n" + r.out + r.err;
  });
  fs::permissions(ktemp_, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->rfind("0\n", 0), 0u) << *seen;
  EXPECT_NE(seen->find("\nCarpeta de trabajo:\n  No se puede escribir en la carpeta de trabajo: "
                       "se lee sin reservarla (transtesmora.lock), así que otro programa podría "
                       "cambiar sus tablas a la vez.\n"),
            std::string::npos)
      << *seen;
  EXPECT_NE(seen->find("Aviso: No se ha podido guardar el informe en la carpeta de trabajo"),
            std::string::npos)
      << *seen;
  EXPECT_TRUE(fs::exists(documents / "ResultadoTesmoraseneca.xml"));
  EXPECT_EQ(Take(ktemp_), before);
}
#endif

}  // namespace
}  // namespace tt::cli

#endif  // TT_SAMPLE_DIR
