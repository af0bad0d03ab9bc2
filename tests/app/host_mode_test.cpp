// The real program embedded in another program's window, under a real X server:
// a stand-in host prints its window id, the program is started with a job word and
// that id, and answers its boxes through the test hook (TT_RESPUESTAS_PRUEBA).
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "exchange/table.h"
#include "exchange/table_files.h"
#include "exchange/workspace.h"
#include "export/export_run.h"
#include "sample_levels.h"
#include "support/scripted_interlocutor.h"
#ifdef TT_HAVE_STANDIN
#include "timetable.h"
#endif

namespace {

// An X display for the child processes: $DISPLAY when set, else an Xvfb of our own
// on a free display number.
class XServer {
 public:
  // An existing DISPLAY is used as it is, for example under xvfb-run. Only without one does the
  // constructor look for Xvfb and start its own; why_not_ records the reason when neither works.
  XServer() {
    display_ = qEnvironmentVariable("DISPLAY");
    if (!display_.isEmpty()) return;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
      why_not_ = "no hay servidor X (DISPLAY vacío) y no se encuentra Xvfb";
      return;
    }
    // Tries display numbers from 91 up to 139 and skips any whose lock file or socket already
    // exists, since another server holds it. The loop stops at the first display that comes up.
    for (int n = 91; n < 140 && display_.isEmpty(); ++n) {
      if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
          QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        continue;
      xvfb_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1024x768x24"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
      // If the Xvfb executable cannot start at all, no other number would help, so the search
      // ends.
      if (!xvfb_.waitForStarted(3000)) break;
      // Polls for the server's socket for up to 5 seconds (100 waits of 50 ms).
      for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
        QTest::qWait(50);
      // The display is accepted only if the socket appeared and Xvfb is still running. Otherwise
      // that process is killed and the same QProcess is reused for the next number.
      if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
          xvfb_.state() == QProcess::Running)
        display_ = QStringLiteral(":%1").arg(n);
      else
        xvfb_.kill(), xvfb_.waitForFinished(2000);
    }
    if (display_.isEmpty()) why_not_ = "no se ha podido arrancar Xvfb";
  }
  // Asks Xvfb to stop, then kills it if it has not ended within 3 seconds. With an outside
  // DISPLAY, xvfb_ was never started and nothing happens.
  ~XServer() {
    if (xvfb_.state() != QProcess::NotRunning) {
      xvfb_.terminate();
      if (!xvfb_.waitForFinished(3000)) xvfb_.kill(), xvfb_.waitForFinished(2000);
    }
  }
  const QString& display() const { return display_; }
  // True only while the Xvfb started here is running, so it is false whenever an outside DISPLAY
  // was used.
  bool own() const { return xvfb_.state() != QProcess::NotRunning; }
  const std::string& why_not() const { return why_not_; }

 private:
  QString display_;
  std::string why_not_;
  QProcess xvfb_;
};

// Each test gets a new temporary directory holding a copy of the program, a KTEMP working folder,
// an answers file and the program's log. The host window process is started before every test
// body.
class HostModeTest : public ::testing::Test {
 protected:
  // One X server serves the whole suite; the host and the program are started again for each test.
  static void SetUpTestSuite() { server_ = new XServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    // Without a display or the X tools the test is skipped, not failed, so machines with no X can
    // still run the suite.
    if (server_->display().isEmpty()) GTEST_SKIP() << server_->why_not();
    for (const char* tool : {"xwininfo", "xdotool"})
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        GTEST_SKIP() << "falta la herramienta " << tool;
    ASSERT_TRUE(dir_.isValid());
    // The program writes Tempolix.ini beside its own executable: run a copy.
    exe_ = QDir(dir_.path()).filePath(QStringLiteral("TransTesmoraPlanif"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TT_APP_EXE), exe_));
    // The KTEMP variable set in Environment points here, and tests put the sample documents and
    // working tables under it.
    QDir(dir_.path()).mkdir(QStringLiteral("KTEMP"));

    host_.setProcessEnvironment(Environment());
    host_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host_.start(QStringLiteral(TT_HOST_WINDOW_EXE), {});
    ASSERT_TRUE(host_.waitForStarted(5000));
    // The host prints its window id as its first line of standard output, and readLine takes
    // exactly that line.
    ASSERT_TRUE(host_.waitForReadyRead(10000)) << "the host window did not print its id";
    host_id_ = QString::fromLatin1(host_.readLine()).trimmed();
    ASSERT_FALSE(host_id_.isEmpty());
  }

  // Both children are killed whatever state the test left them in, so no program outlives its
  // temporary directory.
  void TearDown() override {
    for (QProcess* p : {&program_, &host_}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(3000);
      }
    }
  }

  // The host, the program and the X tools all get the same environment, so they all talk to the
  // same display.
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server_->display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("KTEMP"), QDir(dir_.path()).filePath(QStringLiteral("KTEMP")));
    // Our own Xvfb takes no cookie; a server from outside (xvfb-run) may need one.
    if (server_->own()) env.remove(QStringLiteral("XAUTHORITY"));
    return env;
  }

  // The answers file begins with a "registro:" line naming the log the program writes; the
  // remaining lines answer its boxes in the order they appear.
  void StartProgram(const QStringList& args, const QString& answers) {
    const QString answers_file = QDir(dir_.path()).filePath(QStringLiteral("respuestas.txt"));
    QFile file(answers_file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("registro: " + Log() + "\n" + answers).toUtf8());
    file.close();
    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("TT_RESPUESTAS_PRUEBA"), answers_file);
    program_.setProcessEnvironment(env);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(exe_, args);
    ASSERT_TRUE(program_.waitForStarted(5000));
  }

  // The program as the host starts it, answering nothing by itself: its boxes wait
  // for a person.
  void StartProgramWithoutHook(const QStringList& args) {
    // With no TT_RESPUESTAS_PRUEBA variable set, the program gets neither an answers file nor a
    // log.
    program_.setProcessEnvironment(Environment());
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(exe_, args);
    ASSERT_TRUE(program_.waitForStarted(5000));
  }
  // Waits until a window titled exactly `title` shows; false after `ms`.
  bool WaitForWindow(const QString& title, int ms = 20000) const {
    // Polls every 100 ms; a non-empty result from xdotool means at least one visible window has
    // that title.
    for (int waited = 0; waited < ms; waited += 100) {
      // The title is anchored with ^ and $, so a window whose title merely contains it does not
      // count.
      if (!Run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QLatin1Char('^') + title + QLatin1Char('$')})
               .trimmed()
               .isEmpty())
        return true;
      QTest::qWait(100);
    }
    return false;
  }
  QString Log() const { return QDir(dir_.path()).filePath(QStringLiteral("registro.txt")); }
  QString LogText() const {
    QFile file(Log());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // Returns an empty string when Tempolix.ini does not exist; the stand-alone test relies on this.
  QString Ini() const {
    QFile file(QDir(dir_.path()).filePath(QStringLiteral("Tempolix.ini")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // Waits until the log holds a line matching `pattern`; returns its first capture.
  std::optional<QString> WaitForLog(const QString& pattern, int ms = 15000) const {
    // MultilineOption lets ^ and $ match at each line of the log, not only at its ends. The whole
    // file is read again on each 50 ms poll.
    const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    for (int waited = 0; waited < ms; waited += 50) {
      const auto match = re.match(LogText());
      if (match.hasMatch()) return match.captured(1);
      QTest::qWait(50);
    }
    return std::nullopt;
  }
  // Returns the tool's standard output only, read after waiting up to 10 seconds for it to finish.
  QString Run(const QString& tool, const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(tool, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  static qulonglong Hex(const QString& text) { return text.toULongLong(nullptr, 16); }
  // The window's parent as xwininfo tells it; 0 when unknown.
  qulonglong ParentOf(const QString& window) const {
    const auto match = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-fA-F]+)"))
                           .match(Run(QStringLiteral("xwininfo"),
                                      {QStringLiteral("-tree"), QStringLiteral("-id"), window}));
    // xwininfo prints "0x1a"; mid(2) drops the prefix and Hex gives 26.
    return match.hasMatch() ? Hex(match.captured(1).mid(2)) : 0;
  }
  // Returns true at once when the program has already ended.
  bool WaitForExit(int ms = 15000) {
    return program_.state() == QProcess::NotRunning || program_.waitForFinished(ms);
  }
  // The point clicked is the button's centre: 271 + 44 = 315 and 200 + 12 = 212, taken relative to
  // the window through --window. The click then lands wherever the pointer now is.
  void ClickSalir(const QString& window) {
    // "&Salir" sits at 271,200 in the window, 89 by 25.
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                    QStringLiteral("315"), QStringLiteral("212")});
    Run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
  }

  static XServer* server_;
  QTemporaryDir dir_;
  QString exe_, host_id_;
  QProcess host_, program_;
};

// The static member is defined outside the class; it stays null until SetUpTestSuite runs.
XServer* HostModeTest::server_ = nullptr;

// With the job word "nada" the program shows its window and does nothing until "&Salir" is
// clicked.
TEST_F(HostModeTest, EmbeddedBorderlessAndSalirWritesTheResult) {
  // The handle is passed in capitals to show that upper-case hex is accepted.
  StartProgram({QStringLiteral("nada"), host_id_.toUpper()}, QString());
  // The program logs its own window as "ventana: 0x…", and that capture is the id checked below.
  const auto window = WaitForLog(QStringLiteral("^ventana: (0x[0-9a-f]+)$"));
  ASSERT_TRUE(window) << LogText().toStdString();

  qulonglong parent = 0;
  // Embedding can happen after the window is logged, so the parent is polled for up to about 5
  // seconds.
  for (int i = 0; i < 100 && parent != Hex(host_id_); ++i, QTest::qWait(50))
    parent = ParentOf(*window);
  EXPECT_EQ(parent, Hex(host_id_)) << "the window is a child of the host's window";

  const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), *window});
  EXPECT_TRUE(info.contains(QStringLiteral("Width: 632"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Height: 266"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Border width: 0"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Absolute upper-left X:  20")) ||
              info.contains(QStringLiteral("Relative upper-left X:  0")))
      << info.toStdString();
  const QString hints = Run(QStringLiteral("xprop"),
                            {QStringLiteral("-id"), *window, QStringLiteral("_MOTIF_WM_HINTS")});
  // Motif hints: flags, functions, decorations...; flag 2 says decorations are given.
  const auto motif =
      QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"))
          .match(hints);
  ASSERT_TRUE(motif.hasMatch()) << hints.toStdString();
  EXPECT_TRUE(Hex(motif.captured(1).mid(2)) & 2) << hints.toStdString();
  EXPECT_EQ(Hex(motif.captured(3).mid(2)), 0u) << "no decorations: " << hints.toStdString();

  // The program is still running here, so only the click below can end it.
  EXPECT_TRUE(program_.state() == QProcess::Running) << "nothing runs: the window waits";
  ClickSalir(*window);
  ASSERT_TRUE(WaitForExit()) << "\"&Salir\" ends the program";
  EXPECT_EQ(program_.exitCode(), 0);
  // The result file uses CRLF line ends, and 0 is written when no job was done.
  EXPECT_EQ(Ini(), QStringLiteral("[Transformadores]\r\nTransformado=0\r\n"));
}

// A host that goes away while the program waits, its window destroyed or its
// program killed, ends the program as "&Salir" would, result file included.
TEST_F(HostModeTest, HostGoingAwayEndsTheProgramAndWritesTheResult) {
  struct Case {
    const char* name;
    bool kill;
  };
  // Both cases share one fixture. Each case ends by killing the host, so the second case starts a
  // new one; it keeps the environment set in SetUp and therefore opens on the same display.
  for (const Case& c : {Case{"window destroyed", false}, Case{"program killed", true}}) {
    SCOPED_TRACE(c.name);
    if (host_.state() == QProcess::NotRunning) {
      host_.start(QStringLiteral(TT_HOST_WINDOW_EXE), {});
      ASSERT_TRUE(host_.waitForStarted(5000));
      ASSERT_TRUE(host_.waitForReadyRead(10000));
      host_id_ = QString::fromLatin1(host_.readLine()).trimmed();
    }
    // The log and the result file are removed so that WaitForLog and Ini see only this case's
    // output.
    QFile::remove(Log());
    QFile::remove(QDir(dir_.path()).filePath(QStringLiteral("Tempolix.ini")));
    StartProgram({QStringLiteral("nada"), host_id_}, QString());
    const auto window = WaitForLog(QStringLiteral("^ventana: (0x[0-9a-f]+)$"));
    ASSERT_TRUE(window) << LogText().toStdString();
    qulonglong parent = 0;
    for (int i = 0; i < 100 && parent != Hex(host_id_); ++i, QTest::qWait(50))
      parent = ParentOf(*window);
    ASSERT_EQ(parent, Hex(host_id_));
    // The wait lets the program settle after embedding, and the assertion then shows it is still
    // waiting when its host goes.
    QTest::qWait(300);
    ASSERT_EQ(program_.state(), QProcess::Running);

    if (c.kill) {
      host_.kill();
      host_.waitForFinished(3000);
    } else {
      // The host reads this line on its standard input and destroys its window while its own
      // process keeps running.
      host_.write("destruir\n");
      host_.waitForBytesWritten(3000);
    }
    ASSERT_TRUE(WaitForExit(10000)) << "the program outlived its host";
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_EQ(Ini(), QStringLiteral("[Transformadores]\r\nTransformado=0\r\n"));
    if (!c.kill) {
      EXPECT_EQ(host_.state(), QProcess::Running) << "only the window went";
    }
    host_.kill();
    host_.waitForFinished(3000);
  }
}

// Closing the course dialog with levels missing and choosing to abandon ends the
// export as the forced exit does: nothing replaced, result 0.
TEST_F(HostModeTest, AbandonedCourseDialogWritesZeroAndEnds) {
  // The two sample documents are copied into KTEMP, and the subject catalogue is placed beside the
  // copied program.
  const std::filesystem::path sample = TT_SAMPLE_DIR;
  const std::filesystem::path working = (dir_.path() + QStringLiteral("/KTEMP")).toStdString();
  const std::filesystem::path documents = working / "seneca";
  std::filesystem::create_directories(documents);
  for (const char* name : {"seneca.xml", "planificacion.xml"})
    std::filesystem::copy_file(sample / name, documents / name);
  ASSERT_TRUE(QFile::copy(QStringLiteral(TT_SENEMATERIAS_FILE),
                          QDir(dir_.path()).filePath(QStringLiteral("SENEMATERIAS.DBF"))));
  // The answers are taken in order: both files, then closing the course dialog with levels
  // missing, then "si" to abandon.
  StartProgram({QStringLiteral("exportar"), host_id_},
               QStringLiteral("archivo: %1\narchivo: %2\ncursos: cerrar\nconfirmar: si\n")
                   .arg(QString::fromStdString((documents / "seneca.xml").string()),
                        QString::fromStdString((documents / "planificacion.xml").string())));
  ASSERT_TRUE(WaitForExit(60000)) << LogText().toStdString();
  EXPECT_EQ(program_.exitCode(), 0);
  const QString log = LogText();
  EXPECT_TRUE(
      log.contains(QString::fromUtf8("pregunta: Faltan datos. ¿Abandonar la exportación? "
                                     "Las tablas de trabajo no se modificarán. -> si")))
      << log.toStdString();
  // An abandoned export shows no final message at all.
  EXPECT_FALSE(log.contains(QStringLiteral("final: "))) << log.toStdString();
  EXPECT_EQ(Ini(), QStringLiteral("[Transformadores]\r\nTransformado=0\r\n"));
  // FindTableFile gives an empty optional when no CURSOST table exists in the working folder.
  EXPECT_FALSE(tt::FindTableFile(working, "CURSOST")) << "no table replaced";
}

// A job killed half way, here while its first message waits for the person, leaves
// "not done" for the host, never the success of an earlier job.
TEST_F(HostModeTest, AJobKilledHalfWayLeavesZero) {
  {
    // The earlier success seeded here would still be read if the program failed to overwrite the
    // file.
    QFile ini(QDir(dir_.path()).filePath(QStringLiteral("Tempolix.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Transformadores]\r\nTransformado=1\r\n");
  }
  // Without the hook the first box waits for a person, and it is found by its title.
  StartProgramWithoutHook({QStringLiteral("exportar"), host_id_});
  ASSERT_TRUE(WaitForWindow(QStringLiteral("TransTesmoraPlanif"))) << "no message box showed";
  ASSERT_EQ(program_.state(), QProcess::Running);
  program_.kill();
  ASSERT_TRUE(WaitForExit(10000));
  // kill() ends the process abruptly, so the 0 checked below must already have been written before
  // the box appeared.
  EXPECT_EQ(program_.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(Ini(), QStringLiteral("[Transformadores]\r\nTransformado=0\r\n"));
}

// A cancelled file dialog ends the job the host started, with nothing said but
// the progress line; the host learns, as before, that no document was chosen.
TEST_F(HostModeTest, CancelledSenecaDialogWritesMinusOneAndEnds) {
  // The job word in capitals still starts the export.
  StartProgram({QStringLiteral("EXPORTAR"), host_id_}, QStringLiteral("archivo: cancelar\n"));
  ASSERT_TRUE(WaitForExit()) << LogText().toStdString();
  EXPECT_EQ(program_.exitCode(), 0);
  const QString log = LogText();
  EXPECT_TRUE(log.contains(QStringLiteral("archivo: SENECA -> cancelar"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QString::fromUtf8(
      "progreso: Cancelado: no se ha elegido el documento de Séneca. No se ha hecho nada.")))
      << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("No existe archivo"))) << log.toStdString();
  EXPECT_EQ(Ini(), QStringLiteral("[Transformadores]\r\nTransformado=-1\r\n"));
}

TEST_F(HostModeTest, HandleThatIsNotHexadecimalRunsStandAloneWithoutResult) {
  // The "$" prefix makes the handle unreadable as hex; the program logs the error and runs
  // unembedded.
  StartProgram({QStringLiteral("nada"), QStringLiteral("$") + host_id_}, QString());
  const auto window = WaitForLog(QStringLiteral("^ventana: (0x[0-9a-f]+)$"));
  ASSERT_TRUE(window) << LogText().toStdString();
  EXPECT_TRUE(LogText().contains(QStringLiteral("error: '$$") + host_id_ +
                                 QStringLiteral("' is not a valid integer value")))
      << LogText().toStdString();
  QTest::qWait(300);
  // After 300 ms the window has still not been made a child of the host.
  EXPECT_NE(ParentOf(*window), Hex(host_id_));
  ClickSalir(*window);
  ASSERT_TRUE(WaitForExit());
  EXPECT_TRUE(Ini().isEmpty()) << "no result file outside host mode";
}

// The real program, started by the host on the sample school. An earlier export
// (run here through the core) saved the sample's levels; the program offers them,
// the hook accepts them, chooses both frames and goes through to the end.
TEST_F(HostModeTest, SampleSchoolExportAndImportWriteOne) {
  const std::filesystem::path sample = TT_SAMPLE_DIR;
  const std::filesystem::path working = (dir_.path() + QStringLiteral("/KTEMP")).toStdString();
  const std::filesystem::path documents = working / "seneca";
  std::filesystem::create_directories(documents);
  for (const char* name : {"seneca.xml", "planificacion.xml"})
    std::filesystem::copy_file(sample / name, documents / name);
  // The program finds the subject catalogue beside itself, as the build leaves it.
  ASSERT_TRUE(QFile::copy(QStringLiteral(TT_SENEMATERIAS_FILE),
                          QDir(dir_.path()).filePath(QStringLiteral("SENEMATERIAS.DBF"))));

  // The core export runs directly, with both frames chosen and the levels from niveles.txt,
  // leaving saved levels for the program to offer later.
  tt::testing::ScriptedInterlocutor earlier;
  earlier.seneca = documents / "seneca.xml";
  earlier.planificacion = documents / "planificacion.xml";
  earlier.frames = {std::vector<size_t>{0, 1}};
  earlier.courses = tt::testing::LevelsFrom(sample / "niveles.txt");
  tt::SessionState session;
  ASSERT_EQ(tt::RunExport(earlier, session, {working, TT_SENEMATERIAS_FILE}).outcome,
            tt::RunOutcome::Completed);
  // The two tables the earlier run wrote are deleted, so the GRUPOST checked below can only come
  // from the program's own run.
  for (const char* table : {"GRUPOST", "CURSOST"}) tt::DeleteTableFiles(working, table);

  const QString seneca = QString::fromStdString((documents / "seneca.xml").string());
  const QString planificacion = QString::fromStdString((documents / "planificacion.xml").string());
  // The answers are taken in order: both files, "si" to recover the earlier levels, accepting the
  // course dialog, then frames 0 and 1.
  StartProgram({QStringLiteral("exportar"), host_id_},
               QStringLiteral("archivo: %1\narchivo: %2\nconfirmar: si\ncursos: aceptar\n"
                              "marcos: 0 1\n")
                   .arg(seneca, planificacion));
  ASSERT_TRUE(WaitForExit(60000)) << LogText().toStdString();
  EXPECT_EQ(program_.exitCode(), 0);
  const QString log = LogText();
  EXPECT_TRUE(log.contains(
      QString::fromUtf8("pregunta: Recuperación de Niveles y Cursos importados anteriormente")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("marcos: 0 1"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("final: Proceso finalizado"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("\nerror: "))) << log.toStdString();
  EXPECT_EQ(Ini(), QStringLiteral("[Transformadores]\r\nTransformado=1\r\n"));
  // The recovered levels name the groups again.
  const auto grupos = tt::FindTableFile(working, "GRUPOST");
  ASSERT_TRUE(grupos);
  tt::Table table = tt::Table::Open(*grupos, tt::OpenMode::Shared);
  // The group count is the one the sample school's recovered levels produce, and ESO1A is one of
  // those groups.
  EXPECT_EQ(table.RecordCount(), 20u);
  EXPECT_TRUE(table.FindFirst("ABREV", {"ESO1A"}));
  table.Close();

#ifdef TT_HAVE_STANDIN
  // When the planner is built in, it writes its solution into the working folder. The log is then
  // cleared so the checks below see only the import run.
  standin::PlanStats stats;
  standin::WriteSoluc(working, standin::PlanTimetable(working, stats));
  QFile::remove(Log());
  StartProgram({QStringLiteral("importar"), host_id_}, QStringLiteral("archivo: %1\n").arg(seneca));
  ASSERT_TRUE(WaitForExit(60000)) << LogText().toStdString();
  EXPECT_TRUE(LogText().contains(QStringLiteral("final: Proceso finalizado")))
      << LogText().toStdString();
  EXPECT_EQ(Ini(), QStringLiteral("[Transformadores]\r\nTransformado=1\r\n"));
  // The import writes its result beside the Séneca document, under a name built from that
  // document's name.
  EXPECT_TRUE(std::filesystem::exists(documents / "ResultadoTesmoraseneca.xml"));
#endif
}

}  // namespace
