// Takes the pictures of the windows used by the help pages and the README:
//   tt_app_screenshots <folder>
// Run it under an X server (e.g. Xvfb) so fonts render as users see them. The
// windows show sample content; nothing is written but the PNG files (the sample
// school's export and import run in a temporary working folder, for the pictures of
// their reports). The help viewer is taken too (ayuda.png) when the help pages are
// beside the tool, as the build puts them.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/control_cursos.h"
#include "app/course_grid.h"
#include "app/course_table_model.h"
#include "app/help_desk.h"
#include "app/main_form.h"
#include "app/plantillas.h"
#include "app/qt_screen.h"
#include "app/run_report.h"
#include "exchange/workspace.h"
#include "export/export_run.h"
#include "fake_course_editor.h"
#include "import/import_run.h"
#include "sample_levels.h"
#include "support/scripted_interlocutor.h"
#ifdef TT_HAVE_STANDIN
#include "timetable.h"
#endif

namespace {

void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Save(QWidget& window, const QDir& folder, const char* name) {
  window.show();
  window.raise();
  Settle(400);
  const QString path = folder.filePath(QString::fromLatin1(name));
  const bool ok = window.grab().save(path, "PNG");
  std::printf("%s %s\n", ok ? "escrita" : "ERROR", path.toLocal8Bit().constData());
  window.hide();
  return ok;
}

// Stands in for the person in the course dialog: answers nothing.
class Quiet : public tt::Interlocutor {
 public:
  void Message(const std::string&) override {}
  bool Confirm(const std::string&, const std::string&) override { return false; }
  std::optional<std::filesystem::path> ChooseFile(tt::DocumentKind) override {
    return std::nullopt;
  }
};

// The sample school's export, its timetable from the stand-in and its import, in
// `working`; the results of the runs that completed.
std::vector<std::pair<const char*, tt::RunResult>> SampleRuns(
    const std::filesystem::path& working) {
  const std::filesystem::path sample = TT_SAMPLE_DIR;
  const std::filesystem::path documents = working / "seneca";
  std::filesystem::create_directories(documents);
  for (const char* name : {"seneca.xml", "planificacion.xml"})
    std::filesystem::copy_file(sample / name, documents / name);
  tt::testing::ScriptedInterlocutor person;
  person.seneca = documents / "seneca.xml";
  person.planificacion = documents / "planificacion.xml";
  person.frames = {std::vector<size_t>{0, 1}};
  person.courses = tt::testing::LevelsFrom(sample / "niveles.txt");
  std::vector<std::pair<const char*, tt::RunResult>> runs;
  tt::SessionState session;
  tt::RunResult exported = tt::RunExport(person, session, {working, TT_SENEMATERIAS_FILE});
  if (exported.outcome != tt::RunOutcome::Completed) {
    std::fprintf(stderr, "la exportación del ejemplo no ha terminado: %s\n",
                 exported.error.c_str());
    return runs;
  }
  runs.emplace_back("informe-exportacion.png", std::move(exported));
#ifdef TT_HAVE_STANDIN
  standin::PlanStats stats;
  standin::WriteSoluc(working, standin::PlanTimetable(working, stats));
  tt::RunResult imported = tt::RunImport(person, session, {working});
  if (imported.outcome == tt::RunOutcome::Completed)
    runs.emplace_back("informe-importacion.png", std::move(imported));
  else
    std::fprintf(stderr, "la importación del ejemplo no ha terminado: %s\n",
                 imported.error.c_str());
#endif
  return runs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: tt_app_screenshots <carpeta>\n");
    return 2;
  }
  // The working folder shows as "~/.wine/drive_c/KTEMP" under a home of our own, or,
  // on Windows, as C:\KTEMP (which shows "(no existe)" where it does not).
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  QDir(home.path()).mkpath(QStringLiteral(".wine/drive_c/KTEMP"));

  QApplication app(argc, argv);
  QTranslator qt_spanish;
  if (qt_spanish.load(QStringLiteral("qtbase_es"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt_spanish);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  bool ok = true;

  // The working folder as the program finds it: C:\KTEMP on Windows, the Wine
  // prefix's under the home of our own elsewhere.
  qunsetenv("KTEMP");
  qunsetenv("WINEPREFIX");
  tt::app::MainFormConfig config;
  config.working_folder = tt::DefaultWorkingFolder();
  tt::app::TMForm form(config);
  ok &= Save(form, folder, "ventana-principal.png");

  Quiet quiet;
  tt::app::testing::FakeCourseEditor editor(tt::app::testing::SampleCourses());
  {
    tt::app::TControlCursos dialog(editor, false, quiet, nullptr, nullptr);
    dialog.Prepare();
    // As the sample school's export says it before the dialog opens.
    dialog.SetFound(QString::fromUtf8(
        "Encontrado: 45 profesores, 15 cursos, 20 grupos, 122 materias, 2 marcos horarios, 328 "
        "asignaciones de la planificación"));
    ok &= Save(dialog, folder, "cursos.png");
  }
  {
    // A level typed in small letters: both of its warnings show.
    tt::app::testing::FakeCourseEditor warned(tt::app::testing::SampleCourses());
    warned.SetNivel(3, "eso");
    warned.SetCurso(3, "4");
    tt::app::TControlCursos dialog(warned, false, quiet, nullptr, nullptr);
    dialog.Prepare();
    ok &= Save(dialog, folder, "cursos-avisos.png");
  }
  {
    // The dialog shown again after OK with data missing, as the person sees it.
    tt::app::TControlCursos dialog(editor, true, quiet, nullptr, nullptr);
    dialog.Prepare();
    ok &= Save(dialog, folder, "cursos-repetido.png");
  }
  {
    tt::app::TPlantillas dialog(tt::app::testing::SampleFrames(), quiet, nullptr, nullptr);
    auto* keys = dialog.findChild<QListWidget*>(QStringLiteral("ListBox2"));
    keys->item(0)->setSelected(true);
    keys->item(2)->setSelected(true);
    dialog.ShowFrame(0);
    ok &= Save(dialog, folder, "marcos.png");
  }
  const QString help_folder =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
  if (QFileInfo::exists(QDir(help_folder).filePath(QStringLiteral("index.html")))) {
    tt::app::HelpWindow help(help_folder, nullptr);
    help.setAttribute(Qt::WA_DeleteOnClose, false);
    help.ShowPage(QStringLiteral("index.html"));
    ok &= Save(help, folder, "ayuda.png");
  }
  {
    QTemporaryDir work;
    const auto runs = SampleRuns(tt::app::PathOf(work.path()) / "KTEMP");
    ok &= !runs.empty();
    for (const auto& [name, result] : runs) {
      tt::app::RunReportWindow report(result, std::string(name) == "informe-exportacion.png",
                                      nullptr, nullptr);
      ok &= Save(report, folder, name);
      // The import's check for Séneca with its changes, and its whole report with
      // the check of the timetable.
      if (std::string(name) == "informe-importacion.png") {
        auto* tabs = report.findChild<QTabWidget*>(QStringLiteral("Pestanas"));
        auto* review = report.findChild<QWidget*>(QStringLiteral("ParaSeneca"));
        auto* whole = report.findChild<QWidget*>(QStringLiteral("InformeCompleto"));
        ok &= tabs != nullptr && review != nullptr && whole != nullptr;
        if (tabs != nullptr && review != nullptr && whole != nullptr) {
          tabs->setCurrentWidget(review);
          ok &= Save(report, folder, "informe-seneca.png");
          tabs->setCurrentWidget(whole);
          ok &= Save(report, folder, "informe-completo.png");
        }
      }
    }
  }
  return ok ? 0 : 1;
}
