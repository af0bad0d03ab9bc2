// comprobar on the sample school: the export's report, and a working folder left
// byte for byte as it was, CURSOST2 and the previous set included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/exit_codes.h"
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
using testing::Take;

const fs::path kSample = TT_SAMPLE_DIR;

// The lines before the report: the prompts and the rows written per table.
std::string ReportBeforeSummary(const std::string& out) {
  return out.substr(0, out.find("INFORME DE TRANSTESMORA"));
}

// The report's lists of what the documents hold and what was passed over, which a
// dry run and the export it stands for share.
std::string ReportLists(const std::string& out) {
  const size_t from = out.find("\nEncontrado: ", out.find("INFORME DE TRANSTESMORA"));
  const size_t to = out.find("\nResultado: ");
  return from == std::string::npos || to == std::string::npos ? "" : out.substr(from, to - from);
}

class DryRun : public ::testing::Test {
 protected:
  DryRun() {
    fs::create_directories(ktemp_);
    // Another year, so that every table an export wrote would differ; other
    // levels, so that CURSOST2 would too.
    seneca_2027_ = testing::WriteSeneca2027(dir_, kSample / "seneca.xml");
    std::string levels = testing::ReadFile(kSample / "niveles.txt");
    for (size_t at = levels.find(";1\n"); at != std::string::npos; at = levels.find(";1\n", at))
      levels.replace(at, 3, ";7\n");
    EXPECT_NE(levels, testing::ReadFile(kSample / "niveles.txt"));
    other_levels_ = dir_.Write("docs/niveles-otros.txt", levels);
  }

  Outcome Run(const std::string& command, const fs::path& seneca,
              std::vector<std::string> more = {}) {
    std::vector<std::string> args = {command,
                                     "--ktemp",
                                     ktemp_.string(),
                                     "--seneca",
                                     seneca.string(),
                                     "--planificacion",
                                     (kSample / "planificacion.xml").string(),
                                     "--senematerias",
                                     TT_SENEMATERIAS_FILE,
                                     "--marcos",
                                     "8101,8102"};
    args.insert(args.end(), more.begin(), more.end());
    return Invoke(args);
  }

  // Two exports, so that the previous set exists too, and CURSOST2 from them.
  void EarlierExports() {
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(Run("exportar", kSample / "seneca.xml", {"--niveles", other_levels_.string()}).code,
                kExitOk);
    }
    const Snapshot s = Take(ktemp_);
    ASSERT_TRUE(s.count("CURSOST2.DBF"));
    ASSERT_TRUE(s.count(std::string(kPreviousFolder) + "/PROFT.DBF"));
    ASSERT_TRUE(s.count(kLockFile));
  }

  testing::TempFolder dir_;
  const fs::path ktemp_ = dir_ / "KTEMP";
  fs::path seneca_2027_;
  fs::path other_levels_;
};

TEST_F(DryRun, ReportsWhatTheExportWouldDoAndLeavesEveryFileAsItWas) {
  const std::string levels = (kSample / "niveles.txt").string();
  for (const std::vector<std::string>& answers : std::vector<std::vector<std::string>>{
           {"--niveles", levels}, {"--niveles", levels, "--no-recuperar"}}) {
    SCOPED_TRACE(answers.back());
    fs::remove_all(ktemp_);
    fs::create_directories(ktemp_);
    EarlierExports();
    const Snapshot before = Take(ktemp_);

    const Outcome dry = Run("comprobar", seneca_2027_, answers);
    EXPECT_EQ(dry.code, kExitOk) << dry.err;
    EXPECT_EQ(dry.err, "");
    EXPECT_NE(dry.out.find("\nPERIODOS: 1 fila\n"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("\nASIGT: 326 filas\n"), std::string::npos) << dry.out;
    // Every passed-over record, not the first ten of each kind.
    EXPECT_NE(dry.out.find("oferta 6142: Preparación de Pedidos y Venta de Productos\n"),
              std::string::npos)
        << dry.out;
    EXPECT_NE(dry.out.find("profesor desconocido en Séneca (2)\n    - 59901 (Rey Fernández, "
                           "Gloria)\n"),
              std::string::npos);
    EXPECT_NE(dry.out.find("Filas preparadas en cada tabla (no se han guardado en la carpeta de "
                           "trabajo):\n  PERIODOS: 1 fila\n"),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(dry.out.find("Proceso finalizado"), std::string::npos);
    EXPECT_NE(dry.out.find("\nLa exportación se completaría."), std::string::npos) << dry.out;
    EXPECT_EQ(Take(ktemp_), before);

    // The export with the same answers: the same report, and the tables change.
    const Outcome real = Run("exportar", seneca_2027_, answers);
    ASSERT_EQ(real.code, kExitOk) << real.err;
    EXPECT_EQ(ReportBeforeSummary(real.out), ReportBeforeSummary(dry.out));
    std::string lists = ReportLists(dry.out);
    const std::string prepared =
        "Filas preparadas en cada tabla (no se han guardado en la carpeta de trabajo):";
    ASSERT_NE(lists.find(prepared), std::string::npos);
    lists.replace(lists.find(prepared), prepared.size(), "Filas escritas en cada tabla:");
    EXPECT_EQ(ReportLists(real.out), lists);
    const Snapshot after = Take(ktemp_);
    EXPECT_NE(after.at("PERIODOS.DBF"), before.at("PERIODOS.DBF"));
    EXPECT_NE(after.at("CURSOST2.DBF"), before.at("CURSOST2.DBF"));
  }
}

// Without the levels the export cannot end: comprobar says why, exits with 1,
// and still changes nothing.
TEST_F(DryRun, AnExportThatWouldFailExits1WithTheReasonAndChangesNothing) {
  EarlierExports();
  const Snapshot before = Take(ktemp_);
  const Outcome dry = Run("comprobar", seneca_2027_, {"--no-recuperar"});
  EXPECT_EQ(dry.code, kExitFailed);
  EXPECT_NE(dry.err.find("Error: ¡Atención! Falta algún Dato"), std::string::npos) << dry.err;
  EXPECT_NE(dry.err.find("Indíquelos en el fichero de niveles (--niveles)."), std::string::npos);
  EXPECT_NE(dry.err.find("\nLa exportación no se completaría."), std::string::npos) << dry.err;
  EXPECT_EQ(Take(ktemp_), before);
}

// A folder a killed run left half way is put right by the claim of any run,
// comprobar's too: it says what it did instead of claiming it changed nothing.
TEST_F(DryRun, SaysWhatItPutRightBeforeItBegan) {
  EarlierExports();
  const Snapshot before = Take(ktemp_);
  // An export killed while its old tables went aside.
  const fs::path staging = ktemp_ / ".transtesmora-k1ll3d";
  fs::create_directories(staging / "aside");
  std::ofstream(staging / "aside" / "tablas.txt") << "PROFT sustituida\n";
  fs::rename(ktemp_ / "PROFT.DBF", staging / "aside" / "PROFT.DBF");
  std::ofstream(ktemp_ / ".CURSOST2.DBF.12345.tmp") << "half";

  const Outcome dry = Run("comprobar", seneca_2027_, {"--niveles", other_levels_.string()});
  EXPECT_EQ(dry.code, kExitOk) << dry.err;
  EXPECT_NE(dry.out.find("\nCarpeta de trabajo:\n"
                         "  Se ha deshecho el cambio de tablas que un trabajo interrumpido dejó a "
                         "medias: vuelven las tablas anteriores PROFT.\n"
                         "  Se ha quitado la carpeta provisional .transtesmora-k1ll3d, que dejó "
                         "un trabajo interrumpido.\n"
                         "  Se ha quitado el archivo provisional .CURSOST2.DBF.12345.tmp, que "
                         "dejó un trabajo interrumpido.\n"),
            std::string::npos)
      << dry.out;
  EXPECT_EQ(dry.out.find("No se ha cambiado nada en la carpeta de trabajo"), std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("\nLa exportación se completaría. Aparte de lo reparado al empezar (ver "
                         "«Carpeta de trabajo»), no se ha cambiado nada en la carpeta de "
                         "trabajo.\n"),
            std::string::npos)
      << dry.out;
  EXPECT_EQ(Take(ktemp_), before);
}

}  // namespace
}  // namespace tt::cli

#endif  // TT_SAMPLE_DIR
