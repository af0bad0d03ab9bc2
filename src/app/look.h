// Fonts, colours and glyphs shared by the windows. The windows were laid out for an
// 8-point Windows sans font; here the system's default sans is used at about that
// size, and "Arial" falls back to whatever sans fontconfig maps it to.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QRect>
#include <QString>

namespace tt::app {

// A colour given as the number the form designer stores (0x00BBGGRR).
QColor DesignerColor(unsigned bgr);

QFont DialogFont();  // the default font of every window
QFont ArialFont(double point_size, bool bold, bool italic = false, bool underline = false);

// A word-wrapped plain-text label (transparent: it paints no background) named `name` at
// `geometry`.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QFont& font, const QColor& colour = Qt::black);

enum class Glyph {
  Check,  // green check mark of the OK buttons
  Door,   // the close button's door
  First,
  Back10,
  Prior,
  Next,
  Forward10,
  Last,
  Edit,
  Post,
  Cancel,
  Refresh,
};
QIcon GlyphIcon(Glyph glyph);

// The program's own icon, for every window and the task bar.
QIcon AppIcon();

// Window flags of a window of fixed size (`kind` Qt::Window or Qt::Dialog): a title,
// a close button and, for a window, a minimise button; never a maximise button,
// which some window managers offer whenever none is set.
Qt::WindowFlags FixedSizeFlags(Qt::WindowType kind);

// Keeps a top-level window, frame included, inside the free area of its screen:
// smaller when it does not fit, moved when it stands out.
void FitToScreen(QWidget& window);

}  // namespace tt::app
