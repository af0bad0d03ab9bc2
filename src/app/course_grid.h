// The grid of the levels-and-courses dialog: a table view whose Enter posts the
// cell and moves on to the next editable cell (NIVEL, CURSO, next row's NIVEL),
// with posting and cancelling of the open cell for the navigator and the OK button.
// Tab goes from cell to cell and, past the last cell (Shift+Tab: before the
// first), leaves the grid for the next control of the window.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace tt::app {

class CourseGrid : public QTableView {
  Q_OBJECT
 public:
  explicit CourseGrid(QWidget* parent);

  // Posts the cell being edited, if any, to the model.
  void PostPending();
  // Drops the cell being edited, if any, without posting it.
  void CancelPending();
  // Opens the editor on the current cell, or on the row's NIVEL when the current
  // cell is read only.
  void EditCurrent();
  bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
  // Moves to `row` (clamped), keeping the column.
  void GoToRow(int row);
  // Tab (or Shift+Tab) pressed in an open cell, already posted and closed: on to
  // the next editable cell, or out of the grid past the last one.
  void TabFromEditor(bool forward);

 Q_SIGNALS:
  // The user moved to another column.
  void columnEntered(int column);

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QModelIndex NextEditable(const QModelIndex& from) const;
  QModelIndex PreviousEditable(const QModelIndex& from) const;
};

// Line editors limited to the column's width; Enter posts and moves on.
class CourseDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace tt::app
