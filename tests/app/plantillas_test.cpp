#include "app/plantillas.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <fstream>

#include "app/help_desk.h"
#include "fake_course_editor.h"
#include "fake_screen.h"

namespace tt::app {
namespace {

using testing::SampleFrames;

class PlantillasTest : public ::testing::Test {
 protected:
  void Open(const std::vector<tt::TimeFrame>& frames) {
    dialog_ = std::make_unique<TPlantillas>(frames, screen_, nullptr, nullptr);
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    keys_ = dialog_->findChild<QListWidget*>(QStringLiteral("ListBox2"));
    slots_ = dialog_->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    ASSERT_NE(keys_, nullptr);
    ASSERT_NE(slots_, nullptr);
  }
  QString Text(const char* name) const {
    return dialog_->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  QStringList Slots() const {
    QStringList items;
    for (int i = 0; i < slots_->count(); ++i) items << slots_->item(i)->text();
    return items;
  }
  void ClickKey(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    keys_->scrollToItem(keys_->item(row));
    QTest::mouseClick(keys_->viewport(), Qt::LeftButton, modifiers,
                      keys_->visualItemRect(keys_->item(row)).center());
  }

  testing::FakeScreen screen_;
  std::unique_ptr<TPlantillas> dialog_;
  QListWidget* keys_ = nullptr;
  QListWidget* slots_ = nullptr;
};

TEST_F(PlantillasTest, OpensOnTheFirstFrameWithNothingSelected) {
  Open(SampleFrames());
  EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Planillas, Marcos o Jornadas Horarias"));
  ASSERT_EQ(keys_->count(), 3);
  EXPECT_EQ(keys_->item(2)->text(), QStringLiteral("3"));
  EXPECT_EQ(Text("LabelNombre"), QStringLiteral("Jornada de mañana"));
  EXPECT_EQ(Text("LabelPlanFec1"), QStringLiteral("15/09/2023"));
  EXPECT_EQ(Text("LabelPlanFec2"), QStringLiteral("21/06/2024"));
  EXPECT_EQ(Slots().size(), 7);
  EXPECT_TRUE(dialog_->SelectedIndices().empty());
  EXPECT_EQ(Text("LabelSelec"),
            QString::fromUtf8("Para seleccionar mas de un Marco Horario, mantenga (Ctrl) pulsado y "
                              "seleccione cada marco con 1 click del botón izquierdo del ratón."));
}

TEST_F(PlantillasTest, ClickShowsTheFrameAndCtrlClickAddsToTheChoice) {
  Open(SampleFrames());
  ClickKey(2);
  EXPECT_EQ(Text("LabelNombre"), QString::fromUtf8("Horario de invierno (Educación de Adultos)"));
  EXPECT_EQ(Text("LabelPlanFec1"), QStringLiteral("01/10/2023"));
  EXPECT_EQ(Slots(), (QStringList{"18:30 - 19:30", "19:30 - 20:30", "20:30 - 21:30"}));
  ClickKey(0, Qt::ControlModifier);
  EXPECT_EQ(Text("LabelNombre"), QString::fromUtf8("Jornada de mañana"));
  EXPECT_EQ(dialog_->SelectedIndices(), (std::vector<size_t>{0, 2}));
  // Ctrl-click on a selected key takes it out of the choice and still shows it.
  ClickKey(2, Qt::ControlModifier);
  EXPECT_EQ(dialog_->SelectedIndices(), (std::vector<size_t>{0}));
  EXPECT_EQ(Text("LabelNombre"), QString::fromUtf8("Horario de invierno (Educación de Adultos)"));
  // A plain click chooses that frame alone.
  ClickKey(1);
  EXPECT_EQ(dialog_->SelectedIndices(), (std::vector<size_t>{1}));
}

// With a frame chosen, "Continuar", the close box and Escape all hand the choice
// to the run, whatever its size (the run checks it).
TEST_F(PlantillasTest, ContinuarCloseBoxAndEscapeReturnTheChoice) {
  for (const char* how : {"Continuar", "close box", "Escape"}) {
    SCOPED_TRACE(how);
    TPlantillas dialog(SampleFrames(), screen_, nullptr, nullptr);
    QTimer::singleShot(50, &dialog, [&] {
      auto* keys = dialog.findChild<QListWidget*>(QStringLiteral("ListBox2"));
      keys->item(0)->setSelected(true);
      keys->item(2)->setSelected(true);
      keys->item(1)->setSelected(true);
      if (std::string(how) == "close box")
        dialog.close();
      else if (std::string(how) == "Escape")
        QTest::keyClick(keys, Qt::Key_Escape);
      else
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BitBtnContinuar")),
                          Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Run(), (std::vector<size_t>{0, 1, 2}));
  }
  EXPECT_TRUE(screen_.questions.empty());
}

// With nothing chosen the close box and Escape ask whether to abandon the export
// rather than come back for ever: "No" keeps the dialog up as it was, "Sí" ends
// it abandoned. "Continuar" asks nothing: the run says a frame is missing.
TEST_F(PlantillasTest, ClosingWithNothingChosenAsksWhetherToAbandon) {
  const std::string question =
      "|No se ha elegido ningún Marco Horario. ¿Abandonar la exportación? Las tablas de "
      "trabajo no se modificarán.";
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    screen_.questions.clear();
    screen_.confirm_answers = {false, true};
    Open(SampleFrames());
    ClickKey(1);
    ClickKey(1, Qt::ControlModifier);  // shown, and taken out of the choice
    ASSERT_TRUE(dialog_->SelectedIndices().empty());
    auto leave = [&] {
      if (escape)
        QTest::keyClick(keys_, Qt::Key_Escape);
      else
        dialog_->close();
    };
    leave();
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(dialog_->abandoned());
    EXPECT_EQ(Text("LabelNombre"), QStringLiteral("Jornada de tarde")) << "as it was";
    leave();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(dialog_->abandoned());
    EXPECT_EQ(screen_.questions, std::vector<std::string>(2, question));
  }

  screen_.questions.clear();
  TPlantillas dialog(SampleFrames(), screen_, nullptr, nullptr);
  QTimer::singleShot(50, &dialog, [&] {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BitBtnContinuar")),
                      Qt::LeftButton);
  });
  EXPECT_EQ(dialog.Run(), std::vector<size_t>{});
  EXPECT_TRUE(screen_.questions.empty());

  screen_.confirm_answers = {true};
  TPlantillas abandoned(SampleFrames(), screen_, nullptr, nullptr);
  QTimer::singleShot(50, &abandoned, [&] { abandoned.close(); });
  EXPECT_EQ(abandoned.Run(), std::nullopt);
}

TEST_F(PlantillasTest, NoFramesShowDashes) {
  Open({});
  EXPECT_EQ(Text("LabelNombre"), QStringLiteral("-"));
  EXPECT_EQ(Text("LabelPlanFec1"), QStringLiteral("-"));
  EXPECT_EQ(Text("LabelPlanFec2"), QStringLiteral("-"));
  EXPECT_TRUE(Slots().isEmpty());
  EXPECT_TRUE(dialog_->SelectedIndices().empty());
}

TEST_F(PlantillasTest, F1ShowsTheHelpOfTheFrameDialog) {
  QTemporaryDir folder;
  std::ofstream((folder.path() + QStringLiteral("/marcos.html")).toStdString()) << "<p>marcos</p>";
  HelpDesk help(folder.path());
  TPlantillas dialog(SampleFrames(), screen_, &help, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::keyClick(dialog.findChild<QListWidget*>(QStringLiteral("ListBox2")), Qt::Key_F1);
  ASSERT_NE(help.viewer(), nullptr);
  EXPECT_TRUE(
      help.viewer()->browser()->source().toString().endsWith(QStringLiteral("marcos.html")));
}

}  // namespace
}  // namespace tt::app
