/*
 * Answers the Screen calls with real Qt windows: message boxes, a file dialog, the course and
 * time-frame dialogs and the end-of-run report, each shown modally with the arrow pointer over any
 * busy pointer. Owner() parents them to the main window unless that window sits inside a host
 * program's window; then they get no parent, and KeepAbove ties them over the host's top-level
 * window, found and cached by HostTop. Busy calls nest through busy_depth_, which the destructor
 * unwinds. Progress and Found hand lines to the injected callback and let them paint; Found also
 * keeps the last line for the course dialog.
 */
#include "app/qt_screen.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "app/control_cursos.h"
#include "app/host_embedding.h"
#include "app/look.h"
#include "app/plantillas.h"
#include "app/user_settings.h"

namespace tt::app {
namespace {

// Shows the normal pointer over a box or dialog while the busy pointer is on.
class NormalPointer {
 public:
  // Override cursors stack, so the arrow goes on top of the wait pointer and the wait pointer
  // comes back when this object is destroyed; nothing happens when not busy.
  explicit NormalPointer(bool busy) : active_(busy) {
    if (active_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NormalPointer() {
    if (active_) QApplication::restoreOverrideCursor();
  }
  // No copies, so each pushed cursor is popped exactly once.
  NormalPointer(const NormalPointer&) = delete;
  NormalPointer& operator=(const NormalPointer&) = delete;

 private:
  bool active_;
};

// The top-level window of the host's that holds `window`, when `window` has been
// placed inside another program's window; nullptr otherwise.
QWindow* HostWindowOf(const QWidget* window) {
  // A native window has a parent window only when it was placed inside another window; the loop
  // climbs to the topmost one.
  QWindow* handle = window ? window->windowHandle() : nullptr;
  QWindow* host = handle ? handle->parent() : nullptr;
  while (host && host->parent()) host = host->parent();
  return host;
}

// The caller owns the box: delete-on-close is off and every caller holds it in a unique_ptr.
QMessageBox* NewBox(QWidget* parent, QMessageBox::Icon icon, const std::string& caption,
                    const std::string& text, QMessageBox::StandardButtons buttons) {
  auto* box =
      new QMessageBox(icon, QString::fromStdString(caption), ScreenText(text), buttons, parent);
  box->setTextFormat(Qt::PlainText);
  box->setWindowFlags(FixedSizeFlags(Qt::Dialog));
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  // A short message makes a narrow box, whose title bar would cut the caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    // A spacer row spanning every column sets a minimum width from the caption's room.
    grid->addItem(
        new QSpacerItem(TitleRoom(box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

}  // namespace

// Order matters: "a\r\nb" becomes "a\nb" in the first step, where treating the lone \r first would
// give "a\n\nb".
QString ScreenText(const std::string& utf8) {
  QString text = QString::fromStdString(utf8);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString PathText(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}

std::filesystem::path PathOf(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

// Prefers a subfolder of the working folder named "seneca" in any letter case; an empty or missing
// working folder, or no such subfolder, gives the home folder.
QString StartFolder(const std::filesystem::path& working_folder) {
  const QDir folder(PathText(working_folder));
  if (!working_folder.empty() && folder.exists()) {
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (name.compare(QStringLiteral("seneca"), Qt::CaseInsensitive) == 0)
        return folder.filePath(name);
  }
  return QDir::homePath();
}

QtScreen::QtScreen(QWidget* window, HelpDesk* help, std::filesystem::path working_folder,
                   std::function<void(const QString&)> progress)
    : window_(window),
      help_(help),
      working_folder_(std::move(working_folder)),
      progress_(std::move(progress)) {}

// Pops any wait pointers still pushed, and deletes the host's top window only when it was wrapped
// here by fromWinId.
QtScreen::~QtScreen() {
  while (busy_depth_ > 0) Busy(false);
  if (own_host_top_) delete host_top_.data();
}

QWidget* QtScreen::Owner() const { return HostWindowOf(window_) ? nullptr : window_.data(); }

// When HostTopLevel returns the host's own id, the existing QWindow is used and not owned. If
// fromWinId yields nothing, the host itself is returned and nothing is cached, so the next call
// tries again.
QWindow* QtScreen::HostTop() {
  QWindow* host = HostWindowOf(window_);
  if (!host) return nullptr;
  if (host_top_) return host_top_;
  const auto host_id = static_cast<std::uint64_t>(host->winId());
  const std::uint64_t top = HostTopLevel(host_id);
  if (top == host_id) {
    host_top_ = host;
  } else {
    host_top_ = QWindow::fromWinId(static_cast<WId>(top));
    own_host_top_ = host_top_ != nullptr;
  }
  return host_top_ ? host_top_.data() : host;
}

void QtScreen::KeepAbove(QWidget& dialog) {
  if (QWindow* top = HostTop()) KeepAboveHost(dialog, *top);
}

void QtScreen::Message(const std::string& text) {
  NormalPointer pointer(IsBusy());
  std::unique_ptr<QMessageBox> box(
      NewBox(Owner(), QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok));
  KeepAbove(*box);
  box->setObjectName(QStringLiteral("Mensaje"));
  box->exec();
}

bool QtScreen::Confirm(const std::string& caption, const std::string& text) {
  NormalPointer pointer(IsBusy());
  std::unique_ptr<QMessageBox> box(
      NewBox(Owner(), QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel));
  KeepAbove(*box);
  box->setObjectName(QStringLiteral("Pregunta"));
  box->setDefaultButton(QMessageBox::Ok);
  return box->exec() == QMessageBox::Ok;
}

bool QtScreen::AskYesNo(const std::string& text) {
  NormalPointer pointer(IsBusy());
  // Asked over a dialog as often as not: it must show above it.
  QWidget* over = QApplication::activeModalWidget();
  if (!over) over = Owner();
  std::unique_ptr<QMessageBox> box(
      NewBox(over, QMessageBox::Question, kAppTitle, text, QMessageBox::Yes | QMessageBox::No));
  // With a parent the box already shows above it; only a parentless box needs tying to the host.
  if (!over) KeepAbove(*box);
  box->setObjectName(QStringLiteral("PreguntaSiNo"));
  box->button(QMessageBox::Yes)->setText(QStringLiteral("&Sí"));
  box->button(QMessageBox::No)->setText(QStringLiteral("&No"));
  // A hurried Enter must not abandon what was typed.
  box->setDefaultButton(QMessageBox::No);
  return box->exec() == QMessageBox::Yes;
}

bool QtScreen::AskAbandon(const std::string& question) {
  // abandon_leads_out_ picks which consequence of "Sí" the person is told.
  return AskYesNo(question + "\n\n" +
                  (abandon_leads_out_ ? "Con «Sí» se cierra el programa."
                                      : "Con «Sí» se vuelve a la ventana principal."));
}

std::optional<std::filesystem::path> QtScreen::ChooseFile(tt::DocumentKind kind) {
  NormalPointer pointer(IsBusy());
  QFileDialog dialog(Owner());
  KeepAbove(dialog);
  dialog.setObjectName(kind == tt::DocumentKind::Seneca ? QStringLiteral("OpenDialogXML")
                                                        : QStringLiteral("OpenDialogXML2"));
  dialog.setWindowTitle(kind == tt::DocumentKind::Seneca
                            ? QStringLiteral("Archivo XML de SÉNECA")
                            : QStringLiteral("Archivo XML de PLANIFICACIÓN"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The chosen file need not exist: the run tests it and says so.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("*.xml"));
  dialog.setDefaultSuffix(QStringLiteral("xml"));
  dialog.setDirectory(DocumentFolder());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().first();
  // Both documents usually sit in one folder: the next dialog, and the next start,
  // open where this one was found.
  const QFileInfo file(chosen);
  // The folder is remembered only if it exists, so a mistyped path does not become the next
  // starting folder.
  if (file.absoluteDir().exists()) KeepDocumentFolder(file.absolutePath());
  return PathOf(chosen);
}

QString QtScreen::DocumentFolder() const {
  const QString last = LastDocumentFolder();
  // A remembered folder that no longer exists falls back to StartFolder.
  if (!last.isEmpty() && QDir(last).exists()) return last;
  return StartFolder(working_folder_);
}

void QtScreen::Busy(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++busy_depth_;
  } else if (busy_depth_ > 0) {
    QApplication::restoreOverrideCursor();
    --busy_depth_;
  }
}

void QtScreen::Progress(const std::string& line) {
  if (!progress_) return;
  progress_(QString::fromStdString(line));
  // The run holds the event loop; let the line be painted.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtScreen::Found(const std::string& line) {
  // Kept so the next EditCourses can show the last found line in its dialog.
  found_ = QString::fromStdString(line);
  Progress(line);
}

tt::CourseDialogEnd QtScreen::EditCourses(tt::CourseEditor& editor, bool repeated) {
  NormalPointer pointer(IsBusy());
  TControlCursos dialog(editor, repeated, *this, help_, Owner());
  dialog.SetFound(found_);
  KeepAbove(dialog);
  return dialog.Run();
}

std::optional<std::vector<size_t>> QtScreen::ChooseFrames(
    const std::vector<tt::TimeFrame>& frames) {
  NormalPointer pointer(IsBusy());
  TPlantillas dialog(frames, *this, help_, Owner());
  KeepAbove(dialog);
  return dialog.Run();
}

void QtScreen::Error(const std::string& text) {
  NormalPointer pointer(IsBusy());
  std::unique_ptr<QMessageBox> box(
      NewBox(Owner(), QMessageBox::Critical, kAppTitle, text, QMessageBox::Ok));
  KeepAbove(*box);
  box->setObjectName(QStringLiteral("Error"));
  box->exec();
}

bool QtScreen::Finished(const std::string& text, const tt::RunResult& result, bool offer_restore) {
  NormalPointer pointer(IsBusy());
  {
    std::unique_ptr<QMessageBox> box(
        NewBox(Owner(), QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok));
    KeepAbove(*box);
    box->setObjectName(QStringLiteral("Finalizado"));
    box->exec();
  }
  RunReportWindow report(result, offer_restore, folder_opener_, Owner());
  KeepAbove(report);
  return report.Run();
}

}  // namespace tt::app
