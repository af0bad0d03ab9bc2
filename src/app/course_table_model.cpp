/*
 * Turns the CourseEditor's rows into the five-column table the grid shows. The model keeps no rows
 * of its own and asks the editor on every data call, so Reload and the dataChanged signals are how
 * views learn of changes. setData passes NIVEL and CURSO edits to the editor and then signals the
 * whole GRUPOS column. SetWarnings and SetMarkMissing change only the colour and tool tips of
 * NIVEL and CURSO cells. Any exception from the editor goes to on_error_, and the call returns
 * empty or false.
 */
#include "app/course_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace tt::app {

// Every character at or below 0x20 counts as blank, so "" and " \t" are blank and " A " is not.
bool IsBlankValue(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x20) return false;
  return true;
}

QString GroupsSummary(const std::vector<std::string>& names) {
  constexpr size_t kListedWhole = 2;
  // No-break spaces: the line never wraps in the grid.
  const QChar space(0x00A0);
  QStringList all;
  for (const std::string& name : names) all << QString::fromStdString(name);
  // Up to two names, or none, come back joined as they are: {ESO1A, ESO1B} gives "ESO1A ESO1B".
  if (all.size() <= static_cast<qsizetype>(kListedWhole)) return all.join(space);
  // One course's groups share their level and course and take letters in turn.
  bool range = true;
  const QString stem = all.front().chopped(1);
  // The run holds when every name is the first one's stem plus a letter i places further on:
  // ESO1A, ESO1B, ESO1C gives "ESO1A–ESO1C (3)", while ESO1A, ESO1B, ESO1D fails at i = 2, since
  // 'D' is not 'A' + 2, and gives "ESO1A ESO1B … ESO1D (3)".
  for (qsizetype i = 0; i < all.size() && range; ++i) {
    range = !all[i].isEmpty() && all[i].chopped(1) == stem &&
            all[i].back().unicode() == all.front().back().unicode() + i;
  }
  const QString count = space + QStringLiteral("(%1)").arg(all.size());
  if (range) return all.front() + QChar(0x2013) + all.back() + count;
  return all[0] + space + all[1] + space + QChar(0x2026) + space + all.back() + count;
}

int CourseTableModel::WidthInCharacters(int column) {
  static constexpr int kWidths[kColumns] = {10, 40, 5, 3, 17};
  // Any column outside the five gives 0.
  return (column >= 0 && column < kColumns) ? kWidths[column] : 0;
}

CourseTableModel::CourseTableModel(tt::CourseEditor& editor,
                                   std::function<void(std::exception_ptr)> on_error,
                                   QObject* parent)
    : QAbstractTableModel(parent), editor_(editor), on_error_(std::move(on_error)) {}

int CourseTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has child rows.
  return parent.isValid() ? 0 : static_cast<int>(editor_.RowCount());
}

int CourseTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant CourseTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Other roles, alignment and font among them, come back empty without asking the editor.
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::BackgroundRole &&
      role != Qt::ToolTipRole)
    return {};
  tt::CourseRow row;
  std::vector<std::string> groups;
  try {
    row = editor_.Row(static_cast<size_t>(index.row()));
    // Without a level the names would share one run of letters with every other
    // course still without one, past Z into signs: they would mean nothing yet.
    if (index.column() == kGrupos && !IsBlankValue(QString::fromStdString(row.nivel)))
      groups = editor_.GroupAbbreviations(static_cast<size_t>(index.row()));
  } catch (...) {
    // The exception goes to the callback instead of unwinding through Qt's painting code, and the
    // cell shows as empty.
    if (on_error_) on_error_(std::current_exception());
    return {};
  }
  const bool editable = index.column() == kNivel || index.column() == kCurso;
  const auto warned = warned_.find(static_cast<size_t>(index.row()));
  if (index.column() == kGrupos) {
    if (role == Qt::ToolTipRole) {
      if (groups.empty()) return {};
      QString list;
      // Ten names to a line: a break comes before the 11th, 21st and later tenth names, so 23
      // groups give lines of 10, 10 and 3.
      for (size_t i = 0; i < groups.size(); ++i)
        list += (i == 0        ? QString()
                 : i % 10 == 0 ? QStringLiteral("\n")
                               : QStringLiteral(" ")) +
                QString::fromStdString(groups[i]);
      return QStringLiteral("Abreviaturas que tendrán los %1 grupos de este curso:\n%2")
          .arg(groups.size())
          .arg(list);
    }
    if (role == Qt::BackgroundRole) return {};
    // Display and edit both show the one-line summary; an empty list, as for a course with no
    // level yet, shows as an empty string.
    return GroupsSummary(groups);
  }
  const std::string* value = nullptr;
  switch (index.column()) {
    case kClave:
      value = &row.clave;
      break;
    case kEstud:
      value = &row.estud;
      break;
    case kNivel:
      value = &row.nivel;
      break;
    case kCurso:
      value = &row.curso;
      break;
    default:
      return {};
  }
  const QString text = QString::fromStdString(*value);
  if (role == Qt::ToolTipRole) {
    if (index.column() == kEstud) return text;
    // What a cell shows ("?" for a character the tables cannot keep) comes with
    // the warning that explains it.
    if (editable && warned != warned_.end()) return warned->second;
    return {};
  }
  if (role == Qt::BackgroundRole) {
    // A blank cell under missing-data marking shows yellow even when a warning also names its row;
    // the warning colour shows only on filled cells or with marking off.
    if (mark_missing_ && editable && IsBlankValue(text)) return QBrush(QColor(255, 255, 0));
    if (editable && warned != warned_.end()) return QBrush(QColor(255, 214, 170));
    return {};
  }
  return text;
}

QVariant CourseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical)
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (role == Qt::DisplayRole) {
    switch (section) {
      case kClave:
        return QStringLiteral("CÓD.SÉNECA");
      case kEstud:
        return QStringLiteral("ESTUDIOS");
      case kNivel:
        return QStringLiteral("NIVEL");
      case kCurso:
        return QStringLiteral("CURSO");
      case kGrupos:
        return QStringLiteral("GRUPOS");
    }
  }
  if (role == Qt::ToolTipRole && section == kGrupos)
    return QStringLiteral("Abreviaturas de los grupos que formará la exportación");
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags CourseTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Only NIVEL and CURSO are editable; CourseGrid checks these flags before opening an editor on
  // Enter or in EditCurrent.
  if (index.column() == kNivel || index.column() == kCurso) flags |= Qt::ItemIsEditable;
  return flags;
}

bool CourseTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // Values set other than through the delegate's limited editor are cut here too: "ESO12X" for
  // NIVEL becomes "ESO12".
  const std::string text = value.toString().left(WidthInCharacters(index.column())).toStdString();
  try {
    if (index.column() == kNivel)
      editor_.SetNivel(static_cast<size_t>(index.row()), text);
    else
      editor_.SetCurso(static_cast<size_t>(index.row()), text);
  } catch (...) {
    if (on_error_) on_error_(std::current_exception());
    // On failure no signal goes out and the GRUPOS column is not refreshed.
    return false;
  }
  Q_EMIT dataChanged(index, index);
  RefreshGroups();
  return true;
}

void CourseTableModel::RefreshGroups() {
  // With no rows, index(-1, ...) would be invalid, so no signal is sent.
  if (rowCount() > 0)
    Q_EMIT dataChanged(this->index(0, kGrupos), this->index(rowCount() - 1, kGrupos));
}

void CourseTableModel::Reload() {
  // A reset makes views re-read the row count as well as every cell, which dataChanged cannot do.
  beginResetModel();
  endResetModel();
}

void CourseTableModel::SetWarnings(const std::vector<tt::CodingWarning>& warnings) {
  std::map<size_t, QString> warned;
  for (const tt::CodingWarning& warning : warnings) {
    for (size_t row : warning.rows) {
      // operator[] creates an empty text for a row's first warning; later warnings naming that row
      // are appended after a line break, in the order given, so the row's tool tip lists them all.
      QString& text = warned[row];
      text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
              QString::fromStdString(warning.text);
    }
  }
  // The warnings are worked out again on every change of the model: only a real
  // change of them may change the model in turn.
  if (warned == warned_) return;
  warned_ = std::move(warned);
  // Only NIVEL and CURSO carry the marks, and only their colour and tool tip change.
  if (rowCount() > 0)
    Q_EMIT dataChanged(this->index(0, kNivel), this->index(rowCount() - 1, kCurso),
                       {Qt::BackgroundRole, Qt::ToolTipRole});
}

void CourseTableModel::SetMarkMissing(bool on) {
  mark_missing_ = on;
  // No roles are named, so views re-read every role of those cells; the signal goes out even when
  // the setting did not change.
  if (rowCount() > 0)
    Q_EMIT dataChanged(this->index(0, kNivel), this->index(rowCount() - 1, kCurso));
}

}  // namespace tt::app
