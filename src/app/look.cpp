#include "app/look.h"

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QVariant>
#include <QWindow>
#include <algorithm>

namespace tt::app {

QColor DesignerColor(unsigned bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

double TextScale() {
  // The size Windows gives dialog text and Qt its own default: 9 points.
  constexpr double kUsualPointSize = 9;
  const double size = QApplication::font().pointSizeF();
  return size > kUsualPointSize ? size / kUsualPointSize : 1.0;
}

QFont DialogFont() {
  QFont font = QApplication::font();
  font.setPointSizeF(8 * TextScale());
  return font;
}

QFont ArialFont(double point_size, bool bold, bool italic, bool underline) {
  point_size *= TextScale();
  QFont font;
  // Arial where it exists, else a sans of the same widths, else the default sans.
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"),
                    QApplication::font().family()});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(point_size);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QFont& font, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(font);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

namespace {

// Everything is drawn on a 16 x 16 grid and scaled.
void Triangle(QPainter& p, double tip_x, bool left) {
  QPainterPath path;
  double base = left ? tip_x + 5 : tip_x - 5;
  path.moveTo(tip_x, 8);
  path.lineTo(base, 3);
  path.lineTo(base, 13);
  path.closeSubpath();
  p.fillPath(path, QColor(20, 20, 20));
}

void Bar(QPainter& p, double x) { p.fillRect(QRectF(x, 3, 2, 10), QColor(20, 20, 20)); }

void Draw(QPainter& p, Glyph glyph) {
  p.setRenderHint(QPainter::Antialiasing);
  switch (glyph) {
    case Glyph::Check: {
      QPen pen(QColor(0, 140, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      p.setPen(pen);
      p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
      break;
    }
    case Glyph::Door: {
      p.fillRect(QRectF(3, 2, 8, 12), QColor(150, 95, 40));
      p.setPen(QPen(QColor(70, 40, 10), 1));
      p.drawRect(QRectF(3, 2, 8, 12));
      p.fillRect(QRectF(8.5, 7.5, 1.5, 1.5), QColor(240, 210, 80));
      QPen arrow(QColor(0, 120, 0), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      p.setPen(arrow);
      p.drawLine(QPointF(9.5, 11), QPointF(15, 11));
      p.drawPolyline(QPolygonF({QPointF(13, 9), QPointF(15, 11), QPointF(13, 13)}));
      break;
    }
    case Glyph::First:
      Bar(p, 3);
      Triangle(p, 6, true);
      break;
    case Glyph::Back10:
      Triangle(p, 2, true);
      Triangle(p, 8, true);
      break;
    case Glyph::Prior:
      Triangle(p, 5, true);
      break;
    case Glyph::Next:
      Triangle(p, 11, false);
      break;
    case Glyph::Forward10:
      Triangle(p, 8, false);
      Triangle(p, 14, false);
      break;
    case Glyph::Last:
      Triangle(p, 10, false);
      Bar(p, 11);
      break;
    case Glyph::Edit: {
      QPainterPath path;
      path.moveTo(8, 3);
      path.lineTo(13, 12);
      path.lineTo(3, 12);
      path.closeSubpath();
      p.fillPath(path, QColor(20, 20, 20));
      break;
    }
    case Glyph::Post: {
      QPen pen(QColor(20, 20, 20), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      p.setPen(pen);
      p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
      break;
    }
    case Glyph::Cancel: {
      QPen pen(QColor(20, 20, 20), 2.2, Qt::SolidLine, Qt::RoundCap);
      p.setPen(pen);
      p.drawLine(QPointF(4, 4), QPointF(12, 12));
      p.drawLine(QPointF(12, 4), QPointF(4, 12));
      break;
    }
    case Glyph::Refresh: {
      QPen pen(QColor(20, 20, 20), 1.8, Qt::SolidLine, Qt::RoundCap);
      p.setPen(pen);
      p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
      QPainterPath head;
      head.moveTo(10.5, 1.5);
      head.lineTo(13.5, 4.5);
      head.lineTo(9.5, 5.8);
      head.closeSubpath();
      p.fillPath(head, QColor(20, 20, 20));
      break;
    }
  }
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) {
  QIcon icon;
  for (int size : {16, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.scale(size / 16.0, size / 16.0);
    Draw(painter, glyph);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {48, 64, 128})
    icon.addFile(QStringLiteral(":/icono/transtesmora-%1.png").arg(size), QSize(size, size));
  return icon;
}

Qt::WindowFlags FixedSizeFlags(Qt::WindowType kind) {
  Qt::WindowFlags flags = kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  if (kind == Qt::Window) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

void FitToScreen(QWidget& window) {
  // Before the window is shown its frame is unknown: allow for a title bar and
  // borders of a usual size.
  const QMargins frame = window.isVisible() && window.windowHandle()
                             ? window.windowHandle()->frameMargins()
                             : QMargins(8, 32, 8, 8);
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // The layout's least size counts already: the window would grow to it when shown,
  // past the place worked out here.
  const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
  window.resize(
      window.size().expandedTo(least).boundedTo(free.size().shrunkBy(frame)).expandedTo(least));
  // A window's position is that of its frame.
  QRect outer(window.pos(), window.size().grownBy(frame));
  if (!window.isVisible()) {
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    outer.moveCenter(parent && parent->isVisible() ? parent->frameGeometry().center()
                                                   : free.center());
  }
  if (outer.right() > free.right()) outer.moveRight(free.right());
  if (outer.bottom() > free.bottom()) outer.moveBottom(free.bottom());
  if (outer.left() < free.left()) outer.moveLeft(free.left());
  if (outer.top() < free.top()) outer.moveTop(free.top());
  window.move(outer.topLeft());
}

int TitleRoom(const QString& title) {
  // Icon, minimise and close buttons and the bar's margins.
  constexpr int kBarControls = 100;
  return QFontMetrics(QApplication::font()).horizontalAdvance(title) * 6 / 5 + kBarControls;
}

namespace {

constexpr const char* kDesignedSize = "tt_designed_size";

}  // namespace

void SetDesignedSize(QWidget& widget, QSize designed) {
  widget.setProperty(kDesignedSize, designed);
  widget.setMinimumSize(designed);
}

void FixSizeToContents(QWidget& window, QSize designed) {
  QLayout* layout = window.layout();
  if (layout == nullptr) {
    window.setFixedSize(designed);
    return;
  }
  // Style sheets and styles change sizes when they polish a widget, which would
  // otherwise happen only at the first showing.
  window.ensurePolished();
  for (QWidget* child : window.findChildren<QWidget*>()) {
    const QVariant size = child->property(kDesignedSize);
    if (size.isValid()) child->setMinimumSize(child->sizeHint().expandedTo(size.toSize()));
  }
  layout->invalidate();
  layout->activate();
  const int width = std::max(
      {designed.width(), window.minimumSizeHint().width(), TitleRoom(window.windowTitle())});
  int height = std::max(designed.height(), window.minimumSizeHint().height());
  if (layout->hasHeightForWidth()) height = std::max(height, layout->totalHeightForWidth(width));
  window.setFixedSize(width, height);
  // The children take their places now, not at the first showing: a window may
  // size its contents by them before it is shown. A hidden widget lays out its
  // children only when told to, each after its parent (findChildren lists parents
  // first).
  layout->invalidate();
  layout->activate();
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (QLayout* inner = child->layout()) {
      inner->invalidate();
      inner->activate();
    }
  }
}

}  // namespace tt::app
