/*
 * HelpPageOf turns a context number into a page file name. HelpWindow shows pages from a folder in
 * a QTextBrowser, whose history drives the back and forward buttons. HelpDesk keeps at most one
 * viewer through a QPointer and creates it lazily. It rebuilds the viewer as a child of the active
 * modal dialog when the current viewer does not lie under that dialog. InstallHelpKey binds F1 on
 * a widget to one context.
 */
#include "app/help_desk.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/look.h"

namespace tt::app {

// Contexts 1 to 3 have their own pages; any other number, such as 0 or 7, gives the table of
// contents.
QString HelpPageOf(int context) {
  switch (context) {
    case 1:
      return QStringLiteral("exportar.html");
    case 2:
      return QStringLiteral("cursos.html");
    case 3:
      return QStringLiteral("marcos.html");
    default:
      return QStringLiteral("index.html");
  }
}

// WA_DeleteOnClose deletes the window when it is closed, which sets HelpDesk's QPointer to null,
// so the next request builds a new viewer.
HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), browser_(new QTextBrowser(this)) {
  setObjectName(QStringLiteral("Ayuda"));
  setWindowTitle(QStringLiteral("Ayuda de TransTesmoraPlanif"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(760, 620);

  auto* contents = new QPushButton(QStringLiteral("Contenido"), this);
  auto* back = new QPushButton(QStringLiteral("< Atrás"), this);
  auto* forward = new QPushButton(QStringLiteral("Adelante >"), this);
  auto* close = new QPushButton(QStringLiteral("Cerrar"), this);
  // A disabled button says why.
  const auto available = [](QPushButton* button, const QString& why) {
    return [button, why](bool on) {
      button->setEnabled(on);
      button->setToolTip(on ? QString() : why);
    };
  };
  const auto back_available = available(back, QStringLiteral("No hay una página anterior"));
  const auto forward_available = available(forward, QStringLiteral("No hay una página siguiente"));
  // A new browser has no history yet, so both buttons start disabled.
  back_available(false);
  forward_available(false);
  connect(contents, &QPushButton::clicked, this,
          [this] { ShowPage(QStringLiteral("index.html")); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back, back_available);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, forward_available);
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  browser_->setOpenExternalLinks(true);

  // Closed from the keyboard as a dialog would be, and as browsers close a page.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

void HelpWindow::ShowPage(const QString& page) {
  const QString path = QDir(folder_).filePath(page);
  // A missing page shows an explanation instead of a blank browser; both names are HTML-escaped so
  // any '<' or '&' in them shows literally.
  if (!QFileInfo::exists(path)) {
    browser_->setHtml(
        QStringLiteral("<h2>Ayuda no disponible</h2><p>No se encuentra la página "
                       "de ayuda <b>%1</b>. Las páginas deben estar en la carpeta "
                       "<b>%2</b>, junto al programa.</p>")
            .arg(page.toHtmlEscaped(), QDir::toNativeSeparators(folder_).toHtmlEscaped()));
    return;
  }
  // setSource, unlike setHtml, records the page in the history that back and forward use.
  browser_->setSource(QUrl::fromLocalFile(path));
}

// The QPointer is null if the viewer has already closed itself, and deleting null does nothing.
HelpDesk::~HelpDesk() { delete viewer_.data(); }

void HelpDesk::ShowContents() { Show(QStringLiteral("index.html")); }

void HelpDesk::ShowContext(int context) { Show(HelpPageOf(context)); }

void HelpDesk::Show(const QString& page) {
  // A modal dialog blocks every window outside it, so help asked from a dialog
  // opens as a window of that dialog.
  QWidget* modal = QApplication::activeModalWidget();
  // When a modal widget is active and isAncestorOf does not report the viewer as lying under it,
  // the old viewer is deleted so that the new one can be parented to that dialog.
  if (viewer_ && modal && !modal->isAncestorOf(viewer_)) delete viewer_.data();
  // FitToScreen runs only when a viewer is created, so a reused viewer keeps the size and place
  // the user gave it.
  if (!viewer_) {
    viewer_ = new HelpWindow(folder_, modal);
    // A screen smaller than the window would leave its bottom, buttons of the
    // page included, out of reach.
    FitToScreen(*viewer_);
  }
  // Raising and activating bring an already open viewer to the front instead of leaving it behind
  // other windows.
  viewer_->ShowPage(page);
  viewer_->show();
  viewer_->raise();
  viewer_->activateWindow();
}

void InstallHelpKey(QWidget* widget, HelpDesk* help, int context) {
  // A null desk installs no shortcut, so F1 does nothing.
  if (!help) return;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), widget);
  // The shortcut fires only while focus is in the widget or one of its children, so each dialog
  // can answer F1 with its own context.
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(shortcut, &QShortcut::activated, widget,
                   [help, context] { help->ShowContext(context); });
}

}  // namespace tt::app
