// The main window: two run buttons, help and close, and the program-wide state the
// runs report back to (EstadoTransformado, the paths kept between runs, host mode).
//
// The runs are injected (MainFormConfig::runners) and so is the person at the
// screen, so tests can drive the window with fakes. In host mode the window is a
// borderless child of the host's window, starts its job when first shown, and
// when it closes writes EstadoTransformado to the result file; it also closes when
// the host window goes away while no run is going on. Closing the window always
// ends the program (through MainFormConfig::on_closed).
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/help_desk.h"
#include "app/screen.h"
#include "export/export_run.h"
#include "import/import_run.h"

class QLabel;
class QPushButton;
class QWindow;

namespace tt::app {

class ElidedLabel;
class QtScreen;

struct Runners {
  std::function<tt::RunResult(tt::ExportInterlocutor&, tt::SessionState&,
                              const tt::ExportSettings&)>
      exportar = tt::RunExport;
  std::function<tt::RunResult(tt::Interlocutor&, tt::SessionState&, const tt::ImportSettings&)>
      importar = tt::RunImport;
};

struct MainFormConfig {
  StartOptions start;
  Runners runners;
  std::filesystem::path working_folder;  // where the tables live (checked at each run)
  std::filesystem::path senematerias;    // the subject catalogue (SubjectCatalogueIn)
  std::filesystem::path result_file;     // Tempolix.ini (ResultFolder)
  QString help_folder;
  // Places the window in the host; nullptr when the platform cannot (the window
  // then stays a window of its own, still in host mode).
  std::function<QWindow*(QWidget&, std::uint64_t)> embed;
  // Asked now and then while the window is embedded: false once the host window is
  // gone, and the window then closes as "&Salir" would.
  std::function<bool(std::uint64_t)> host_exists;
  std::function<void()> on_closed;  // ends the program; tests replace it
};

// The settings of a real start: paths beside the executable, the working folder,
// the real runs, embedding and quitting.
MainFormConfig DefaultConfig(const StartOptions& start);

class TMForm : public QWidget {
 public:
  // `screen` (not owned) answers for the person; nullptr means real windows.
  explicit TMForm(MainFormConfig config, Screen* screen = nullptr);
  ~TMForm() override;

  int EstadoTransformado() const { return estado_transformado_; }
  int NumParametros() const { return num_parametros_; }
  bool HostMode() const { return num_parametros_ == 2; }
  const tt::SessionState& session() const { return session_; }
  HelpDesk& help() { return help_; }

  void BExportarClick();
  void BImportarClick();
  // A run's progress line at the bottom right: its beginning (the table and its
  // rows) always shows, a line too long for the place is cut at the end with "…",
  // and the whole line is the tooltip.
  void ShowProgress(const QString& line);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void StartJob();
  void RunJob(Job job);
  // Puts back the tables the last export replaced, after asking.
  void RestorePreviousExport();
  void ShowWorkingFolder();
  void WatchHost(std::uint64_t host);

  MainFormConfig config_;
  HelpDesk help_;
  std::unique_ptr<QtScreen> own_screen_;
  Screen* screen_;
  tt::SessionState session_;
  int num_parametros_ = 0;
  int estado_transformado_ = 0;
  bool shown_once_ = false;
  bool running_ = false;
  bool closed_ = false;
  QWindow* host_window_ = nullptr;

  QPushButton* export_button_ = nullptr;
  QPushButton* import_button_ = nullptr;
  ElidedLabel* folder_label_ = nullptr;
  ElidedLabel* progress_label_ = nullptr;
};

}  // namespace tt::app
