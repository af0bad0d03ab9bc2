// Fonts, colours and glyphs shared by the windows, and how a window takes the size
// its texts need. The windows were laid out for an 8-point Windows sans font; here
// the system's default sans is used at about that size, and "Arial" falls back to
// whatever sans the system maps it to. A system whose text is larger than usual
// (a setting for eyes that need it) makes every font larger in proportion, and
// the windows grow to hold their texts.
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

// How much larger than usual the system's text is (1 at most sizes): the
// application font's size over the size systems give it by default.
double TextScale();

QFont DialogFont();  // the default font of every window
// `point_size` as laid out, grown by TextScale().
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

// The width a top-level window needs for `title` to show whole in its title bar,
// beside the bar's icon and buttons (the title bar's font is the system's: this
// allows for one a fifth wider than the windows' own, as a bold one is).
int TitleRoom(const QString& title);

// Fixes the size of a window whose children are laid out by its layout: the size
// `designed` for it, or more where its texts (wrapped to the width) or its title
// need more.
void FixSizeToContents(QWidget& window, QSize designed);

// The size `widget` (a button, a list) was laid out with: FixSizeToContents gives
// it that, or the size its text needs when larger.
void SetDesignedSize(QWidget& widget, QSize designed);

}  // namespace tt::app
