// Placing the main window inside a window of another program (the host), and
// telling whether that window is still there.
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

}  // namespace tt::app
