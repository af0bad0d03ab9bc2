#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/exit_codes.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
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

TEST(Cli, HelpVersionAndUsageErrors) {
  Outcome help = Invoke({"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_NE(help.out.find("exportar"), std::string::npos);
  EXPECT_NE(help.out.find("Estados de salida"), std::string::npos);
  Outcome version = Invoke({"--version"});
  EXPECT_EQ(version.code, kExitOk);
  EXPECT_NE(version.out.find(TT_VERSION), std::string::npos);
  EXPECT_EQ(Invoke({"exportar", "--seneca", "a.xml"}).code, kExitUsage);  // --planificacion missing
  EXPECT_EQ(Invoke({"nada"}).code, kExitUsage);
  EXPECT_EQ(
      Invoke({"exportar", "--seneca", "a", "--planificacion", "b", "--recuperar", "--no-recuperar"})
          .code,
      kExitUsage);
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
             {"exportar", "--seneca", present, "--planificacion", missing, "--ktemp", ktemp}}}) {
    Outcome r = Invoke(c.args);
    EXPECT_EQ(r.code, kExitFailed) << c.name;
    EXPECT_NE(r.err.find("No existe archivo"), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out.find("No existe archivo"), std::string::npos) << c.name << ": " << r.out;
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

}  // namespace
}  // namespace tt::cli
