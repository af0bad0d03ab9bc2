#include "app/qt_screen.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "app/control_cursos.h"
#include "app/plantillas.h"

namespace tt::app {
namespace {

// Shows the normal pointer over a box or dialog while the busy pointer is on.
class NormalPointer {
 public:
  explicit NormalPointer(bool busy) : active_(busy) {
    if (active_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NormalPointer() {
    if (active_) QApplication::restoreOverrideCursor();
  }
  NormalPointer(const NormalPointer&) = delete;
  NormalPointer& operator=(const NormalPointer&) = delete;

 private:
  bool active_;
};

QMessageBox* NewBox(QWidget* parent, QMessageBox::Icon icon, const std::string& caption,
                    const std::string& text, QMessageBox::StandardButtons buttons) {
  auto* box =
      new QMessageBox(icon, QString::fromStdString(caption), ScreenText(text), buttons, parent);
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  return box;
}

}  // namespace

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

QtScreen::~QtScreen() {
  while (busy_depth_ > 0) Busy(false);
}

void QtScreen::Message(const std::string& text) {
  NormalPointer pointer(IsBusy());
  std::unique_ptr<QMessageBox> box(
      NewBox(window_, QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok));
  box->setObjectName(QStringLiteral("Mensaje"));
  box->exec();
}

bool QtScreen::Confirm(const std::string& caption, const std::string& text) {
  NormalPointer pointer(IsBusy());
  std::unique_ptr<QMessageBox> box(
      NewBox(window_, QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel));
  box->setObjectName(QStringLiteral("Pregunta"));
  box->setDefaultButton(QMessageBox::Ok);
  return box->exec() == QMessageBox::Ok;
}

bool QtScreen::AskYesNo(const std::string& text) {
  NormalPointer pointer(IsBusy());
  // Asked over a dialog as often as not: it must show above it.
  QWidget* over = QApplication::activeModalWidget();
  if (!over) over = window_;
  std::unique_ptr<QMessageBox> box(
      NewBox(over, QMessageBox::Question, kAppTitle, text, QMessageBox::Yes | QMessageBox::No));
  box->setObjectName(QStringLiteral("PreguntaSiNo"));
  box->button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
  box->button(QMessageBox::No)->setText(QStringLiteral("No"));
  // A hurried Enter must not abandon what was typed.
  box->setDefaultButton(QMessageBox::No);
  return box->exec() == QMessageBox::Yes;
}

std::optional<std::filesystem::path> QtScreen::ChooseFile(tt::DocumentKind kind) {
  NormalPointer pointer(IsBusy());
  QFileDialog dialog(window_);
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
  dialog.setDirectory(StartFolder(working_folder_));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return PathOf(dialog.selectedFiles().first());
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

tt::CourseDialogEnd QtScreen::EditCourses(tt::CourseEditor& editor, bool repeated) {
  NormalPointer pointer(IsBusy());
  TControlCursos dialog(editor, repeated, *this, help_, window_);
  return dialog.Run();
}

std::vector<size_t> QtScreen::ChooseFrames(const std::vector<tt::TimeFrame>& frames) {
  NormalPointer pointer(IsBusy());
  TPlantillas dialog(frames, help_, window_);
  return dialog.Run();
}

void QtScreen::Error(const std::string& text) {
  NormalPointer pointer(IsBusy());
  std::unique_ptr<QMessageBox> box(
      NewBox(window_, QMessageBox::Critical, kAppTitle, text, QMessageBox::Ok));
  box->setObjectName(QStringLiteral("Error"));
  box->exec();
}

bool QtScreen::Finished(const std::string& text, const std::string& details, bool offer_restore) {
  NormalPointer pointer(IsBusy());
  std::unique_ptr<QMessageBox> box(
      NewBox(window_, QMessageBox::NoIcon, kAppTitle, text, QMessageBox::Ok));
  box->setObjectName(QStringLiteral("Finalizado"));
  if (!details.empty()) {
    box->setInformativeText(
        QStringLiteral("Algunos registros se han pasado por alto: vea los detalles."));
    box->setDetailedText(ScreenText(details));
  }
  QAbstractButton* restore = nullptr;
  if (offer_restore) {
    restore = box->addButton(QStringLiteral("Restaurar la exportación anterior..."),
                             QMessageBox::ActionRole);
    restore->setObjectName(QStringLiteral("Restaurar"));
  }
  box->exec();
  return restore != nullptr && box->clickedButton() == restore;
}

}  // namespace tt::app
