// The levels-and-courses dialog ("Asignación de Niveles y Cursos"). Each showing is
// a new dialog; its rules (saved codings, completeness, saving) belong to the
// CourseEditor, its questions and messages go through the Interlocutor.
//
// Run() asks about the saved codings first, then shows the dialog modally and tells
// how it ended: OK with every row complete, OK with a row missing data (the two
// warning labels and "¡Atención! Falta algún Dato" were shown), the forced exit, or
// the close box. The close box and Escape go on only with every course complete;
// otherwise they ask whether to abandon the export, and "No" keeps the dialog up.
//
// Beside the rule's explanations the dialog shows, as the person types, the group
// abbreviations each course will give (GRUPOS) and the editor's warnings; it
// loads and saves the levels file (CLAVE;NIVEL;CURSO), and Ctrl+Intro is its OK.
#pragma once

#include <QDialog>
#include <exception>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/course_texts.h"
#include "export/export_interlocutor.h"

class QLabel;
class QPushButton;

namespace tt::app {

class CourseGrid;
class CourseTableModel;
class DbNavigator;
class HelpDesk;
enum class NavButton;

class TControlCursos : public QDialog {
 public:
  TControlCursos(tt::CourseEditor& editor, bool repeated, tt::Interlocutor& person, HelpDesk* help,
                 QWidget* parent);
  ~TControlCursos() override;

  // Prepare() followed by the modal showing. An exception of the editor raised
  // while the dialog was up is thrown again from here, after it has closed.
  tt::CourseDialogEnd Run();
  // The question about the saved codings and the repeated-dialog state; Run()
  // calls it, tests may call it and then show the dialog without a modal loop.
  void Prepare();
  tt::CourseDialogEnd end() const { return end_; }
  // What the documents hold ("Encontrado: ..."), shown above the warnings so that
  // a wrong pair of documents shows before any level is typed.
  void SetFound(const QString& line);

  CourseGrid* grid() const { return grid_; }
  // Reads the levels file into the grid; everything or, for a bad file or a
  // refusal, nothing. Cargar niveles... asks for the file, then calls this.
  void LoadLevels(const std::filesystem::path& file);
  // Writes the grid's levels to the levels file.
  void SaveLevels(const std::filesystem::path& file);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  // The explanations, OK and the forced exit, on the right.
  QWidget* BuildColumn(QWidget* panel);
  // AVISOS and the buttons under the grid.
  QWidget* BuildNotes(QWidget* panel);
  void UpdateWarnings();
  void UpperCase();
  void AskLoadLevels();
  void AskSaveLevels();
  // The width each column of the grid asks for, ESTUDIOS's aside.
  std::vector<int> ColumnWidths() const;
  // The grid's width that is not its columns'.
  int GridFrame() const;
  void SizeColumns();
  void BitBtn1Click();
  void BitBtn2Click();
  void Navigate(NavButton which);
  // Runs a call into the editor: an exception ends the dialog (Fail), and the
  // result is false.
  bool Guarded(const std::function<void()>& call);
  void Fail(std::exception_ptr error);
  void UpdateNavigator();

  tt::CourseEditor& editor_;
  tt::Interlocutor& person_;
  HelpDesk* help_;
  QString found_;
  bool repeated_;
  tt::CourseDialogEnd end_ = tt::CourseDialogEnd::Closed;
  std::exception_ptr pending_;

  CourseTableModel* model_ = nullptr;
  CourseGrid* grid_ = nullptr;
  DbNavigator* navigator_ = nullptr;
  QLabel* missing_data_label_ = nullptr;
  QLabel* incidents_heading_ = nullptr;
  QLabel* forced_exit_warning_ = nullptr;
  QPushButton* ok_button_ = nullptr;
  QPushButton* forced_exit_button_ = nullptr;
  QLabel* warnings_label_ = nullptr;
  QPushButton* upper_case_button_ = nullptr;
  QPushButton* load_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
};

}  // namespace tt::app
