// The programs on a Spanish desktop, where the C locale writes numbers with a
// decimal comma: the desktop program takes the user's locale at start-up. Its
// export and import (through the test hook, TT_RESPUESTAS_PRUEBA) and the batch
// tool's, all under es_ES.UTF-8, must leave the very tables and document that the
// batch tool leaves under the C locale; only the dates may differ.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <locale.h>
#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "support/temp_folder.h"
#include "timetable.h"

namespace {

namespace fs = std::filesystem;
using tt::testing::ReadFile;

const fs::path kSample = TT_SAMPLE_DIR;
constexpr const char* kSpanish = "es_ES.UTF-8";

bool SpanishLocaleExists() {
  locale_t spanish = newlocale(LC_ALL_MASK, kSpanish, nullptr);
  if (spanish == nullptr) return false;
  freelocale(spanish);
  return true;
}

std::string FirstLine(const fs::path& file) {
  std::string line;
  std::ifstream in(file);
  std::getline(in, line);
  return line;
}

// The run's report, with its dates and times and the run's own folder set aside.
std::string Report(const fs::path& working) {
  std::string text = ReadFile(working / tt::kReportFile);
  const std::string folder = working.parent_path().string();
  for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
    text.replace(at, folder.size(), "CARPETA");
  return std::regex_replace(text, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"), "FECHA");
}

// What a run leaves that must not differ: every table, with its header's date of
// last update (bytes 1-3) set aside, the document for Séneca without its fecha, and
// the import's report.
std::map<std::string, std::string> Outcome(const fs::path& working, const fs::path& documents) {
  std::map<std::string, std::string> files{{tt::kReportFile, Report(working)}};
  for (const auto& entry : fs::directory_iterator(working)) {
    if (entry.path().extension() != ".DBF") continue;
    std::string bytes = ReadFile(entry.path());
    if (bytes.size() > 4) bytes.replace(1, 3, "fec");
    files[entry.path().filename().string()] = bytes;
  }
  const std::string document = ReadFile(documents / "ResultadoTesmoraseneca.xml");
  files["ResultadoTesmoraseneca.xml"] =
      std::regex_replace(document, std::regex(" fecha=\"[^\"]*\""), "");
  return files;
}

// Both outcomes hold the same files, each with the same bytes.
void ExpectSame(const std::map<std::string, std::string>& actual,
                const std::map<std::string, std::string>& expected) {
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      ADD_FAILURE() << "falta " << name;
      continue;
    }
    const auto [ours, theirs] =
        std::mismatch(found->second.begin(), found->second.end(), bytes.begin(), bytes.end());
    EXPECT_TRUE(ours == found->second.end() && theirs == bytes.end())
        << name << " difiere desde el byte " << (ours - found->second.begin()) << ": \""
        << found->second.substr(ours - found->second.begin(), 40) << "\" en lugar de \""
        << bytes.substr(theirs - bytes.begin(), 40) << "\"";
  }
  for (const auto& [name, bytes] : actual) EXPECT_TRUE(expected.count(name)) << "sobra " << name;
}

class SpanishDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SpanishLocaleExists())
        << "falta la configuración regional " << kSpanish << ": la genera scripts/install-deps.sh";
    ASSERT_TRUE(dir_.isValid());
    root_ = tt::PathFromText(dir_.path().toStdString());
    // The desktop program writes Tempolix.ini beside itself and reads the subject
    // catalogue from there: a copy of it, in this test's folder.
    exe_ = root_ / "TransTesmoraPlanif";
    fs::copy_file(TT_APP_EXE, exe_);
    fs::copy_file(TT_SENEMATERIAS_FILE, root_ / "SENEMATERIAS.DBF");
  }

  // A working folder and the sample's documents in `name`.
  fs::path Prepare(const std::string& name) {
    const fs::path working = root_ / name / "KTEMP";
    fs::create_directories(working / "seneca");
    for (const char* file : {"seneca.xml", "planificacion.xml"})
      fs::copy_file(kSample / file, working / "seneca" / file);
    return working;
  }

  QProcessEnvironment Environment(const char* locale) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LC_ALL", "LC_NUMERIC"})
      env.insert(QString::fromLatin1(name), QString::fromLatin1(locale));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
    return env;
  }

  // Runs a program to its end; its exit code, with what it printed on failure.
  int Run(const fs::path& program, const std::vector<std::string>& args,
          const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments;
    for (const std::string& arg : args) arguments << QString::fromStdString(arg);
    process.start(QString::fromStdString(tt::PathText(program)), arguments);
    if (!process.waitForFinished(120000)) {
      process.kill();
      process.waitForFinished(3000);
      ADD_FAILURE() << program << " no termina";
      return -1;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
      ADD_FAILURE() << program << ": " << process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  void BatchExport(const fs::path& working, const char* locale) {
    const fs::path documents = working / "seneca";
    Run(TT_CLI_EXE,
        {"exportar", "--ktemp", working.string(), "--seneca", (documents / "seneca.xml").string(),
         "--planificacion", (documents / "planificacion.xml").string(), "--senematerias",
         TT_SENEMATERIAS_FILE, "--niveles", (kSample / "niveles.txt").string(), "--marcos",
         FirstLine(kSample / "marcos.txt")},
        Environment(locale));
  }

  void BatchImport(const fs::path& working, const char* locale) {
    Run(TT_CLI_EXE,
        {"importar", "--ktemp", working.string(), "--seneca",
         (working / "seneca" / "seneca.xml").string()},
        Environment(locale));
  }

  // The desktop program started by a host for `job`, every box answered from
  // `answers`; under the offscreen platform, where no host window is found and
  // the job runs all the same. A failed job leaves the window open: its error
  // ends the wait.
  void Desktop(const fs::path& working, const std::string& job, const std::string& answers) {
    const fs::path log = working.parent_path() / ("registro-" + job + ".txt");
    const fs::path answers_file = working.parent_path() / ("respuestas-" + job + ".txt");
    std::ofstream(answers_file, std::ios::binary) << "registro: " << log.string() << "\n"
                                                  << answers;
    QProcessEnvironment env = Environment(kSpanish);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KTEMP"), QString::fromStdString(working.string()));
    env.insert(QStringLiteral("TT_RESPUESTAS_PRUEBA"),
               QString::fromStdString(answers_file.string()));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QString::fromStdString(exe_.string()),
                  {QString::fromStdString(job), QStringLiteral("1")});
    for (int waited = 0; waited < 120000 && !program.waitForFinished(200); waited += 200) {
      if (ReadFile(log).find("\nerror: ") != std::string::npos) break;
    }
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(3000);
    }
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("final: Proceso finalizado"), std::string::npos) << text;
    EXPECT_EQ(ReadFile(root_ / "Tempolix.ini"), "[Transformadores]\r\nTransformado=1\r\n") << text;
    fs::remove(root_ / "Tempolix.ini");
  }

  QTemporaryDir dir_;
  fs::path root_, exe_;
};

TEST_F(SpanishDesktopTest, TablesAndDocumentAreThoseOfTheBatchToolUnderC) {
  // The reference: the batch tool under C, with a timetable from the stand-in.
  const fs::path reference = Prepare("c");
  BatchExport(reference, "C");
  const std::string export_report = Report(reference);
  standin::PlanStats stats;
  standin::WriteSoluc(reference, standin::PlanTimetable(reference, stats, 11));
  const fs::path soluc = reference / "SOLUC.DBF";
  BatchImport(reference, "C");
  const auto expected = Outcome(reference, reference / "seneca");
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(expected.count("ASIGT.DBF"));
  ASSERT_FALSE(expected.at("ResultadoTesmoraseneca.xml").empty());

  // The batch tool on a Spanish desktop.
  const fs::path batch = Prepare("lotes");
  BatchExport(batch, kSpanish);
  EXPECT_EQ(Report(batch), export_report);
  fs::copy_file(soluc, batch / "SOLUC.DBF");
  BatchImport(batch, kSpanish);
  {
    SCOPED_TRACE("transtesmora en es_ES.UTF-8");
    ExpectSame(Outcome(batch, batch / "seneca"), expected);
  }

  // The desktop program on a Spanish desktop: the levels of the reference's
  // export are recovered, both frames chosen, the same timetable imported.
  const fs::path desktop = Prepare("escritorio");
  fs::copy_file(reference / "CURSOST2.DBF", desktop / "CURSOST2.DBF");
  const std::string seneca = (desktop / "seneca" / "seneca.xml").string();
  Desktop(desktop, "exportar",
          "archivo: " + seneca +
              "\narchivo: " + (desktop / "seneca" / "planificacion.xml").string() +
              "\nconfirmar: si\ncursos: aceptar\nmarcos: 0 1\n");
  EXPECT_EQ(Report(desktop), export_report);
  fs::copy_file(soluc, desktop / "SOLUC.DBF");
  Desktop(desktop, "importar", "archivo: " + seneca + "\n");
  SCOPED_TRACE("TransTesmoraPlanif en es_ES.UTF-8");
  ExpectSame(Outcome(desktop, desktop / "seneca"), expected);
}

}  // namespace
