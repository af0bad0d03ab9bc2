#include "app/run_report.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QColor>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/look.h"
#include "app/qt_screen.h"
#include "exchange/run_report.h"

namespace tt::app {
namespace {

// Groups with at most this many records in all open unfolded; more would bury
// the other groups.
constexpr size_t kUnfoldedDetails = 20;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Counts as Spanish writes them ("15.495"), whatever the desktop's language.
QString Count(size_t n) { return Text(tt::CountText(n)); }

QTreeWidget* NewTree(const QString& name, const QStringList& headers, QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(name);
  tree->setHeaderLabels(headers);
  tree->setColumnCount(static_cast<int>(headers.size()));
  tree->setUniformRowHeights(true);
  tree->setAlternatingRowColors(true);
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  return tree;
}

QWidget* Titled(const QString& title, QWidget* content) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(content);
  return box;
}

QLabel* PathLabel(const QString& name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return label;
}

}  // namespace

QString ReportText(const tt::RunResult& result) {
  if (!result.report.empty()) return ScreenText(result.report);
  QString text;
  for (const tt::TableCount& count : result.counts)
    text += QStringLiteral("%1: %2\n").arg(Text(count.table), Count(count.rows));
  for (const tt::NoticeGroup& group : result.diagnostics.Groups()) {
    text += QStringLiteral("%1: %2 (%3)\n")
                .arg(Text(group.step), Text(group.reason), Count(group.count));
    for (const std::string& detail : group.details)
      text += QStringLiteral("  %1\n").arg(Text(detail));
  }
  if (!result.output.empty())
    text += QStringLiteral("Documento de salida: %1\n").arg(PathText(result.output));
  return text;
}

RunReportWindow::RunReportWindow(const tt::RunResult& result, bool offer_restore,
                                 FolderOpener opener, QWidget* parent)
    : QDialog(parent), result_(result), opener_(std::move(opener)) {
  setObjectName(QStringLiteral("Informe"));
  setWindowTitle(QStringLiteral("Informe del proceso"));
  setSizeGripEnabled(true);
  if (!opener_) opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

  // Built in this order, which is also the order of the keyboard focus.
  QLabel* heading = SummaryHeading();
  QSplitter* summary = SummarySplitter();
  QPushButton* close = nullptr;
  QHBoxLayout* buttons = ButtonRow(offer_restore, close);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Estado"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  if (QLabel* warned = WarnedLabel()) layout->addWidget(warned);
  if (QLabel* warning = CheckWarning()) layout->addWidget(warning);
  layout->addWidget(Body(summary), 1);
  layout->addWidget(FilesSection());
  layout->addWidget(status_);
  layout->addLayout(buttons);

  // Esc closes as any dialog does; Ctrl+W as the help window does.
  auto* close_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
  connect(close_key, &QShortcut::activated, this, &QDialog::reject);

  resize(680, 560);
  FitToScreen(*this);
  close->setFocus();
}

QLabel* RunReportWindow::SummaryHeading() {
  const size_t passed_over = result_.diagnostics.notices().size();
  QString summary = QStringLiteral("No se ha pasado por alto ningún registro.");
  if (passed_over == 1)
    summary = QStringLiteral("Se ha pasado por alto un registro.");
  else if (passed_over > 1)
    summary = QStringLiteral(
                  "Se han pasado por alto %1 registros; despliegue cada grupo para "
                  "ver cuáles.")
                  .arg(Count(passed_over));
  auto* heading = new QLabel(summary, this);
  heading->setObjectName(QStringLiteral("Resumen"));
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  return heading;
}

QSplitter* RunReportWindow::SummarySplitter() {
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setChildrenCollapsible(false);
  if (QWidget* counts = CountsSection()) splitter->addWidget(counts);
  if (QWidget* notices = NoticesSection()) splitter->addWidget(notices);
  return splitter;
}

QHBoxLayout* RunReportWindow::ButtonRow(bool offer_restore, QPushButton*& close) {
  auto* copy = new QPushButton(QStringLiteral("&Copiar el informe"), this);
  copy->setObjectName(QStringLiteral("CopiarInforme"));
  copy->setAutoDefault(false);
  connect(copy, &QPushButton::clicked, this, &RunReportWindow::CopyReport);
  close = new QPushButton(QStringLiteral("Cerrar"), this);
  close->setObjectName(QStringLiteral("Cerrar"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  if (offer_restore) {
    auto* restore = new QPushButton(QStringLiteral("&Restaurar la exportación anterior..."), this);
    restore->setObjectName(QStringLiteral("Restaurar"));
    restore->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, [this] {
      restore_ = true;
      accept();
    });
    buttons->addWidget(restore);
  }
  buttons->addStretch();
  buttons->addWidget(close);
  return buttons;
}

// What the person was warned of and went on past stays in view, whichever tab;
// nullptr when nothing was.
QLabel* RunReportWindow::WarnedLabel() {
  if (result_.warnings.empty()) return nullptr;
  QString text;
  for (const std::string& warning : result_.warnings)
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QChar(0x26A0) + QLatin1Char(' ') +
            Text(warning);
  auto* warned = new QLabel(text, this);
  warned->setObjectName(QStringLiteral("Advertencias"));
  warned->setTextFormat(Qt::PlainText);
  warned->setWordWrap(true);
  warned->setStyleSheet(QStringLiteral(
      "QLabel { background-color: #fff3c4; color: #a00000; padding: 4px; font-weight: bold; }"));
  return warned;
}

// The summary alone, or, when there is a report, the tabs: the summary, the
// review for Séneca and the whole report (with the import's check of the
// timetable) as the file holds it.
QWidget* RunReportWindow::Body(QSplitter* summary) {
  if (result_.report.empty()) return summary;
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("Pestanas"));
  tabs->addTab(summary, QStringLiteral("Res&umen"));
  if (QWidget* review = ReviewTab()) tabs->addTab(review, QStringLiteral("Para &Séneca"));
  auto* text = new QPlainTextEdit(Text(result_.report), tabs);
  text->setObjectName(QStringLiteral("InformeCompleto"));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  tabs->addTab(text, QStringLiteral("&Informe completo"));
  return tabs;
}

QWidget* RunReportWindow::CountsSection() {
  if (result_.counts.empty()) return nullptr;
  // An import counts the activities of each section of its output.
  const bool sections = !result_.output.empty();
  const QString unit = sections ? QStringLiteral("Actividades") : QStringLiteral("Filas");
  auto* tree =
      NewTree(QStringLiteral("Filas"),
              {sections ? QStringLiteral("Sección") : QStringLiteral("Tabla"), unit}, nullptr);
  tree->setRootIsDecorated(false);
  for (const tt::TableCount& count : result_.counts) {
    auto* item = new QTreeWidgetItem(tree, {Text(count.table), Count(count.rows)});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  return Titled(sections ? QStringLiteral("Actividades escritas por sección")
                         : QStringLiteral("Filas escritas por tabla"),
                tree);
}

QWidget* RunReportWindow::NoticesSection() {
  const std::vector<tt::NoticeGroup> groups = result_.diagnostics.Groups();
  if (groups.empty()) return nullptr;
  auto* tree = NewTree(QStringLiteral("PasadosPorAlto"),
                       {QStringLiteral("Paso y motivo"), QStringLiteral("Registros")}, nullptr);
  size_t details = 0;
  for (const tt::NoticeGroup& group : groups) details += group.details.size();
  for (const tt::NoticeGroup& group : groups) {
    auto* item = new QTreeWidgetItem(
        tree,
        {QStringLiteral("%1: %2").arg(Text(group.step), Text(group.reason)), Count(group.count)});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    for (const std::string& detail : group.details) new QTreeWidgetItem(item, {Text(detail)});
    item->setExpanded(details <= kUnfoldedDetails);
  }
  tree->setCurrentItem(tree->topLevelItem(0));
  return Titled(QStringLiteral("Registros pasados por alto"), tree);
}

QWidget* RunReportWindow::FilesSection() {
  auto* section = new QWidget(this);
  auto* layout = new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!result_.output.empty()) {
    auto* row = new QHBoxLayout;
    row->addWidget(PathLabel(QStringLiteral("Salida"),
                             QStringLiteral("Documento de salida: %1")
                                 .arg(QDir::toNativeSeparators(PathText(result_.output)))),
                   1);
    auto* open = new QPushButton(QStringLiteral("&Abrir su carpeta"), section);
    open->setObjectName(QStringLiteral("AbrirCarpeta"));
    open->setAutoDefault(false);
    connect(open, &QPushButton::clicked, this, &RunReportWindow::OpenOutputFolder);
    row->addWidget(open, 0, Qt::AlignTop);
    if (!result_.review.page.empty()) {
      auto* page = new QPushButton(QStringLiteral("&Ver los horarios"), section);
      page->setObjectName(QStringLiteral("VerHorarios"));
      page->setAutoDefault(false);
      page->setToolTip(QDir::toNativeSeparators(PathText(result_.review.page)));
      connect(page, &QPushButton::clicked, this, &RunReportWindow::OpenPage);
      row->addWidget(page, 0, Qt::AlignTop);
    }
    layout->addLayout(row);
  }
  layout->addWidget(PathLabel(
      QStringLiteral("ArchivoInforme"),
      result_.report_file.empty()
          ? QStringLiteral("No se ha podido guardar el informe en un archivo: cópielo si lo "
                           "necesita.")
          : QStringLiteral("El informe se ha guardado en %1")
                .arg(QDir::toNativeSeparators(PathText(result_.report_file)))));
  return section;
}

void RunReportWindow::CopyReport() {
  QApplication::clipboard()->setText(ReportText(result_));
  status_->setText(QStringLiteral("Informe copiado al portapapeles."));
}

void RunReportWindow::OpenOutputFolder() {
  const QString folder = PathText(result_.output.parent_path());
  if (!opener_(QUrl::fromLocalFile(folder)))
    status_->setText(QStringLiteral("No se ha podido abrir la carpeta %1")
                         .arg(QDir::toNativeSeparators(folder)));
}

// The import's review for Séneca: the check, then the changes since the previous
// document. None for an export.
QWidget* RunReportWindow::ReviewTab() {
  const tt::ImportReview& review = result_.review;
  if (review.check.empty() && review.check_notes.empty() && review.changes_summary.empty())
    return nullptr;
  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->setObjectName(QStringLiteral("ParaSeneca"));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(CheckSection());
  splitter->addWidget(ChangesSection());
  return splitter;
}

QWidget* RunReportWindow::CheckSection() {
  const tt::ImportReview& review = result_.review;
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  if (review.check.empty()) {
    auto* none = new QLabel(QStringLiteral("Nada que Séneca pueda rechazar o leer mal."), box);
    none->setObjectName(QStringLiteral("ComprobacionVacia"));
    layout->addWidget(none);
  } else {
    auto* tree = NewTree(QStringLiteral("ComprobacionSeneca"),
                         {QStringLiteral("Hallazgo"), QStringLiteral("Tipo")}, box);
    for (const tt::ReviewEntry& entry : review.check) {
      auto* item = new QTreeWidgetItem(
          tree,
          {Text(entry.text), entry.error ? QStringLiteral("error") : QStringLiteral("aviso")});
      item->setToolTip(0, Text(entry.text));
      if (entry.error) item->setForeground(1, QBrush(QColor(0x9a, 0x1c, 0x1c)));
      for (const std::string& detail : entry.details)
        (new QTreeWidgetItem(item, {Text(detail)}))->setToolTip(0, Text(detail));
      // Errors open, warnings folded: the errors are what must be looked at.
      item->setExpanded(entry.error && entry.details.size() <= kUnfoldedDetails);
    }
    tree->setCurrentItem(tree->topLevelItem(0));
    layout->addWidget(tree, 1);
  }
  for (const std::string& note : review.check_notes) {
    auto* label = new QLabel(Text(note), box);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  return Titled(QStringLiteral("Comprobación para Séneca (nada se ha cambiado en el documento)"),
                box);
}

QWidget* RunReportWindow::ChangesSection() {
  const tt::ImportReview& review = result_.review;
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* summary = new QLabel(Text(review.changes_summary), box);
  summary->setObjectName(QStringLiteral("ResumenCambios"));
  summary->setTextFormat(Qt::PlainText);
  summary->setWordWrap(true);
  layout->addWidget(summary);
  if (!review.changes.empty()) {
    auto* tree = NewTree(QStringLiteral("Cambios"),
                         {QStringLiteral("Profesor"), QStringLiteral("Sesiones")}, box);
    for (const tt::ReviewEntry& entry : review.changes) {
      auto* item = new QTreeWidgetItem(
          tree, {Text(entry.text),
                 entry.details.empty() ? QString() : QString::number(entry.details.size())});
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
      for (const std::string& detail : entry.details) new QTreeWidgetItem(item, {Text(detail)});
      item->setExpanded(entry.details.size() <= kUnfoldedDetails);
    }
    layout->addWidget(tree, 1);
  }
  return Titled(QStringLiteral("Cambios desde la importación anterior"), box);
}

// Errors for Séneca are said above the tabs, where they cannot be missed.
QLabel* RunReportWindow::CheckWarning() {
  size_t errors = 0;
  for (const tt::ReviewEntry& entry : result_.review.check) errors += entry.error ? 1 : 0;
  if (errors == 0) return nullptr;
  auto* label = new QLabel(
      errors == 1 ? QStringLiteral("La comprobación para Séneca ha encontrado un tipo de error: "
                                   "véalo en la pestaña «Para Séneca».")
                  : QStringLiteral("La comprobación para Séneca ha encontrado %1 tipos de error: "
                                   "véalos en la pestaña «Para Séneca».")
                        .arg(errors),
      this);
  label->setObjectName(QStringLiteral("AvisoSeneca"));
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #9a1c1c; font-weight: bold;"));
  return label;
}

void RunReportWindow::OpenPage() {
  const QString page = PathText(result_.review.page);
  if (!opener_(QUrl::fromLocalFile(page)))
    status_->setText(QStringLiteral("No se ha podido abrir la página %1 en el navegador")
                         .arg(QDir::toNativeSeparators(page)));
}

bool RunReportWindow::Run() {
  restore_ = false;
  exec();
  return restore_;
}

}  // namespace tt::app
