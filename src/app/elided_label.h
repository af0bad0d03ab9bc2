// A one-line label for a text of any length (a path, a progress line): it shows
// as much of the text as its width allows, cut with "…" where the mode says, and
// the whole text as its tool tip. It asks for no width of its own, so a long text
// never widens its window.
#pragma once

#include <QLabel>

namespace tt::app {

class ElidedLabel : public QLabel {
 public:
  ElidedLabel(Qt::TextElideMode mode, QWidget* parent);

  void SetFullText(const QString& text);
  const QString& full_text() const { return full_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  Qt::TextElideMode mode_;
  QString full_;
};

}  // namespace tt::app
