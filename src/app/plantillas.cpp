#include "app/plantillas.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/gradient_panel.h"
#include "app/help_desk.h"
#include "app/look.h"

namespace tt::app {
namespace {

constexpr int kClientWidth = 369;
constexpr int kClientHeight = 306;

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TPlantillas::TPlantillas(const std::vector<tt::TimeFrame>& frames, HelpDesk* help, QWidget* parent)
    : QDialog(parent), frames_(frames) {
  setObjectName(QStringLiteral("Plantillas"));
  setWindowTitle(QStringLiteral("Planillas, Marcos o Jornadas Horarias"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(DialogFont());
  BuildWindow();
  InstallHelpKey(this, help, 3);
  ShowFrame(frames_.empty() ? -1 : 0);
}

void TPlantillas::BuildWindow() {
  auto* panel =
      new GradientPanel(QColor(0xA6, 0xCA, 0xF0), Qt::white, QColor(0xBF, 0xCD, 0xDB), this);
  panel->setObjectName(QStringLiteral("Draw3D4"));
  panel->setGeometry(0, 0, kClientWidth, kClientHeight);
  const QColor maroon(0x80, 0, 0);

  MakeLabel(panel, "LabelPlantillas",
            QStringLiteral("Seleccione 1, o los 2 Marcos Horarios que quiere aplicar a su "
                           "Horario en Tempolix."),
            QRect(16, 2, 345, 34), ArialFont(10, true));
  MakeLabel(panel, "LabelSelec",
            QStringLiteral("Para seleccionar mas de un Marco Horario, mantenga (Ctrl) pulsado y "
                           "seleccione cada marco con 1 click del botón izquierdo del ratón."),
            QRect(16, 36, 345, 64), ArialFont(10, true, true), Qt::red);
  MakeLabel(panel, "LabelMarcos", QStringLiteral("MARCOS"), QRect(40, 100, 100, 20),
            ArialFont(11, true), maroon);
  MakeLabel(panel, "Label1", QStringLiteral("HORAS"), QRect(215, 100, 100, 20), ArialFont(11, true),
            maroon);

  frame_list_ = new QListWidget(panel);
  frame_list_->setObjectName(QStringLiteral("ListBox2"));
  frame_list_->setGeometry(16, 120, 127, 62);
  frame_list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const tt::TimeFrame& frame : frames_) frame_list_->addItem(Utf8(frame.key));
  connect(frame_list_, &QListWidget::currentRowChanged, this, [this](int row) { ShowFrame(row); });
  connect(frame_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ShowFrame(frame_list_->row(item)); });

  slot_list_ = new QListWidget(panel);
  slot_list_->setObjectName(QStringLiteral("ListBox1"));
  slot_list_->setGeometry(152, 120, 200, 146);
  slot_list_->setSelectionMode(QAbstractItemView::SingleSelection);

  frame_name_label_ = MakeLabel(panel, "LabelNombre", QStringLiteral("-"), QRect(9, 186, 138, 44),
                                ArialFont(11, true, false, true), maroon);
  frame_date1_label_ = MakeLabel(panel, "LabelPlanFec1", QStringLiteral("-"),
                                 QRect(9, 232, 138, 23), ArialFont(11, true), maroon);
  frame_date2_label_ = MakeLabel(panel, "LabelPlanFec2", QStringLiteral("-"),
                                 QRect(9, 256, 138, 23), ArialFont(11, true), maroon);

  auto* continuar = new QPushButton(GlyphIcon(Glyph::Check), QStringLiteral("Continuar"), panel);
  continuar->setObjectName(QStringLiteral("BitBtnContinuar"));
  QFont bold = continuar->font();
  bold.setBold(true);
  continuar->setFont(bold);
  continuar->setGeometry(263, 274, 89, 25);
  continuar->setDefault(true);
  connect(continuar, &QPushButton::clicked, this, &QDialog::accept);
}

void TPlantillas::ShowFrame(int index) {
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

std::vector<size_t> TPlantillas::SelectedIndices() const {
  std::vector<size_t> indices;
  for (int i = 0; i < frame_list_->count(); ++i)
    if (frame_list_->item(i)->isSelected()) indices.push_back(static_cast<size_t>(i));
  return indices;
}

std::vector<size_t> TPlantillas::Run() {
  exec();
  return SelectedIndices();
}

}  // namespace tt::app
