/*
 * Keeps the full text and re-elides it to the current width whenever the text is set or the label
 * is resized. The size hints report zero width, so the layout decides the width and the text never
 * does.
 */
#include "app/elided_label.h"

namespace tt::app {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::SetFullText(const QString& text) {
  full_ = text;
  setToolTip(text);
  Elide();
}

QSize ElidedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ElidedLabel::Elide() {
  // The room is clamped at zero, so a label narrower than its margins gets an empty elided text
  // and not a negative width.
  const int room = contentsRect().width() - 2 * margin();
  setText(fontMetrics().elidedText(full_, mode_, std::max(room, 0)));
}

}  // namespace tt::app
