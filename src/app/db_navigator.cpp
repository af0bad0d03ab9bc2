/*
 * Builds a row of ten tool buttons from the kLooks table and turns each click into the pressed
 * signal, carrying that button's NavButton value. SetPosition then enables or disables the six
 * movement buttons and Edit from a row and a count. It adds the reason to the tool tip of each
 * button it disables. Post, Cancel and Refresh are never disabled here.
 */
#include "app/db_navigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "app/look.h"

namespace tt::app {
namespace {

// What one button looks like: its object name, its tool tip, its icon, and whether holding it
// repeats the click.
struct ButtonLook {
  const char* name;
  const char* hint;
  Glyph glyph;
  bool repeats;
};

// Row i describes NavButton i, because the constructor casts the index to the enum, so this table
// and the enum must keep the same order.
constexpr ButtonLook kLooks[kNavButtons] = {
    {"NavPrimero", "Primer registro", Glyph::First, false},
    {"NavRetroceder10", "Retroceder 10 registros", Glyph::Back10, true},
    {"NavAnterior", "Registro anterior", Glyph::Prior, true},
    {"NavSiguiente", "Registro siguiente", Glyph::Next, true},
    {"NavAvanzar10", "Avanzar 10 registros", Glyph::Forward10, true},
    {"NavUltimo", "Último registro", Glyph::Last, false},
    {"NavEditar", "Editar el registro", Glyph::Edit, false},
    {"NavGuardar", "Guardar los cambios", Glyph::Post, false},
    {"NavCancelar", "Cancelar los cambios", Glyph::Cancel, false},
    {"NavRefrescar", "Refrescar los datos", Glyph::Refresh, false},
};

}  // namespace

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("wwDBNavigator1"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < kNavButtons; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(kLooks[i].name));
    button->setToolTip(QString::fromUtf8(kLooks[i].hint));
    button->setIcon(GlyphIcon(kLooks[i].glyph));
    button->setIconSize(QSize(14, 14));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With no focus, clicking a button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    if (kLooks[i].repeats) {
      button->setAutoRepeat(true);
      button->setAutoRepeatDelay(500);
      button->setAutoRepeatInterval(100);
    }
    // The enum value is captured by value, so each lambda sends its own button and not the last
    // index of the loop.
    const auto which = static_cast<NavButton>(i);
    connect(button, &QToolButton::clicked, this, [this, which] { Q_EMIT pressed(which); });
    layout->addWidget(button);
    buttons_[i] = button;
  }
}

// There is no range check; a NavButton value always falls within 0 to 9.
QToolButton* DbNavigator::button(NavButton which) const {
  return buttons_[static_cast<int>(which)];
}

// Example: with count 5 and row 4, at_end is true, so Next, Forward10 and Last are disabled with
// "ya está en el último curso". With count 0, all six movement buttons are disabled with "no hay
// cursos". A negative row counts as being at the start.
void DbNavigator::SetPosition(int row, int count) {
  const bool at_start = count == 0 || row <= 0;
  const bool at_end = count == 0 || row >= count - 1;
  // A disabled button says why, beside what it does.
  const auto enable = [this](NavButton b, bool on, const char* why) {
    const ButtonLook& look = kLooks[static_cast<int>(b)];
    button(b)->setEnabled(on);
    button(b)->setToolTip(
        on ? QString::fromUtf8(look.hint)
           : QStringLiteral("%1 (%2)").arg(QString::fromUtf8(look.hint), QString::fromUtf8(why)));
  };
  const char* start_why = count == 0 ? "no hay cursos" : "ya está en el primer curso";
  const char* end_why = count == 0 ? "no hay cursos" : "ya está en el último curso";
  for (NavButton b : {NavButton::First, NavButton::Back10, NavButton::Prior})
    enable(b, !at_start, start_why);
  for (NavButton b : {NavButton::Next, NavButton::Forward10, NavButton::Last})
    enable(b, !at_end, end_why);
  // Edit needs only a current row, so it depends on count alone.
  enable(NavButton::Edit, count > 0, "no hay cursos");
}

}  // namespace tt::app
