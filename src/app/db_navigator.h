// The record navigator over the course grid: ten buttons (first, back 10, prior,
// next, forward 10, last, edit, post, cancel, refresh). There is no insert and no
// delete: the courses come from the document only. Held movement buttons repeat
// after 500 ms, then every 100 ms.
#pragma once

#include <QWidget>

class QToolButton;

namespace tt::app {

enum class NavButton { First, Back10, Prior, Next, Forward10, Last, Edit, Post, Cancel, Refresh };
inline constexpr int kNavButtons = 10;

class DbNavigator : public QWidget {
  Q_OBJECT
 public:
  explicit DbNavigator(QWidget* parent);
  QToolButton* button(NavButton which) const;
  // Enables the movement buttons for a current row `row` of `count`.
  void SetPosition(int row, int count);

 Q_SIGNALS:
  void pressed(NavButton which);

 private:
  QToolButton* buttons_[kNavButtons];
};

}  // namespace tt::app
