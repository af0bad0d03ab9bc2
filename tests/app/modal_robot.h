// Stands in for the person at the screen for a whole run: every modal window that
// the program opens (message box, file dialog, course or frame dialog) is answered
// by the handler registered for its object name, in whatever order they come.
//
// Each window is answered once, and a handler may open further modal windows (an
// OK that brings a message): those are answered too, from inside it. A window
// without a handler, or still open long after its answer, is a test failure and
// is closed, and so is every window after `limit` of them; past twice that many (a
// dialog that reopens however it is closed) the test program stops, so that a run
// that keeps asking can never hang it.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace tt::app::testing {

class ModalRobot {
 public:
  using Handler = std::function<void(QWidget*)>;

  explicit ModalRobot(int limit = 40) : limit_(limit) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  void On(const QString& object_name, Handler handler) { handlers_[object_name] = handler; }

  // The object names of the windows answered, in order.
  const std::vector<QString>& seen() const { return seen_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (modal == last_) {
      // Answered, yet still open: the answer did not take.
      if (answered_.elapsed() < kStuckMs) return;
      ADD_FAILURE() << "la ventana " << modal->objectName().toStdString()
                    << " sigue abierta después de responderla";
      answered_.start();
      Close(modal);
      return;
    }
    last_ = modal;
    answered_.start();
    seen_.push_back(modal->objectName());
    if (static_cast<int>(seen_.size()) > 2 * limit_) {
      std::fprintf(stderr, "La ejecución no deja de abrir ventanas (%s): se detiene la prueba.\n",
                   qPrintable(modal->objectName()));
      std::abort();
    }
    auto handler = handlers_.find(modal->objectName());
    if (static_cast<int>(seen_.size()) > limit_ || handler == handlers_.end()) {
      ADD_FAILURE() << "ventana sin respuesta: " << modal->objectName().toStdString() << " \""
                    << modal->windowTitle().toStdString() << "\"";
      Close(modal);
      return;
    }
    handler->second(modal);
  }

  static void Close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }

  static constexpr qint64 kStuckMs = 10000;

  int limit_;
  QTimer timer_;
  QPointer<QWidget> last_;
  QElapsedTimer answered_;
  std::map<QString, Handler> handlers_;
  std::vector<QString> seen_;
};

}  // namespace tt::app::testing
