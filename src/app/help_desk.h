// The program's help: HTML pages in Spanish in the "help" folder beside the
// executable (or in the installed data folder, see FindProgramData), shown in a
// viewer window of the program itself (no browser needed).
// index.html is the table of contents; help contexts map to pages: 1 the export
// (main window), 2 the course dialog, 3 the time-frame dialog.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace tt::app {

// The page of a help context; the table of contents for an unknown context.
QString HelpPageOf(int context);

class HelpWindow : public QWidget {
 public:
  HelpWindow(const QString& folder, QWidget* parent);
  void ShowPage(const QString& page);
  QTextBrowser* browser() const { return browser_; }

 private:
  QString folder_;
  QTextBrowser* browser_;
};

class HelpDesk {
 public:
  explicit HelpDesk(QString folder) : folder_(std::move(folder)) {}
  ~HelpDesk();
  HelpDesk(const HelpDesk&) = delete;
  HelpDesk& operator=(const HelpDesk&) = delete;

  void ShowContents();
  void ShowContext(int context);
  // The open viewer, or nullptr.
  HelpWindow* viewer() const { return viewer_; }

 private:
  void Show(const QString& page);
  QString folder_;
  QPointer<HelpWindow> viewer_;
};

// F1 on `widget` and everything inside it asks `help` for `context`.
void InstallHelpKey(QWidget* widget, HelpDesk* help, int context);

}  // namespace tt::app
