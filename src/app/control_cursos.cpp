/*
 * Builds and runs the dialog in which each course gets its level and course, edited in a grid over
 * a CourseTableModel that reads and writes through the CourseEditor. Run calls Prepare, which
 * offers to recover saved codings, loads the model and sizes the columns, and then calls exec. The
 * OK, forced-exit and close paths each set end_ before the dialog closes. Every call into the
 * editor goes through Guarded or a try block: the first exception is kept in pending_, the dialog
 * is rejected from the event loop, and Run rethrows the exception afterwards. Actions commit any
 * edit still open in the grid with PostPending before they read the editor.
 */
#include "app/control_cursos.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <vector>

#include "app/course_grid.h"
#include "app/course_table_model.h"
#include "app/db_navigator.h"
#include "app/gradient_panel.h"
#include "app/help_desk.h"
#include "app/look.h"
#include "app/qt_screen.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/run_messages.h"
#include "exchange/run_report.h"
#include "export/levels_file.h"

namespace tt::app {
namespace {

// The designed client area that FixSizeToContents is given; the window can end up wider when the
// grid's columns need more room.
constexpr int kClientWidth = 686;
constexpr int kClientHeight = 499;
// The help page of this dialog (the export's page is context 1).
constexpr int kHelpContext = 2;
// The least width of ESTUDIOS, whose text wraps.
constexpr int kLeastEstud = 120;
// Shared by the load dialog and the save dialog.
constexpr const char* kLevelsFilter = "Ficheros de niveles (*.txt *.csv);;Todos los ficheros (*)";

// Every side-column label goes through this call with an empty geometry, so the column's layout
// does the placing.
QLabel* ColumnLabel(QWidget* parent, const char* name, const char* text, const QFont& font,
                    const QColor& colour) {
  return MakeLabel(parent, name, QString::fromUtf8(text), QRect(), font, colour);
}

// A hidden widget keeps its room in the layout, so showing the incidents labels or the forced-exit
// pair later does not shift the other widgets.
void KeepPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

// Used for the missing-data notice and the forced-exit warning, the two texts that must stand out.
void OnYellow(QLabel* label) {
  label->setStyleSheet(
      QStringLiteral("QLabel { background-color: #ffff00; color: #ff0000; padding: 2px; }"));
}

}  // namespace

TControlCursos::TControlCursos(tt::CourseEditor& editor, bool repeated, tt::Interlocutor& person,
                               HelpDesk* help, QWidget* parent)
    : QDialog(parent), editor_(editor), person_(person), help_(help), repeated_(repeated) {
  setObjectName(QStringLiteral("ControlCursos"));
  setWindowTitle(QStringLiteral("Asignación de Niveles y Cursos"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  BuildWindow();
  // The window grows rather than cut a column of the grid.
  const std::vector<int> widths = ColumnWidths();
  // Example: if the columns other than ESTUDIOS sum to 400 and the frame is 40, the grid needs at
  // least 120 + 40 + 400 = 560 pixels.
  int columns = kLeastEstud + GridFrame();
  for (int c = 0; c < CourseTableModel::kColumns; ++c)
    if (c != CourseTableModel::kEstud) columns += widths[c];
  // Keeps the larger of the least width set in BuildWindow and the width the columns need.
  grid_->setMinimumWidth(std::max(grid_->minimumWidth(), columns));
  // The window size is fixed first because SizeColumns shares out the grid's actual width.
  FixSizeToContents(*this, QSize(kClientWidth, kClientHeight));
  SizeColumns();
  InstallHelpKey(this, help_, kHelpContext);
  // Ctrl with either Return key or Enter key takes the same path as the OK button.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [this] { BitBtn1Click(); });
  }
}

TControlCursos::~TControlCursos() {
  // A cell still open in the grid commits its value while the window is torn
  // down, after this part of it is gone: the grid and its model must no longer
  // call back into it.
  disconnect(model_, nullptr, this, nullptr);
  disconnect(grid_, nullptr, this, nullptr);
  disconnect(grid_->selectionModel(), nullptr, this, nullptr);
}

void TControlCursos::BuildWindow() {
  const QColor green(0, 128, 0);
  auto* panel = new GradientPanel(green, Qt::white, green, this);
  panel->setObjectName(QStringLiteral("Draw3D1"));

  QLabel* title = MakeLabel(panel, "Label1", QStringLiteral("ASIGNACIÓN DE NIVELES Y CURSOS"),
                            QRect(), ArialFont(12, true, false, true), Qt::white);
  title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  // Each navigator button reaches Navigate, which moves within the grid rather than within a
  // table.
  navigator_ = new DbNavigator(panel);
  navigator_->setFixedSize(275, 24);
  connect(navigator_, &DbNavigator::pressed, this, [this](NavButton b) { Navigate(b); });

  // Errors the model meets while editing go to Fail, the same path Guarded uses.
  model_ = new CourseTableModel(
      editor_, [this](std::exception_ptr e) { Fail(e); }, this);
  grid_ = new CourseGrid(panel);
  grid_->setObjectName(QStringLiteral("CursosTDBGrid"));
  // The grid leaves the bottom of its side to the warnings and the levels file.
  grid_->setMinimumSize(454, 316);
  // With an Ignored vertical policy, the layout gives the grid whatever height the other rows
  // leave and does not use the grid's own size hint.
  grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  grid_->setModel(model_);
  QPalette palette = grid_->palette();
  palette.setColor(QPalette::Base, DesignerColor(16776176));
  palette.setColor(QPalette::AlternateBase, DesignerColor(16701903));
  grid_->setPalette(palette);
  grid_->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: %1; font-weight: bold; "
                     "padding: 2px 4px; border: 0px; border-right: 1px solid #a08850; "
                     "border-bottom: 1px solid #a08850; }")
          .arg(DesignerColor(11134206).name()));
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  // Long study names wrap onto as many lines as they need.
  grid_->setWordWrap(true);
  // Rows then fit their wrapped text, and this overrides the fixed default height set just above.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The warnings are rebuilt after every edit and after every reload of the model.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdateWarnings(); });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { UpdateWarnings(); });
  // Entering any column hides the forced-exit pair that Prepare shows on a repeated run; only
  // Prepare shows the pair again.
  connect(grid_, &CourseGrid::columnEntered, this, [this] {
    forced_exit_button_->hide();
    forced_exit_warning_->hide();
  });
  // The navigator's position follows the current cell however it moves.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateNavigator(); });

  QWidget* column = BuildColumn(panel);
  QWidget* notes = BuildNotes(panel);

  auto* left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(title);
  left->addWidget(navigator_, 0, Qt::AlignHCenter);
  left->addWidget(grid_, 1);
  left->addWidget(notes);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(3, 4, 2, 3);
  layout->setSpacing(3);
  layout->addLayout(left, 1);
  layout->addWidget(column);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);

  // Tab runs from the grid through the buttons in the order they appear on screen.
  setTabOrder(grid_, ok_button_);
  setTabOrder(ok_button_, forced_exit_button_);
  setTabOrder(forced_exit_button_, load_button_);
  setTabOrder(load_button_, save_button_);
  setTabOrder(save_button_, upper_case_button_);

  // These four start hidden. Prepare shows the forced-exit pair on a repeated run, and
  // BitBtn1Click shows the incidents labels when data is missing.
  for (QWidget* w :
       {static_cast<QWidget*>(incidents_heading_), static_cast<QWidget*>(missing_data_label_),
        static_cast<QWidget*>(forced_exit_button_), static_cast<QWidget*>(forced_exit_warning_)}) {
    KeepPlaceWhenHidden(w);
    w->hide();
  }
}

QWidget* TControlCursos::BuildColumn(QWidget* panel) {
  auto* column = new QWidget(panel);
  column->setMinimumWidth(224);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(2, 4, 2, 4);
  layout->setSpacing(3);
  const QFont plain = DialogFont();
  QFont strong = plain;
  strong.setBold(true);
  QFont strong_underlined = strong;
  strong_underlined.setUnderline(true);
  const QColor red(255, 0, 0);

  incidents_heading_ =
      ColumnLabel(column, "Label3", "INCIDENCIAS EN EL TRASPASO", strong_underlined, red);
  incidents_heading_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Red on the dark green would hardly read: a light strip behind it.
  incidents_heading_->setStyleSheet(
      QStringLiteral("QLabel { background-color: rgba(255, 255, 255, 210); padding: 1px; }"));
  missing_data_label_ =
      ColumnLabel(column, "Label2",
                  "Se ha detectado que falta por indicar algún NIVEL  o CURSO. Complete "
                  "el/los datos que falten, para poder concluir el proceso, antes de Salir.",
                  strong, red);
  OnYellow(missing_data_label_);
  layout->addWidget(incidents_heading_);
  layout->addWidget(missing_data_label_);
  layout->addSpacing(4);
  layout->addWidget(ColumnLabel(column, "Label4", "¡ IMPORTANTE !", strong_underlined, red));
  layout->addWidget(ColumnLabel(column, "Label5",
                                "Las Abreviaturas de sus Grupos (Unidades), se formarán, en "
                                "función del NIVEL y CURSO, del siguiente modo: ",
                                plain, Qt::black));
  layout->addWidget(ColumnLabel(
      column, "Label6", "Por ejemplo, NIVEL=ESO y CURSO=1 daría como resultado", plain, Qt::black));
  layout->addWidget(
      ColumnLabel(column, "Label10", "Abreviatura del Grupo = ESO1A", strong, Qt::black));
  layout->addWidget(ColumnLabel(column, "Label7",
                                "y así secuencialmente para el resto de Grupos del mismo NIVEL "
                                "y CURSO, ESO1B, ESO1C.",
                                plain, Qt::black));
  layout->addSpacing(4);
  layout->addWidget(ColumnLabel(column, "Label11",
                                "Ejemplos de Niveles: BCT=Bach.C.T., BHC=Bach.Hum., "
                                "BT=Bach.Tecnol., LS=Leng.Signos, GAD=Gest.Admin., EDSO=ESO "
                                "Diversificación, etc...",
                                plain, Qt::black));
  layout->addWidget(ColumnLabel(column, "Label9",
                                "Luego es de vital IMPORTANCIA que para cada NIVEL sus 5 Primeros "
                                "caracteres sean DISTINTOS.",
                                strong_underlined, red));
  layout->addStretch(1);

  // OK is the default button. Because every button has auto-default turned off, Return triggers OK
  // even while another button has focus.
  ok_button_ = new QPushButton(GlyphIcon(Glyph::Check), QStringLiteral("OK"), column);
  ok_button_->setObjectName(QStringLiteral("BitBtn1"));
  SetDesignedSize(*ok_button_, QSize(101, 25));
  ok_button_->setDefault(true);
  ok_button_->setAutoDefault(false);
  ok_button_->setToolTip(QStringLiteral("Aceptar (Ctrl+Intro)"));
  connect(ok_button_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  layout->addWidget(ok_button_, 0, Qt::AlignHCenter);

  forced_exit_button_ =
      new QPushButton(QStringLiteral("Forzar Salida Sin Terminar Proceso "), column);
  forced_exit_button_->setObjectName(QStringLiteral("BitBtn2"));
  forced_exit_button_->setFont(strong);
  forced_exit_button_->setStyleSheet(QStringLiteral("QPushButton { color: red; }"));
  SetDesignedSize(*forced_exit_button_, QSize(0, 24));
  forced_exit_button_->setAutoDefault(false);
  forced_exit_button_->setToolTip(
      QStringLiteral("Abandona la exportación y cierra el programa; las tablas de trabajo no se "
                     "modifican"));
  connect(forced_exit_button_, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  layout->addWidget(forced_exit_button_);

  forced_exit_warning_ = ColumnLabel(column, "Label8",
                                     "¡ Atención ! Si fuerza la Salida, los Datos recogidos serán "
                                     "INCOHERENTES.",
                                     strong, red);
  forced_exit_warning_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  OnYellow(forced_exit_warning_);
  layout->addWidget(forced_exit_warning_);
  return column;
}

QWidget* TControlCursos::BuildNotes(QWidget* panel) {
  auto* notes = new QWidget(panel);
  QFont strong = DialogFont();
  strong.setBold(true);
  auto* heading =
      MakeLabel(notes, "LabelAvisosTitulo", QStringLiteral("AVISOS"), QRect(), strong, Qt::black);
  heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  auto* area = new QScrollArea(notes);
  area->setObjectName(QStringLiteral("Avisos"));
  // A fixed height lets a long list of warnings scroll inside the area instead of taking rows from
  // the grid.
  area->setFixedHeight(77);
  area->setWidgetResizable(true);
  area->setFocusPolicy(Qt::NoFocus);
  area->setStyleSheet(QStringLiteral("QScrollArea { background-color: #ffffe0; }"));
  warnings_label_ = new QLabel(area);
  warnings_label_->setObjectName(QStringLiteral("LabelAvisos"));
  warnings_label_->setWordWrap(true);
  // Rich text allows one coloured paragraph per warning, which is why UpdateWarnings escapes each
  // text before inserting it.
  warnings_label_->setTextFormat(Qt::RichText);
  warnings_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  warnings_label_->setContentsMargins(4, 2, 4, 2);
  warnings_label_->setStyleSheet(QStringLiteral("QLabel { background-color: #ffffe0; }"));
  area->setWidget(warnings_label_);

  auto make_button = [notes](const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), notes);
    button->setObjectName(QString::fromLatin1(name));
    SetDesignedSize(*button, QSize(120, 25));
    button->setAutoDefault(false);
    return button;
  };
  load_button_ = make_button("BCargarNiveles", "Cargar niveles...");
  load_button_->setToolTip(
      QStringLiteral("Lee NIVEL y CURSO de un fichero CLAVE;NIVEL;CURSO (como el de la "
                     "herramienta por lotes)"));
  save_button_ = make_button("BGuardarNiveles", "Guardar niveles...");
  save_button_->setToolTip(
      QStringLiteral("Guarda NIVEL y CURSO de todos los cursos en un fichero CLAVE;NIVEL;CURSO"));
  upper_case_button_ = make_button("BMayusculas", "Pasar a mayúsculas");
  connect(load_button_, &QPushButton::clicked, this, [this] { AskLoadLevels(); });
  connect(save_button_, &QPushButton::clicked, this, [this] { AskSaveLevels(); });
  connect(upper_case_button_, &QPushButton::clicked, this, [this] { UpperCase(); });

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  buttons->addWidget(load_button_);
  buttons->addWidget(save_button_);
  buttons->addStretch(1);
  buttons->addWidget(upper_case_button_);
  auto* layout = new QVBoxLayout(notes);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(heading);
  layout->addWidget(area);
  layout->addSpacing(2);
  layout->addLayout(buttons);
  return notes;
}

// Once an error is pending the dialog is closing, so the editor is not read again. The label check
// covers model signals that arrive before BuildNotes has created the label.
void TControlCursos::UpdateWarnings() {
  if (pending_ || !warnings_label_) return;
  std::vector<tt::CodingWarning> warnings;
  if (!Guarded([&] { warnings = editor_.Warnings(); })) return;
  bool lower_case = false;
  QString text;
  for (const tt::CodingWarning& warning : warnings) {
    // The upper-case button is enabled only while at least one warning is of the LowerCase kind.
    lower_case |= warning.kind == tt::CodingWarning::Kind::LowerCase;
    text += QStringLiteral("<p style=\"color:#c00000; margin:0 0 3px 0;\">&#9888; %1</p>")
                .arg(QString::fromStdString(warning.text).toHtmlEscaped());
  }
  if (warnings.empty()) {
    text = QStringLiteral(
        "<p style=\"color:#006000; margin:0;\">Sin avisos. La columna GRUPOS muestra las "
        "abreviaturas que tendrán los grupos de cada curso.</p>");
  }
  // The line set by SetFound always heads the text, whether or not there are warnings.
  if (!found_.isEmpty())
    text.prepend(QStringLiteral("<p style=\"color:#000060; margin:0 0 3px 0;\">%1.</p>")
                     .arg(found_.toHtmlEscaped()));
  warnings_label_->setText(text);
  // The model gets the same list the label shows.
  model_->SetWarnings(warnings);
  upper_case_button_->setEnabled(lower_case);
  upper_case_button_->setToolTip(
      lower_case ? QStringLiteral("Pone en mayúsculas todos los NIVEL y CURSO")
                 : QStringLiteral("No hay ningún NIVEL ni CURSO con minúsculas"));
}

// Redraws at once, so the line appears without waiting for the next edit.
void TControlCursos::SetFound(const QString& line) {
  found_ = line;
  UpdateWarnings();
}

void TControlCursos::UpperCase() {
  // Commits any open cell first; if committing failed, pending_ is set and the action stops.
  grid_->PostPending();
  if (pending_) return;
  if (!Guarded([&] { editor_.UpperCaseCodings(); })) return;
  // The current cell is remembered by row and column and set again after Reload.
  const QModelIndex current = grid_->currentIndex();
  model_->Reload();
  if (current.isValid()) grid_->setCurrentIndex(model_->index(current.row(), current.column()));
  UpdateNavigator();
}

void TControlCursos::AskLoadLevels() {
  grid_->PostPending();
  if (pending_) return;
  QFileDialog dialog(this);
  dialog.setObjectName(QStringLiteral("OpenDialogNiveles"));
  dialog.setWindowTitle(QStringLiteral("Cargar niveles"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QString::fromUtf8(kLevelsFilter));
  // Cancel, or a dialog with no selected file, leaves everything unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  LoadLevels(PathOf(dialog.selectedFiles().first()));
}

// A file that cannot be read only produces a message, and the editor is left untouched.
void TControlCursos::LoadLevels(const std::filesystem::path& file) {
  std::vector<tt::LevelLine> lines;
  try {
    lines = tt::ReadLevelsFile(file);
  } catch (const tt::RunError& error) {
    person_.Message("No se han cargado los niveles: el fichero no es válido.\n\n" +
                    error.FullText());
    return;
  }
  // Keys that match no course are listed with their line numbers, for example "  XY (línea 4)",
  // and the user can stop here before anything changes.
  std::vector<tt::LevelLine> unknown;
  if (!Guarded([&] { unknown = tt::UnknownKeys(editor_, lines); })) return;
  if (!unknown.empty()) {
    std::string list;
    for (const tt::LevelLine& line : unknown)
      list += "\n  " + line.clave + " (línea " + std::to_string(line.line) + ")";
    if (!person_.Confirm("Cargar niveles",
                         "Estas claves del fichero no están entre los cursos de la tabla y se "
                         "pasarán por alto:" +
                             list + "\n\n¿Cargar los niveles de las demás claves?")) {
      return;
    }
  }
  // Levels are applied only after any confirmation; then the grid reloads and moves to the NIVEL
  // cell of the first row.
  if (!Guarded([&] { tt::ApplyLevels(editor_, lines); })) return;
  model_->Reload();
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, CourseTableModel::kNivel));
  UpdateNavigator();
}

void TControlCursos::AskSaveLevels() {
  grid_->PostPending();
  if (pending_) return;
  QFileDialog dialog(this);
  dialog.setObjectName(QStringLiteral("SaveDialogNiveles"));
  dialog.setWindowTitle(QStringLiteral("Guardar niveles"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QString::fromUtf8(kLevelsFilter));
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(QStringLiteral("niveles.txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveLevels(PathOf(dialog.selectedFiles().first()));
}

// All rows are copied out under Guarded first, so a failing read from the editor stops the save
// before any file is written.
void TControlCursos::SaveLevels(const std::filesystem::path& file) {
  std::vector<tt::CourseRow> rows;
  if (!Guarded([&] {
        for (size_t i = 0; i < editor_.RowCount(); ++i) rows.push_back(editor_.Row(i));
      })) {
    return;
  }
  try {
    tt::WriteLevelsFile(file, rows);
  } catch (const tt::RunError& error) {
    person_.Message(error.FullText());
    return;
  }
  // Uses the singular "curso" only when there is exactly one row; every other count uses "cursos".
  person_.Message("Se han guardado los niveles y cursos de " + tt::CountText(rows.size()) +
                  (rows.size() == 1 ? " curso" : " cursos") + " en\n" + tt::PathText(file));
}

// Each width is the larger of the content estimate plus 12 pixels and the bold title plus 16
// pixels, so neither a value nor its heading is cut.
std::vector<int> TControlCursos::ColumnWidths() const {
  QFont bold = grid_->font();
  bold.setBold(true);
  const QFontMetrics metrics(grid_->font()), bold_metrics(bold);
  std::vector<int> widths(CourseTableModel::kColumns, 0);
  for (int c = 0; c < CourseTableModel::kColumns; ++c) {
    const QString title_text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // GRUPOS holds a line such as a big course's, in capitals and digits, which
    // an average letter would undercount.
    const int text = c == CourseTableModel::kGrupos
                         ? metrics.horizontalAdvance(GroupsSummary(
                               {"ESO1A", "ESO1B", "ESO1C", "ESO1D", "ESO1E", "ESO1F", "ESO1G",
                                "ESO1H", "ESO1I", "ESO1J", "ESO1K", "ESO1L", "ESO1M", "ESO1N"}))
                         : metrics.averageCharWidth() * CourseTableModel::WidthInCharacters(c);
    // The bold metrics are used because the header style sheet draws titles in bold.
    widths[c] = std::max(text + 12, bold_metrics.horizontalAdvance(title_text) + 16);
  }
  return widths;
}

// The room the grid takes besides its columns: both frame edges, the row header, and the vertical
// scroll bar, which is counted even when it is not shown.
int TControlCursos::GridFrame() const {
  return 2 * grid_->frameWidth() + grid_->verticalHeader()->sizeHint().width() +
         grid_->verticalScrollBar()->sizeHint().width();
}

void TControlCursos::SizeColumns() {
  std::vector<int> widths = ColumnWidths();
  int others = 0;
  for (int c = 0; c < CourseTableModel::kColumns; ++c)
    if (c != CourseTableModel::kEstud) others += widths[c];
  // ESTUDIOS takes what the other columns leave, so that all are in view; its
  // text wraps, and shows whole as a tool tip too. The grid was made wide enough
  // for the others; should it still fall short, they give up room in proportion
  // rather than push a column out of view.
  const int room = grid_->width() - GridFrame();
  // The check others > 0 keeps the division below from dividing by zero.
  if (others + kLeastEstud > room && others > 0) {
    // Example: with room 500 and others 500, share = (500 - 120) / 500 = 0.76; each other column
    // is scaled by it and truncated, and ESTUDIOS gets 500 minus their new sum, never less than
    // 120. If room is below 120, the share is 0.
    const double share = std::max(0.0, double(room - kLeastEstud)) / others;
    others = 0;
    for (int c = 0; c < CourseTableModel::kColumns; ++c) {
      if (c == CourseTableModel::kEstud) continue;
      widths[c] = static_cast<int>(widths[c] * share);
      others += widths[c];
    }
  }
  widths[CourseTableModel::kEstud] = std::max(kLeastEstud, room - others);
  for (int c = 0; c < CourseTableModel::kColumns; ++c) grid_->setColumnWidth(c, widths[c]);
}

// Saved codings are offered before the reload, so the grid shows the recovered state or the
// declined one.
void TControlCursos::Prepare() {
  if (editor_.HasSavedCodings()) {
    if (person_.Confirm(kRecoveryCaption, kRecoveryText))
      editor_.RecoverSavedCodings();
    else
      editor_.DeclineSavedCodings();
  }
  model_->Reload();
  // On a repeated run, missing values are marked and the forced-exit pair is shown.
  model_->SetMarkMissing(repeated_);
  SizeColumns();
  UpdateWarnings();
  // Starts on the NIVEL cell of the first row, the first value to be filled in.
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, CourseTableModel::kNivel));
  forced_exit_button_->setVisible(repeated_);
  forced_exit_warning_->setVisible(repeated_);
  UpdateNavigator();
}

// An error kept by Fail is rethrown here only after exec has returned, so the caller receives it
// once the dialog is gone; otherwise end_ tells how the dialog closed.
tt::CourseDialogEnd TControlCursos::Run() {
  Prepare();
  grid_->setFocus();
  exec();
  if (pending_) std::rethrow_exception(pending_);
  return end_;
}

// Incomplete data still closes the dialog: the incidents labels are shown, a message explains the
// problem, and Run returns MissingData.
void TControlCursos::BitBtn1Click() {
  grid_->PostPending();
  if (pending_) return;
  bool complete = false;
  if (!Guarded([&] { complete = editor_.ConfirmComplete(); })) return;
  if (complete) {
    end_ = tt::CourseDialogEnd::Ok;
  } else {
    incidents_heading_->show();
    missing_data_label_->show();
    person_.Message(kFaltaAlgunDato);
    end_ = tt::CourseDialogEnd::MissingData;
  }
  accept();
}

// Discards the open edit instead of committing it, then closes with ForcedExit.
void TControlCursos::BitBtn2Click() {
  grid_->CancelPending();
  end_ = tt::CourseDialogEnd::ForcedExit;
  accept();
}

void TControlCursos::Navigate(NavButton which) {
  // Steps are not limited here: with no current cell they count from row 0, and from row 3, Back10
  // asks GoToRow for row -7.
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  switch (which) {
    case NavButton::First:
      grid_->GoToRow(0);
      break;
    case NavButton::Back10:
      grid_->GoToRow(row - 10);
      break;
    case NavButton::Prior:
      grid_->GoToRow(row - 1);
      break;
    case NavButton::Next:
      grid_->GoToRow(row + 1);
      break;
    case NavButton::Forward10:
      grid_->GoToRow(row + 10);
      break;
    case NavButton::Last:
      grid_->GoToRow(model_->rowCount() - 1);
      break;
    case NavButton::Edit:
      grid_->EditCurrent();
      break;
    case NavButton::Post:
      grid_->PostPending();
      break;
    case NavButton::Cancel:
      grid_->CancelPending();
      break;
    // Refresh commits, reloads and returns to the same column on the same row, or on the last row
    // if the table has shrunk.
    case NavButton::Refresh: {
      const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 0;
      grid_->PostPending();
      model_->Reload();
      if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), column));
      break;
    }
  }
  UpdateNavigator();
}

void TControlCursos::UpdateNavigator() {
  const QModelIndex current = grid_->currentIndex();
  navigator_->SetPosition(current.isValid() ? current.row() : 0, model_->rowCount());
}

// Hands an exception of any type to Fail and returns false; every caller stops its action when it
// gets false.
bool TControlCursos::Guarded(const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (...) {
    Fail(std::current_exception());
    return false;
  }
}

// Only the first error is kept. The reject is queued on the event loop rather than called
// directly, so the dialog does not close inside the handler or model call that failed.
void TControlCursos::Fail(std::exception_ptr error) {
  if (!pending_) pending_ = error;
  // The run reports the error once the dialog is gone.
  QMetaObject::invokeMethod(
      this, [this] { reject(); }, Qt::QueuedConnection);
}

void TControlCursos::keyPressEvent(QKeyEvent* event) {
  // Escape would reject the dialog without the question of the close box.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Reached from the close box and from Escape. With nothing missing, or after an error, the dialog
// ends as Closed; with data missing, the user is asked, and a refusal keeps the dialog open.
void TControlCursos::closeEvent(QCloseEvent* event) {
  // An open cell is committed first so that Incomplete sees its value; after an error, the editor
  // is not touched.
  if (!pending_) grid_->PostPending();
  bool complete = true;
  if (!pending_) {
    try {
      complete = editor_.Incomplete().empty();
    } catch (...) {
      pending_ = std::current_exception();
    }
  }
  if (pending_ || complete) {
    end_ = tt::CourseDialogEnd::Closed;
  } else if (person_.AskAbandon(tt::kFaltanDatosAbandonar)) {
    end_ = tt::CourseDialogEnd::Abandoned;
  } else {
    // Ignoring the event keeps the dialog open.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace tt::app
