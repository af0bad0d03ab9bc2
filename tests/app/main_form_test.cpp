#include "app/main_form.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include <fstream>
#include <functional>
#include <iterator>

#include "app/qt_screen.h"
#include "box_answering.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"
#include "fake_screen.h"
#include "support/case_name.h"

namespace tt::app {
namespace {

using testing::FakeScreen;

// Fixture: a temporary folder holding the KTEMP working folder and the path of Tempolix.ini, plus
// counters the runners and on_closed raise.
class MainFormTest : public ::testing::Test {
 protected:
  // The working folder must exist before any window is made, or a run stops before its runner (see
  // MissingWorkingFolderStopsBeforeTheRun). The ini is only a path and is not created, so tests
  // can tell whether the window wrote it.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    working_ = PathOf(dir_.path()) / "KTEMP";
    std::filesystem::create_directories(working_);
    ini_ = PathOf(dir_.path()) / "Tempolix.ini";
  }

  // A window whose runs return `outcome` (and count their calls).
  // `adjust` may change the settings before the window is made.
  std::unique_ptr<TMForm> Make(std::vector<std::string> args, tt::RunOutcome outcome,
                               const std::function<void(MainFormConfig&)>& adjust = {}) {
    MainFormConfig config;
    // An empty argument list gives stand-alone mode; {"nada", "1a2b"} gives host mode with no job.
    config.start = ParseCommandLine(args);
    config.working_folder = working_;
    config.result_file = ini_;
    config.help_folder = dir_.path();
    // Every close of the window raises quits_, so tests can check that a window closed exactly
    // once.
    config.on_closed = [this] { ++quits_; };
    // The export runner records the folder it was given and sets session.seneca_file, so a later
    // import can show that the session carries over between runs.
    config.runners.exportar = [this, outcome](tt::ExportInterlocutor& person,
                                              tt::SessionState& session,
                                              const tt::ExportSettings& settings) {
      ++exports_;
      seen_folder_ = settings.working_folder;
      session.seneca_file = "/datos/seneca.xml";
      person.Busy(true);  // left on on purpose: the window takes it down
      return Result(outcome);
    };
    // The import runner records the session path it receives.
    config.runners.importar = [this, outcome](tt::Interlocutor&, tt::SessionState& session,
                                              const tt::ImportSettings&) {
      ++imports_;
      seen_session_ = session.seneca_file;
      return Result(outcome);
    };
    // adjust runs last, so it can wrap or replace runners already set, as
    // AHostJobWritesZeroWhenItStarts does with the export runner.
    if (adjust) adjust(config);
    // Every box the window shows is recorded in screen_.
    return std::make_unique<TMForm>(std::move(config), &screen_);
  }
  // Only Failed carries an error text, which tests compare with screen_.errors[0]. Only Completed
  // carries a diagnostic, whose "123" tests look for in the final box's details. Every other
  // outcome returns a bare result.
  static tt::RunResult Result(tt::RunOutcome outcome) {
    tt::RunResult r;
    r.outcome = outcome;
    if (outcome == tt::RunOutcome::Failed) r.error = "Error de prueba";
    if (outcome == tt::RunOutcome::Completed)
      r.diagnostics.Add("MATERIAS", "materia no encontrada", "123");
    return r;
  }
  // Dereferences the findChild result, so the button name must exist; WindowAsLaidOut checks all
  // four names.
  static bool Enabled(TMForm& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled();
  }
  // Reads the whole file in binary so the "\r\n" line ends compare byte for byte.
  std::string Ini() const {
    std::ifstream in(ini_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void ShowAndSettle(TMForm& form) {
    form.show();
    // The 50 ms wait lets the event loop deliver the show, which is when a host job starts (see
    // HostStartsTheNamedJobWhenFirstShown).
    QTest::qWait(50);
  }

  QTemporaryDir dir_;
  std::filesystem::path working_, ini_;
  // Records errors, final boxes, messages, questions and restore offers, and supplies
  // restore_answer and confirm_answers.
  FakeScreen screen_;
  int exports_ = 0, imports_ = 0, quits_ = 0;
  std::filesystem::path seen_folder_, seen_session_;
  // Set after Make in TheProgressLineIsClearedByANewRunAndByARestore, so a runner can read the
  // label of the very window it runs in.
  std::function<std::string()> form_progress_;
};

TEST_F(MainFormTest, WindowAsLaidOut) {
  auto form = Make({}, tt::RunOutcome::Completed);
  EXPECT_EQ(form->windowTitle(),
            QString::fromUtf8("Exportar e importar datos entre Tempolix y Planificación (ULMO)"));
  // The size it was laid out with, where texts are measured with a real font
  // (Qt's offscreen windows under Wine have none and measure boxes).
  if (!QFontDatabase::families().isEmpty()) {
    EXPECT_EQ(form->size(), QSize(632, 266));
  }
  // Equal minimum and maximum sizes: the window cannot be resized.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  for (const char* name : {"BExportar", "BImportar", "BClose", "Button1"})
    ASSERT_NE(form->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("BClose"))->text(),
            QStringLiteral("&Salir"));
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("Button1"))->text(),
            QStringLiteral("F1 AYUDA"));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
            QString::fromUtf8("TransTempolixPlanificación para QB40 V-1.1"));
  EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("LabelCarpeta"))
                  ->text()
                  .contains(QStringLiteral("KTEMP")));
  // A fixed window: no maximise button, whatever the window manager would add.
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(form->windowIcon().isNull());
  // The icon is checked for three sizes.
  EXPECT_EQ(form->windowIcon().availableSizes().size(), 3);
}

// A large school's progress line keeps its beginning (which table, how many
// rows), stays clear of the help button, and shows whole in its tooltip.
TEST_F(MainFormTest, LongProgressLineKeepsItsBeginningAndClearsTheHelpButton) {
  auto form = Make({}, tt::RunOutcome::Completed);
  ShowAndSettle(*form);
  auto* label = form->findChild<QLabel*>(QStringLiteral("LabelProgreso"));
  auto* help = form->findChild<QPushButton*>(QStringLiteral("Button1"));
  ASSERT_NE(label, nullptr);
  const QString line = QStringLiteral(
      "HORARIOS_REGULARES: 45 profesores, 12345 sesiones, 678 actividades, 90 grupos, "
      "1234 tramos, 56 dependencias");
  // The line is too wide for the label, so the label shows only its start.
  form->ShowProgress(line);
  EXPECT_TRUE(label->text().startsWith(QStringLiteral("HORARIOS_REGULARES: 45 ")))
      << label->text().toStdString();
  // A shorter text proves that the line was cut, and the next check proves the cut text fits the
  // label's width.
  EXPECT_LT(label->text().size(), line.size());
  EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
  EXPECT_EQ(label->toolTip(), line);
  EXPECT_FALSE(label->geometry().intersects(help->geometry()));

  // A short line shows whole afterwards, so the cut from the long line does not stick.
  form->ShowProgress(QStringLiteral("PERIODOS: 1"));
  EXPECT_EQ(label->text(), QStringLiteral("PERIODOS: 1"));
}

// Every way a run can end, stand-alone and in host mode, through the buttons.
struct OutcomeCase {
  const char* name;
  tt::RunOutcome outcome;
  // host picks the {"nada", "1a2b"} command line; estado is the expected EstadoTransformado value.
  bool host;
  int estado;
  // buttons_enabled is whether export and import stay usable after the run; closes is whether the
  // window closes itself without a click on close.
  bool buttons_enabled;
  bool closes;
  // error_shown and final_shown are whether an error box or a "Proceso finalizado" box appears.
  bool error_shown;
  bool final_shown;
};

// The fixture combined with the OutcomeCase parameter.
class MainFormOutcomeTest : public MainFormTest,
                            public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(MainFormOutcomeTest, RunEndDecidesStateButtonsAndClosing) {
  const OutcomeCase& c = GetParam();
  // A first argument that is no job word: host mode without a job of its own.
  auto form = Make(c.host ? std::vector<std::string>{"nada", "1a2b"} : std::vector<std::string>{},
                   c.outcome);
  ShowAndSettle(*form);
  // Host mode counts both arguments; stand-alone counts none.
  EXPECT_EQ(form->NumParametros(), c.host ? 2 : 0);
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::LeftButton);
  EXPECT_EQ(exports_, 1);
  EXPECT_EQ(seen_folder_, working_);
  // The export runner leaves the screen busy, so this checks that the window cleared it.
  EXPECT_FALSE(screen_.IsBusy());
  EXPECT_EQ(form->EstadoTransformado(), c.estado);
  EXPECT_EQ(Enabled(*form, "BExportar"), c.buttons_enabled);
  EXPECT_EQ(Enabled(*form, "BImportar"), c.buttons_enabled);
  // A disabled button says why.
  for (const char* name : {"BExportar", "BImportar"}) {
    // The tooltip is empty exactly when the button is enabled.
    EXPECT_EQ(form->findChild<QPushButton*>(QString::fromLatin1(name))->toolTip().isEmpty(),
              c.buttons_enabled)
        << name;
  }
  EXPECT_EQ(quits_, c.closes ? 1 : 0);
  EXPECT_EQ(!screen_.errors.empty(), c.error_shown);
  if (c.error_shown) {
    EXPECT_EQ(screen_.errors[0], "Error de prueba");
  }
  ASSERT_EQ(screen_.finals.size(), c.final_shown ? 1u : 0u);
  if (c.final_shown) {
    EXPECT_EQ(screen_.finals[0], "Proceso finalizado");
    EXPECT_NE(screen_.final_details[0].find("123"), std::string::npos);
  }
  // A window that did not close itself is closed here, so either way exactly one close is
  // expected.
  if (!c.closes) form->close();
  EXPECT_EQ(quits_, 1);
  if (c.host) {
    // Host mode writes the estado at close, e.g. FileMissingHost writes "Transformado=-1".
    // Stand-alone mode writes no file at all.
    EXPECT_EQ(Ini(), "[Transformadores]\r\nTransformado=" + std::to_string(c.estado) + "\r\n");
  } else {
    EXPECT_FALSE(std::filesystem::exists(ini_));
  }
}

// For example, FileMissingHost expects estado -1, enabled buttons and a self-close, while
// FileMissingAlone keeps estado 0 and stays open. ForcedExit closes in both modes. Failed shows
// the error and stays open in both modes.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, MainFormOutcomeTest,
    ::testing::Values(
        OutcomeCase{"CompletedAlone", tt::RunOutcome::Completed, false, 1, false, false, false,
                    true},
        OutcomeCase{"CompletedHost", tt::RunOutcome::Completed, true, 1, false, true, false, true},
        OutcomeCase{"FileMissingAlone", tt::RunOutcome::FileMissing, false, 0, true, false, false,
                    false},
        OutcomeCase{"FileMissingHost", tt::RunOutcome::FileMissing, true, -1, true, true, false,
                    false},
        OutcomeCase{"CancelledAlone", tt::RunOutcome::Cancelled, false, 0, true, false, false,
                    false},
        OutcomeCase{"CancelledHost", tt::RunOutcome::Cancelled, true, -1, true, true, false, false},
        OutcomeCase{"AbandonedAlone", tt::RunOutcome::Abandoned, false, 0, true, false, false,
                    false},
        OutcomeCase{"AbandonedHost", tt::RunOutcome::Abandoned, true, 0, true, true, false, false},
        OutcomeCase{"ForcedExitAlone", tt::RunOutcome::ForcedExit, false, 0, true, true, false,
                    false},
        OutcomeCase{"ForcedExitHost", tt::RunOutcome::ForcedExit, true, 0, true, true, false,
                    false},
        OutcomeCase{"StoppedHost", tt::RunOutcome::Stopped, true, 0, true, false, false, false},
        OutcomeCase{"FailedAlone", tt::RunOutcome::Failed, false, 0, true, false, true, false},
        OutcomeCase{"FailedHost", tt::RunOutcome::Failed, true, 0, true, false, true, false}),
    tt::testing::CaseName());

TEST_F(MainFormTest, HostStartsTheNamedJobWhenFirstShown) {
  // Expected export and import counts and NumParametros for each command line.
  struct Case {
    std::vector<std::string> args;
    int exports, imports, parametros;
  };
  // The job word ignores case ("IMPORTAR" starts an import) and "nada" starts nothing. One
  // argument or three leave stand-alone mode (0 parameters) and start no job.
  for (const Case& c : {Case{{"exportar", "10"}, 1, 0, 2}, Case{{"IMPORTAR", "aB"}, 0, 1, 2},
                        Case{{"nada", "10"}, 0, 0, 2}, Case{{"exportar"}, 0, 0, 0},
                        Case{{"exportar", "10", "x"}, 0, 0, 0}}) {
    exports_ = imports_ = 0;
    // Stopped leaves a host window open (see StoppedHost), so hiding and showing it again is
    // possible.
    auto form = Make(c.args, tt::RunOutcome::Stopped);
    EXPECT_EQ(exports_ + imports_, 0) << "nothing runs before the window shows";
    ShowAndSettle(*form);
    form->hide();
    form->show();  // a second showing starts nothing more
    QTest::qWait(20);
    EXPECT_EQ(exports_, c.exports) << c.args[0];
    EXPECT_EQ(imports_, c.imports) << c.args[0];
    EXPECT_EQ(form->NumParametros(), c.parametros);
  }
}

TEST_F(MainFormTest, HandleThatIsNotHexadecimalLeavesTheProgramStandAlone) {
  auto form = Make({"importar", "zz"}, tt::RunOutcome::FileMissing);
  // An invalid handle is reported while the window is being made, before it shows.
  EXPECT_EQ(screen_.errors, (std::vector<std::string>{"'$zz' is not a valid integer value"}));
  EXPECT_EQ(form->NumParametros(), 0);
  ShowAndSettle(*form);
  // The two-argument form still names a job, even though the handle failed.
  EXPECT_EQ(imports_, 1) << "the named job still starts";
  EXPECT_EQ(form->EstadoTransformado(), 0) << "a missing file outside host mode changes nothing";
  form->close();
  // Stand-alone after all, so closing writes no ini.
  EXPECT_FALSE(std::filesystem::exists(ini_));
}

TEST_F(MainFormTest, HostCloseKeepsTheRestOfAnExistingIniAndWritesOnce) {
  {
    std::ofstream out(ini_, std::ios::binary);
    out << "; Tempolix\r\n[Tempolix]\r\nA=1\r\n\r\n[Transformadores]\r\nTransformado=1\r\n; "
           "fin\r\n";
  }
  // Host mode with no job: a close writes the state that is still 0.
  auto form = Make({"nada", "FF"}, tt::RunOutcome::Stopped);
  ShowAndSettle(*form);
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BClose")), Qt::LeftButton);
  // Only the Transformado value changes; the comments, the other section, the blank line and the
  // "\r\n" line ends stay as they were.
  EXPECT_EQ(
      Ini(),
      "; Tempolix\r\n[Tempolix]\r\nA=1\r\n\r\n[Transformadores]\r\nTransformado=0\r\n; fin\r\n");
  EXPECT_EQ(quits_, 1);
  // The file is removed after the first write, so a second close that wrote again would make it
  // reappear.
  std::filesystem::remove(ini_);
  form->close();
  EXPECT_FALSE(std::filesystem::exists(ini_)) << "written once per start";
}

// A job the host starts says "not done" in the result file at once: a program
// killed half way must not leave an earlier success there for the host to read.
TEST_F(MainFormTest, AHostJobWritesZeroWhenItStarts) {
  {
    std::ofstream out(ini_, std::ios::binary);
    out << "[Tempolix]\r\nA=1\r\n[Transformadores]\r\nTransformado=1\r\n";
  }
  std::string during;
  auto form = Make({"exportar", "FF"}, tt::RunOutcome::Completed, [&](MainFormConfig& config) {
    // The original runner is captured by value, since config.runners.exportar is replaced right
    // after.
    auto run = config.runners.exportar;
    config.runners.exportar = [&, run](tt::ExportInterlocutor& person, tt::SessionState& session,
                                       const tt::ExportSettings& settings) {
      // A snapshot of the ini taken at the moment the run begins.
      during = Ini();
      return run(person, session, settings);
    };
  });
  ShowAndSettle(*form);
  // 0 while the run is going on, then 1 once Completed closes the host window.
  EXPECT_EQ(during, "[Tempolix]\r\nA=1\r\n[Transformadores]\r\nTransformado=0\r\n");
  EXPECT_EQ(Ini(), "[Tempolix]\r\nA=1\r\n[Transformadores]\r\nTransformado=1\r\n");
}

// A host window that goes away closes the window as "&Salir" would, but never in
// the middle of a run: the run ends first.
TEST_F(MainFormTest, HostWindowGoneClosesOnceNoRunIsGoingOn) {
  bool host_there = true;
  int quits_during_run = -1;
  auto form = Make({"nada", "FF"}, tt::RunOutcome::Stopped, [&](MainFormConfig& config) {
    // A bare QWindow stands in for the host's window, so no real host program is needed.
    config.embed = [](QWidget&, std::uint64_t) { return new QWindow; };
    config.host_exists = [&](std::uint64_t host) {
      // "FF" from the command line arrives as the handle 0xFF.
      EXPECT_EQ(host, 0xFFu);
      return host_there;
    };
    config.runners.exportar = [&](tt::ExportInterlocutor&, tt::SessionState&,
                                  const tt::ExportSettings&) {
      // The host vanishes as soon as the run starts. The runner then keeps the event loop turning
      // for 1200 ms, during which the window must not close.
      host_there = false;
      QTest::qWait(1200);
      quits_during_run = quits_;
      return Result(tt::RunOutcome::Stopped);
    };
  });
  ShowAndSettle(*form);
  // With the host still present, this much waiting must bring no close.
  QTest::qWait(1200);
  EXPECT_EQ(quits_, 0) << "the host is there: the window waits";
  form->BExportarClick();
  EXPECT_EQ(quits_during_run, 0);
  // Polls for up to 3 s for the close that follows the end of the run.
  for (int waited = 0; quits_ == 0 && waited < 3000; waited += 50) QTest::qWait(50);
  EXPECT_EQ(quits_, 1);
  // A Stopped run in host mode leaves 0 in a file that did not exist before.
  EXPECT_EQ(Ini(), "[Transformadores]\r\nTransformado=0\r\n");
}

// Warnings Qt writes to standard error while a test runs.
class WarningCatcher {
 public:
  // The handler is a plain function with no context, so caught_ is static. It is cleared here so
  // each catcher starts empty.
  WarningCatcher() {
    caught_.clear();
    previous_ = qInstallMessageHandler(&Catch);
  }
  // Restores the handler that was in place before, so warnings after the test go where they went
  // before it.
  ~WarningCatcher() { qInstallMessageHandler(previous_); }
  const QStringList& caught() const { return caught_; }

 private:
  static void Catch(QtMsgType, const QMessageLogContext&, const QString& text) { caught_ << text; }
  static inline QStringList caught_;
  QtMessageHandler previous_;
};

// Inside the host's window the main window is not a top-level window, and Qt
// refuses it as the window a box is kept above (with a warning for every box and
// dialog): the boxes are kept above the host's window instead.
TEST_F(MainFormTest, BoxesOfAnEmbeddedWindowStayAboveTheHostWithoutWarnings) {
  QWindow* host = nullptr;
  MainFormConfig config;
  config.start = ParseCommandLine({"nada", "FF"});
  config.working_folder = working_;
  config.result_file = ini_;
  config.on_closed = [] {};
  // Makes the form a native window and gives it a created QWindow as parent, so it is no longer
  // top-level.
  config.embed = [&host](QWidget& window, std::uint64_t) {
    host = new QWindow;
    host->resize(700, 300);
    host->create();
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // winId creates the native window, so windowHandle is not null on the next line.
    window.winId();
    window.windowHandle()->setParent(host);
    return host;
  };
  config.runners.exportar = [](tt::Interlocutor& person, tt::SessionState&,
                               const tt::ExportSettings&) {
    // The runner shows one message box, which is the box the test inspects.
    person.Message("No existe archivo");
    tt::RunResult result;
    result.outcome = tt::RunOutcome::Stopped;
    return result;
  };
  WarningCatcher warnings;
  // Made without a screen argument, so its boxes are real Qt dialogs, answered below by
  // WhenModalShows.
  TMForm form(std::move(config));
  host->show();
  form.show();
  QTest::qWait(50);
  QWindow* above = nullptr;
  QWidget* parent = &form;
  // Records what the box is kept above and its parent widget, then clicks OK so the run can go on.
  testing::WhenModalShows([&](QWidget* modal) {
    above = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
    parent = modal->parentWidget();
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  form.BExportarClick();
  // The box is kept above the host's QWindow and has no parent widget.
  EXPECT_EQ(above, host);
  EXPECT_EQ(parent, nullptr);
  for (const QString& warning : warnings.caught())
    EXPECT_FALSE(warning.contains(QStringLiteral("must be a top level window")))
        << warning.toStdString();
  form.close();
}

TEST_F(MainFormTest, IniThatCannotBeWrittenIsReported) {
  // A folder where the file should be makes the write fail.
  std::filesystem::create_directories(ini_);  // a folder where the file should be
  auto form = Make({"nada", "FF"}, tt::RunOutcome::Stopped);
  form->close();
  // The failure is reported once, and the close still counts.
  ASSERT_EQ(screen_.errors.size(), 1u);
  EXPECT_EQ(screen_.errors[0], "Unable to write to " + ini_.string());
  EXPECT_EQ(quits_, 1);
}

TEST_F(MainFormTest, MissingWorkingFolderStopsBeforeTheRun) {
  std::filesystem::remove_all(working_);
  auto form = Make({}, tt::RunOutcome::Completed);
  // With KTEMP removed, the click must stop before the runner is called.
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::LeftButton);
  EXPECT_EQ(exports_, 0);
  ASSERT_EQ(screen_.errors.size(), 1u);
  EXPECT_NE(screen_.errors[0].find("KTEMP"), std::string::npos) << screen_.errors[0];
  // The button stays usable so the user can try again once the folder exists.
  EXPECT_TRUE(Enabled(*form, "BExportar"));
  EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("LabelCarpeta"))
                  ->text()
                  .contains(QStringLiteral("no existe")));
}

// Whole file bytes, read in binary, for comparing table files before and after a restore.
std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Commits PERIODOS into the working folder, with one row when `with_row`.
void CommitPeriodos(const std::filesystem::path& folder, bool with_row) {
  // A staged workspace whose Commit puts PERIODOS.DBF into the folder. A second commit replaces
  // the first, which leaves an earlier set behind.
  tt::Workspace tables = tt::Workspace::Staged(folder, tt::FolderClaim::Run);
  tt::Table periodos = tables.Create(tt::layouts::Periodos());
  if (with_row) {
    periodos.Append();
    periodos.SetText("CURSOANNO", "2026");
    periodos.Post();
  }
  periodos.Close();
  tables.Commit();
}

// Only a completed export with a previous set behind it offers the way back.
TEST_F(MainFormTest, TheFinalBoxOffersToRestoreOnlyAfterAnExportThatReplacedTables) {
  {
    auto form = Make({}, tt::RunOutcome::Completed);
    // An export before any commit has no replaced tables, so the final box offers no restore.
    form->BExportarClick();  // nothing replaced yet
    CommitPeriodos(working_, false);
    CommitPeriodos(working_, true);
    // An import's final box offers no restore even with a previous set behind it; only the export
    // after it does.
    form->BImportarClick();
    form->BExportarClick();
  }
  EXPECT_EQ(screen_.restore_offers, (std::vector<bool>{false, false, true}));
}

TEST_F(MainFormTest, RestoringFromTheFinalBoxPutsBackTheReplacedTables) {
  // before holds the bytes of the empty first commit, which the restore should bring back.
  CommitPeriodos(working_, false);
  const std::string before = FileBytes(working_ / "PERIODOS.DBF");
  CommitPeriodos(working_, true);
  auto form = Make({}, tt::RunOutcome::Completed);
  // Every offer is accepted, but the restore happens only when the confirmation that follows is
  // answered yes: first no, then yes.
  screen_.restore_answer = true;
  for (const bool confirmed : {false, true}) {
    screen_.confirm_answers = {confirmed};
    form->BExportarClick();
    EXPECT_EQ(FileBytes(working_ / "PERIODOS.DBF") == before, confirmed);
  }
  ASSERT_FALSE(screen_.messages.empty());
  EXPECT_EQ(screen_.messages.back(),
            "Se han restaurado las tablas anteriores: PERIODOS.\n\nLos niveles y cursos "
            "guardados (CURSOST2) no forman parte de la restauración: quedan como estaban.");
  ASSERT_FALSE(screen_.questions.empty());
  // The confirmation question also warns that CURSOST2 is left out of the restore.
  EXPECT_NE(screen_.questions.back().find("CURSOST2"), std::string::npos);
}

// The progress line tells of the run on show: a new run starts with it empty, and
// a restore empties it, since the tables it told of are gone.
TEST_F(MainFormTest, TheProgressLineIsClearedByANewRunAndByARestore) {
  CommitPeriodos(working_, false);
  CommitPeriodos(working_, true);
  std::string line_at_start = "-";
  auto form = Make({}, tt::RunOutcome::Completed, [&](MainFormConfig& config) {
    config.runners.importar = [&](tt::Interlocutor& person, tt::SessionState&,
                                  const tt::ImportSettings&) {
      // Reads the label as the run begins; it should already be empty even though a line was shown
      // before the click.
      line_at_start = form_progress_();
      person.Progress("HORARIOS_REGULARES: 3 profesores");
      tt::RunResult result;
      result.outcome = tt::RunOutcome::Stopped;
      return result;
    };
  });
  auto* label = form->findChild<QLabel*>(QStringLiteral("LabelProgreso"));
  form_progress_ = [label] { return label->text().toStdString(); };
  // A line left over from an earlier run, which the next run must clear.
  form->ShowProgress(QStringLiteral("PERIODOS: 1 fila"));
  form->BImportarClick();
  EXPECT_EQ(line_at_start, "");
  form->ShowProgress(QStringLiteral("PERIODOS: 1 fila"));
  screen_.restore_answer = true;
  screen_.confirm_answers = {true};
  // The fixture's export runner completes, and the restore is accepted and confirmed, which must
  // empty the label.
  form->BExportarClick();
  EXPECT_EQ(label->text(), QString());
}

TEST_F(MainFormTest, SessionCarriesThePathsFromOneRunToTheNext) {
  // The export sets the session path even though its outcome is FileMissing.
  auto form = Make({}, tt::RunOutcome::FileMissing);
  form->BExportarClick();
  form->BImportarClick();
  EXPECT_EQ(seen_session_, "/datos/seneca.xml");
}

TEST_F(MainFormTest, HelpButtonShowsContentsAndF1TheExportPage) {
  for (const char* page : {"index.html", "exportar.html"})
    std::ofstream((PathOf(dir_.path()) / page).string())
        << "<html><body>" << page << "</body></html>";
  auto form = Make({}, tt::RunOutcome::Completed);
  ShowAndSettle(*form);
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  ASSERT_NE(form->help().viewer(), nullptr);
  EXPECT_TRUE(
      form->help().viewer()->browser()->source().toString().endsWith(QStringLiteral("index.html")));
  // The window must be active for the F1 key to reach the export button.
  form->activateWindow();
  QTest::keyClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::Key_F1);
  EXPECT_TRUE(form->help().viewer()->browser()->source().toString().endsWith(
      QStringLiteral("exportar.html")));
}

// On a screen smaller than the help window it shrinks to fit; Esc and Ctrl+W
// close it.
TEST_F(MainFormTest, HelpWindowFitsTheScreenAndClosesFromTheKeyboard) {
  std::ofstream((PathOf(dir_.path()) / "index.html").string()) << "<html><body>i</body></html>";
  auto form = Make({}, tt::RunOutcome::Completed);
  ShowAndSettle(*form);
  // Each key sequence gets a freshly shown help window.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    form->help().ShowContents();
    // A QPointer, because closing the viewer may delete it.
    QPointer<HelpWindow> viewer = form->help().viewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    const QRect free = viewer->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(viewer->frameGeometry()))
        << "screen " << free.height() << " high, window " << viewer->frameGeometry().height();
    QTest::keySequence(viewer->browser(), keys);
    QTest::qWait(20);
    // Passes whether the key deleted the window or only hid it.
    EXPECT_TRUE(viewer.isNull() || !viewer->isVisible()) << keys.toString().toStdString();
  }
}

}  // namespace
}  // namespace tt::app
