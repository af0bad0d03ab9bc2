/*
 * Tests of TControlCursos, the dialog where levels and courses are assigned, run against a
 * FakeCourseEditor and a FakeScreen that record edits, confirmations, questions and messages. The
 * fixture's helpers open the dialog as Run would after Prepare, read cells, click named children
 * and type into cells as a user would. The tests cover the recovery question, the columns, values
 * cut to width, how OK, the close box, Escape and the forced exit end the dialog, the navigator,
 * the GRUPOS column, warnings, levels files, keyboard paths, help and an editor error raised
 * through Run.
 */
#include "app/control_cursos.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <deque>

#include "app/course_grid.h"
#include "app/course_table_model.h"
#include "app/db_navigator.h"
#include "app/help_desk.h"
#include "app/qt_screen.h"
#include "box_answering.h"
#include "exchange/error.h"
#include "fake_course_editor.h"
#include "fake_screen.h"

namespace tt::app {
namespace {

using testing::FakeCourseEditor;
using testing::FakeScreen;
using testing::SampleCourses;

class ControlCursosTest : public ::testing::Test {
 protected:
  // Shows the dialog without a modal loop, as Run() would after Prepare().
  std::unique_ptr<TControlCursos> Open(FakeCourseEditor& editor, bool repeated) {
    auto dialog = std::make_unique<TControlCursos>(editor, repeated, screen_, nullptr, nullptr);
    // Prepare comes before show, as in Run; the recovery test shows that Prepare is where the
    // question about saved codings is asked.
    dialog->Prepare();
    dialog->show();
    dialog->activateWindow();
    // Waiting for the window to be exposed lets the mouse and key events that follow reach it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // With the grid focused, keys sent by the tests go to it and not to a button.
    dialog->grid()->setFocus();
    return dialog;
  }
  static QWidget* Child(QWidget* dialog, const char* name) {
    return dialog->findChild<QWidget*>(QString::fromLatin1(name));
  }
  static void Click(QWidget* dialog, const char* name) {
    // qobject_cast gives null when no child has the name or it is not a button; the assertion then
    // fails with the name.
    auto* button = qobject_cast<QAbstractButton*>(Child(dialog, name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A cell's text; the no-break spaces that keep GRUPOS on one line read as spaces.
  static QString Cell(TControlCursos& dialog, int row, int column) {
    return dialog.grid()
        ->model()
        ->index(row, column)
        .data()
        .toString()
        .replace(QChar(0x00A0), QLatin1Char(' '));
  }
  // Types into a cell of the grid as the user would, ending with Enter.
  static void Type(TControlCursos& dialog, int row, int column, const QString& text) {
    CourseGrid* grid = dialog.grid();
    const QModelIndex index = grid->model()->index(row, column);
    // A cell still open from the previous Type (Enter may open the next cell) is typed into as it
    // is; otherwise the cell is made current and opened.
    if (grid->currentIndex() != index || !grid->IsEditing()) {
      grid->setCurrentIndex(index);
      grid->setFocus();
      grid->edit(index);
    }
    // The open cell's editor holds the focus, and it must be a line edit for keyClicks to type
    // into it.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }

  // Shared by every dialog that Open makes; tests clear or refill its answers and records between
  // cases.
  FakeScreen screen_;
};

TEST_F(ControlCursosTest, RecoveryQuestionOnOpeningWithSavedCodings) {
  struct Case {
    bool saved;
    bool answer;
    int recovered, declined;
    const char* nivel_row3;
  };
  // Saved codings with Aceptar recover them once and row 3 shows ESO; with Cancelar one decline is
  // recorded and the row stays empty; without saved codings nothing is asked and the answer goes
  // unused.
  for (const Case& c :
       {Case{true, true, 1, 0, "ESO"}, Case{true, false, 0, 1, ""}, Case{false, true, 0, 0, ""}}) {
    FakeScreen screen;
    screen.confirm_answers.push_back(c.answer);
    // The saved coding is for course 6004, which is row 3 of the sample.
    FakeCourseEditor editor(SampleCourses(), c.saved, {{"6004", "", "ESO", "4"}});
    TControlCursos dialog(editor, false, screen, nullptr, nullptr);
    dialog.Prepare();
    if (c.saved) {
      ASSERT_EQ(screen.questions.size(), 1u);
      EXPECT_EQ(screen.questions[0],
                "Recuperación de Niveles y Cursos importados anteriormente|"
                "Existen Niveles y Cursos ya definidos de una Importación anterior.\n\r"
                "¿Quiere recuperar las codificaciones introducidas anteriormente?\n\n"
                "Aceptar: la tabla se rellena con los niveles y cursos guardados.\n"
                "Cancelar: la tabla empieza sin ellos. Los guardados no se borran: solo los "
                "sustituyen los nuevos cuando usted los acepte.");
    } else {
      EXPECT_TRUE(screen.questions.empty());
    }
    EXPECT_EQ(editor.recovered, c.recovered);
    EXPECT_EQ(editor.declined, c.declined);
    // The grid shows what the editor holds after the answer.
    EXPECT_EQ(Cell(dialog, 3, CourseTableModel::kNivel), QString::fromUtf8(c.nivel_row3));
  }
}

TEST_F(ControlCursosTest, GridShowsItsColumnsWithOnlyLevelAndCourseEditable) {
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, false);
  QAbstractItemModel* model = dialog->grid()->model();
  // Five columns; only NIVEL and CURSO, columns 2 and 3, may be edited.
  ASSERT_EQ(model->columnCount(), 5);
  EXPECT_EQ(model->rowCount(), 10);
  const char* titles[] = {"CÓD.SÉNECA", "ESTUDIOS", "NIVEL", "CURSO", "GRUPOS"};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c]));
    EXPECT_EQ(bool(model->index(0, c).flags() & Qt::ItemIsEditable), c == 2 || c == 3) << c;
  }
  // Every column is in view, and the longest study name is not cut short.
  CourseGrid* grid = dialog->grid();
  // The right edge of the last column fits in the viewport, so no horizontal scrolling is needed.
  const int right = grid->columnViewportPosition(4) + grid->columnWidth(4);
  EXPECT_LE(right, grid->viewport()->width());
  // Row 7 holds the longest name of studies of the sample.
  const QModelIndex longest = model->index(7, CourseTableModel::kEstud);
  const QRect cell = grid->visualRect(longest);
  // The room an item view gives its text: the cell less the style's text margins.
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  const QRect needed = grid->fontMetrics().boundingRect(
      QRect(0, 0, cell.width() - 2 * margin, 10000), Qt::TextWordWrap, longest.data().toString());
  // Item views set lines without the font's leading: count the lines, not the pixels.
  const QFontMetrics metrics = grid->fontMetrics();
  // Turns the wrapped text's height into lines: with lineSpacing 17 and leading 1, a height of 50
  // gives (50 + 1) / 17 = 3.
  const int lines = (needed.height() + metrics.leading()) / metrics.lineSpacing();
  EXPECT_GE(cell.height(), lines * metrics.height())
      << "the row grows to show the whole name of the studies: " << lines << " lines";
  EXPECT_EQ(Cell(*dialog, 0, 1), QString::fromUtf8("1º de Educación Secundaria Obligatoria"));
  EXPECT_TRUE(dialog->grid()->alternatingRowColors());
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Asignación de Niveles y Cursos"));
}

TEST_F(ControlCursosTest, TypedValuesReachTheEditorCutToTheirWidth) {
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, false);
  // "BACHILLER" is cut to five characters and "4567" to three; the editor's log records each edit
  // as column, row and value stored.
  Type(*dialog, 3, CourseTableModel::kNivel, QStringLiteral("BACHILLER"));
  // Enter posted the level and moved on to the course of the same row.
  EXPECT_EQ(dialog->grid()->currentIndex(),
            dialog->grid()->model()->index(3, CourseTableModel::kCurso));
  Type(*dialog, 3, CourseTableModel::kCurso, QStringLiteral("4567"));
  EXPECT_EQ(editor.edits, (std::vector<std::string>{"NIVEL 3=BACHI", "CURSO 3=456"}));
  EXPECT_EQ(editor.Row(3).nivel, "BACHI");

  // Values set through the model are cut as well.
  dialog->grid()->model()->setData(dialog->grid()->model()->index(5, CourseTableModel::kCurso),
                                   QStringLiteral("12345"));
  EXPECT_EQ(editor.Row(5).curso, "123");
  // Read-only columns refuse edits.
  EXPECT_FALSE(
      dialog->grid()->model()->setData(dialog->grid()->model()->index(0, 0), QStringLiteral("x")));
  EXPECT_EQ(editor.Row(0).clave, "6001");
}

TEST_F(ControlCursosTest, OkPostsTheOpenCellBeforeChecking) {
  std::vector<tt::CourseRow> rows = {{"1", "Uno", "ESO", "1"}, {"2", "Dos", "ESO", ""}};
  FakeCourseEditor editor(rows);
  auto dialog = Open(editor, false);
  CourseGrid* grid = dialog->grid();
  grid->setCurrentIndex(grid->model()->index(1, CourseTableModel::kCurso));
  // Typing into the grid starts an edit that is not yet posted; OK must post it first, or row 1
  // would lack its course and the dialog would end with MissingData.
  QTest::keyClicks(grid, QStringLiteral("2"));  // the cell is still being edited
  Click(dialog.get(), "BitBtn1");
  EXPECT_EQ(editor.Row(1).curso, "2");
  // With every course complete, OK ends the dialog with Ok and shows no message.
  EXPECT_EQ(dialog->end(), tt::CourseDialogEnd::Ok);
  EXPECT_TRUE(screen_.messages.empty());
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ControlCursosTest, MissingLevelThenForcedExitInTheRepeatedDialog) {
  FakeCourseEditor editor(SampleCourses());
  auto first = Open(editor, false);
  // On a first showing the forced exit and its warnings are hidden.
  EXPECT_FALSE(Child(first.get(), "BitBtn2")->isVisible());
  EXPECT_FALSE(Child(first.get(), "Label8")->isVisible());
  EXPECT_FALSE(Child(first.get(), "Label3")->isVisible());
  bool labels_seen = false;
  // on_message runs while the message is up, so the labels are checked at that moment.
  screen_.on_message = [&](const std::string&) {
    labels_seen =
        Child(first.get(), "Label3")->isVisible() && Child(first.get(), "Label2")->isVisible();
  };
  // The sample lacks the level and course of row 3 and the course of row 5.
  Click(first.get(), "BitBtn1");
  EXPECT_EQ(screen_.messages, (std::vector<std::string>{"¡Atención! Falta algún Dato"}));
  EXPECT_TRUE(labels_seen) << "the warning labels show while the message is up";
  EXPECT_EQ(first->end(), tt::CourseDialogEnd::MissingData);
  // OK consulted the editor once, and the dialog ended with MissingData.
  EXPECT_EQ(editor.confirm_calls, 1);
  screen_.on_message = nullptr;

  // The next showing offers the forced exit at once and marks what is missing.
  auto second = Open(editor, true);
  EXPECT_TRUE(Child(second.get(), "BitBtn2")->isVisible());
  EXPECT_TRUE(Child(second.get(), "Label8")->isVisible());
  EXPECT_EQ(qobject_cast<QPushButton*>(Child(second.get(), "BitBtn2"))->text(),
            QStringLiteral("Forzar Salida Sin Terminar Proceso "));
  EXPECT_EQ(qobject_cast<QLabel*>(Child(second.get(), "Label8"))->text(),
            QString::fromUtf8(
                "¡ Atención ! Si fuerza la Salida, los Datos recogidos serán INCOHERENTES."));
  QAbstractItemModel* model = second->grid()->model();
  // Row 3's empty level is marked; row 0, complete, is not.
  EXPECT_TRUE(model->index(3, CourseTableModel::kNivel).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(model->index(0, CourseTableModel::kNivel).data(Qt::BackgroundRole).isValid());
  Click(second.get(), "BitBtn2");
  EXPECT_EQ(second->end(), tt::CourseDialogEnd::ForcedExit);
  // The forced exit ends the dialog without consulting the editor again.
  EXPECT_EQ(editor.confirm_calls, 1);
}

TEST_F(ControlCursosTest, ForcedExitHidesWhenTheUserEntersAnotherColumn) {
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, true);
  CourseGrid* grid = dialog->grid();
  // Moving within the column keeps the warning.
  grid->setCurrentIndex(grid->model()->index(2, CourseTableModel::kNivel));
  EXPECT_TRUE(Child(dialog.get(), "BitBtn2")->isVisible());
  // Entering another column hides the button and its warning.
  grid->setCurrentIndex(grid->model()->index(2, CourseTableModel::kCurso));
  EXPECT_FALSE(Child(dialog.get(), "BitBtn2")->isVisible());
  EXPECT_FALSE(Child(dialog.get(), "Label8")->isVisible());
  grid->setCurrentIndex(grid->model()->index(2, CourseTableModel::kNivel));
  EXPECT_FALSE(Child(dialog.get(), "BitBtn2")->isVisible())
      << "it comes back only with the next dialog";
}

// The close box and Escape go on only with every course complete. With a course
// missing data they ask whether to abandon; "No" keeps the dialog up as it was.
TEST_F(ControlCursosTest, CloseBoxAndEscapeAskBeforeLeavingDataMissing) {
  const std::string question =
      "|Faltan datos. ¿Abandonar la exportación? Las tablas de trabajo no se modificarán.";
  // These three values fill exactly the gaps of the sample.
  std::vector<tt::CourseRow> complete = SampleCourses();
  complete[3].nivel = "ESO";
  complete[3].curso = "4";
  complete[5].curso = "2";
  struct Case {
    const char* name;
    bool escape;
    bool complete;
    std::deque<bool> answers;
    tt::CourseDialogEnd end;
  };
  for (const Case& c :
       {Case{"close box, complete", false, true, {}, tt::CourseDialogEnd::Closed},
        Case{"Escape, complete", true, true, {}, tt::CourseDialogEnd::Closed},
        Case{"close box, missing, Sí", false, false, {true}, tt::CourseDialogEnd::Abandoned},
        Case{"close box, missing, No then Sí",
             false,
             false,
             {false, true},
             tt::CourseDialogEnd::Abandoned},
        Case{"Escape, missing, No then Sí",
             true,
             false,
             {false, true},
             tt::CourseDialogEnd::Abandoned}}) {
    SCOPED_TRACE(c.name);
    screen_.questions.clear();
    // Answers are used one per question, so each case expects as many questions as answers.
    screen_.confirm_answers = c.answers;
    FakeCourseEditor editor(c.complete ? complete : SampleCourses());
    auto dialog = Open(editor, false);
    auto leave = [&] {
      if (c.escape)
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
      else
        dialog->close();
    };
    // Every answer but the last is No: the dialog stays up and the grid keeps what it showed.
    for (size_t i = 1; i < c.answers.size(); ++i) {
      leave();
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(Cell(*dialog, 0, CourseTableModel::kNivel), QStringLiteral("ESO"));
    }
    // The last leave is answered Sí, or asks nothing when the table is complete.
    leave();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->end(), c.end);
    EXPECT_EQ(screen_.questions, std::vector<std::string>(c.answers.size(), question));
    // Leaving by the close box or Escape never consults the editor, unlike OK.
    EXPECT_EQ(editor.confirm_calls, 0);
  }
}

// The value still being typed counts: closing with it completes the table.
TEST_F(ControlCursosTest, CloseBoxPostsTheOpenCellBeforeChecking) {
  std::vector<tt::CourseRow> rows = {{"1", "Uno", "ESO", "1"}, {"2", "Dos", "ESO", ""}};
  FakeCourseEditor editor(rows);
  auto dialog = Open(editor, false);
  CourseGrid* grid = dialog->grid();
  grid->setCurrentIndex(grid->model()->index(1, CourseTableModel::kCurso));
  // The typed "2" completes row 1 only once posted, so closing must post it first; otherwise the
  // abandon question would be asked.
  QTest::keyClicks(grid, QStringLiteral("2"));
  dialog->close();
  EXPECT_EQ(editor.Row(1).curso, "2");
  EXPECT_EQ(dialog->end(), tt::CourseDialogEnd::Closed);
  EXPECT_TRUE(screen_.questions.empty());
}

TEST_F(ControlCursosTest, NavigatorMovesEditsPostsAndCancels) {
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, false);
  auto* navigator = dialog->findChild<DbNavigator*>();
  ASSERT_NE(navigator, nullptr);
  // Ten buttons in the navigator.
  EXPECT_EQ(navigator->findChildren<QToolButton*>().size(), 10);
  CourseGrid* grid = dialog->grid();
  auto row = [&] { return grid->currentIndex().row(); };
  auto press = [&](NavButton b) { QTest::mouseClick(navigator->button(b), Qt::LeftButton); };

  // On row 0 Prior is disabled, and its tool tip gives the reason.
  EXPECT_FALSE(navigator->button(NavButton::Prior)->isEnabled());
  EXPECT_EQ(navigator->button(NavButton::Prior)->toolTip(),
            QString::fromUtf8("Registro anterior (ya está en el primer curso)"))
      << "a disabled button says why";
  press(NavButton::Next);
  EXPECT_EQ(navigator->button(NavButton::Prior)->toolTip(), QStringLiteral("Registro anterior"));
  EXPECT_EQ(row(), 1);
  // Ten rows forward from row 1 would pass the end; the move stops at row 9, and ten back from 9
  // stops at row 0.
  press(NavButton::Forward10);
  EXPECT_EQ(row(), 9);
  EXPECT_FALSE(navigator->button(NavButton::Next)->isEnabled());
  press(NavButton::Back10);
  EXPECT_EQ(row(), 0);
  press(NavButton::Last);
  EXPECT_EQ(row(), 9);
  press(NavButton::Prior);
  EXPECT_EQ(row(), 8);
  press(NavButton::First);
  EXPECT_EQ(row(), 0);

  // Edit opens the row's level; Cancel drops what was typed, Post keeps it.
  press(NavButton::Edit);
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  line->setText(QStringLiteral("XX"));
  // Cancel drops "XX", and the row keeps ESO.
  press(NavButton::Cancel);
  EXPECT_EQ(editor.Row(0).nivel, "ESO");
  press(NavButton::Edit);
  line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  line->setText(QStringLiteral("EDSO"));
  press(NavButton::Post);
  EXPECT_EQ(editor.Row(0).nivel, "EDSO");
}

// GRUPOS follows what is typed: courses of the same level and number share
// one sequence of letters.
TEST_F(ControlCursosTest, GroupsColumnFollowsTheTypedLevelAndCourse) {
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, false);
  // Row 0 is the only ESO 1 course, so ESO1A; row 2 has three groups.
  EXPECT_EQ(Cell(*dialog, 0, CourseTableModel::kGrupos), QStringLiteral("ESO1A"));
  EXPECT_EQ(Cell(*dialog, 2, CourseTableModel::kGrupos), QString::fromUtf8("ESO3A–ESO3C (3)"));
  Type(*dialog, 3, CourseTableModel::kNivel, QStringLiteral("ESO"));
  // Row 3 becomes a second ESO 1 course after row 0, so it takes the next letter, B.
  Type(*dialog, 3, CourseTableModel::kCurso, QStringLiteral("1"));
  EXPECT_EQ(Cell(*dialog, 3, CourseTableModel::kGrupos), QStringLiteral("ESO1B"));
  QAbstractItemModel* model = dialog->grid()->model();
  // Moving row 0 to course 7 leaves row 3 alone in ESO 1, so it now starts at A.
  model->setData(model->index(0, CourseTableModel::kCurso), QStringLiteral("7"));
  EXPECT_EQ(Cell(*dialog, 0, CourseTableModel::kGrupos), QStringLiteral("ESO7A"));
  EXPECT_EQ(Cell(*dialog, 3, CourseTableModel::kGrupos), QStringLiteral("ESO1A"))
      << "the other course's letters move up";
}

// A course of a big school shows its groups on one line, a range when the letters
// run on, the whole list in the tool tip; a course without a level shows none.
TEST_F(ControlCursosTest, GroupsOfABigCourseShowOnOneLine) {
  struct Case {
    std::vector<std::string> names;
    const char* shown;
  };
  // Empty gives nothing; two names are listed; three or more letters in a row give a range and a
  // count; a gap gives the first two, an ellipsis, the last and the count. Letters run on by
  // character code, so 'Z' is followed by '[' and '\\'.
  for (const Case& c : {Case{{}, ""}, Case{{"ESO1A", "ESO1B"}, "ESO1A ESO1B"},
                        Case{{"ESO1A", "ESO1B", "ESO1C"}, "ESO1A–ESO1C (3)"},
                        Case{{"ESO1A", "ESO1B", "ESO1C", "ESO1D"}, "ESO1A–ESO1D (4)"},
                        Case{{"ESO1A", "ESO1B", "ESO1D", "ESO1E"}, "ESO1A ESO1B … ESO1E (4)"},
                        Case{{"ESO1Y", "ESO1Z", "ESO1[", "ESO1\\"}, "ESO1Y–ESO1\\ (4)"}}) {
    EXPECT_EQ(GroupsSummary(c.names).replace(QChar(0x00A0), QLatin1Char(' ')),
              QString::fromUtf8(c.shown));
    // The names are joined with no-break spaces, so the text never holds a plain space.
    EXPECT_FALSE(GroupsSummary(c.names).contains(QLatin1Char(' '))) << "never wraps";
  }

  // Gives every course twenty groups, A to T, named from its level and course.
  class BigSchool : public FakeCourseEditor {
   public:
    using FakeCourseEditor::FakeCourseEditor;
    std::vector<std::string> GroupAbbreviations(size_t index) const override {
      std::vector<std::string> names;
      for (char letter = 'A'; letter < 'A' + 20; ++letter)
        names.push_back(Row(index).nivel + Row(index).curso + letter);
      return names;
    }
  };
  // Row 1 has no level, so it shows no groups and no tool tip.
  BigSchool editor({{"6001", "1º de E.S.O.", "ESO", "1"}, {"6002", "2º de E.S.O.", "", "2"}});
  auto dialog = Open(editor, false);
  const QModelIndex big = dialog->grid()->model()->index(0, CourseTableModel::kGrupos);
  EXPECT_EQ(Cell(*dialog, 0, CourseTableModel::kGrupos), QString::fromUtf8("ESO1A–ESO1T (20)"));
  const QString tip = big.data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(tip.contains(QStringLiteral("20 grupos"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("ESO1A ESO1B"))) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QStringLiteral("ESO1T"))) << tip.toStdString();
  // One line: the row is no taller than a single line of the grid.
  EXPECT_LE(dialog->grid()->rowHeight(0), 2 * dialog->grid()->fontMetrics().height() + 6);
  EXPECT_LE(dialog->grid()->fontMetrics().horizontalAdvance(big.data().toString()),
            dialog->grid()->columnWidth(CourseTableModel::kGrupos));
  EXPECT_EQ(Cell(*dialog, 1, CourseTableModel::kGrupos), QString());
  EXPECT_FALSE(
      dialog->grid()->model()->index(1, CourseTableModel::kGrupos).data(Qt::ToolTipRole).isValid());
  // Typing a level gives row 1 its twenty groups at once.
  Type(*dialog, 1, CourseTableModel::kNivel, QStringLiteral("ESO"));
  EXPECT_EQ(Cell(*dialog, 1, CourseTableModel::kGrupos), QString::fromUtf8("ESO2A–ESO2T (20)"));
}

// A character the tables cannot keep shows as what will be stored, and the cell
// says why: it is marked, with the warning as its tool tip.
TEST_F(ControlCursosTest, ACellThatAWarningNamesIsMarkedAndExplained) {
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, false);
  QAbstractItemModel* model = dialog->grid()->model();
  const QModelIndex nivel = model->index(3, CourseTableModel::kNivel);
  EXPECT_FALSE(nivel.data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(nivel.data(Qt::ToolTipRole).isValid());
  // As the grid posts a cell: a key press cannot carry Ω here.
  model->setData(nivel, QString::fromUtf8("EΩO"));
  // After the row's course is posted too, the level carries the mark and a tool tip quoting what
  // will be stored.
  Type(*dialog, 3, CourseTableModel::kCurso, QStringLiteral("4"));
  EXPECT_TRUE(nivel.data(Qt::BackgroundRole).isValid());
  EXPECT_TRUE(nivel.data(Qt::ToolTipRole)
                  .toString()
                  .contains(QString::fromUtf8("«EΩO» se guardará como «E?O»")))
      << nivel.data(Qt::ToolTipRole).toString().toStdString();
  EXPECT_FALSE(model->index(2, CourseTableModel::kNivel).data(Qt::BackgroundRole).isValid());
  // Typing a value the tables can keep clears both the mark and the tool tip.
  Type(*dialog, 3, CourseTableModel::kNivel, QStringLiteral("ESO"));
  EXPECT_FALSE(nivel.data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(nivel.data(Qt::ToolTipRole).isValid());
}

TEST_F(ControlCursosTest, SmallLettersAreWarnedOfAndPutInCapitalsOnRequest) {
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, false);
  auto* warnings = qobject_cast<QLabel*>(Child(dialog.get(), "LabelAvisos"));
  auto* upper = qobject_cast<QPushButton*>(Child(dialog.get(), "BMayusculas"));
  ASSERT_NE(warnings, nullptr);
  ASSERT_NE(upper, nullptr);
  // With no small letters, the warnings say so and the button is disabled, its tool tip giving the
  // reason.
  EXPECT_TRUE(warnings->text().contains(QStringLiteral("Sin avisos")));
  EXPECT_FALSE(upper->isEnabled());
  EXPECT_EQ(upper->toolTip(), QString::fromUtf8("No hay ningún NIVEL ni CURSO con minúsculas"))
      << "a disabled button says why";

  // Row 3 is course 6004, which the warning names; its course is still empty, so GRUPOS shows
  // "esoA".
  Type(*dialog, 3, CourseTableModel::kNivel, QStringLiteral("eso"));
  EXPECT_TRUE(warnings->isVisible());
  EXPECT_TRUE(warnings->text().contains(QStringLiteral("minúsculas")))
      << warnings->text().toStdString();
  EXPECT_TRUE(warnings->text().contains(QStringLiteral("6004")));
  EXPECT_EQ(Cell(*dialog, 3, CourseTableModel::kGrupos), QStringLiteral("esoA"));
  ASSERT_TRUE(upper->isEnabled());
  // The button puts levels and courses in capitals through the editor once, then the warning
  // clears and the button is disabled again.
  QTest::mouseClick(upper, Qt::LeftButton);
  EXPECT_EQ(Cell(*dialog, 3, CourseTableModel::kNivel), QStringLiteral("ESO"));
  EXPECT_EQ(editor.upper_cased, 1);
  EXPECT_TRUE(warnings->text().contains(QStringLiteral("Sin avisos")));
  EXPECT_FALSE(upper->isEnabled());
}

// Cargar niveles... reads the batch tool's levels file into the grid: all of
// it, or nothing for a bad file or when the person declines the unknown keys.
TEST_F(ControlCursosTest, LoadingLevelsFromAFileFillsTheGrid) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("niveles.txt"));
  const QString bad = dir.filePath(QStringLiteral("malo.txt"));
  {
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The good file uses CRLF line ends, and its key 9999 is not in the sample.
    file.write("CLAVE;NIVEL;CURSO\r\n6004;ESO;4\r\n6102;BCT;2\r\n9999;XX;1\r\n");
  }
  {
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CLAVE;NIVEL;CURSO\n6004;ESO;4\n6102;BCT\n");
  }
  FakeCourseEditor editor(SampleCourses());
  auto dialog = Open(editor, false);

  // One message names the bad line, and no edit is made: the whole file is checked before anything
  // is applied.
  dialog->LoadLevels(PathOf(bad));
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_NE(screen_.messages[0].find("La línea 3 del fichero de niveles no tiene tres campos"),
            std::string::npos)
      << screen_.messages[0];
  EXPECT_TRUE(editor.edits.empty()) << "nothing of a bad file is applied";

  // Declining the question about unknown keys applies nothing, even the known ones.
  screen_.confirm_answers = {false};
  dialog->LoadLevels(PathOf(good));
  ASSERT_EQ(screen_.questions.size(), 1u);
  EXPECT_NE(screen_.questions[0].find("9999 (línea 4)"), std::string::npos);
  EXPECT_TRUE(editor.edits.empty()) << "declined: nothing applied";

  screen_.confirm_answers = {true};
  // The button opens a file dialog that blocks in exec, so a timer answers it with the good file.
  testing::WhenModalShows([&](QWidget* modal) {
    auto* files = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->objectName(), QStringLiteral("OpenDialogNiveles"));
    testing::ChooseInFileDialog(files, good);
  });
  // The second question is answered Sí; the known keys fill rows 3 and 5, and 9999 changes
  // nothing.
  Click(dialog.get(), "BCargarNiveles");
  EXPECT_EQ(screen_.questions.size(), 2u);
  EXPECT_EQ(Cell(*dialog, 3, CourseTableModel::kNivel), QStringLiteral("ESO"));
  EXPECT_EQ(Cell(*dialog, 3, CourseTableModel::kCurso), QStringLiteral("4"));
  EXPECT_EQ(Cell(*dialog, 5, CourseTableModel::kCurso), QStringLiteral("2"));
  EXPECT_EQ(Cell(*dialog, 3, CourseTableModel::kGrupos), QStringLiteral("ESO4A"));
  EXPECT_TRUE(editor.Incomplete().empty());
}

// Guardar niveles... says where it saved, or why it could not.
TEST_F(ControlCursosTest, SavingLevelsWritesEveryCourseAndSaysWhere) {
  QTemporaryDir dir;
  // Row 2 has neither level nor course; it is still written, with empty fields.
  FakeCourseEditor editor({{"1", "Uno", "ESO", "1"}, {"2", "Dos", "", ""}});
  auto dialog = Open(editor, false);
  const QString name = dir.filePath(QStringLiteral("n.txt"));
  dialog->SaveLevels(PathOf(name));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("CLAVE;NIVEL;CURSO\n1;ESO;1\n2;;\n"));
  EXPECT_EQ(screen_.messages, std::vector<std::string>{"Se han guardado los niveles y cursos de 2 "
                                                       "cursos en\n" +
                                                       name.toStdString()});
  screen_.messages.clear();
  // A folder that does not exist gives a message, but not the one that reports saving.
  dialog->SaveLevels(PathOf(dir.filePath(QStringLiteral("no-existe/n.txt"))));
  ASSERT_EQ(screen_.messages.size(), 1u);
  EXPECT_EQ(screen_.messages[0].find("Se han guardado"), std::string::npos) << screen_.messages[0];
}

// The dialog can be finished from the keyboard: Tab leaves the grid after its
// last cell for OK, and Ctrl+Intro is OK wherever the focus is.
TEST_F(ControlCursosTest, KeyboardReachesOkFromTheLastCell) {
  std::vector<tt::CourseRow> rows = {{"1", "Uno", "ESO", "1"}, {"2", "Dos", "ESO", ""}};
  FakeCourseEditor editor(rows);
  auto dialog = Open(editor, false);
  auto* ok = qobject_cast<QPushButton*>(Child(dialog.get(), "BitBtn1"));
  EXPECT_TRUE(ok->toolTip().contains(QStringLiteral("Ctrl+Intro")));
  CourseGrid* grid = dialog->grid();

  // Tab in the open last editable cell posts it and leaves the grid...
  grid->setCurrentIndex(grid->model()->index(1, CourseTableModel::kCurso));
  grid->edit(grid->currentIndex());
  QWidget* cell = QApplication::focusWidget();
  ASSERT_NE(qobject_cast<QLineEdit*>(cell), nullptr);
  QTest::keyClicks(cell, QStringLiteral("2"));
  // Tab in the open last editable cell posts it and moves the focus to OK.
  QTest::keyClick(cell, Qt::Key_Tab);
  EXPECT_EQ(editor.Row(1).curso, "2");
  EXPECT_EQ(QApplication::focusWidget(), ok);

  // ...and so does Tab on the last cell, after a Shift+Tab back into the grid.
  grid->setFocus();
  // Tab on GRUPOS of the last row, where nothing is edited, also leaves the grid for OK.
  grid->setCurrentIndex(grid->model()->index(1, CourseTableModel::kGrupos));
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), ok);
  QTest::keyClick(ok, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), grid);

  grid->setCurrentIndex(grid->model()->index(0, CourseTableModel::kNivel));
  grid->edit(grid->currentIndex());
  // Ctrl+Return inside an open editor ends with Ok; the table is complete, since row 1's course
  // was posted above.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(dialog->end(), tt::CourseDialogEnd::Ok);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ControlCursosTest, F1OpensTheCoursePageOfTheHelp) {
  // A help desk over the help sources, so that F1 has pages to open.
  HelpDesk help(QStringLiteral(TT_HELP_SOURCE_DIR));
  FakeCourseEditor editor(SampleCourses());
  TControlCursos dialog(editor, false, screen_, &help, nullptr);
  dialog.Prepare();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.grid()->setFocus();
  QTest::keyClick(dialog.grid(), Qt::Key_F1);
  ASSERT_NE(help.viewer(), nullptr);
  EXPECT_EQ(help.viewer()->browser()->source().fileName(), QStringLiteral("cursos.html"));
}

class ThrowingEditor : public FakeCourseEditor {
 public:
  using FakeCourseEditor::FakeCourseEditor;
  // The editor fails when OK asks it to confirm the table.
  bool ConfirmComplete() override { throw tt::RunError("No se puede escribir CURSOST2"); }
};

TEST_F(ControlCursosTest, EditorErrorComesOutOfRunAfterTheDialogClosed) {
  ThrowingEditor editor(SampleCourses());
  TControlCursos dialog(editor, false, screen_, nullptr, nullptr);
  // Run blocks in the dialog's loop, so OK is clicked from a timer inside it; the error then
  // leaves Run with the dialog already hidden.
  QTimer::singleShot(50, &dialog, [&] { Click(&dialog, "BitBtn1"); });
  EXPECT_THROW(dialog.Run(), tt::RunError);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace tt::app
