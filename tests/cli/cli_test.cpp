#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "cli/exit_codes.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "support/classic_dbf.h"
#include "support/temp_folder.h"

namespace tt::cli {
namespace {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

Outcome Invoke(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = RunCli(args, out, err);
  return {code, out.str(), err.str()};
}

// The English that the command-line library would print if a text of its own got
// through: its labels, group and type names, and its messages.
std::vector<std::string> EnglishIn(const std::string& text) {
  static const std::regex english(
      R"(\b(Usage|OPTIONS?|Options?|SUBCOMMANDS?|Subcommands?|Positionals?|REQUIRED|[Rr]equired)"
      R"(|Excludes|Needs|Env|TEXT|U?INT|FLOAT|BOOLEAN|Print|Display|message|exit|information)"
      R"(|[Ee]xpected|[Ee]xactly|[Aa]t (least|most)|[Ff]ollowing|argument|arguments|was|were)"
      R"(|not|allowed|[Cc]ould|convert|value|missing|flag|received|got|and|the)\b)");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), english);
       it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

const std::vector<std::string> kNothing;

TEST(Cli, TheHelpOfEveryCommandIsInSpanish) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"-h"},
                                             {"exportar", "--help"},
                                             {"comprobar", "--help"},
                                             {"importar", "--help"},
                                             {"restaurar", "--help"},
                                             {"tabla", "-h"}}) {
    const Outcome help = Invoke(args);
    SCOPED_TRACE(args.front());
    EXPECT_EQ(help.code, kExitOk);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(EnglishIn(help.out), kNothing) << help.out;
    EXPECT_NE(help.out.find("Uso: transtesmora"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Muestra esta ayuda y termina"), std::string::npos) << help.out;
  }
  const std::string root = Invoke({"--help"}).out;
  for (const char* command : {"exportar", "comprobar", "importar", "restaurar", "tabla"}) {
    EXPECT_NE(root.find("\n  " + std::string(command) + " "), std::string::npos) << command;
  }
  EXPECT_NE(root.find("Muestra la versión del programa y termina"), std::string::npos);
  EXPECT_NE(Invoke({"tabla", "--help"}).out.find("fichero TEXTO OBLIGATORIO"), std::string::npos);
  EXPECT_NE(Invoke({"comprobar", "--help"}).out.find("--recuperar Excluye: --no-recuperar"),
            std::string::npos);
  const Outcome version = Invoke({"--version"});
  EXPECT_EQ(version.code, kExitOk);
  EXPECT_EQ(version.out, std::string("transtesmora ") + TT_VERSION + "\n");
}

// The list in --help comes from the table the tool maps the outcomes through:
// every status there, once, with its own value.
TEST(Cli, TheHelpListsEveryExitStatusOfTheTable) {
  const std::string help = Invoke({"--help"}).out;
  const size_t section = help.find("Estados de salida:\n");
  ASSERT_NE(section, std::string::npos) << help;
  std::set<int> values;
  for (const ExitStatus& status : ExitStatuses()) {
    EXPECT_TRUE(values.insert(status.code).second) << status.code;
    const std::regex line("\n  " + std::to_string(status.code) + "  " + status.name + " +" +
                          std::regex_replace(status.meaning, std::regex(R"([()])"), R"(\$&)") +
                          "\n");
    EXPECT_TRUE(std::regex_search(help.substr(section), line)) << status.name << "\n" << help;
  }
  EXPECT_EQ(values,
            (std::set<int>{kExitOk, kExitFailed, kExitUsage, kExitFileMissing, kExitAbandoned}));
}

// Each outcome of a run has its own status; a usage error has one no run gives.
TEST(Cli, EachOutcomeEndsWithItsOwnExitStatus) {
  const std::vector<std::pair<RunOutcome, ExitCode>> cases = {
      {RunOutcome::Completed, kExitOk},        {RunOutcome::Failed, kExitFailed},
      {RunOutcome::Stopped, kExitFailed},      {RunOutcome::FileMissing, kExitFileMissing},
      {RunOutcome::Abandoned, kExitAbandoned},
  };
  for (const auto& [outcome, code] : cases) {
    EXPECT_EQ(ExitCodeFor(outcome), code) << static_cast<int>(outcome);
  }
  EXPECT_EQ(kExitOk, 0);
  EXPECT_EQ(kExitFailed, 1);
  EXPECT_EQ(kExitUsage, 2);
  EXPECT_EQ(kExitFileMissing, 3);
  EXPECT_EQ(kExitAbandoned, 4);
}

// Mistakes on the command line are told in Spanish, naming what is wrong, with
// the command whose help to read; nothing runs.
TEST(Cli, UsageErrorsAreToldInSpanishAndEndWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::string command;
  };
  const std::vector<Case> cases = {
      {{"exportar", "--seneca", "a.xml"},
       "Falta la opción obligatoria --planificacion",
       "exportar "},
      {{"comprobar", "--planificacion", "b.xml"},
       "Falta la opción obligatoria --seneca",
       "comprobar "},
      {{"tabla"}, "Falta el argumento obligatorio fichero", "tabla "},
      {{"nada"}, "Argumento no reconocido: nada", ""},
      {{"--ktemp", "x"}, "Argumentos no reconocidos: --ktemp x", ""},
      {{"tabla", "a.dbf", "b.dbf"}, "Argumento no reconocido: b.dbf", "tabla "},
      {{"importar", "--seneca"}, "La opción --seneca necesita un valor", "importar "},
      {{"importar", "--seneca", "a.xml", "--seneca", "b.xml"},
       "La opción --seneca admite como máximo 1 valor y ha recibido 2",
       "importar "},
      {{"tabla", "--csv=quizá", "a.dbf"},
       "El valor \"quizá\" no es válido para la opción --csv",
       "tabla "},
      {{"exportar", "--seneca", "a", "--planificacion", "b", "--recuperar", "--no-recuperar"},
       "Las opciones --recuperar y --no-recuperar no pueden darse juntas",
       "exportar "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome r = Invoke(c.args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Error: " + c.message + ".\nPruebe 'transtesmora " + c.command + "--help'.\n");
    EXPECT_EQ(EnglishIn(r.err), kNothing);
  }
}

TEST(Cli, MissingWorkingFolderIsAClearError) {
  testing::TempFolder dir;
  Outcome r = Invoke({"importar", "--seneca", "x.xml", "--ktemp", (dir / "no-existe").string()});
  EXPECT_EQ(r.code, kExitFailed);
  EXPECT_NE(r.err.find("no-existe"), std::string::npos);
}

// A script keeps the errors apart from the progress: what went wrong goes to
// standard error, the prompts that led there stay on standard output.
TEST(Cli, MissingDocumentIsReportedOnStandardError) {
  testing::TempFolder dir;
  const std::string ktemp = (dir / "KTEMP").string();
  std::filesystem::create_directories(ktemp);
  const std::string missing = (dir / "no-existe.xml").string();
  const std::string present = dir.Write("presente.xml", "<SERVICIO/>").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  for (const Case& c :
       {Case{"importar", {"importar", "--seneca", missing, "--ktemp", ktemp}},
        Case{"exportar sin Séneca",
             {"exportar", "--seneca", missing, "--planificacion", present, "--ktemp", ktemp}},
        Case{"exportar sin Planificación",
             {"exportar", "--seneca", present, "--planificacion", missing, "--ktemp", ktemp}},
        Case{"comprobar sin Séneca",
             {"comprobar", "--seneca", missing, "--planificacion", present, "--ktemp", ktemp}}}) {
    Outcome r = Invoke(c.args);
    EXPECT_EQ(r.code, kExitFileMissing) << c.name;
    EXPECT_NE(r.err.find("No existe archivo"), std::string::npos) << c.name << ": " << r.err;
    // Standard output has it only in the closing report, which says how the run ended.
    const std::string before_report = r.out.substr(0, r.out.find("INFORME DE TRANSTESMORA"));
    EXPECT_EQ(before_report.find("No existe archivo"), std::string::npos)
        << c.name << ": " << r.out;
    EXPECT_NE(r.out.find("\nResultado: No existe archivo."), std::string::npos) << c.name;
    EXPECT_NE(r.out.find("Seleccione ahora"), std::string::npos) << c.name << ": " << r.out;
  }
}

TEST(Cli, TablaListsFieldsAndRowsInUtf8) {
  testing::TempFolder dir;
  {
    Table t = Table::Create(dir.path(), layouts::Periodos());
    t.Append();
    t.SetText("CURSOANNO", "2026");
    t.SetText("F_INICIO", "15/09/2026");
    t.Append();
    t.SetText("F_FIN",
              "Espa\xF1"
              "a, s\xED");
    t.Post();
    t.Close();
  }
  Outcome tabs = Invoke({"tabla", (dir / "PERIODOS.DBF").string()});
  EXPECT_EQ(tabs.code, kExitOk) << tabs.err;
  EXPECT_NE(tabs.out.find("CURSOANNO\tF_INICIO\tF_FIN\n2026\t15/09/2026\t\n"), std::string::npos)
      << tabs.out;
  EXPECT_NE(tabs.out.find("\t\tEspaña, sí\n"), std::string::npos);
  Outcome csv = Invoke({"tabla", "--csv", (dir / "PERIODOS.DBF").string()});
  EXPECT_NE(csv.out.find(",,\"España, sí\"\n"), std::string::npos) << csv.out;
  EXPECT_EQ(Invoke({"tabla", (dir / "NO.DBF").string()}).code, kExitFailed);
}

// What other programs leave: numbers never set filled with NUL bytes show as
// nothing, and doubles in the fewest digits that are exactly them.
TEST(Cli, TablaShowsOtherProgramsNumbersAsTheyAre) {
  testing::TempFolder dir;
  const std::vector<testing::RawField> fields{{"DIA", 'N', 3}, {"HORAS", 'N', 6, 2}};
  const std::string nul(3, '\0');
  dir.Write("SOLUC.DBF",
            testing::ClassicDbf(0x03, fields, {" " + nul + "  4.50", " " + nul + nul + nul}));
  Outcome tabs = Invoke({"tabla", (dir / "SOLUC.DBF").string()});
  EXPECT_EQ(tabs.code, kExitOk) << tabs.err;
  EXPECT_NE(tabs.out.find("DIA\tHORAS\n\t4.5\n\t\n"), std::string::npos) << tabs.out;
  EXPECT_EQ(tabs.out.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace tt::cli
