// The person at the screen with real windows: message boxes titled
// "TransTesmoraPlanif", the two file dialogs, the busy pointer, and the course and
// time-frame dialogs. While the busy pointer is on, every box and dialog shows the
// normal pointer, so that the user sees they can be used. When the main window
// sits inside the host's window, every box and dialog is kept above the host's
// top-level window: a click on the host never hides one behind it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/run_report.h"
#include "app/screen.h"

class QWindow;

namespace tt::app {

class HelpDesk;

// Line breaks of the program's texts (CR LF, LF CR, CR) as a message box shows them.
QString ScreenText(const std::string& utf8);

// Paths as the windows show them, and back.
QString PathText(const std::filesystem::path& path);
std::filesystem::path PathOf(const QString& text);

// The folder the file dialogs open in when no document was chosen before, or its
// folder is gone: the working folder's "seneca" subfolder (any letter case) when
// it exists, otherwise the user's home folder.
QString StartFolder(const std::filesystem::path& working_folder);

class QtScreen : public Screen {
 public:
  QtScreen(QWidget* window, HelpDesk* help, std::filesystem::path working_folder,
           std::function<void(const QString&)> progress);
  ~QtScreen() override;

  // What abandoning an export leads to, said with the question: the program's
  // end (`out`, in host mode) or back to the main window.
  void SetAbandonLeadsOut(bool out) { abandon_leads_out_ = out; }

  void Message(const std::string& text) override;
  bool Confirm(const std::string& caption, const std::string& text) override;
  // "&Sí" and "&No" (Alt+S, Alt+N), "No" the default.
  bool AskYesNo(const std::string& text) override;
  bool AskAbandon(const std::string& question) override;
  std::optional<std::filesystem::path> ChooseFile(tt::DocumentKind kind) override;
  void Busy(bool on) override;
  void Progress(const std::string& line) override;
  // Shown as progress and kept for the course dialog, which the next steps open.
  void Found(const std::string& line) override;
  tt::CourseDialogEnd EditCourses(tt::CourseEditor& editor, bool repeated) override;
  std::optional<std::vector<size_t>> ChooseFrames(
      const std::vector<tt::TimeFrame>& frames) override;

  void Error(const std::string& text) override;
  bool Finished(const std::string& text, const tt::RunResult& result, bool offer_restore) override;
  bool IsBusy() const override { return busy_depth_ > 0; }

  // How the report opens the output document's folder; the desktop's own by default.
  void set_folder_opener(FolderOpener opener) { folder_opener_ = std::move(opener); }

 private:
  // The folder a file dialog opens in: where the last document was chosen (in this
  // start or an earlier one), else StartFolder.
  QString DocumentFolder() const;
  // The parent of every box and dialog: the main window, unless it sits inside the
  // host's window. Qt keeps a dialog above its parent's native window and refuses
  // one that is not a top-level window (saying so on standard error), so the
  // dialogs of an embedded window have none and are kept above the host's
  // top-level window by KeepAbove.
  QWidget* Owner() const;
  void KeepAbove(QWidget& dialog);
  // The host's top-level window, once the main window is embedded; else nullptr.
  QWindow* HostTop();

  QPointer<QWidget> window_;
  QPointer<QWindow> host_top_;  // made here when it is not the embedding window
  bool own_host_top_ = false;
  bool abandon_leads_out_ = false;
  HelpDesk* help_;
  std::filesystem::path working_folder_;
  std::function<void(const QString&)> progress_;
  QString found_;  // the export's look at its documents, for the course dialog
  FolderOpener folder_opener_;
  int busy_depth_ = 0;
};

}  // namespace tt::app
