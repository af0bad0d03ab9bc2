#include "import/horario_regular.h"

#include <optional>
#include <string>

#include "exchange/text_helpers.h"
#include "import/import_text.h"
#include "import/output_document.h"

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
  std::optional<size_t> row = t.asignaciones.FindFirst("CASIG;CGRUP", {l.asig, l.codgrupo});
  if (!row) return;
  k.subject = t.asignaciones.ValueAt(*row, "CLAVE");
  k.offer = t.asignaciones.ValueAt(*row, "CLAVECURSO");
  k.level = t.asignaciones.ValueAt(*row, "X_NIVCONPAGLEG");
}

// The activity: TAREA cleaned, else the subject's activity code in ASIGNOMT.
void ActivityOf(const ImportTables& t, const Lesson& l, Keys& k) {
  k.activity = QuitarAlmohadilla(l.tarea);
  if (!IsBlank(k.activity)) return;
  if (std::optional<size_t> row = t.asignom.FindFirst("COD", {l.asig})) {
    k.activity = t.asignom.ValueAt(*row, "CODTAREA");
  }
}

// The unit of the group, and its offer when the assignment gave none.
void FromGroup(const ImportTables& t, const Lesson& l, Keys& k) {
  std::optional<size_t> row = t.grupos.FindFirst("ABREV", {l.codgrupo});
  if (!row) return;
  k.unit = t.grupos.ValueAt(*row, "CLAVE");
  if (IsBlank(k.offer)) k.offer = t.grupos.ValueAt(*row, "CLAVECURSO");
}

// The subject from the subject code and the offer, when the assignment gave none.
void SubjectFromOffer(const ImportTables& t, const Lesson& l, Keys& k) {
  if (!IsBlank(k.subject)) return;
  if (std::optional<size_t> row = t.asignom2.FindFirst("COD;OFERTAMATRI", {l.asig, k.offer})) {
    k.subject = t.asignom2.ValueAt(*row, "MATERIA");
  }
}

void WriteHourOrigin(ImportContext& ctx, const Lesson& l, const Keys& k) {
  if (ctx.origins == nullptr) return;
  Authorisation a = ctx.origins->For(l.cconcierto, k.activity, k.level);
  if (!a.write) return;
  if (!a.problem.empty()) ctx.notes.NoteOriginUnresolved(l, a.problem);
  WriteDato(ctx.output, "X_ORIHORACTETP", a.value);
}

}  // namespace

bool EsLeccionRegular(const Lesson& lesson) {
  return lesson.asig.empty() || lesson.asig.front() != '#';
}

void EscribirActividadRegular(ImportContext& ctx, const Lesson& l) {
  const ImportTables& t = ctx.tables;
  XmlStreamWriter& out = ctx.output;
  Keys k;
  FromAssignment(t, l, k);
  ActivityOf(t, l, k);

  const std::optional<Slot> slot = ctx.slots.Find(l);
  if (!slot) ctx.notes.NoteSlotMissing("HORARIOS_REGULARES", l);
  WriteDato(out, "N_DIASEMANA", slot ? slot->dia : std::string());
  WriteDato(out, "X_TRAMO", slot ? slot->coddiho : std::string());
  WriteDato(out, "X_DEPENDENCIA", IsBlank(l.aula) ? std::string() : l.aula);

  FromGroup(t, l, k);
  SubjectFromOffer(t, l, k);
  WriteDato(out, "X_UNIDAD", k.unit);
  WriteDato(out, "X_OFERTAMATRIG", k.offer);
  WriteDato(out, "X_MATERIAOMG", k.subject);
  WriteDato(out, "F_INICIO", ctx.dates.inicio);
  WriteDato(out, "F_FIN", ctx.dates.fin);
  WriteDato(out, "N_HORINI", std::to_string(ctx.slots.Start(slot)));
  WriteDato(out, "N_HORFIN", std::to_string(ctx.slots.End(slot)));

  if (IsBlank(k.activity)) k.activity.assign(1, '1');
  WriteDato(out, "X_ACTIVIDAD", k.activity);
  WriteHourOrigin(ctx, l, k);
}

}  // namespace tt
