#include "app/course_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace tt::app {

bool IsBlankValue(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x20) return false;
  return true;
}

int CourseTableModel::WidthInCharacters(int column) {
  static constexpr int kWidths[kColumns] = {10, 40, 5, 3, 11};
  return (column >= 0 && column < kColumns) ? kWidths[column] : 0;
}

CourseTableModel::CourseTableModel(tt::CourseEditor& editor,
                                   std::function<void(std::exception_ptr)> on_error,
                                   QObject* parent)
    : QAbstractTableModel(parent), editor_(editor), on_error_(std::move(on_error)) {}

int CourseTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(editor_.RowCount());
}

int CourseTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant CourseTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::BackgroundRole &&
      role != Qt::ToolTipRole)
    return {};
  tt::CourseRow row;
  std::vector<std::string> groups;
  try {
    row = editor_.Row(static_cast<size_t>(index.row()));
    if (index.column() == kGrupos)
      groups = editor_.GroupAbbreviations(static_cast<size_t>(index.row()));
  } catch (...) {
    if (on_error_) on_error_(std::current_exception());
    return {};
  }
  std::string joined;
  for (const std::string& group : groups) joined += (joined.empty() ? "" : " ") + group;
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
    case kGrupos:
      value = &joined;
      break;
    default:
      return {};
  }
  const QString text = QString::fromStdString(*value);
  if (role == Qt::ToolTipRole) {
    if (index.column() == kEstud) return text;
    if (index.column() == kGrupos && !text.isEmpty())
      return QStringLiteral("Abreviaturas que tendrán los grupos de este curso: %1").arg(text);
    return {};
  }
  if (role == Qt::BackgroundRole) {
    bool editable = index.column() == kNivel || index.column() == kCurso;
    if (mark_missing_ && editable && IsBlankValue(text)) return QBrush(QColor(255, 255, 0));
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
  if (index.column() == kNivel || index.column() == kCurso) flags |= Qt::ItemIsEditable;
  return flags;
}

bool CourseTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const std::string text = value.toString().left(WidthInCharacters(index.column())).toStdString();
  try {
    if (index.column() == kNivel)
      editor_.SetNivel(static_cast<size_t>(index.row()), text);
    else
      editor_.SetCurso(static_cast<size_t>(index.row()), text);
  } catch (...) {
    if (on_error_) on_error_(std::current_exception());
    return false;
  }
  Q_EMIT dataChanged(index, index);
  RefreshGroups();
  return true;
}

void CourseTableModel::RefreshGroups() {
  if (rowCount() > 0)
    Q_EMIT dataChanged(this->index(0, kGrupos), this->index(rowCount() - 1, kGrupos));
}

void CourseTableModel::Reload() {
  beginResetModel();
  endResetModel();
}

void CourseTableModel::SetMarkMissing(bool on) {
  mark_missing_ = on;
  if (rowCount() > 0)
    Q_EMIT dataChanged(this->index(0, kNivel), this->index(rowCount() - 1, kCurso));
}

}  // namespace tt::app
