#include "app/qt_screen.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>

#include "box_answering.h"
#include "fake_course_editor.h"

namespace tt::app {
namespace {

using testing::WhenModalShows;

struct BoxSeen {
  QString title, text, detailed;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::CursorShape cursor = Qt::BitmapCursor;
};

// Records the next message box and presses `press` on it.
void AnswerBox(BoxSeen& seen, QMessageBox::StandardButton press) {
  WhenModalShows([&seen, press](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.detailed = box->detailedText();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    if (QApplication::overrideCursor()) seen.cursor = QApplication::overrideCursor()->shape();
    box->button(press)->click();
  });
}

class QtScreenTest : public ::testing::Test {
 protected:
  QtScreen screen_{nullptr, nullptr, {}, nullptr};
};

TEST_F(QtScreenTest, MessageIsAPlainBoxWithTheAppTitle) {
  BoxSeen seen;
  AnswerBox(seen, QMessageBox::Ok);
  screen_.Message(
      "Demasiados Marcos Horarios seleccionados.\r\nComo máximo puede seleccionar 2 Marcos "
      "Horarios");
  EXPECT_EQ(seen.title, QStringLiteral("TransTesmoraPlanif"));
  EXPECT_EQ(seen.text,
            QString::fromUtf8("Demasiados Marcos Horarios seleccionados.\nComo máximo puede "
                              "seleccionar 2 Marcos Horarios"));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(QtScreenTest, ConfirmIsAnExclamationQuestionWithItsCaption) {
  for (auto [press, expected] :
       {std::pair{QMessageBox::Ok, true}, std::pair{QMessageBox::Cancel, false}}) {
    BoxSeen seen;
    AnswerBox(seen, press);
    EXPECT_EQ(screen_.Confirm("Recuperación", "Primera línea.\n\rSegunda?"), expected);
    EXPECT_EQ(seen.title, QString::fromUtf8("Recuperación"));
    EXPECT_EQ(seen.text, QStringLiteral("Primera línea.\nSegunda?"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  }
}

// Enter on the box must not abandon: "No" is the default.
TEST_F(QtScreenTest, AskYesNoOffersSiAndNoWithNoByDefault) {
  for (auto [press, expected] :
       {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
    QString yes_text, no_text;
    bool no_is_default = false;
    WhenModalShows([&, press = press](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      yes_text = box->button(QMessageBox::Yes)->text();
      no_text = box->button(QMessageBox::No)->text();
      no_is_default = box->defaultButton() == box->button(QMessageBox::No);
      EXPECT_EQ(box->windowTitle(), QStringLiteral("TransTesmoraPlanif"));
      EXPECT_EQ(box->text(), QString::fromUtf8("Faltan datos. ¿Abandonar?"));
      box->button(press)->click();
    });
    EXPECT_EQ(screen_.AskYesNo("Faltan datos. ¿Abandonar?"), expected);
    EXPECT_EQ(yes_text, QString::fromUtf8("Sí"));
    EXPECT_EQ(no_text, QStringLiteral("No"));
    EXPECT_TRUE(no_is_default);
  }
}

TEST_F(QtScreenTest, FinishedKeepsTheMessageAndCarriesTheSummary) {
  BoxSeen seen;
  AnswerBox(seen, QMessageBox::Ok);
  EXPECT_FALSE(screen_.Finished("Proceso finalizado",
                                "MATERIAS: materia no encontrada (2): 123, 456", false));
  EXPECT_EQ(seen.text, QStringLiteral("Proceso finalizado"));
  EXPECT_EQ(seen.detailed, QStringLiteral("MATERIAS: materia no encontrada (2): 123, 456"));
  EXPECT_EQ(seen.title, QStringLiteral("TransTesmoraPlanif"));

  BoxSeen plain;
  AnswerBox(plain, QMessageBox::Ok);
  screen_.Finished("Proceso finalizado", "", false);
  EXPECT_EQ(plain.text, QStringLiteral("Proceso finalizado"));
  EXPECT_TRUE(plain.detailed.isEmpty());
}

TEST_F(QtScreenTest, FinishedOffersTheWayBackOnlyWhenAskedAndTellsWhetherItWasTaken) {
  for (const bool take : {false, true}) {
    bool had_button = false;
    WhenModalShows([&had_button, take](QWidget* modal) {
      auto* restore = modal->findChild<QAbstractButton*>(QStringLiteral("Restaurar"));
      had_button = restore != nullptr;
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (take && restore != nullptr) {
        restore->click();
      } else {
        box->button(QMessageBox::Ok)->click();
      }
    });
    EXPECT_EQ(screen_.Finished("Proceso finalizado", "", true), take);
    EXPECT_TRUE(had_button);
  }
  WhenModalShows([](QWidget* modal) {
    EXPECT_EQ(modal->findChild<QAbstractButton*>(QStringLiteral("Restaurar")), nullptr);
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  EXPECT_FALSE(screen_.Finished("Proceso finalizado", "", false));
}

TEST_F(QtScreenTest, ErrorBoxHasTheStopIcon) {
  BoxSeen seen;
  AnswerBox(seen, QMessageBox::Ok);
  screen_.Error("Unable to write to /x/Tempolix.ini");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.text, QStringLiteral("Unable to write to /x/Tempolix.ini"));
}

TEST_F(QtScreenTest, BusyPointerGivesWayToBoxesAndComesDown) {
  screen_.Busy(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_TRUE(screen_.IsBusy());
  BoxSeen seen;
  AnswerBox(seen, QMessageBox::Ok);
  screen_.Message("No existe archivo");
  EXPECT_EQ(seen.cursor, Qt::ArrowCursor);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  screen_.Busy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  screen_.Busy(false);  // one too many does no harm
  EXPECT_FALSE(screen_.IsBusy());
}

TEST(QtScreenFileTest, FileDialogsOpenInTheSenecaFolderWithTheirTitles) {
  QTemporaryDir work;
  ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("SENECA")));
  const QString xml = QDir(work.path()).filePath(QStringLiteral("SENECA/Exportacion.xml"));
  std::ofstream(xml.toStdString()) << "<SERVICIO/>";
  QtScreen screen(nullptr, nullptr, PathOf(work.path()), nullptr);

  struct Case {
    tt::DocumentKind kind;
    const char* title;
    bool choose;
  };
  for (const Case& c :
       {Case{tt::DocumentKind::Seneca, "Archivo XML de SÉNECA", true},
        Case{tt::DocumentKind::Planificacion, "Archivo XML de PLANIFICACIÓN", false}}) {
    QString title, folder;
    QStringList filters;
    WhenModalShows([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      folder = dialog->directory().absolutePath();
      filters = dialog->nameFilters();
      if (c.choose) {
        testing::ChooseInFileDialog(dialog, xml);
      } else {
        dialog->reject();
      }
    });
    const auto chosen = screen.ChooseFile(c.kind);
    EXPECT_EQ(title, QString::fromUtf8(c.title));
    EXPECT_EQ(folder, QDir(work.path()).filePath(QStringLiteral("SENECA")));
    EXPECT_EQ(filters, QStringList{QStringLiteral("*.xml")});
    if (c.choose) {
      EXPECT_EQ(chosen, PathOf(xml));
    } else {
      EXPECT_EQ(chosen, std::nullopt);
    }
  }
}

TEST(QtScreenFileTest, StartFolderIsHomeWithoutASenecaFolder) {
  QTemporaryDir work;
  EXPECT_EQ(StartFolder(PathOf(work.path())), QDir::homePath());
  EXPECT_EQ(StartFolder(PathOf(work.path() + QStringLiteral("/no_existe"))), QDir::homePath());
  ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("seneca")));
  EXPECT_EQ(StartFolder(PathOf(work.path())), QDir(work.path()).filePath(QStringLiteral("seneca")));
}

TEST(QtScreenDialogTest, CourseAndFrameDialogsAreShownModally) {
  QtScreen screen(nullptr, nullptr, {}, nullptr);
  testing::FakeCourseEditor editor(testing::SampleCourses());
  WhenModalShows([](QWidget* modal) {
    EXPECT_EQ(modal->objectName(), QStringLiteral("ControlCursos"));
    EXPECT_TRUE(modal->findChild<QWidget*>(QStringLiteral("BitBtn2"))->isVisible());
    qobject_cast<QPushButton*>(modal->findChild<QWidget*>(QStringLiteral("BitBtn2")))->click();
  });
  EXPECT_EQ(screen.EditCourses(editor, true), tt::CourseDialogEnd::ForcedExit);

  WhenModalShows([](QWidget* modal) {
    EXPECT_EQ(modal->objectName(), QStringLiteral("Plantillas"));
    modal->close();
  });
  EXPECT_TRUE(screen.ChooseFrames(testing::SampleFrames()).empty());
}

}  // namespace
}  // namespace tt::app
