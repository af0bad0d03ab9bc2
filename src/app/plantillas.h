// The time-frame dialog ("Planillas, Marcos o Jornadas Horarias"): the frame keys
// in a list where Ctrl-click selects several, and the name, dates and slots of the
// frame last clicked. Each showing is a new dialog with nothing selected; Run()
// returns the indices of the selected keys in list order, whatever their number
// (the export checks the choice and asks again). "Continuar" and the close box end
// it alike.
#pragma once

#include <QDialog>
#include <vector>

#include "exchange/interlocutor.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tt::app {

class HelpDesk;

class TPlantillas : public QDialog {
 public:
  TPlantillas(const std::vector<tt::TimeFrame>& frames, HelpDesk* help, QWidget* parent);

  std::vector<size_t> Run();
  std::vector<size_t> SelectedIndices() const;
  // Shows the frame at `index` (its name, dates and slots); "-" when out of range.
  void ShowFrame(int index);

 private:
  void BuildWindow();

  std::vector<tt::TimeFrame> frames_;
  QListWidget* frame_list_ = nullptr;  // frame keys
  QListWidget* slot_list_ = nullptr;   // slots of the frame on show
  QLabel* frame_name_label_ = nullptr;
  QLabel* frame_date1_label_ = nullptr;
  QLabel* frame_date2_label_ = nullptr;
};

}  // namespace tt::app
