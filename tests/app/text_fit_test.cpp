// Every window holds its texts whole, also when the system's text is larger than
// the windows were laid out for (or its font wider, as a font a system puts in
// place of a missing one): no label, button or title is cut.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/control_cursos.h"
#include "app/help_desk.h"
#include "app/look.h"
#include "app/main_form.h"
#include "app/plantillas.h"
#include "app/qt_screen.h"
#include "app/run_report.h"
#include "box_answering.h"
#include "fake_course_editor.h"
#include "fake_screen.h"

namespace tt::app {
namespace {

using testing::FakeCourseEditor;
using testing::FakeScreen;
using testing::SampleCourses;
using testing::SampleFrames;

// The room a label gives its text: its contents less its margin and indent.
QRect TextRoom(const QLabel& label) {
  QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                             -label.margin());
  if (label.indent() > 0) room.adjust(label.indent(), 0, 0, 0);
  return room;
}

// Every label and button of `window` that is shown, with its text whole.
void ExpectTextsFit(QWidget& window) {
  SCOPED_TRACE(window.objectName().toStdString());
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    // Rich text (the notes of the course dialog) scrolls in a box of its own.
    if (!label->isVisibleTo(&window) || label->text().isEmpty() ||
        label->textFormat() == Qt::RichText)
      continue;
    const QRect room = TextRoom(*label);
    const QFontMetrics metrics(label->font());
    const int flags = (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop;
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
    EXPECT_LE(needed.width(), room.width())
        << label->objectName().toStdString() << ": " << label->text().toStdString();
    EXPECT_LE(needed.height(), room.height())
        << label->objectName().toStdString() << ": " << label->text().toStdString();
  }
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
    EXPECT_GE(button->width(), button->sizeHint().width())
        << button->objectName().toStdString() << ": " << button->text().toStdString();
  }
  if (window.isWindow()) {
    EXPECT_GE(window.width(), TitleRoom(window.windowTitle()));
  }
}

void ShowAndCheck(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ExpectTextsFit(window);
}

// The application's text this much larger for the length of a test.
class TextFitTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    // Qt's offscreen windows under Wine find no font and draw boxes, whose widths
    // say nothing of a text's.
    if (QFontDatabase::families().isEmpty()) GTEST_SKIP() << "no hay fuentes que medir";
    usual_ = QApplication::font();
    QFont large = usual_;
    large.setPointSizeF(usual_.pointSizeF() * GetParam());
    QApplication::setFont(large);
  }
  void TearDown() override { QApplication::setFont(usual_); }

  QTemporaryDir dir_;
  FakeScreen screen_;
  QFont usual_;
};

TEST_P(TextFitTest, MainWindow) {
  MainFormConfig config;
  config.working_folder = PathOf(dir_.path()) / "KTEMP";
  config.on_closed = [] {};
  TMForm form(config, &screen_);
  ShowAndCheck(form);
  EXPECT_GE(form.width(), 632);
  EXPECT_GE(form.height(), 266);
}

TEST_P(TextFitTest, CourseDialogInEachOfItsStates) {
  for (const bool repeated : {false, true}) {
    SCOPED_TRACE(repeated ? "repeated" : "first");
    FakeCourseEditor editor(SampleCourses());
    editor.SetNivel(3, "eso");
    TControlCursos dialog(editor, repeated, screen_, nullptr, nullptr);
    dialog.Prepare();
    dialog.SetFound(QStringLiteral("Encontrado: 45 profesores, 15 cursos, 20 grupos"));
    // The labels OK shows when data is missing, in view together with the rest.
    for (const char* name : {"Label3", "Label2"})
      dialog.findChild<QWidget*>(QString::fromLatin1(name))->show();
    ShowAndCheck(dialog);
  }
}

TEST_P(TextFitTest, FrameDialog) {
  TPlantillas dialog(SampleFrames(), screen_, nullptr, nullptr);
  dialog.ShowFrame(2);  // the longest name
  ShowAndCheck(dialog);
}

TEST_P(TextFitTest, ReportWindows) {
  tt::RunResult exported;
  exported.outcome = tt::RunOutcome::Completed;
  exported.counts = {{"PERIODOS", 1}, {"ASIGT", 15495}};
  exported.diagnostics.Add("MATERIAS", "materia no encontrada", "123");
  exported.report = "INFORME DE TRANSTESMORA\n";
  exported.report_file = "/datos/KTEMP/transtesmora-informe.txt";
  tt::RunResult imported = exported;
  imported.output = "/datos/seneca/ResultadoTesmoraExportacion.xml";
  imported.warnings = {
      "El horario (SOLUC) es anterior a la última exportación. Se eligió "
      "continuar: compruebe el horario antes de subir el documento a Séneca."};
  for (const auto* result : {&exported, &imported}) {
    RunReportWindow window(*result, result == &exported, nullptr, nullptr);
    ShowAndCheck(window);
  }
}

TEST_P(TextFitTest, HelpWindow) {
  HelpWindow help(dir_.path(), nullptr);
  help.setAttribute(Qt::WA_DeleteOnClose, false);
  ShowAndCheck(help);
}

TEST_P(TextFitTest, MessageBoxes) {
  QtScreen screen(nullptr, nullptr, {}, nullptr);
  for (const char* text : {"No",
                           "Debe disponer de 2 ficheros XML. Uno procedente de SÉNECA, y "
                           "otro de PLANIFICACIÓN.\r\nAmbos ficheros deberán estar "
                           "ubicados en una misma carpeta."}) {
    testing::WhenModalShows([](QWidget* modal) {
      ExpectTextsFit(*modal);
      qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    screen.Message(text);
  }
}

// As laid out, and with the text half as large again.
INSTANTIATE_TEST_SUITE_P(Sizes, TextFitTest, ::testing::Values(1.0, 1.5),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return info.param == 1.0 ? std::string("Usual") : std::string("Larger");
                         });

}  // namespace
}  // namespace tt::app
