/*
 * Tests for RunReportWindow, the window that reports a finished run; each test builds one from a
 * RunResult and finds its widgets by object name, so renaming a child widget breaks these tests.
 * The fixture's Open passes an opener lambda that records every URL it is asked to open and
 * returns open_works_, so a test sets that flag to false before a click to take the failure path.
 * Modal behaviour is driven through WhenModalShows, which must be armed before Run() blocks.
 * ReportText, the free function, is checked on its own for a run that brought no report text.
 */
#include "app/run_report.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/qt_screen.h"
#include "box_answering.h"

namespace tt::app {
namespace {

using testing::WhenModalShows;

// An import's result: three sections counted, one group of 12 records passed
// over (more than a summary lists) and one of two, the output and the report file.
tt::RunResult ImportResult() {
  // Three sections counted, with two groups of records passed over: twelve under one section and
  // reason, and two under another, fourteen records in all.
  tt::RunResult result;
  result.outcome = tt::RunOutcome::Completed;
  result.counts = {{"HORARIOS_REGULARES", 45}, {"HORARIOS_NO_REGULARES", 7}, {"PROFESORES", 3}};
  // The twelve entries share a section and a reason, so the tests below expect one group with
  // count 12 and every session listed under it.
  for (int i = 1; i <= 12; ++i)
    result.diagnostics.Add("HORARIOS_REGULARES", "tramo no encontrado",
                           "sesión " + std::to_string(i));
  result.diagnostics.Add("PROFESORES", "profesor sin horario", "ÁLVAREZ");
  result.diagnostics.Add("PROFESORES", "profesor sin horario", "NÚÑEZ");
  result.output = "/datos/seneca/ResultadoTesmoraExportacion.xml";
  result.report = "Informe de la importación\nHORARIOS_REGULARES: 45\n";
  result.report_file = "/datos/seneca/informe.txt";
  return result;
}

// Returns the texts of parent's direct children in one column, in tree order; grandchildren are
// not included, and a childless parent gives an empty list.
QStringList Column(QTreeWidgetItem* parent, int column) {
  QStringList texts;
  for (int i = 0; i < parent->childCount(); ++i) texts << parent->child(i)->text(column);
  return texts;
}

class RunReportTest : public ::testing::Test {
 protected:
  // The returned unique_ptr owns the window, and the lambda captures this, so the window must not
  // outlive the fixture.
  std::unique_ptr<RunReportWindow> Open(const tt::RunResult& result, bool offer_restore) {
    auto window = std::make_unique<RunReportWindow>(
        result, offer_restore,
        [this](const QUrl& url) {
          // The URL is recorded before the result is returned, so a failed open still shows up in
          // opened_.
          opened_.push_back(url);
          return open_works_;
        },
        nullptr);
    window->show();
    // Waiting for exposure lets the geometry and focus checks later work on a window the platform
    // has actually shown.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }
  template <typename T>
  static T* Child(QWidget& window, const char* name) {
    // findChild searches all descendants by object name and returns nullptr when none matches;
    // several tests rely on that to assert that a widget was never created.
    return window.findChild<T*>(QString::fromLatin1(name));
  }

  std::vector<QUrl> opened_;
  // Opening succeeds unless a test clears this flag before clicking.
  bool open_works_ = true;
};

TEST_F(RunReportTest, ShowsTheCountsAndEveryRecordPassedOver) {
  const tt::RunResult result = ImportResult();
  auto window = Open(result, false);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Informe del proceso"));

  auto* counts = Child<QTreeWidget>(*window, "Filas");
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(Column(counts->invisibleRootItem(), 0),
            (QStringList{"HORARIOS_REGULARES", "HORARIOS_NO_REGULARES", "PROFESORES"}));
  // Both columns follow the order of result.counts, not an alphabetical order.
  EXPECT_EQ(Column(counts->invisibleRootItem(), 1), (QStringList{"45", "7", "3"}));

  auto* notices = Child<QTreeWidget>(*window, "PasadosPorAlto");
  ASSERT_NE(notices, nullptr);
  QTreeWidgetItem* root = notices->invisibleRootItem();
  EXPECT_EQ(Column(root, 0), (QStringList{"HORARIOS_REGULARES: tramo no encontrado",
                                          QString::fromUtf8("PROFESORES: profesor sin horario")}));
  // The second column holds each group's size: 12 sessions and 2 teachers.
  EXPECT_EQ(Column(root, 1), (QStringList{"12", "2"}));
  QStringList sessions;
  for (int i = 1; i <= 12; ++i) sessions << QString::fromUtf8("sesión %1").arg(i);
  // All twelve children are present, so the tree does not cut its list short the way the summary
  // does.
  EXPECT_EQ(Column(root->child(0), 0), sessions) << "the whole list, not the first ten";
  EXPECT_EQ(Column(root->child(1), 0),
            (QStringList{QString::fromUtf8("ÁLVAREZ"), QString::fromUtf8("NÚÑEZ")}));
  // 14 is the sum of the two groups, 12 + 2.
  EXPECT_TRUE(Child<QLabel>(*window, "Resumen")->text().contains(QStringLiteral("14 registros")));

  // The path is shown with native separators, so on Windows it reads with backslashes.
  EXPECT_EQ(Child<QLabel>(*window, "ArchivoInforme")->text(),
            QStringLiteral("El informe se ha guardado en ") +
                QDir::toNativeSeparators(QStringLiteral("/datos/seneca/informe.txt")));
  EXPECT_TRUE(Child<QLabel>(*window, "Salida")
                  ->text()
                  .endsWith(QDir::toNativeSeparators(
                      QStringLiteral("/datos/seneca/ResultadoTesmoraExportacion.xml"))));
}

// A run with nothing passed over and a report that could not be saved (an export:
// no output document) says both, and offers no folder to open.
TEST_F(RunReportTest, PlainRunSaysNothingWasPassedOverAndThatTheReportWasNotSaved) {
  tt::RunResult result;
  result.counts = {{"PERIODOS", 1}};
  auto window = Open(result, false);
  // Without diagnostics or an output document, these widgets are not created at all, rather than
  // merely hidden.
  EXPECT_EQ(Child<QTreeWidget>(*window, "PasadosPorAlto"), nullptr);
  EXPECT_EQ(Child<QPushButton>(*window, "AbrirCarpeta"), nullptr);
  EXPECT_EQ(Child<QLabel>(*window, "Salida"), nullptr);
  EXPECT_EQ(Child<QLabel>(*window, "Resumen")->text(),
            QString::fromUtf8("No se ha pasado por alto ningún registro."));
  EXPECT_TRUE(Child<QLabel>(*window, "ArchivoInforme")
                  ->text()
                  .startsWith(QStringLiteral("No se ha podido guardar el informe")));
}

TEST_F(RunReportTest, CopyPutsTheWholeReportOnTheClipboard) {
  const tt::RunResult result = ImportResult();
  auto window = Open(result, false);
  // Clearing first means the check cannot pass on text left over from an earlier test.
  QApplication::clipboard()->clear();
  QTest::mouseClick(Child<QPushButton>(*window, "CopiarInforme"), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("Informe de la importación\nHORARIOS_REGULARES: 45\n"));
  // A successful copy leaves some status text; only its presence is checked, not its wording.
  EXPECT_FALSE(Child<QLabel>(*window, "Estado")->text().isEmpty());
}

// The report as the file holds it (with what has no list of its own, such as the
// import's check of the timetable) is one tab away; a run without it shows none.
TEST_F(RunReportTest, WholeReportTextIsShownBesideTheSummary) {
  tt::RunResult result = ImportResult();
  auto window = Open(result, false);
  auto* text = Child<QPlainTextEdit>(*window, "InformeCompleto");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText(),
            QStringLiteral("Informe de la importación\nHORARIOS_REGULARES: 45\n"));
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_EQ(Child<QTreeWidget>(*window, "Filas")->headerItem()->text(1),
            QStringLiteral("Actividades"));

  // Clearing both the report and the output drops the full-text tab and switches the count header
  // back to "Filas".
  result.report.clear();
  result.output.clear();
  auto plain = Open(result, false);
  EXPECT_EQ(Child<QPlainTextEdit>(*plain, "InformeCompleto"), nullptr);
  EXPECT_EQ(Child<QTreeWidget>(*plain, "Filas")->headerItem()->text(1), QStringLiteral("Filas"));
}

// A run that brought no report text of its own still copies what the window shows.
TEST_F(RunReportTest, ReportTextWithoutTheRunsOwnHoldsCountsAndEveryRecord) {
  tt::RunResult result = ImportResult();
  result.report.clear();
  // With the run's own report empty, the text is built from the counts, the grouped notices with
  // their sizes, every record and the output path.
  const QString text = ReportText(result);
  for (const char* expected :
       {"HORARIOS_REGULARES: 45", "PROFESORES: 3", "tramo no encontrado (12)", "sesión 12", "NÚÑEZ",
        "ResultadoTesmoraExportacion.xml"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(RunReportTest, FolderButtonOpensTheOutputDocumentsFolder) {
  const tt::RunResult result = ImportResult();
  auto window = Open(result, false);
  QTest::mouseClick(Child<QPushButton>(*window, "AbrirCarpeta"), Qt::LeftButton);
  ASSERT_EQ(opened_.size(), 1u);
  // The folder opened is the output document's parent directory, not the document itself.
  EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QStringLiteral("/datos/seneca")));
  // A successful open leaves the status empty, which tells it apart from the failure below.
  EXPECT_TRUE(Child<QLabel>(*window, "Estado")->text().isEmpty());

  // The same button is clicked again, now with the opener reporting failure, to reach the error
  // status.
  open_works_ = false;
  QTest::mouseClick(Child<QPushButton>(*window, "AbrirCarpeta"), Qt::LeftButton);
  EXPECT_TRUE(Child<QLabel>(*window, "Estado")
                  ->text()
                  .startsWith(QStringLiteral("No se ha podido abrir la carpeta")));
}

// An import with its review for Séneca: the page, a check with an error and a
// warning, and one teacher's changes.
tt::RunResult ReviewedImport() {
  tt::RunResult result = ImportResult();
  // The check entries below are {is error, title, detail lines}; the first is an error and the
  // second a warning, as the "error" and "aviso" column asserts below.
  result.review.page = "/datos/seneca/ResultadoTesmoraExportacion.html";
  result.review.check = {
      {true,
       "profesores en dos sesiones a la vez (2 sesiones)",
       {"AGL (Ana García López): lunes 08:15-09:15: Matemáticas y a la vez Física",
        "BCD (Berta Cano Díaz): martes 09:15-10:15: Inglés y a la vez Música"}},
      {false,
       "actividad Tutoría lectiva [21] sin X_UNIDAD, que Séneca le exige (1 sesión)",
       {"AGL (Ana García López): jueves 08:15-09:15"}}};
  result.review.check_notes = {"No se comprueban las aulas: falta DEPENDENCIAS."};
  result.review.changes_summary = "Comparado con el documento anterior: 1 profesor con cambios.";
  result.review.changes = {
      {false,
       "AGL (Ana García López) (empleado 50001): 1 sesión quitada, 1 añadida",
       {"quitada: lunes 08:15-09:15: Matemáticas", "añadida: martes 08:15-09:15: Matemáticas"}}};
  return result;
}

TEST_F(RunReportTest, TheTimetablesPageOpensInTheBrowser) {
  const tt::RunResult result = ReviewedImport();
  auto window = Open(result, false);
  auto* page = Child<QPushButton>(*window, "VerHorarios");
  ASSERT_NE(page, nullptr);
  // The ampersand marks the mnemonic letter, so the button answers to Alt+V.
  EXPECT_EQ(page->text(), QStringLiteral("&Ver los horarios"));
  QTest::mouseClick(page, Qt::LeftButton);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0],
            QUrl::fromLocalFile(QStringLiteral("/datos/seneca/ResultadoTesmoraExportacion.html")));

  open_works_ = false;
  QTest::mouseClick(page, Qt::LeftButton);
  EXPECT_TRUE(Child<QLabel>(*window, "Estado")
                  ->text()
                  .startsWith(QStringLiteral("No se ha podido abrir la página")));

  // No page, no button: an export, or an import whose page could not be written.
  auto plain = Open(ImportResult(), false);
  EXPECT_EQ(Child<QPushButton>(*plain, "VerHorarios"), nullptr);
}

TEST_F(RunReportTest, TheCheckForSenecaAndTheChangesHaveATabOfTheirOwn) {
  const tt::RunResult result = ReviewedImport();
  auto window = Open(result, false);
  auto* tabs = Child<QTabWidget>(*window, "Pestanas");
  ASSERT_NE(tabs, nullptr);
  // The review adds one tab to the two that a plain run has, which the last assertion checks.
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("Para &Séneca"));
  // An error is said above the tabs, where it cannot be missed.
  auto* warning = Child<QLabel>(*window, "AvisoSeneca");
  ASSERT_NE(warning, nullptr);
  // One check entry is an error, hence "un tipo de error".
  EXPECT_TRUE(warning->text().contains(QString::fromUtf8("un tipo de error")));

  auto* check = Child<QTreeWidget>(*window, "ComprobacionSeneca");
  ASSERT_NE(check, nullptr);
  QTreeWidgetItem* root = check->invisibleRootItem();
  EXPECT_EQ(Column(root, 0),
            (QStringList{QStringLiteral("profesores en dos sesiones a la vez (2 sesiones)"),
                         QString::fromUtf8("actividad Tutoría lectiva [21] sin X_UNIDAD, que "
                                           "Séneca le exige (1 sesión)")}));
  EXPECT_EQ(Column(root, 1), (QStringList{"error", "aviso"}));
  EXPECT_EQ(Column(root->child(0), 0).size(), 2);
  // Errors open expanded so their sessions are visible at once, while warnings stay folded.
  EXPECT_TRUE(root->child(0)->isExpanded()) << "errors open";
  EXPECT_FALSE(root->child(1)->isExpanded()) << "warnings folded";

  EXPECT_EQ(Child<QLabel>(*window, "ResumenCambios")->text(),
            QStringLiteral("Comparado con el documento anterior: 1 profesor con cambios."));
  auto* changes = Child<QTreeWidget>(*window, "Cambios");
  ASSERT_NE(changes, nullptr);
  // "2" counts the detail lines of the single teacher's change, one removed and one added.
  EXPECT_EQ(Column(changes->invisibleRootItem(), 1), (QStringList{"2"}));
  EXPECT_EQ(Column(changes->invisibleRootItem()->child(0), 0),
            (QStringList{QStringLiteral("quitada: lunes 08:15-09:15: Matemáticas"),
                         QString::fromUtf8("añadida: martes 08:15-09:15: Matemáticas")}));

  // Nothing found: no warning, and the tab says so.
  tt::RunResult clean = ReviewedImport();
  // With no check entries, the warning label and the tree give way to an empty-state label.
  clean.review.check.clear();
  auto quiet = Open(clean, false);
  EXPECT_EQ(Child<QLabel>(*quiet, "AvisoSeneca"), nullptr);
  EXPECT_EQ(Child<QTreeWidget>(*quiet, "ComprobacionSeneca"), nullptr);
  EXPECT_NE(Child<QLabel>(*quiet, "ComprobacionVacia"), nullptr);
  // An export has no such tab.
  auto plain = Open(ImportResult(), false);
  EXPECT_EQ(Child<QTabWidget>(*plain, "Pestanas")->count(), 2);
}

// Run() tells whether the person chose to restore; Esc and Cerrar do not.
TEST_F(RunReportTest, RestoreIsOfferedOnlyWhenAskedAndRunTellsWhetherItWasChosen) {
  const tt::RunResult result = ImportResult();
  struct Case {
    bool offer;
    const char* press;  // a button, or nullptr for Esc
    bool restored;
  };
  // Restore is offered in three cases: pressing it gives true, while Cerrar and Esc give false;
  // without the offer, only Cerrar can be tested.
  for (const Case& c : {Case{true, "Restaurar", true}, Case{true, "Cerrar", false},
                        Case{true, nullptr, false}, Case{false, "Cerrar", false}}) {
    // The window is built on the stack with a null opener, because Run() shows it modally and
    // nothing is opened here.
    RunReportWindow window(result, c.offer, nullptr, nullptr);
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("Restaurar")) != nullptr, c.offer);
    // The action must be registered before Run(), which blocks until the modal window is answered.
    WhenModalShows([&c](QWidget* modal) {
      if (c.press)
        QTest::mouseClick(modal->findChild<QPushButton*>(QString::fromLatin1(c.press)),
                          Qt::LeftButton);
      else
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_EQ(window.Run(), c.restored) << (c.press ? c.press : "Esc");
    // Every way out of Run() leaves the window hidden.
    EXPECT_FALSE(window.isVisible());
  }
}

TEST_F(RunReportTest, WindowIsResizableAndFitsTheScreen) {
  const tt::RunResult result = ImportResult();
  auto window = Open(result, true);
  // Differing minimum and maximum sizes mean the window can be resized.
  EXPECT_NE(window->minimumSize(), window->maximumSize());
  // availableGeometry leaves out taskbars and docks, so the whole frame must fit in the usable
  // screen area.
  const QRect free = window->screen()->availableGeometry();
  EXPECT_TRUE(free.contains(window->frameGeometry()))
      << "screen " << free.width() << "x" << free.height() << ", window "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height();
  EXPECT_GE(window->width(), 400);
  EXPECT_GE(window->height(), 300);
  // Even with Restaurar offered (Open passes true), initial focus goes to Cerrar.
  EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>(*window, "Cerrar"));
}

}  // namespace
}  // namespace tt::app
