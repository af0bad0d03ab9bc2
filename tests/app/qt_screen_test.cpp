#include "app/qt_screen.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <fstream>

#include "app/look.h"
#include "app/user_settings.h"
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
    // Alt+S and Alt+N answer it.
    EXPECT_EQ(yes_text, QString::fromUtf8("&Sí"));
    EXPECT_EQ(no_text, QStringLiteral("&No"));
    EXPECT_TRUE(no_is_default);
  }
}

// The question whether to abandon says where "Sí" leads: back to the main window,
// or, in host mode, out of the program.
TEST_F(QtScreenTest, AskAbandonSaysWhatSiLeadsTo) {
  for (const bool out : {false, true}) {
    screen_.SetAbandonLeadsOut(out);
    QString text;
    WhenModalShows([&text](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      text = box->text();
      QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
    });
    EXPECT_TRUE(screen_.AskAbandon("¿Abandonar la exportación?"));
    EXPECT_EQ(text, QString::fromUtf8(out ? "¿Abandonar la exportación?\n\nCon «Sí» se cierra "
                                            "el programa."
                                          : "¿Abandonar la exportación?\n\nCon «Sí» se vuelve "
                                            "a la ventana principal."));
  }
}

// A short message still shows the whole program name in its title bar.
TEST_F(QtScreenTest, ABoxIsWideEnoughForItsCaption) {
  int width = 0;
  WhenModalShows([&width](QWidget* modal) {
    width = modal->width();
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  screen_.Message("No");
  EXPECT_GE(width, TitleRoom(QStringLiteral("TransTesmoraPlanif")));
}

// "Proceso finalizado" comes first, alone; the report follows it, with the run's
// records passed over, and says whether the person chose to restore.
TEST_F(QtScreenTest, FinishedShowsTheMessageThenTheReport) {
  tt::RunResult result;
  result.outcome = tt::RunOutcome::Completed;
  result.diagnostics.Add("MATERIAS", "materia no encontrada", "123");
  result.diagnostics.Add("MATERIAS", "materia no encontrada", "456");
  for (const bool take : {false, true}) {
    std::vector<QString> windows;
    BoxSeen seen;
    QStringList details;
    bool had_restore = false;
    WhenModalShows([&](QWidget* modal) {
      windows.push_back(modal->objectName());
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      seen.title = box->windowTitle();
      seen.text = box->text();
      seen.detailed = box->detailedText();
      seen.buttons = box->standardButtons();
      WhenModalShows([&](QWidget* report) {
        windows.push_back(report->objectName());
        auto* tree = report->findChild<QTreeWidget*>(QStringLiteral("PasadosPorAlto"));
        ASSERT_NE(tree, nullptr);
        for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
          details << tree->topLevelItem(0)->child(i)->text(0);
        auto* restore = report->findChild<QPushButton*>(QStringLiteral("Restaurar"));
        had_restore = restore != nullptr;
        if (take && restore)
          restore->click();
        else
          report->findChild<QPushButton*>(QStringLiteral("Cerrar"))->click();
      });
      box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(screen_.Finished("Proceso finalizado", result, take), take);
    EXPECT_EQ(windows,
              (std::vector<QString>{QStringLiteral("Finalizado"), QStringLiteral("Informe")}));
    EXPECT_EQ(seen.title, QStringLiteral("TransTesmoraPlanif"));
    EXPECT_EQ(seen.text, QStringLiteral("Proceso finalizado"));
    EXPECT_TRUE(seen.detailed.isEmpty()) << "the report holds the details";
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(details, (QStringList{QStringLiteral("123"), QStringLiteral("456")}));
    EXPECT_EQ(had_restore, take);
  }
}

// The report's folder button reaches the opener the window was given.
TEST_F(QtScreenTest, FinishedReportOpensTheOutputFolderThroughTheGivenOpener) {
  tt::RunResult result;
  result.outcome = tt::RunOutcome::Completed;
  result.output = "/datos/seneca/ResultadoTesmoraExportacion.xml";
  std::vector<QUrl> opened;
  screen_.set_folder_opener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  WhenModalShows([](QWidget* box) {
    WhenModalShows([](QWidget* report) {
      report->findChild<QPushButton*>(QStringLiteral("AbrirCarpeta"))->click();
      report->findChild<QPushButton*>(QStringLiteral("Cerrar"))->click();
    });
    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
  });
  EXPECT_FALSE(screen_.Finished("Proceso finalizado", result, false));
  EXPECT_EQ(opened, (std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/datos/seneca"))}));
}

// Fixed-size boxes offer no maximise button, whatever the window manager does
// when none is said.
TEST_F(QtScreenTest, BoxesHaveNoMaximiseButton) {
  Qt::WindowFlags flags;
  WhenModalShows([&flags](QWidget* modal) {
    flags = modal->windowFlags();
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  screen_.Message("No existe archivo");
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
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
  UserSettings()->clear();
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

// Where a file dialog opens when one is shown, and which file it chooses (empty:
// cancel); returns the folder it opened in.
QString ChooseAndSeeFolder(QtScreen& screen, tt::DocumentKind kind, const QString& file) {
  QString folder;
  WhenModalShows([&folder, file](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    folder = dialog->directory().absolutePath();
    if (file.isEmpty())
      dialog->reject();
    else
      testing::ChooseInFileDialog(dialog, file);
  });
  screen.ChooseFile(kind);
  return folder;
}

// Both documents are expected in one folder: after the first is chosen anywhere,
// the other dialog opens there, and so does the next start of the program.
TEST(QtScreenFileTest, DialogsOpenWhereTheLastDocumentWasChosen) {
  UserSettings()->clear();
  EXPECT_TRUE(UserSettings()->fileName().startsWith(QDir::tempPath()))
      << "tests keep the settings out of the user's own: "
      << UserSettings()->fileName().toStdString();
  QTemporaryDir work, elsewhere;
  ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("seneca")));
  const QString seneca_folder = QDir(work.path()).filePath(QStringLiteral("seneca"));
  const QString documents = QDir(elsewhere.path()).filePath(QString::fromUtf8("Exportación 2026"));
  ASSERT_TRUE(QDir().mkpath(documents));
  const QString xml = QDir(documents).filePath(QStringLiteral("seneca.xml"));
  std::ofstream(PathOf(xml)) << "<SERVICIO/>";
  {
    QtScreen screen(nullptr, nullptr, PathOf(work.path()), nullptr);
    EXPECT_EQ(ChooseAndSeeFolder(screen, tt::DocumentKind::Seneca, xml), seneca_folder);
    EXPECT_EQ(ChooseAndSeeFolder(screen, tt::DocumentKind::Planificacion, {}), documents);
  }
  {
    QtScreen next_start(nullptr, nullptr, PathOf(work.path()), nullptr);
    EXPECT_EQ(ChooseAndSeeFolder(next_start, tt::DocumentKind::Seneca, {}), documents);
  }
  // A remembered folder that is gone gives way to the working folder's.
  ASSERT_TRUE(QDir(documents).removeRecursively());
  QtScreen after(nullptr, nullptr, PathOf(work.path()), nullptr);
  EXPECT_EQ(ChooseAndSeeFolder(after, tt::DocumentKind::Seneca, {}), seneca_folder);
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
    modal->findChild<QListWidget*>(QStringLiteral("ListBox2"))->item(1)->setSelected(true);
    modal->close();
  });
  EXPECT_EQ(screen.ChooseFrames(testing::SampleFrames()), std::vector<size_t>{1});

  // Nothing chosen: the close box asks, and "Sí" abandons.
  WhenModalShows([](QWidget* modal) {
    WhenModalShows([](QWidget* box) {
      EXPECT_EQ(box->objectName(), QStringLiteral("PreguntaSiNo"));
      qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    modal->close();
  });
  EXPECT_EQ(screen.ChooseFrames(testing::SampleFrames()), std::nullopt);
}

}  // namespace
}  // namespace tt::app
