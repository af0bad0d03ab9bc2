// Our tables and our reader held to a dBase library we did not write: Free Pascal's
// TDbf, through tdbf-tabla (tests/tdbf). Every table an export leaves, for the
// sample school and for a generated one, must list in TDbf exactly as
// "transtesmora tabla" lists it: fields with type, length and decimals, the number
// of rows and every value. And SOLUC as a program built on TDbf writes it, at
// level 7 and as dBase III, must import to the document that the timetable
// stand-in's SOLUC gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/exit_codes.h"
#include "exchange/dbf_file.h"
#include "schoolgen/school_builder.h"
#include "schoolgen/school_writer.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "timetable.h"

namespace tt::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = TT_SAMPLE_DIR;
const fs::path kSeneMaterias = TT_SENEMATERIAS_FILE;

// Every table an export leaves in the working folder.
const char* const kExportTables[] = {
    "PERIODOS", "CURSOST",    "CURSOST2", "ASIGNOMT",   "ASIGNOMT2", "PROFT",     "AULAT",
    "GRUPOST",  "DIASHORAST", "ASIGT",    "ORIGENES_C", "NIVELES_C", "CUR_NIV_C", "AUTORIZA_C"};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

size_t HeaderLength(const std::string& bytes) {
  return static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
}

class TdbfAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef TT_TDBF_EXE
    FAIL() << "No se ha compilado tdbf-tabla: falta fpc (scripts/install-deps.sh instala "
              "fp-compiler y fp-units-db)";
#else
    ASSERT_TRUE(fs::exists(TT_TDBF_EXE)) << TT_TDBF_EXE;
#endif
    ASSERT_TRUE(fs::exists(kSeneMaterias)) << kSeneMaterias;
    fs::create_directories(ktemp_);
  }

  // What TDbf reads of `table`, in the layout of "transtesmora tabla".
  std::string TdbfListing(const fs::path& table) const {
#ifdef TT_TDBF_EXE
    const fs::path out = dir_ / "tdbf.txt";
    if (testing::RunProgram(TT_TDBF_EXE, {"listar", table.string()}, out) != 0)
      return "tdbf-tabla no puede leer " + table.string();
    return testing::ReadFile(out);
#else
    return {};
#endif
  }

  static std::string OurListing(const fs::path& table) {
    std::ostringstream out, err;
    if (RunCli({"tabla", table.string()}, out, err) != kExitOk) return "error: " + err.str();
    return out.str();
  }

  static void Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    ASSERT_EQ(RunCli(args, out, err), kExitOk) << args[0] << ": " << out.str() << err.str();
  }

  void Export(const fs::path& documents, const fs::path& niveles, const std::string& marcos) {
    seneca_ = documents / "seneca.xml";
    Cli({"exportar", "--ktemp", ktemp_.string(), "--seneca", seneca_.string(), "--planificacion",
         (documents / "planificacion.xml").string(), "--senematerias", kSeneMaterias.string(),
         "--niveles", niveles.string(), "--marcos", marcos});
  }

  void ExportSample() {
    const fs::path documents = dir_ / "documentos";
    fs::create_directories(documents);
    for (const char* name : {"seneca.xml", "planificacion.xml"})
      fs::copy_file(kSample / name, documents / name);
    std::string marcos = testing::ReadFile(kSample / "marcos.txt");
    marcos.erase(marcos.find_last_not_of("\r\n") + 1);
    Export(documents, kSample / "niveles.txt", marcos);
  }

  // Every table of the export read by both, one at a time; and each in the
  // header form of the engine's level-7 files.
  void ExpectTablesReadTheSame() {
    for (const char* table : kExportTables) {
      SCOPED_TRACE(table);
      const fs::path file = ktemp_ / (std::string(table) + ".DBF");
      ASSERT_TRUE(fs::exists(file));
      EXPECT_EQ(TdbfListing(file), OurListing(file));
      const std::string bytes = testing::ReadFile(file);
      ASSERT_GT(bytes.size(), 68u);
      EXPECT_EQ(HeaderLength(bytes), 68 + 48 * ReadDbf(file).fields.size() + 1);
      EXPECT_EQ(bytes[29], 0);
    }
  }

  // The import's document with its date and time left out.
  std::string Import() const {
    const fs::path document = seneca_.parent_path() / "ResultadoTesmoraseneca.xml";
    fs::remove(document);
    std::ostringstream out, err;
    EXPECT_EQ(
        RunCli({"importar", "--ktemp", ktemp_.string(), "--seneca", seneca_.string()}, out, err),
        kExitOk)
        << out.str() << err.str();
    return std::regex_replace(testing::ReadFile(document), std::regex(" fecha=\"[^\"]*\""), "");
  }

  testing::TempFolder dir_;
  const fs::path ktemp_ = dir_ / "KTEMP";
  fs::path seneca_;
};

TEST_F(TdbfAgreement, SampleSchoolTablesReadTheSame) {
  ExportSample();
  if (HasFatalFailure()) return;
  ExpectTablesReadTheSame();
  SCOPED_TRACE("SENEMATERIAS");
  EXPECT_EQ(TdbfListing(kSeneMaterias), OurListing(kSeneMaterias));
}

TEST_F(TdbfAgreement, GeneratedSchoolTablesReadTheSame) {
  const fs::path documents = dir_ / "centro";
  schoolgen::WriteSchool(schoolgen::BuildSchool(0.3), documents);
  Export(documents, documents / "niveles.txt", "8101,8102");
  if (HasFatalFailure()) return;
  ExpectTablesReadTheSame();
}

// A lesson a line for tdbf-tabla: an unplaced lesson's DIA and HORA are left
// unset, as a program that never assigned them leaves them.
std::string LessonLines(const std::vector<standin::Lesson>& lessons) {
  std::string text;
  for (const standin::Lesson& l : lessons) {
    const std::string dia = l.dia ? std::to_string(l.dia) : "";
    const std::string hora = l.dia ? std::to_string(l.hora) : "";
    for (const std::string& value :
         {l.prof, dia, hora, l.marco, l.asig, l.tarea, l.codgrupo, l.aula, l.cconcierto})
      text += value + "\t";
    text.back() = '\n';
  }
  return text;
}

TEST_F(TdbfAgreement, SolucWrittenByTdbfImportsAsTheStandInsDoes) {
  ExportSample();
  if (HasFatalFailure()) return;
  standin::PlanStats stats;
  const std::vector<standin::Lesson> lessons = standin::PlanTimetable(ktemp_, stats, 11);
  ASSERT_GT(stats.unplaced, 0u);
  standin::WriteSoluc(ktemp_, lessons);
  const std::string expected = Import();
  ASSERT_NE(expected.find("HORARIOS_REGULARES"), std::string::npos);
  const std::string ours = testing::ReadFile(ktemp_ / "ASIGT.DBF");

  const fs::path rows = dir_.Write("lecciones.txt", LessonLines(lessons));
  const fs::path soluc = ktemp_ / "SOLUC.DBF";
  for (const char* level : {"7", "3"}) {
    SCOPED_TRACE(std::string("nivel ") + level);
    fs::remove(soluc);
#ifdef TT_TDBF_EXE
    ASSERT_EQ(testing::RunProgram(TT_TDBF_EXE, {"soluc", level, rows.string(), soluc.string()}), 0);
#endif
    EXPECT_EQ(Import(), expected);
    EXPECT_EQ(TdbfListing(soluc), OurListing(soluc));
    const std::string tdbf = testing::ReadFile(soluc);
    ASSERT_GT(tdbf.size(), 68u);
    if (std::string(level) == "7") {
      // TDbf's own level 7 has the header form ours has: the driver named in
      // bytes 32-63 only, and the records right after the terminator.
      EXPECT_EQ(tdbf[0], 0x04);
      EXPECT_EQ(tdbf[29], ours[29]);
      EXPECT_EQ(tdbf.substr(32, 32), ours.substr(32, 32));
      EXPECT_EQ(HeaderLength(tdbf), 68 + 48 * 9 + 1u);
    }
  }
  EXPECT_EQ(FirstLine(OurListing(soluc)),
            "# SOLUC.DBF: " + std::to_string(lessons.size()) + " filas");
}

}  // namespace
}  // namespace tt::cli
