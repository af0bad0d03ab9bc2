// The time-frame dialog ("Planillas, Marcos o Jornadas Horarias"): the frame keys
// in a list where Ctrl-click selects several, and the name, dates and slots of the
// frame last clicked. Each showing is a new dialog with nothing selected.
//
// Run() returns the indices of the selected keys in list order, whatever their
// number (the export checks the choice and asks again). "Continuar" and the close
// box end it alike, except that the close box or Escape with nothing selected
// asks whether to abandon the export: "Sí" ends the dialog with nullopt, "No"
// keeps it up as it was.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "export/export_interlocutor.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tt::app {

class HelpDesk;

class TPlantillas : public QDialog {
 public:
  TPlantillas(const std::vector<tt::TimeFrame>& frames, tt::Interlocutor& person, HelpDesk* help,
              QWidget* parent);

  std::optional<std::vector<size_t>> Run();
  std::vector<size_t> SelectedIndices() const;
  // Shows the frame at `index` (its name, dates and slots); "-" when out of range.
  void ShowFrame(int index);
  // True once the person chose to abandon the export here.
  bool abandoned() const { return abandoned_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void ReserveRoomForFrames();

  std::vector<tt::TimeFrame> frames_;
  tt::Interlocutor& person_;
  bool abandoned_ = false;
  QListWidget* frame_list_ = nullptr;  // frame keys
  QListWidget* slot_list_ = nullptr;   // slots of the frame on show
  QLabel* frame_name_label_ = nullptr;
  QLabel* frame_date1_label_ = nullptr;
  QLabel* frame_date2_label_ = nullptr;
  QWidget* about_ = nullptr;  // the name and dates of the frame on show
};

}  // namespace tt::app
