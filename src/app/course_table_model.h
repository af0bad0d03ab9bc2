// The rows of the levels-and-courses dialog as a table model over a CourseEditor.
// Columns: CÓD.SÉNECA and ESTUDIOS (read only), NIVEL and CURSO (editable, cut to
// 5 and 3 characters), and GRUPOS, the abbreviations the export will give the
// course's groups, as the editor works them out: on one line (a range or a short
// list, the whole list in the tool tip), and nothing while the course has no
// level. Each edit reaches the editor as soon as the grid posts it, and refreshes
// every course's GRUPOS (courses of the same level and number share one sequence
// of letters). The level and course of a row that a warning names are marked and
// carry the warning as their tool tip. An editor that throws does not unwind
// through Qt: the exception is handed to the error callback instead.
#pragma once

#include <QAbstractTableModel>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "export/export_interlocutor.h"

namespace tt::app {

class CourseTableModel : public QAbstractTableModel {
 public:
  enum Column { kClave = 0, kEstud, kNivel, kCurso, kGrupos, kColumns };
  static int WidthInCharacters(int column);  // 10, 40, 5, 3, 17

  CourseTableModel(tt::CourseEditor& editor, std::function<void(std::exception_ptr)> on_error,
                   QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Reads the editor anew (after recovering saved codings, or "refresh").
  void Reload();
  // Reads every course's GRUPOS anew.
  void RefreshGroups();
  // Marks the empty NIVEL and CURSO cells, to point at what is missing.
  void SetMarkMissing(bool on);
  // The warnings now in view: the rows they name are marked.
  void SetWarnings(const std::vector<tt::CodingWarning>& warnings);

 private:
  tt::CourseEditor& editor_;
  std::function<void(std::exception_ptr)> on_error_;
  bool mark_missing_ = false;
  std::map<size_t, QString> warned_;  // row -> the texts of the warnings naming it
};

// GRUPOS on one line: up to two names as they are, more as a range of
// consecutive letters ("ESO1A–ESO1T (20)") or the first two and the last.
QString GroupsSummary(const std::vector<std::string>& names);

// True when the text is empty once blanks and control characters are removed at
// both ends: such a level or course counts as missing.
bool IsBlankValue(const QString& text);

}  // namespace tt::app
