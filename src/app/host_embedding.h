// Placing the main window inside a window of another program (the host), telling
// whether that window is still there, and keeping the program's boxes above the
// host's top-level window. The only place where the windows meet the platform.
#pragma once

#include <QWidget>
#include <cstdint>

class QWindow;

namespace tt::app {

// Makes `window` a borderless child of the foreign window `host`, at its top left.
// Returns the foreign window object (which must outlive the embedded window's
// native window), or nullptr when the platform cannot take foreign windows.
QWindow* EmbedInHost(QWidget& window, std::uint64_t host);

// False once the window `host` no longer exists: destroyed, or gone with the
// program that owned it. True when the platform cannot tell.
bool HostWindowExists(std::uint64_t host);

// The top-level window that holds the foreign window `host` (`host` itself when it
// is one, or when the platform cannot tell).
std::uint64_t HostTopLevel(std::uint64_t host);

// Keeps the top-level `dialog` above `owner`, the foreign top-level window of the
// host, whenever it is shown, however the host is activated: `owner` becomes its
// transient parent and, where the window system knows owners, its owner. An
// owner in another program is what the host's window is.
void KeepAboveHost(QWidget& dialog, QWindow& owner);

}  // namespace tt::app
