/*
 * Builds and runs the time-frame dialog. A gradient panel holds a multi-select list of frame keys,
 * a block with the name and two dates of the frame on show, that frame's slot list and a
 * "Continuar" button that accepts. Moving the current row or clicking a key calls ShowFrame, which
 * refills the labels and the slot list from the copy in frames_. Before the window takes its fixed
 * size, ReserveRoomForFrames sizes the name-and-date block for the widest and tallest of all
 * frames, so no later ShowFrame needs more room. Run() executes the dialog and returns the
 * selected rows unless closeEvent recorded an abandon.
 */
#include "app/plantillas.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/gradient_panel.h"
#include "app/help_desk.h"
#include "app/look.h"
#include "exchange/run_messages.h"

namespace tt::app {
namespace {

// The client size the window is designed for, handed to FixSizeToContents as the last step of
// BuildWindow.
constexpr int kClientWidth = 369;
constexpr int kClientHeight = 306;

// Every text of a TimeFrame goes through here, so it is read as UTF-8.
QString Utf8(const std::string& s) { return QString::fromStdString(s); }

// A heading over a list, `indent` pixels in from the list's left.
QHBoxLayout* Indented(QWidget* widget, int indent) {
  // The trailing stretch keeps the heading at its natural width, left-aligned after the indent.
  auto* row = new QHBoxLayout;
  row->addSpacing(indent);
  row->addWidget(widget);
  row->addStretch(1);
  return row;
}

}  // namespace

// `frames` is copied, so the caller's vector may go away while the dialog is up.
TPlantillas::TPlantillas(const std::vector<tt::TimeFrame>& frames, tt::Interlocutor& person,
                         HelpDesk* help, QWidget* parent)
    : QDialog(parent), frames_(frames), person_(person) {
  setObjectName(QStringLiteral("Plantillas"));
  setWindowTitle(QStringLiteral("Planillas, Marcos o Jornadas Horarias"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  BuildWindow();
  InstallHelpKey(this, help, 3);
  // The first frame's details show at once, yet no key is selected, so closing straight away still
  // asks about abandoning; with no frames every label shows "-".
  ShowFrame(frames_.empty() ? -1 : 0);
}

void TPlantillas::BuildWindow() {
  auto* panel =
      new GradientPanel(QColor(0xA6, 0xCA, 0xF0), Qt::white, QColor(0xBF, 0xCD, 0xDB), this);
  panel->setObjectName(QStringLiteral("Draw3D4"));
  const QColor maroon(0x80, 0, 0);

  QLabel* heading = MakeLabel(panel, "LabelPlantillas",
                              QStringLiteral("Seleccione 1, o los 2 Marcos Horarios que quiere "
                                             "aplicar a su Horario en Tempolix."),
                              QRect(), ArialFont(10, true));
  QLabel* how = MakeLabel(
      panel, "LabelSelec",
      QStringLiteral("Para seleccionar mas de un Marco Horario, mantenga (Ctrl) pulsado y "
                     "seleccione cada marco con 1 click del botón izquierdo del ratón."),
      QRect(), ArialFont(10, true, true), Qt::red);
  QLabel* frames_heading = MakeLabel(panel, "LabelMarcos", QStringLiteral("MARCOS"), QRect(),
                                     ArialFont(11, true), maroon);
  QLabel* slots_heading =
      MakeLabel(panel, "Label1", QStringLiteral("HORAS"), QRect(), ArialFont(11, true), maroon);
  for (QLabel* label : {frames_heading, slots_heading}) label->setWordWrap(false);

  frame_list_ = new QListWidget(panel);
  frame_list_->setObjectName(QStringLiteral("ListBox2"));
  // The lists keep the size they were laid out with (they scroll); a list's own
  // wish is taller than the window was.
  frame_list_->setFixedSize(127, 62);
  // Extended selection gives Ctrl-click for single keys and Shift-click for ranges.
  frame_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const tt::TimeFrame& frame : frames_) frame_list_->addItem(Utf8(frame.key));
  // currentRowChanged follows the arrow keys; itemClicked also covers a click on the row that is
  // already current, which changes no row.
  connect(frame_list_, &QListWidget::currentRowChanged, this, [this](int row) { ShowFrame(row); });
  connect(frame_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ShowFrame(frame_list_->row(item)); });

  slot_list_ = new QListWidget(panel);
  slot_list_->setObjectName(QStringLiteral("ListBox1"));
  slot_list_->setMinimumWidth(200);
  slot_list_->setFixedHeight(146);
  slot_list_->setSelectionMode(QAbstractItemView::SingleSelection);

  frame_name_label_ = MakeLabel(panel, "LabelNombre", QStringLiteral("-"), QRect(),
                                ArialFont(11, true, false, true), maroon);
  frame_date1_label_ =
      MakeLabel(panel, "LabelPlanFec1", QStringLiteral("-"), QRect(), ArialFont(11, true), maroon);
  frame_date2_label_ =
      MakeLabel(panel, "LabelPlanFec2", QStringLiteral("-"), QRect(), ArialFont(11, true), maroon);
  // The frame on show: its dates follow its name, whose lines vary; the block
  // keeps room for the longest.
  about_ = new QWidget(panel);
  auto* about = new QVBoxLayout(about_);
  about->setContentsMargins(0, 0, 0, 0);
  about->setSpacing(2);
  for (QLabel* label : {frame_name_label_, frame_date1_label_, frame_date2_label_}) {
    label->setParent(about_);
    about->addWidget(label);
  }
  about->addStretch(1);
  // Must run after the labels have their fonts and before FixSizeToContents, so the fixed window
  // size includes the reserved room.
  ReserveRoomForFrames();

  auto* continuar = new QPushButton(GlyphIcon(Glyph::Check), QStringLiteral("Continuar"), panel);
  continuar->setObjectName(QStringLiteral("BitBtnContinuar"));
  QFont bold = continuar->font();
  bold.setBold(true);
  continuar->setFont(bold);
  SetDesignedSize(*continuar, QSize(89, 25));
  // Enter anywhere in the dialog presses "Continuar".
  continuar->setDefault(true);
  // accept() ends exec without passing through closeEvent, so "Continuar" with nothing selected
  // returns an empty choice instead of asking.
  connect(continuar, &QPushButton::clicked, this, &QDialog::accept);

  auto* chosen = new QVBoxLayout;
  chosen->setSpacing(2);
  chosen->addLayout(Indented(frames_heading, 24));
  chosen->addWidget(frame_list_);
  chosen->addWidget(about_);
  chosen->addStretch(1);
  auto* hours = new QVBoxLayout;
  hours->setSpacing(2);
  hours->addLayout(Indented(slots_heading, 63));
  hours->addWidget(slot_list_);
  hours->addStretch(1);
  // The texts at the top reach further right than the lists and the button.
  constexpr int kTextsBeyond = 9;
  auto* lists = new QHBoxLayout;
  lists->setSpacing(9);
  lists->addLayout(chosen);
  lists->addLayout(hours, 1);
  lists->addSpacing(kTextsBeyond);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(continuar);
  buttons->addSpacing(kTextsBeyond);

  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(16, 2, 8, 7);
  layout->setSpacing(2);
  layout->addWidget(heading);
  layout->addWidget(how);
  layout->addLayout(lists, 1);
  layout->addLayout(buttons);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  FixSizeToContents(*this, QSize(kClientWidth, kClientHeight));
}

// Example: with the list 127 wide, a name whose longest word measures 140 gives a width of 142. If
// wrapping at 142 makes the tallest name 36 high, the dates are 18 high and the spacing is 2, the
// block's minimum is 36 + 2 × (18 + 2) + 2 = 78.
void TPlantillas::ReserveRoomForFrames() {
  // The name wraps within the list's width, or that of its longest word; the
  // block keeps room for the longest name and dates, which the window cannot grow
  // for once it is shown.
  const QFontMetrics name_metrics(frame_name_label_->font());
  const QFontMetrics date_metrics(frame_date1_label_->font());
  // 127 is the frame list's fixed width; a single word wider than the list widens the label
  // instead of being broken.
  int name_width = 127;
  int date_width = 0;
  for (const tt::TimeFrame& frame : frames_) {
    for (const QString& word : Utf8(frame.name).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      name_width = std::max(name_width, name_metrics.horizontalAdvance(word) + 2);
    // Both dates of each frame share one width, taken from the wider of the two labels' needs.
    for (const std::string* date : {&frame.date1, &frame.date2})
      date_width = std::max(date_width, date_metrics.horizontalAdvance(Utf8(*date)) + 2);
  }
  int name_height = name_metrics.height();
  for (const tt::TimeFrame& frame : frames_) {
    // The huge height leaves the rectangle unbounded downwards, so the measurement only wraps at
    // name_width and never clips.
    const QRect needed = name_metrics.boundingRect(QRect(0, 0, name_width, 100000),
                                                   Qt::TextWordWrap, Utf8(frame.name));
    name_height = std::max(name_height, needed.height());
  }
  // The width is fixed, not a minimum, so the label wraps at exactly the width the heights were
  // measured with.
  frame_name_label_->setFixedWidth(name_width);
  for (QLabel* date : {frame_date1_label_, frame_date2_label_}) date->setMinimumWidth(date_width);
  const int spacing = about_->layout()->spacing();
  about_->setMinimumHeight(name_height + 2 * (date_metrics.height() + spacing) + spacing);
}

void TPlantillas::ShowFrame(int index) {
  // Cleared first, so an out-of-range index also leaves the slot list empty.
  slot_list_->clear();
  if (index < 0 || index >= static_cast<int>(frames_.size())) {
    frame_name_label_->setText(QStringLiteral("-"));
    frame_date1_label_->setText(QStringLiteral("-"));
    frame_date2_label_->setText(QStringLiteral("-"));
    return;
  }
  const tt::TimeFrame& frame = frames_[static_cast<size_t>(index)];
  frame_name_label_->setText(Utf8(frame.name));
  frame_date1_label_->setText(Utf8(frame.date1));
  frame_date2_label_->setText(Utf8(frame.date2));
  frame_name_label_->setToolTip(Utf8(frame.name));
  for (const std::string& slot : frame.slots) slot_list_->addItem(Utf8(slot));
}

// Rows are walked in order, so the indices come out ascending whatever order they were clicked in.
std::vector<size_t> TPlantillas::SelectedIndices() const {
  std::vector<size_t> indices;
  for (int i = 0; i < frame_list_->count(); ++i)
    if (frame_list_->item(i)->isSelected()) indices.push_back(static_cast<size_t>(i));
  return indices;
}

std::optional<std::vector<size_t>> TPlantillas::Run() {
  // The exec() result is not looked at: accept and close both end here with the selection intact,
  // and only abandoned_ tells them apart.
  exec();
  if (abandoned_) return std::nullopt;
  return SelectedIndices();
}

void TPlantillas::keyPressEvent(QKeyEvent* event) {
  // Escape would reject the dialog without the question of the close box.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TPlantillas::closeEvent(QCloseEvent* event) {
  // With nothing chosen, closing is the only way out the person has taken: ask,
  // rather than reopen the dialog for ever.
  if (SelectedIndices().empty()) {
    // "No" ignores the event; the dialog stays open with its state unchanged.
    if (!person_.AskAbandon(tt::kSinMarcoAbandonar)) {
      event->ignore();
      return;
    }
    // Set before the base handler lets exec return, so Run() sees it. With any key selected no
    // question is asked and closing returns the selection as "Continuar" would.
    abandoned_ = true;
  }
  QDialog::closeEvent(event);
}

}  // namespace tt::app
