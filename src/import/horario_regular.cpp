/*
 * Builds the HORARIOS_REGULARES activity of each lesson whose subject code does not begin with
 * "#", the exact complement of IsNonRegularLesson. ResolveRegularActivity gathers keys into one
 * Keys value in a fixed order: the ASIGT assignment, the activity, the group, then the subject by
 * offer, each later step filling only what is still blank, except the unit, which only the group
 * gives. Every value is interned in ctx.texts. WriteRegularActivity then writes them in the
 * record's dato order, adding the hour origin only when one was authorised.
 */
#include "import/horario_regular.h"

#include <optional>
#include <string>

#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"
#include "import/output_document.h"
#include "import/output_records.h"

namespace tt {
namespace {

// The working values of one lesson, all empty at its start.
struct Keys {
  std::string subject;   // X_MATERIAOMG
  std::string offer;     // X_OFERTAMATRIG
  std::string level;     // X_NIVCONPAGLEG, for the hour origin
  std::string activity;  // X_ACTIVIDAD
  std::string unit;      // X_UNIDAD
};

// The assignment of the subject to the group (ASIGT by CASIG and CGRUP).
void FromAssignment(const ImportTables& t, const Lesson& l, Keys& k) {
  // Only the first ASIGT row with this subject code and group is used.
  std::optional<size_t> row =
      t.asignaciones.FindFirst(KeyFields({ASIGT::CASIG, ASIGT::CGRUP}), {l.asig, l.codgrupo});
  if (!row) return;
  k.subject = t.asignaciones.ValueAt(*row, ASIGT::CLAVE);
  k.offer = t.asignaciones.ValueAt(*row, ASIGT::CLAVECURSO);
  k.level = t.asignaciones.ValueAt(*row, ASIGT::X_NIVCONPAGLEG);
}

// The activity: TAREA cleaned, else the subject's activity code in ASIGNOMT.
void ActivityOf(const ImportTables& t, const Lesson& l, Keys& k) {
  k.activity = QuitarAlmohadilla(l.tarea);
  if (!IsBlank(k.activity)) return;
  // The fallback looks ASIGNOMT up by the lesson's subject code; a code absent there leaves the
  // activity blank until it becomes "1" at the end.
  if (std::optional<size_t> row = t.asignom.FindFirst(ASIGNOMT::COD, {l.asig})) {
    k.activity = t.asignom.ValueAt(*row, ASIGNOMT::CODTAREA);
  }
}

// The unit of the group, and its offer when the assignment gave none.
void FromGroup(const ImportTables& t, const Lesson& l, Keys& k) {
  std::optional<size_t> row = t.grupos.FindFirst(GRUPOST::ABREV, {l.codgrupo});
  if (!row) return;
  k.unit = t.grupos.ValueAt(*row, GRUPOST::CLAVE);
  if (IsBlank(k.offer)) k.offer = t.grupos.ValueAt(*row, GRUPOST::CLAVECURSO);
}

// The subject from the subject code and the offer, when the assignment gave none.
void SubjectFromOffer(const ImportTables& t, const Lesson& l, Keys& k) {
  if (!IsBlank(k.subject)) return;
  if (std::optional<size_t> row = t.asignom2.FindFirst(
          KeyFields({ASIGNOMT2::COD, ASIGNOMT2::OFERTAMATRI}), {l.asig, k.offer})) {
    k.subject = t.asignom2.ValueAt(*row, ASIGNOMT2::MATERIA);
  }
}

void HourOriginOf(ImportContext& ctx, const Lesson& l, const Keys& k, RegularActivity& a) {
  // Without an origin resolver no origin dato is written. With one, a reported problem is noted,
  // yet the value is still written.
  if (ctx.origins == nullptr) return;
  Authorisation auth = ctx.origins->For(l.cconcierto, k.activity, k.level);
  if (!auth.write) return;
  if (!auth.problem.empty()) ctx.notes.NoteOriginUnresolved(l, auth.problem);
  a.has_origin = true;
  a.origen = ctx.texts.Intern(auth.value);
}

}  // namespace

bool IsRegularLesson(const Lesson& lesson) {
  return lesson.asig.empty() || lesson.asig.front() != '#';
}

RegularActivity ResolveRegularActivity(ImportContext& ctx, uint32_t index) {
  const ImportTables& t = ctx.tables;
  const Lesson& l = ctx.lessons.all()[index];
  TextPool& texts = ctx.texts;
  RegularActivity a;
  a.lesson = index;
  Keys k;
  FromAssignment(t, l, k);
  ActivityOf(t, l, k);

  // A lesson without a slot is noted and keeps empty day and slot, while Start and End are still
  // given the empty optional.
  const std::optional<Slot> slot = ctx.slots.Find(l);
  if (!slot) ctx.notes.NoteSlotMissing(output::HORARIOS_REGULARES::kName, l);
  if (slot) {
    a.dia = texts.Intern(slot->dia);
    a.tramo = texts.Intern(slot->coddiho);
  }
  if (!IsBlank(l.aula)) a.dependencia = texts.Intern(l.aula);

  // Must run before SubjectFromOffer, whose ASIGNOMT2 lookup uses the offer the group may supply.
  // Example: no ASIGT row for subject and group leaves the offer blank, the group's CLAVECURSO
  // fills it, and then MATERIA comes from ASIGNOMT2 by that code and offer.
  FromGroup(t, l, k);
  SubjectFromOffer(t, l, k);
  a.unidad = texts.Intern(k.unit);
  a.oferta = texts.Intern(k.offer);
  a.materia = texts.Intern(k.subject);
  a.inicio = texts.Intern(ctx.dates.inicio);
  a.fin = texts.Intern(ctx.dates.fin);
  a.horini = texts.Intern(std::to_string(ctx.slots.Start(slot)));
  a.horfin = texts.Intern(std::to_string(ctx.slots.End(slot)));

  // A lesson with neither TAREA nor an ASIGNOMT activity is written as teaching, "1". This happens
  // before HourOriginOf, so the origin lookup sees "1" too.
  if (IsBlank(k.activity)) k.activity.assign(1, '1');
  a.actividad = texts.Intern(k.activity);
  HourOriginOf(ctx, l, k, a);
  return a;
}

void WriteRegularActivity(XmlStreamWriter& out, const TextPool& texts, const RegularActivity& a) {
  WriteDato(out, output::HORARIOS_REGULARES::N_DIASEMANA, texts.Text(a.dia));
  WriteDato(out, output::HORARIOS_REGULARES::X_TRAMO, texts.Text(a.tramo));
  WriteDato(out, output::HORARIOS_REGULARES::X_DEPENDENCIA, texts.Text(a.dependencia));
  WriteDato(out, output::HORARIOS_REGULARES::X_UNIDAD, texts.Text(a.unidad));
  WriteDato(out, output::HORARIOS_REGULARES::X_OFERTAMATRIG, texts.Text(a.oferta));
  WriteDato(out, output::HORARIOS_REGULARES::X_MATERIAOMG, texts.Text(a.materia));
  WriteDato(out, output::HORARIOS_REGULARES::F_INICIO, texts.Text(a.inicio));
  WriteDato(out, output::HORARIOS_REGULARES::F_FIN, texts.Text(a.fin));
  WriteDato(out, output::HORARIOS_REGULARES::N_HORINI, texts.Text(a.horini));
  WriteDato(out, output::HORARIOS_REGULARES::N_HORFIN, texts.Text(a.horfin));
  WriteDato(out, output::HORARIOS_REGULARES::X_ACTIVIDAD, texts.Text(a.actividad));
  // X_ORIHORACTETP is left out entirely, not written empty, when no origin was authorised.
  if (a.has_origin)
    WriteDato(out, output::HORARIOS_REGULARES::X_ORIHORACTETP, texts.Text(a.origen));
}

}  // namespace tt
