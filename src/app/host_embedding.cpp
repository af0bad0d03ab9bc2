#include "app/host_embedding.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <xcb/xcb.h>
#endif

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

bool HostWindowExists(std::uint64_t host) {
#ifdef _WIN32
  return IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(host))) != 0;
#else
  // Qt tells nothing of a foreign window's end; the X server answers BadWindow.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return true;
  constexpr std::uint8_t kBadWindow = 3;
  xcb_generic_error_t* error = nullptr;
  std::free(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, static_cast<xcb_window_t>(host)), &error));
  const bool gone = error != nullptr && error->error_code == kBadWindow;
  std::free(error);
  return !gone;
#endif
}

}  // namespace tt::app
