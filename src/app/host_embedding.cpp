#include "app/host_embedding.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <xcb/xcb.h>
#endif

namespace tt::app {
namespace {

#ifndef _WIN32
xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}
#endif

// Makes the native window of `dialog` owned by `owner` each time it is shown.
class ForeignOwner : public QObject {
 public:
  ForeignOwner(QWidget& dialog, QWindow& owner) : QObject(&dialog), owner_(&owner) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // Qt sets the owner of a window as it shows it, and unsets it for a foreign
      // transient parent: the owner is set once Qt is done.
      QPointer<QWidget> dialog = static_cast<QWidget*>(object);
      QMetaObject::invokeMethod(
          this, [this, dialog] { Own(dialog); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Own(QWidget* dialog) const {
    if (!dialog || !owner_ || !dialog->isVisible()) return;
#ifdef _WIN32
    SetWindowLongPtrW(reinterpret_cast<HWND>(dialog->winId()), GWLP_HWNDPARENT,
                      static_cast<LONG_PTR>(owner_->winId()));
#else
    // The X window manager learns the owner from the transient parent.
    (void)dialog;
#endif
  }

  QPointer<QWindow> owner_;
};

}  // namespace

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
  xcb_connection_t* connection = X11Connection();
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

std::uint64_t HostTopLevel(std::uint64_t host) {
#ifdef _WIN32
  const HWND root = GetAncestor(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(host)), GA_ROOT);
  return root ? static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(root)) : host;
#else
  // Up the tree: the first window a window manager manages (it has WM_STATE) is
  // the host's top-level window; its parent is the manager's frame. Without a
  // window manager, the last window below the root.
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return host;
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, 8, "WM_STATE"), nullptr);
  constexpr xcb_atom_t kNoAtom = XCB_ATOM_NONE;
  const xcb_atom_t wm_state = atom ? atom->atom : kNoAtom;
  std::free(atom);
  xcb_window_t window = static_cast<xcb_window_t>(host);
  for (int depth = 0; depth < 64; ++depth) {
    if (wm_state != kNoAtom) {
      xcb_get_property_reply_t* state = xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, window, wm_state, XCB_ATOM_ANY, 0, 0),
          nullptr);
      const bool managed = state != nullptr && state->type != kNoAtom;
      std::free(state);
      if (managed) return window;
    }
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (tree == nullptr) return host;
    const xcb_window_t parent = tree->parent;
    const xcb_window_t root = tree->root;
    std::free(tree);
    if (parent == root || parent == static_cast<xcb_window_t>(XCB_WINDOW_NONE)) return window;
    window = parent;
  }
  return host;
#endif
}

void KeepAboveHost(QWidget& dialog, QWindow& owner) {
  dialog.winId();
  dialog.windowHandle()->setTransientParent(&owner);
  new ForeignOwner(dialog, owner);
}

}  // namespace tt::app
