// The desktop program on the sample school, as a person would use it: the main
// window with its real windows (message boxes, file dialogs, the course grid, the
// frame list) and the real export and import. The levels of niveles.txt are typed
// into the course grid and the frames of marcos.txt are clicked in the frame list.
#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "app/control_cursos.h"
#include "app/course_grid.h"
#include "app/course_table_model.h"
#include "app/main_form.h"
#include "app/qt_screen.h"
#include "box_answering.h"
#include "exchange/document.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/table.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"
#include "modal_robot.h"
#ifdef TT_HAVE_STANDIN
#include "timetable.h"
#endif

namespace tt::app {
namespace {

using testing::ModalRobot;

const std::filesystem::path kSample = TT_SAMPLE_DIR;

struct Level {
  QString nivel, curso;
};

// niveles.txt: a heading, then CLAVE;NIVEL;CURSO per course.
std::map<QString, Level> SampleLevels() {
  std::ifstream in(kSample / "niveles.txt");
  std::map<QString, Level> levels;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const QStringList parts = QString::fromStdString(line).trimmed().split(QLatin1Char(';'));
    if (parts.size() == 3) levels[parts[0]] = Level{parts[1], parts[2]};
  }
  return levels;
}

// marcos.txt: the frame keys to choose, separated by commas.
QStringList SampleFrames() {
  std::ifstream in(kSample / "marcos.txt");
  std::string line;
  std::getline(in, line);
  return QString::fromStdString(line).trimmed().split(QLatin1Char(','));
}

// The rows of a working table, each as field -> value.
std::vector<std::map<std::string, std::string>> Rows(const std::filesystem::path& folder,
                                                     const char* table_name) {
  std::vector<std::map<std::string, std::string>> rows;
  const auto file = tt::FindTableFile(folder, table_name);
  if (!file) {
    ADD_FAILURE() << "falta la tabla " << table_name;
    return rows;
  }
  tt::Table table = tt::Table::Open(*file, tt::OpenMode::Shared);
  for (table.First(); !table.Eof(); table.Next()) {
    std::map<std::string, std::string> row;
    for (const tt::DbfField& field : table.fields()) row[field.name] = table.AsText(field.name);
    rows.push_back(std::move(row));
  }
  return rows;
}

class SampleSchoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    working_ = PathOf(dir_.path()) / "KTEMP";
    documents_ = working_ / "seneca";
    std::filesystem::create_directories(documents_);
    for (const char* name : {"seneca.xml", "planificacion.xml"})
      std::filesystem::copy_file(kSample / name, documents_ / name);
    levels_ = SampleLevels();
    frames_ = SampleFrames();
    ASSERT_EQ(levels_.size(), 15u);
    ASSERT_EQ(frames_.size(), 2);
    ASSERT_TRUE(std::filesystem::exists(TT_SENEMATERIAS_FILE))
        << "el catálogo de materias debe estar junto al programa: " << TT_SENEMATERIAS_FILE;
  }

  // A fresh start of the program on the working folder, with real windows.
  std::unique_ptr<TMForm> Start() {
    MainFormConfig config;
    config.working_folder = working_;
    config.senematerias = TT_SENEMATERIAS_FILE;
    config.result_file = PathOf(dir_.path()) / "Tempolix.ini";
    config.help_folder = dir_.path();
    config.on_closed = [this] { ++quits_; };
    auto form = std::make_unique<TMForm>(std::move(config));
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }

  // Answers the message boxes (remembering their texts) and the file dialogs.
  void AnswerBoxesAndFiles(ModalRobot& robot) {
    for (const char* name : {"Mensaje", "Error", "Finalizado", "Pregunta"}) {
      robot.On(QString::fromLatin1(name), [this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        boxes_.push_back(box->objectName() + QStringLiteral(": ") + box->text());
        // A question would be a surprise on a fresh working folder: cancel it.
        box->button(box->objectName() == QStringLiteral("Pregunta") ? QMessageBox::Cancel
                                                                    : QMessageBox::Ok)
            ->click();
      });
    }
    const auto choose = [](const std::filesystem::path& file) {
      return [file](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        testing::ChooseInFileDialog(dialog, PathText(file));
      };
    };
    robot.On(QStringLiteral("OpenDialogXML"), choose(documents_ / "seneca.xml"));
    robot.On(QStringLiteral("OpenDialogXML2"), choose(documents_ / "planificacion.xml"));
    // The report: what it says of the output document, then Esc.
    robot.On(QStringLiteral("Informe"), [this](QWidget* modal) {
      auto* output = modal->findChild<QLabel*>(QStringLiteral("Salida"));
      report_output_ = output ? output->text() : QString();
      auto* warned = modal->findChild<QLabel*>(QStringLiteral("Advertencias"));
      report_warning_ = warned && warned->isVisible() ? warned->text() : QString();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
  }

  // Types the sample's level and course of every row into the grid, each value
  // ended with Enter (which moves on to the next cell to fill), then presses OK.
  void TypeLevels(QWidget* modal) {
    auto* dialog = dynamic_cast<TControlCursos*>(modal);
    ASSERT_NE(dialog, nullptr);
    CourseGrid* grid = dialog->grid();
    QAbstractItemModel* model = grid->model();
    course_rows_ = model->rowCount();
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, CourseTableModel::kNivel));
    grid->edit(grid->currentIndex());
    for (int row = 0; row < model->rowCount(); ++row) {
      const QString clave = model->index(row, CourseTableModel::kClave).data().toString().trimmed();
      const auto level = levels_.find(clave);
      if (level == levels_.end())
        ADD_FAILURE() << "curso sin nivel en niveles.txt: " << clave.toStdString();
      const Level value = level == levels_.end() ? Level{} : level->second;
      for (const QString& text : {value.nivel, value.curso}) {
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        ASSERT_NE(editor, nullptr) << "no hay celda abierta en la fila " << row;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
      }
    }
    EXPECT_FALSE(grid->IsEditing()) << "Enter on the last course closes the cell";
    for (int row = 0; row < model->rowCount(); ++row) {
      // The whole list is the tool tip's, after its first line.
      const QString tip =
          model->index(row, CourseTableModel::kGrupos).data(Qt::ToolTipRole).toString();
      shown_groups_[model->index(row, CourseTableModel::kClave).data().toString().toStdString()] =
          tip.section(QLatin1Char('\n'), 1)
              .replace(QLatin1Char('\n'), QLatin1Char(' '))
              .toStdString();
    }
    if (auto* notes = dialog->findChild<QLabel*>(QStringLiteral("LabelAvisos")))
      shown_found_ = notes->text();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
  }

  // Clicks the first of the sample's frames and Ctrl-clicks the others, then
  // "Continuar".
  void ChooseFrames(QWidget* modal) {
    auto* keys = modal->findChild<QListWidget*>(QStringLiteral("ListBox2"));
    ASSERT_NE(keys, nullptr);
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    for (const QString& key : frames_) {
      QListWidgetItem* item = nullptr;
      for (int i = 0; i < keys->count() && !item; ++i)
        if (keys->item(i)->text().trimmed() == key) item = keys->item(i);
      if (!item) {
        ADD_FAILURE() << "el marco " << key.toStdString() << " no está en la lista";
        continue;
      }
      keys->scrollToItem(item);
      QTest::mouseClick(keys->viewport(), Qt::LeftButton, modifiers,
                        keys->visualItemRect(item).center());
      modifiers = Qt::ControlModifier;
    }
    QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("BitBtnContinuar")),
                      Qt::LeftButton);
  }

  // Starts the program and runs the export through the window, answering as above.
  std::unique_ptr<TMForm> Export(std::vector<QString>& seen) {
    auto form = Start();
    ModalRobot robot;
    AnswerBoxesAndFiles(robot);
    robot.On(QStringLiteral("ControlCursos"), [this](QWidget* modal) { TypeLevels(modal); });
    robot.On(QStringLiteral("Plantillas"), [this](QWidget* modal) { ChooseFrames(modal); });
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::LeftButton);
    seen = robot.seen();
    return form;
  }

  static bool Enabled(TMForm& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled();
  }

  QTemporaryDir dir_;
  std::filesystem::path working_, documents_;
  std::map<QString, Level> levels_;
  QStringList frames_;
  std::vector<QString> boxes_;
  std::map<std::string, std::string> shown_groups_;  // GRUPOS of each course, by CLAVE
  QString shown_found_;                              // the course dialog's notes
  QString report_output_;
  QString report_warning_;  // what the report shows above its tabs
  int course_rows_ = 0;
  int quits_ = 0;
};

TEST_F(SampleSchoolTest, ExportGetsThroughBothDialogsWithTheSampleLevelsAndFrames) {
  std::vector<QString> seen;
  auto form = Export(seen);

  const std::vector<QString> expected_windows = {
      QStringLiteral("Mensaje"),        QStringLiteral("Mensaje"),
      QStringLiteral("OpenDialogXML"),  QStringLiteral("Mensaje"),
      QStringLiteral("OpenDialogXML2"), QStringLiteral("ControlCursos"),
      QStringLiteral("Plantillas"),     QStringLiteral("Finalizado"),
      QStringLiteral("Informe")};
  EXPECT_EQ(seen, expected_windows) << "each dialog once: the levels and frames were accepted";
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back(), QStringLiteral("Finalizado: Proceso finalizado"));
  EXPECT_TRUE(report_output_.isEmpty()) << "an export writes no document";
  for (const QString& box : boxes_)
    EXPECT_FALSE(box.startsWith(QStringLiteral("Error"))) << box.toStdString();
  EXPECT_EQ(form->EstadoTransformado(), 1);
  EXPECT_FALSE(Enabled(*form, "BExportar"));
  EXPECT_FALSE(Enabled(*form, "BImportar"));
  EXPECT_TRUE(form->isVisible()) << "a stand-alone run leaves the window open";
  EXPECT_EQ(quits_, 0);

  // The typed levels reached the course table, and were saved for the next time.
  EXPECT_EQ(course_rows_, 15);
  const auto cursos = Rows(working_, "CURSOST");
  EXPECT_EQ(cursos.size(), levels_.size());
  for (const auto& row : cursos) {
    const Level& level = levels_[QString::fromStdString(row.at("CLAVE"))];
    EXPECT_EQ(row.at("NIVEL"), level.nivel.toStdString()) << row.at("CLAVE");
    EXPECT_EQ(row.at("CURSO"), level.curso.toStdString()) << row.at("CLAVE");
  }
  EXPECT_TRUE(tt::FindTableFile(working_, "CURSOST2"));

  // Groups are named from the typed level and course: ESO1A, ESO1B, ... in order.
  const auto grupos = Rows(working_, "GRUPOST");
  EXPECT_EQ(grupos.size(), 20u);
  std::map<std::string, char> next_letter;
  for (const auto& row : grupos) {
    const auto level = levels_.find(QString::fromStdString(row.at("CLAVECURSO")));
    ASSERT_NE(level, levels_.end()) << row.at("CLAVECURSO");
    const std::string prefix =
        level->second.nivel.left(5).toStdString() + level->second.curso.left(1).toStdString();
    char& letter = next_letter.emplace(prefix, 'A').first->second;
    EXPECT_EQ(row.at("ABREV"), prefix + letter) << "unidad " << row.at("CLAVE");
    EXPECT_EQ(row.at("NIVEL"), level->second.nivel.toStdString());
    ++letter;
  }
  // The dialog showed, for every course, the very abbreviations written.
  std::map<std::string, std::string> written_groups;
  for (const auto& row : cursos) written_groups[row.at("CLAVE")];
  for (const auto& row : grupos) {
    std::string& names = written_groups[row.at("CLAVECURSO")];
    names += (names.empty() ? "" : " ") + row.at("ABREV");
  }
  EXPECT_EQ(shown_groups_, written_groups);
  // The first dialog says what the documents hold, before any level is typed.
  EXPECT_TRUE(shown_found_.contains(QString::fromUtf8(
      "Encontrado: 45 profesores, 15 cursos, 20 grupos, 122 materias, 2 marcos horarios")))
      << shown_found_.toStdString();

  // The slots of both chosen frames, every day: the morning frame (7 slots) is
  // frame 0, the afternoon one (6 slots) frame 1.
  const auto slots = Rows(working_, "DIASHORAST");
  std::map<std::string, std::map<std::string, int>> marcos;  // MARCOXML -> MARCO -> rows
  for (const auto& row : slots) ++marcos[row.at("MARCOXML")][row.at("MARCO")];
  const std::map<std::string, std::map<std::string, int>> expected_slots = {
      {frames_[0].toStdString(), {{"0", 7 * 7}}}, {frames_[1].toStdString(), {{"1", 7 * 6}}}};
  EXPECT_EQ(marcos, expected_slots);
}

// Every file of the working folder with its bytes, the lock file aside, and the
// report of the last run unless `with_report`.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder,
                                               bool with_report) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).generic_string();
    if (name == kLockFile || entry.is_directory()) continue;
    if (name == tt::kReportFile && !with_report) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return files;
}

// Closing the course dialog with a level missing and choosing to abandon goes
// back to the main window, which stays for another try; the next try, cancelling
// either file dialog, ends there: no "No existe archivo", no dialog of the run,
// not the documents of the try before, and nothing in the folder changed.
TEST_F(SampleSchoolTest, AbandonedExportAndCancelledFileDialogsLeaveTheWindowAndTheFolder) {
  std::vector<QString> first_seen;
  Export(first_seen).reset();  // a completed export: tables, levels and report to keep
  const auto tables = FolderBytes(working_, false);
  ASSERT_TRUE(tables.count("CURSOST2.DBF"));

  auto form = Start();
  QString question;
  {
    ModalRobot robot;
    AnswerBoxesAndFiles(robot);
    // Later, so that the robot is free to answer the question the close box asks.
    robot.On(QStringLiteral("ControlCursos"),
             [](QWidget* modal) { QTimer::singleShot(0, modal, [modal] { modal->close(); }); });
    robot.On(QStringLiteral("PreguntaSiNo"), [&question](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      question = box->text();
      box->button(QMessageBox::Yes)->click();
    });
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::LeftButton);
  }
  EXPECT_TRUE(question.endsWith(QString::fromUtf8("Con «Sí» se vuelve a la ventana principal.")))
      << question.toStdString();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(quits_, 0);
  EXPECT_TRUE(Enabled(*form, "BExportar"));
  EXPECT_EQ(form->EstadoTransformado(), 0);
  EXPECT_EQ(FolderBytes(working_, false), tables)
      << "Cancelar to the recovery question kept CURSOST2";
  // From here on, not even the report changes.
  const auto before = FolderBytes(working_, true);

  struct Case {
    const char* name;
    bool choose_seneca;
    std::vector<QString> windows;
    const char* progress;
  };
  const Case cases[] = {
      {"Séneca",
       false,
       {QStringLiteral("Mensaje"), QStringLiteral("Mensaje"), QStringLiteral("OpenDialogXML")},
       "Cancelado: no se ha elegido el documento de Séneca. No se ha hecho nada."},
      {"Planificación",
       true,
       {QStringLiteral("Mensaje"), QStringLiteral("Mensaje"), QStringLiteral("OpenDialogXML"),
        QStringLiteral("Mensaje"), QStringLiteral("OpenDialogXML2")},
       "Cancelado: no se ha elegido el documento de Planificación. No se ha hecho nada."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    std::vector<QString> seen;
    {
      ModalRobot robot;
      AnswerBoxesAndFiles(robot);
      const auto cancel = [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };
      if (!c.choose_seneca) robot.On(QStringLiteral("OpenDialogXML"), cancel);
      robot.On(QStringLiteral("OpenDialogXML2"), cancel);
      QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::LeftButton);
      seen = robot.seen();
    }
    EXPECT_EQ(seen, c.windows);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("LabelProgreso"))->toolTip(),
              QString::fromUtf8(c.progress));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Enabled(*form, "BExportar"));
    EXPECT_EQ(FolderBytes(working_, true), before);
  }
}

// The frame dialog's close box with no frame chosen asks; "No" keeps it up,
// "Sí" abandons the export: back to the main window, no table replaced.
TEST_F(SampleSchoolTest, TheFrameDialogsCloseBoxAsksAndAbandons) {
  auto form = Start();
  std::vector<QString> seen, questions;
  {
    ModalRobot robot;
    AnswerBoxesAndFiles(robot);
    robot.On(QStringLiteral("ControlCursos"), [this](QWidget* modal) { TypeLevels(modal); });
    robot.On(QStringLiteral("Plantillas"), [](QWidget* modal) {
      QTimer::singleShot(0, modal, [modal] {
        modal->close();
        EXPECT_TRUE(modal->isVisible()) << "No keeps the dialog up";
        modal->close();
      });
    });
    robot.On(QStringLiteral("PreguntaSiNo"), [&questions](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      questions.push_back(box->text());
      box->button(questions.size() == 1 ? QMessageBox::No : QMessageBox::Yes)->click();
    });
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::LeftButton);
    seen = robot.seen();
  }
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_TRUE(questions[0].startsWith(
      QString::fromUtf8("No se ha elegido ningún Marco Horario. ¿Abandonar la exportación?")))
      << questions[0].toStdString();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), QStringLiteral("Plantillas")), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), QStringLiteral("Finalizado")), 0);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(quits_, 0);
  EXPECT_EQ(form->EstadoTransformado(), 0);
  for (const char* table : {"PERIODOS", "CURSOST", "GRUPOST", "DIASHORAST"})
    EXPECT_FALSE(tt::FindTableFile(working_, table)) << table;
}

// Saved levels of another school (the same course keys, other studies) are
// recovered when accepted, and the course dialog lists them in AVISOS.
TEST_F(SampleSchoolTest, RecoveredLevelsOfAnotherSchoolAreListedInAvisos) {
  {
    tt::Table saved = tt::Table::Create(working_, tt::layouts::Cursos2());
    for (const auto& [clave, level] : levels_) {
      saved.Append();
      saved.SetText("CLAVE", clave.toStdString());
      saved.SetText("NIVEL", level.nivel.toStdString());
      saved.SetText("CURSO", level.curso.toStdString());
      saved.SetText("ESTUD", "Ciclo de otro centro");
      saved.Post();
    }
    saved.Close();
  }
  auto form = Start();
  QString notes;
  {
    ModalRobot robot;
    AnswerBoxesAndFiles(robot);
    robot.On(QStringLiteral("Pregunta"), [](QWidget* modal) {
      qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    robot.On(QStringLiteral("ControlCursos"), [&notes](QWidget* modal) {
      notes = modal->findChild<QLabel*>(QStringLiteral("LabelAvisos"))->text();
      QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    robot.On(QStringLiteral("Plantillas"), [this](QWidget* modal) { ChooseFrames(modal); });
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BExportar")), Qt::LeftButton);
  }
  EXPECT_TRUE(notes.contains(QStringLiteral("Niveles guardados de otro curso o centro")))
      << notes.toStdString();
  for (const auto& [clave, level] : levels_)
    EXPECT_TRUE(notes.contains(clave)) << clave.toStdString();
  EXPECT_TRUE(notes.contains(QString::fromUtf8("«Ciclo de otro centro»"))) << notes.toStdString();
  EXPECT_EQ(form->EstadoTransformado(), 1) << "the recovered levels still go through";
}

// Another run holds the folder: either button ends at once with the message, no
// dialog of the run opens and nothing in the folder changes.
TEST_F(SampleSchoolTest, AFolderInUseStopsEitherRunBeforeItsFirstWindow) {
  const tt::Workspace other = tt::Workspace::Direct(working_, tt::FolderClaim::Run);
  const QString expected = QStringLiteral("Error: La carpeta de trabajo ") +
                           QString::fromStdString(tt::PathText(working_)) +
                           QStringLiteral(" está en uso por otra exportación o importación");
  for (const char* button : {"BExportar", "BImportar"}) {
    SCOPED_TRACE(button);
    boxes_.clear();
    auto form = Start();
    std::vector<QString> seen;
    {
      ModalRobot robot;
      AnswerBoxesAndFiles(robot);
      QTest::mouseClick(form->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
      seen = robot.seen();
    }
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Error")});
    EXPECT_EQ(boxes_, std::vector<QString>{expected});
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(working_))
    names.push_back(std::filesystem::relative(entry.path(), working_).generic_string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"seneca", "seneca/planificacion.xml",
                                             "seneca/seneca.xml", kLockFile}));
}

#ifdef TT_HAVE_STANDIN
TEST_F(SampleSchoolTest, ImportAfterTheExportWritesTheResultBesideTheSenecaFile) {
  {
    std::vector<QString> seen;
    auto exported = Export(seen);
    ASSERT_EQ(exported->EstadoTransformado(), 1) << "the export did not complete";
  }
  standin::PlanStats stats;
  standin::WriteSoluc(working_, standin::PlanTimetable(working_, stats));
  ASSERT_GT(stats.placed, 0u);

  // The program is started anew: the buttons stay disabled after a completed run.
  boxes_.clear();
  auto form = Start();
  std::vector<QString> seen;
  {
    ModalRobot robot;
    AnswerBoxesAndFiles(robot);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BImportar")), Qt::LeftButton);
    seen = robot.seen();
  }
  const std::vector<QString> expected_windows = {
      QStringLiteral("Mensaje"), QStringLiteral("OpenDialogXML"), QStringLiteral("Finalizado"),
      QStringLiteral("Informe")};
  EXPECT_EQ(seen, expected_windows);
  ASSERT_FALSE(boxes_.empty());
  EXPECT_EQ(boxes_.back(), QStringLiteral("Finalizado: Proceso finalizado"));
  EXPECT_EQ(form->EstadoTransformado(), 1);
  EXPECT_FALSE(Enabled(*form, "BExportar"));
  EXPECT_FALSE(Enabled(*form, "BImportar"));

  const std::filesystem::path output = documents_ / "ResultadoTesmoraseneca.xml";
  ASSERT_TRUE(std::filesystem::exists(output));
  EXPECT_TRUE(report_output_.endsWith(QDir::toNativeSeparators(PathText(output))))
      << report_output_.toStdString();
  const tt::Document result = tt::Document::Load(output);
  size_t lessons = 0;
  for (const tt::Element& teacher : result.Records("HORARIOS_REGULARES"))
    lessons += teacher.Records().size();
  EXPECT_FALSE(result.Records("HORARIOS_REGULARES").empty());
  EXPECT_GT(lessons, 0u) << "the placed lessons reach the teachers' timetables";
}

// A timetable older than the tables of the last export: the real import asks in a
// Sí/No box before writing; No writes nothing, Sí writes the document.
TEST_F(SampleSchoolTest, ImportAsksBeforeWritingATimetableOlderThanTheTables) {
  {
    std::vector<QString> seen;
    auto exported = Export(seen);
    ASSERT_EQ(exported->EstadoTransformado(), 1) << "the export did not complete";
  }
  standin::PlanStats stats;
  standin::WriteSoluc(working_, standin::PlanTimetable(working_, stats));
  std::filesystem::last_write_time(
      working_ / "SOLUC.DBF",
      std::filesystem::last_write_time(working_ / "PROFT.DBF") - std::chrono::hours(1));
  const std::filesystem::path output = documents_ / "ResultadoTesmoraseneca.xml";

  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Sí" : "No");
    boxes_.clear();
    auto form = Start();
    std::vector<QString> seen;
    QString question;
    {
      ModalRobot robot;
      AnswerBoxesAndFiles(robot);
      robot.On(QStringLiteral("PreguntaSiNo"), [&question, yes](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
      });
      QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("BImportar")), Qt::LeftButton);
      seen = robot.seen();
    }
    EXPECT_TRUE(question.startsWith(
        QStringLiteral("El horario (SOLUC) es anterior a la última exportación: ")))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("¿Desea continuar?"))) << question.toStdString();
    std::ifstream in(working_ / "transtesmora-informe.txt", std::ios::binary);
    const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (yes) {
      EXPECT_EQ(seen,
                (std::vector<QString>{QStringLiteral("Mensaje"), QStringLiteral("OpenDialogXML"),
                                      QStringLiteral("PreguntaSiNo"), QStringLiteral("Finalizado"),
                                      QStringLiteral("Informe")}));
      EXPECT_TRUE(std::filesystem::exists(output));
      EXPECT_EQ(form->EstadoTransformado(), 1);
      EXPECT_NE(report.find("\nResultado: Proceso finalizado\n"), std::string::npos) << report;
      // The warning the person went past stays in view over the report's tabs.
      EXPECT_TRUE(report_warning_.contains(
          QStringLiteral("El horario (SOLUC) es anterior a la última exportación")))
          << report_warning_.toStdString();
    } else {
      // Back at the main window, the person is told that nothing was written.
      EXPECT_EQ(seen,
                (std::vector<QString>{QStringLiteral("Mensaje"), QStringLiteral("OpenDialogXML"),
                                      QStringLiteral("PreguntaSiNo"), QStringLiteral("Mensaje")}));
      ASSERT_FALSE(boxes_.empty());
      EXPECT_EQ(boxes_.back(), QString::fromUtf8("Mensaje: Importación detenida: no se ha escrito "
                                                 "el documento para Séneca ni se ha cambiado "
                                                 "nada."));
      EXPECT_FALSE(std::filesystem::exists(output));
      EXPECT_EQ(form->EstadoTransformado(), 0);
      EXPECT_TRUE(Enabled(*form, "BImportar")) << "nothing was done: the run may be repeated";
      EXPECT_NE(report.find("\nResultado: proceso detenido. El horario (SOLUC) parece desfasado"),
                std::string::npos)
          << report;
    }
  }
}
#endif

}  // namespace
}  // namespace tt::app
