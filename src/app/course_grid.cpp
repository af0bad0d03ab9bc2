/*
 * Implements the grid's keyboard flow over CourseTableModel. Typing or Enter opens a line editor
 * from CourseDelegate on an editable cell, and the delegate's event filter turns Enter and Tab
 * inside that editor into a post followed by a move. Enter closes the editor with the EditNextItem
 * hint, which closeEditor answers by opening NIVEL, CURSO or the next row's NIVEL. Tab posts,
 * closes and hands on to TabFromEditor. NextEditable and PreviousEditable hold the order of
 * editable cells, while the model's flags decide which cells may open an editor.
 */
#include "app/course_grid.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "app/course_table_model.h"

namespace tt::app {

// Any key typed on a cell starts editing it, so a level can be typed without first pressing Enter;
// the delegate set here supplies the editors whose Enter and Tab handling this class relies on.
CourseGrid::CourseGrid(QWidget* parent) : QTableView(parent) {
  setItemDelegate(new CourseDelegate(this));
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setAlternatingRowColors(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWordWrap(false);
}

// Commits the open editor's text through the delegate to the model, then closes it without moving;
// outside EditingState no editor is open and nothing is posted.
void CourseGrid::PostPending() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// There is no commitData here: closing with RevertModelCache drops what was typed, and the model
// keeps its value.
void CourseGrid::CancelPending() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex()))
    QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void CourseGrid::EditCurrent() {
  if (!model() || model()->rowCount() == 0) return;
  QModelIndex index = currentIndex();
  // With no current cell the editor opens on row 0's NIVEL; on a read-only cell such as ESTUDIOS
  // it opens on NIVEL of the same row.
  if (!index.isValid()) index = model()->index(0, CourseTableModel::kNivel);
  if (!(index.flags() & Qt::ItemIsEditable))
    index = model()->index(index.row(), CourseTableModel::kNivel);
  setCurrentIndex(index);
  edit(index);
}

void CourseGrid::GoToRow(int row) {
  if (!model() || model()->rowCount() == 0) return;
  // Posting first keeps a half-typed cell from being lost when the row changes.
  PostPending();
  // With 5 rows, 9 becomes 4 and -1 becomes 0.
  row = std::clamp(row, 0, model()->rowCount() - 1);
  int column = currentIndex().isValid() ? currentIndex().column() : 0;
  setCurrentIndex(model()->index(row, column));
}

// Any column before NIVEL leads to the row's NIVEL, NIVEL leads to CURSO, and CURSO or GRUPOS lead
// to the next row's NIVEL; with 5 rows, row 3's CURSO gives row 4's NIVEL, and row 4's CURSO gives
// an invalid index, the end.
QModelIndex CourseGrid::NextEditable(const QModelIndex& from) const {
  if (!from.isValid()) return {};
  if (from.column() < CourseTableModel::kNivel)
    return model()->index(from.row(), CourseTableModel::kNivel);
  if (from.column() == CourseTableModel::kNivel)
    return model()->index(from.row(), CourseTableModel::kCurso);
  if (from.row() + 1 < model()->rowCount())
    return model()->index(from.row() + 1, CourseTableModel::kNivel);
  return {};
}

// The same order backwards: GRUPOS goes to CURSO, CURSO to NIVEL, and NIVEL or a read-only column
// to the previous row's CURSO, with an invalid index at row 0.
QModelIndex CourseGrid::PreviousEditable(const QModelIndex& from) const {
  if (!from.isValid()) return {};
  if (from.column() > CourseTableModel::kCurso)
    return model()->index(from.row(), CourseTableModel::kCurso);
  if (from.column() == CourseTableModel::kCurso)
    return model()->index(from.row(), CourseTableModel::kNivel);
  if (from.row() > 0) return model()->index(from.row() - 1, CourseTableModel::kCurso);
  return {};
}

void CourseGrid::TabFromEditor(bool forward) {
  const QModelIndex target =
      forward ? NextEditable(currentIndex()) : PreviousEditable(currentIndex());
  if (!target.isValid()) {
    // Calling the QWidget version skips this class's override and the table view's wrap, so focus
    // goes to the next control of the window.
    QWidget::focusNextPrevChild(forward);
    return;
  }
  setCurrentIndex(target);
  edit(target);
}

bool CourseGrid::focusNextPrevChild(bool next) {
  // The table view would wrap round to the first cell and keep the focus for ever.
  const QModelIndex current = currentIndex();
  // The edge is the last cell of the last row, or the first cell of row 0 for Shift+Tab, counting
  // read-only columns too; an empty grid or no current cell also counts as the edge.
  const bool at_edge = !model() || model()->rowCount() == 0 || !current.isValid() ||
                       (next ? current.row() == model()->rowCount() - 1 &&
                                   current.column() == model()->columnCount() - 1
                             : current.row() == 0 && current.column() == 0);
  // Outside an editor, Tab at the edge leaves the grid; everywhere else the table view moves from
  // cell to cell.
  if (!IsEditing() && at_edge) return QWidget::focusNextPrevChild(next);
  return QTableView::focusNextPrevChild(next);
}

void CourseGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Only the delegate's Enter sends EditNextItem; every other hint closes the editor as the table
  // view does.
  if (hint != QAbstractItemDelegate::EditNextItem) {
    QTableView::closeEditor(editor, hint);
    return;
  }
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  // At the last row's CURSO there is no next cell, so the editor just closes and the current cell
  // stays where it is.
  QModelIndex next = NextEditable(currentIndex());
  if (next.isValid()) {
    setCurrentIndex(next);
    edit(next);
  }
}

void CourseGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // A move within the same column, or the first setting of a current cell, emits nothing.
  if (previous.isValid() && current.isValid() && current.column() != previous.column())
    Q_EMIT columnEntered(current.column());
}

void CourseGrid::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on a cell not being edited opens it; on a read-only cell the next editable one opens
  // instead, and if none follows nothing opens.
  if (enter && state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
    QModelIndex target = currentIndex();
    if (!(target.flags() & Qt::ItemIsEditable)) target = NextEditable(target);
    if (target.isValid()) {
      setCurrentIndex(target);
      edit(target);
    }
    // Accepting keeps Enter from reaching the parent widgets even when no editor opened.
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

QWidget* CourseDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Limits typing to the column's width: 5 characters for NIVEL and 3 for CURSO.
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->setMaxLength(CourseTableModel::WidthInCharacters(index.column()));
  return editor;
}

bool CourseDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl or Alt with Enter or Tab is left to the default handling; Shift does not count, so
    // Shift+Enter posts and moves on like Enter.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      Q_EMIT commitData(editor);
      // The EditNextItem hint is what CourseGrid::closeEditor answers by opening the next editable
      // cell.
      Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
      return true;
    }
    // The delegate's parent is the grid that created it; under any other parent, Tab gets the
    // default handling.
    auto* grid = qobject_cast<CourseGrid*>(parent());
    if (plain && grid && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
      // Key_Backtab and Tab held with Shift both go backwards.
      const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
      Q_EMIT commitData(editor);
      Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
      // Returning true keeps the base delegate from handling this Tab itself, which would close
      // the editor a second time with its own move hint.
      grid->TabFromEditor(forward);
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace tt::app
