#include "app/main_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "app/elided_label.h"
#include "app/gradient_panel.h"
#include "app/host_embedding.h"
#include "app/look.h"
#include "app/qt_screen.h"
#include "app/result_file.h"
#include "app/run_effect.h"
#include "exchange/error.h"
#include "exchange/executable_folder.h"
#include "exchange/run_messages.h"
#include "exchange/run_report.h"
#include "exchange/subject_catalogue.h"
#include "exchange/workspace.h"

namespace tt::app {
namespace {

constexpr int kClientWidth = 632;
constexpr int kClientHeight = 266;
// How often the host window is looked for: a host that went away is noticed within
// about this time, and asking costs one round trip to the display.
constexpr int kHostWatchMs = 500;

QPushButton* RunButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(GlyphIcon(Glyph::Check), QStringLiteral("OK"), parent);
  button->setObjectName(QString::fromLatin1(name));
  SetDesignedSize(*button, QSize(89, 25));
  return button;
}

// One of the two upper panels: what its job does, in large letters, and its run
// button below, `button_left` pixels from the panel's left as laid out.
GradientPanel* JobPanel(QWidget* parent, const char* label_name, const QString& text,
                        const QMargins& margins, int button_left, QPushButton* button) {
  auto* panel =
      new GradientPanel(QColor(0xF9, 0xD3, 0x7D), Qt::white, QColor(0xFF, 0xEE, 0xDD), parent);
  QFont font = ArialFont(12, true);
  font.setPixelSize(static_cast<int>(16 * TextScale()));
  QLabel* label = MakeLabel(panel, label_name, text, QRect(), font);
  button->setParent(panel);
  auto* row = new QHBoxLayout;
  row->addSpacing(button_left - margins.left());
  row->addWidget(button);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(margins);
  layout->setSpacing(8);
  layout->addWidget(label);
  layout->addStretch(1);
  layout->addLayout(row);
  return panel;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// What a restore did, as the message after it says it.
std::string RestoredText(const tt::RestoredTables& tables) {
  std::string text;
  for (const std::string& repair : tables.repairs) text += repair + "\n\n";
  if (!tables.restored.empty())
    text += "Se han restaurado las tablas anteriores: " + Listed(tables.restored) + ".";
  if (!tables.removed.empty())
    text +=
        std::string(tables.restored.empty() ? "" : "\n") +
        "Se han apartado las tablas que había añadido la exportación: " + Listed(tables.removed) +
        ".";
  return text;
}

}  // namespace

MainFormConfig DefaultConfig(const StartOptions& start) {
  MainFormConfig config;
  config.start = start;
  const std::filesystem::path exe_dir = PathOf(QCoreApplication::applicationDirPath());
  config.working_folder = tt::DefaultWorkingFolder();
  config.senematerias = tt::SubjectCatalogueIn(exe_dir);
  config.result_file = tt::ResultFolder(exe_dir) / kResultFileName;
  config.help_folder = PathText(tt::FindProgramData(exe_dir, "help"));
  config.embed = EmbedInHost;
  config.host_exists = HostWindowExists;
  config.on_closed = [] { QCoreApplication::quit(); };
  return config;
}

TMForm::TMForm(MainFormConfig config, Screen* screen)
    : QWidget(nullptr), config_(std::move(config)), help_(config_.help_folder), screen_(screen) {
  setObjectName(QStringLiteral("MForm"));
  setWindowTitle(QStringLiteral("Exportar e importar datos entre Tempolix y Planificación (ULMO)"));
  setFont(DialogFont());
  setWindowFlags(FixedSizeFlags(Qt::Window));
  setWindowIcon(AppIcon());
  BuildWindow();
  if (!screen_) {
    own_screen_ = std::make_unique<QtScreen>(this, &help_, config_.working_folder,
                                             [this](const QString& line) { ShowProgress(line); });
    screen_ = own_screen_.get();
  }
  InstallHelpKey(this, &help_, 1);

  // A handle that is not hexadecimal leaves the program stand-alone; the job named
  // by the first argument still starts when the window is shown.
  if (!config_.start.error.empty()) {
    screen_->Error(config_.start.error);
  } else if (config_.start.host) {
    if (config_.embed) host_window_ = config_.embed(*this, *config_.start.host);
    if (host_window_) WatchHost(*config_.start.host);
    // Still host mode: the host waits for the result file all the same.
    if (!host_window_)
      qWarning("No se puede colocar la ventana dentro de la ventana anfitriona %llx",
               static_cast<unsigned long long>(*config_.start.host));
    num_parametros_ = 2;
  }
  // Abandoning an export leads back here, or in host mode to the host.
  if (own_screen_) own_screen_->SetAbandonLeadsOut(HostMode());
}

TMForm::~TMForm() {
  // The native window is a child of the foreign one: destroy it first.
  if (host_window_) {
    destroy();
    delete host_window_;
  }
}

void TMForm::BuildWindow() {
  export_button_ = RunButton(this, "BExportar");
  connect(export_button_, &QPushButton::clicked, this, &TMForm::BExportarClick);
  import_button_ = RunButton(this, "BImportar");
  connect(import_button_, &QPushButton::clicked, this, &TMForm::BImportarClick);
  GradientPanel* left =
      JobPanel(this, "LabelExportar",
               QStringLiteral("Transformar datos desde Planificación hacia Tempolix "),
               QMargins(24, 20, 11, 24), 96, export_button_);
  left->setMinimumHeight(169);
  GradientPanel* right =
      JobPanel(this, "LabelImportar",
               QStringLiteral("Transformar datos desde Tempolix hacia (Séneca) Planificación"),
               QMargins(8, 20, 4, 24), 96, import_button_);
  right->setMinimumHeight(169);

  auto* lower = new GradientPanel(QColor(0xC2, 0xCD, 0xFE), QColor(0xCF, 0xF2, 0xFE),
                                  QColor(0xCC, 0xD8, 0xE6), this);
  lower->setMinimumHeight(97);

  auto* close = new QPushButton(GlyphIcon(Glyph::Door), QStringLiteral("&Salir"), lower);
  close->setObjectName(QStringLiteral("BClose"));
  SetDesignedSize(*close, QSize(89, 25));
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* help = new QPushButton(QStringLiteral("F1 AYUDA"), lower);
  help->setObjectName(QStringLiteral("Button1"));
  SetDesignedSize(*help, QSize(75, 19));
  connect(help, &QPushButton::clicked, this, [this] { help_.ShowContents(); });

  QLabel* version =
      MakeLabel(lower, "Label1", QStringLiteral("TransTempolixPlanificación para QB40 V-1.1"),
                QRect(), ArialFont(8, true), QColor(255, 0, 0));
  version->setWordWrap(false);

  QFont small = DialogFont();
  small.setPointSizeF(small.pointSizeF() * 15 / 16);
  const QColor quiet(60, 60, 90);
  folder_label_ = new ElidedLabel(Qt::ElideMiddle, lower);
  folder_label_->setObjectName(QStringLiteral("LabelCarpeta"));
  progress_label_ = new ElidedLabel(Qt::ElideRight, lower);
  progress_label_->setObjectName(QStringLiteral("LabelProgreso"));
  progress_label_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  for (QLabel* label :
       {static_cast<QLabel*>(folder_label_), static_cast<QLabel*>(progress_label_)}) {
    label->setFont(small);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, quiet);
    label->setPalette(palette);
  }

  // Three columns: the close and help buttons in the middle one, the version and
  // the progress line on either side, each half of what is left.
  auto* grid = new QGridLayout(lower);
  grid->setContentsMargins(8, 6, 7, 11);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(10);
  grid->addWidget(folder_label_, 0, 0, 1, 3);
  grid->addWidget(close, 1, 1, Qt::AlignHCenter);
  grid->addWidget(version, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(help, 2, 1, Qt::AlignHCenter);
  grid->addWidget(progress_label_, 2, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  // The two job panels share the width as they were laid out, 315 and 316.
  auto* upper = new QHBoxLayout;
  upper->setSpacing(1);
  upper->addWidget(left, 315);
  upper->addWidget(right, 316);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(upper);
  layout->addWidget(lower);
  FixSizeToContents(*this, QSize(kClientWidth, kClientHeight));
  ShowWorkingFolder();
}

void TMForm::ShowWorkingFolder() {
  QString path = PathText(config_.working_folder);
  const QString home = QDir::homePath();
  if (path.startsWith(home + QLatin1Char('/'))) path = QStringLiteral("~") + path.mid(home.size());
  path = QDir::toNativeSeparators(path);
  std::error_code ec;
  const bool exists = std::filesystem::is_directory(config_.working_folder, ec);
  folder_label_->SetFullText(QStringLiteral("Carpeta de trabajo: %1%2")
                                 .arg(path, exists ? QString() : QStringLiteral(" (no existe)")));
}

void TMForm::ShowProgress(const QString& line) { progress_label_->SetFullText(line); }

void TMForm::WatchHost(std::uint64_t host) {
  if (!config_.host_exists) return;
  auto* watch = new QTimer(this);
  watch->setInterval(kHostWatchMs);
  // Without its host the window is out of sight and no one can press "&Salir";
  // the result file is still written for whoever started the job. A run going on
  // ends first and then decides.
  connect(watch, &QTimer::timeout, this, [this, watch, host] {
    if (running_ || closed_ || config_.host_exists(host)) return;
    watch->stop();
    close();
  });
  watch->start();
}

void TMForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  if (!HostMode() && windowHandle() && !windowHandle()->parent()) {
    if (QScreen* s = screen())
      move(s->availableGeometry().center() - frameGeometry().center() + pos());
  }
  // The job starts once the window is on screen, from the event loop.
  if (config_.start.job != Job::None) QTimer::singleShot(0, this, [this] { StartJob(); });
}

void TMForm::StartJob() {
  if (config_.start.job == Job::Importar) BImportarClick();
  if (config_.start.job == Job::Exportar) BExportarClick();
}

void TMForm::BExportarClick() { RunJob(Job::Exportar); }

void TMForm::BImportarClick() { RunJob(Job::Importar); }

void TMForm::RunJob(Job job) {
  if (running_ || closed_) return;
  running_ = true;
  // The host reads the result file whenever the program ends, killed too: until
  // this job ends as it should, the file says that nothing is done, never the
  // success of an earlier one.
  if (HostMode()) {
    if (auto error = WriteResultFile(config_.result_file, 0)) screen_->Error(*error);
  }
  ShowWorkingFolder();
  ShowProgress(QString());
  tt::RunResult result;
  try {
    // The window's own check, beside the label that shows the folder: without it
    // no run starts, so no button or dialog changes (the batch tool leaves the
    // check to the run).
    const std::filesystem::path folder = tt::RequireWorkingFolder(config_.working_folder);
    if (job == Job::Exportar)
      result = config_.runners.exportar(*screen_, session_,
                                        tt::ExportSettings{folder, config_.senematerias});
    else
      result = config_.runners.importar(*screen_, session_, tt::ImportSettings{folder});
  } catch (const tt::RunError& e) {
    result.outcome = tt::RunOutcome::Failed;
    result.error = e.FullText();
  } catch (const std::exception& e) {
    result.outcome = tt::RunOutcome::Failed;
    result.error = e.what();
  }
  while (screen_->IsBusy()) screen_->Busy(false);
  running_ = false;

  const RunEffect effect = EffectOf(result.outcome, HostMode());
  if (effect.estado) estado_transformado_ = *effect.estado;
  // A report the run could not save is said beside whatever the run ends with.
  const std::string unsaved_report =
      !result.report.empty() && result.report_file.empty() ? tt::ReportFileNotice(result) : "";
  if (effect.show_error)
    screen_->Error(
        (result.error.empty() ? "El proceso se ha interrumpido por un error." : result.error) +
        (unsaved_report.empty() ? "" : "\n\n" + unsaved_report));
  if (effect.show_final) {
    // Outside host mode the window stays, so a wrong export can be undone here.
    const bool offer_restore = job == Job::Exportar && !effect.close_window &&
                               tt::HasPreviousTables(config_.working_folder);
    // The report window says itself whether the report was saved.
    if (screen_->Finished(tt::kProcesoFinalizado, result, offer_restore)) RestorePreviousExport();
  }
  if (effect.disable_runs) {
    for (QPushButton* button : {export_button_, import_button_}) {
      button->setEnabled(false);
      button->setToolTip(
          QStringLiteral("Ya se ha completado un proceso: para otro, cierre el programa y "
                         "vuelva a abrirlo."));
    }
  }
  if (effect.close_window) close();
}

void TMForm::RestorePreviousExport() {
  if (!screen_->Confirm(kAppTitle,
                        "¿Volver a poner en la carpeta de trabajo las tablas que había antes de "
                        "esta exportación? Las de esta exportación se guardan y pueden "
                        "restaurarse a su vez.\n\n" +
                            std::string(tt::kRestoreLeavesSavedCodings)))
    return;
  try {
    const std::string restored = RestoredText(tt::RestorePreviousTables(config_.working_folder));
    // The line still tells of the export whose tables have just gone.
    ShowProgress(QString());
    screen_->Message(restored + "\n\n" + tt::kRestoreLeavesSavedCodings);
  } catch (const tt::RunError& e) {
    screen_->Error(e.FullText());
  }
}

void TMForm::closeEvent(QCloseEvent* event) {
  if (running_) {
    // A run holds the tables; it ends by itself and then decides.
    event->ignore();
    return;
  }
  event->accept();
  if (closed_) return;
  closed_ = true;
  if (HostMode()) {
    if (auto error = WriteResultFile(config_.result_file, estado_transformado_))
      screen_->Error(*error);
  }
  // A window inside a foreign one does not count as the last window, and help
  // windows may still be open: the program ends here.
  if (config_.on_closed) config_.on_closed();
}

}  // namespace tt::app
