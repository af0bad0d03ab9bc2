#include "app/host_embedding.h"

#include <QWindow>

namespace tt::app {

QWindow* EmbedInHost(QWidget& window, std::uint64_t host) {
  QWindow* foreign = QWindow::fromWinId(static_cast<WId>(host));
  if (!foreign) return nullptr;
  window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  window.winId();  // the native window must exist before it can be given a parent
  window.windowHandle()->setParent(foreign);
  window.move(0, 0);
  return foreign;
}

}  // namespace tt::app
