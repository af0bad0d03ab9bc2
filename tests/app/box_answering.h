// Answers the next modal window (message box, file dialog, dialog) from a timer,
// so that tests of code that blocks in exec() never hang.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace tt::app::testing {

inline void WhenModalShows(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(modal);
  });
  timer->start();
}

}  // namespace tt::app::testing
