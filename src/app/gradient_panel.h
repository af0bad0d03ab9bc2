// A panel painted with a vertical colour gradient (start, middle, end), the
// background of the main window and of both dialogs. Children sit on it as on any
// widget; labels on it should be transparent.
#pragma once

#include <QColor>
#include <QWidget>

namespace tt::app {

class GradientPanel : public QWidget {
 public:
  GradientPanel(QColor start, QColor middle, QColor end, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor start_, middle_, end_;
};

}  // namespace tt::app
