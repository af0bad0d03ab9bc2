// The report of a completed run, in a window of its own shown after "Proceso
// finalizado": rows per table, every record passed over grouped by step and
// reason, the import's output document with a way to its folder and to its
// timetables page, the import's check for Séneca and its changes since the
// previous document, where the report file went, and copying the whole report. After an export that
// replaced tables it also offers to put them back (the caller does that when Run() says so).
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

#include "exchange/run_result.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSplitter;

namespace tt::app {

// Opens a folder in the system's file manager, or a page in its browser; true
// when it could.
using FolderOpener = std::function<bool(const QUrl&)>;

// The text copied to the clipboard: the run's own report, or, from a run that
// brought none, one made of its counts and notices.
QString ReportText(const tt::RunResult& result);

class RunReportWindow : public QDialog {
 public:
  // `opener` empty means the desktop's own (QDesktopServices).
  RunReportWindow(const tt::RunResult& result, bool offer_restore, FolderOpener opener,
                  QWidget* parent);

  // Shows the window modally; true when the person chose to restore the previous
  // export.
  bool Run();

 private:
  QLabel* SummaryHeading();
  QSplitter* SummarySplitter();
  QHBoxLayout* ButtonRow(bool offer_restore, QPushButton*& close);
  QLabel* WarnedLabel();
  QWidget* Body(QSplitter* summary);
  QWidget* CountsSection();
  QWidget* NoticesSection();
  QWidget* FilesSection();
  QWidget* ReviewTab();
  QWidget* CheckSection();
  QWidget* ChangesSection();
  QLabel* CheckWarning();
  void CopyReport();
  void OpenOutputFolder();
  void OpenPage();

  const tt::RunResult& result_;
  FolderOpener opener_;
  QLabel* status_ = nullptr;
  bool restore_ = false;
};

}  // namespace tt::app
