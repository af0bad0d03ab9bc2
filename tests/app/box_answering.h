// Answers the next modal window (message box, file dialog, dialog) from a timer,
// so that tests of code that blocks in exec() never hang.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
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

// Chooses `file` in an open file dialog as a person would: its full path typed
// into the name field, then Open. selectFile() alone leaves the field as it was
// when the field has the focus, which an active dialog may give it at any time.
inline void ChooseInFileDialog(QFileDialog* dialog, const QString& file) {
  dialog->selectFile(file);
  if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    name->setText(file);
  QMetaObject::invokeMethod(dialog, "accept");
}

}  // namespace tt::app::testing
