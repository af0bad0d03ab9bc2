#include "export/export_steps.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

constexpr const char* kStep = "PLANIFICACIÓN";
// The fields that find an ASIGT row a teacher can still take.
const std::string kFreeRowKey =
    KeyFields({ASIGT::CASIG, ASIGT::CPROF, ASIGT::CLAVE, ASIGT::CLAVECURSO, ASIGT::CLAVEGRUPO});
constexpr const char* kTeachingActivity = "1";  // the activity code of teaching a subject
constexpr const char* kOneSession = "1";        // the pattern of an assignment that gives none

using planning::Asignacion;
using planning::Profesor;

// One assignment record, values as written (untrimmed); the activity gets "#" put
// in front for a "#" activity.
struct Assignment : Asignacion {
  std::string section;  // PROFESOR_i, for messages
  long number = 0;      // record within the section, from 1
};

struct GroupData {
  std::string abrev, turno, nivel, curso, grupo;
};

class PlanningStep {
 public:
  PlanningStep(ExportContext& ctx, const CompactDocument& plan)
      : ctx_(ctx),
        plan_(plan),
        prof_(ctx.tables.Open(layouts::Profesores().name)),
        asig_(ctx.tables.Open(layouts::Asignaciones().name)),
        nom2_(ctx.tables.Open(layouts::AsigNom2().name)),
        nom_(ctx.tables.Open(layouts::AsigNom().name)),
        grupos_(ctx.tables.Open(layouts::Grupos().name)),
        claimed_(asig_.RecordCount(), false) {}

  void Run() {
    // Selecting "PROFESOR_i" anew for every teacher would cost a walk of the whole
    // document each time; the same records, in document order, gathered once.
    for (size_t s = 0; s < plan_.SectionCount(); ++s) {
      std::vector<RecordAt>& records = records_by_seq_[plan_.Seq(s)];
      for (size_t r = 0; r < plan_.RecordCount(s); ++r) records.push_back({s, r});
    }
    for (size_t i = 0; i < plan_.SectionCount(); ++i) Teacher(i, i + 1);
    ReportRows(ctx_, layouts::Asignaciones().name, asig_.RecordCount());
    for (Table* t : {&prof_, &asig_, &nom2_, &nom_, &grupos_}) t->Close();
  }

 private:
  struct RecordAt {
    size_t section, record;
  };

  void Teacher(size_t section, size_t ordinal);
  void Treat(const Assignment& a, const std::string& abrev);
  bool ClaimFreeRow(const Assignment& a, const std::string& cod, const std::string& abrev);
  GroupData Group(const std::string& unidad, const std::string& name);
  void AppendRow(const Assignment& a, const std::string& casig, const std::string& clave,
                 const std::string& abrev, const GroupData& group);
  void SetLoad(const Assignment& a);
  void SetNivel(const Assignment& a);

  ExportContext& ctx_;
  const CompactDocument& plan_;
  Table prof_, asig_, nom2_, nom_, grupos_;
  // The rows ASIGT had before this step, and whether an assignment took each one.
  std::vector<bool> claimed_;
  // The records of each section name, as the selection by seq would give them.
  std::unordered_map<std::string, std::vector<RecordAt>> records_by_seq_;
};

// "59901 (Pérez Gil, Ana)": a key of the planning document with the name it gives
// beside it, so that a person can tell what was passed over.
std::string KeyAndName(const std::string& key, const std::string& name) {
  std::string text = IsBlank(key) ? (IsBlank(name) ? "" : "sin clave") : Cp1252ToUtf8(AllTrim(key));
  if (!IsBlank(name)) text += " (" + Cp1252ToUtf8(AllTrim(name)) + ")";
  return text;
}

void PlanningStep::Teacher(size_t section, size_t ordinal) {
  const CompactDocument::Datos datos = plan_.SectionDatos(section);
  if (datos.DatoCount() == 0) return;
  const Profesor profesor = Profesor::Read(datos);
  const std::string& key = profesor.employee;
  // An empty key would match any teacher row that lacks one.
  if (IsBlank(key) || !prof_.Locate(PROFT::X_EMPLEADO, {key})) {
    ctx_.diagnostics.Add(kStep, "profesor desconocido en Séneca", KeyAndName(key, profesor.name));
    return;
  }
  const std::string abrev = prof_.AsText(PROFT::ABREV);
  prof_.Edit();
  prof_.SetText(PROFT::EMAIL, profesor.email);
  prof_.Post();

  // Assignments come from the section named by the ordinal, whatever this one's seq.
  const std::string name = Profesor::kSectionPrefix + std::to_string(ordinal);
  long number = 0;
  auto found = records_by_seq_.find(name);
  if (found == records_by_seq_.end()) return;
  for (const RecordAt& at : found->second) {
    ++number;
    const CompactDocument::Datos record = plan_.Record(at.section, at.record);
    if (record.DatoCount() == 0) continue;
    Treat({Asignacion::Read(record), name, number}, abrev);
  }
}

void PlanningStep::Treat(const Assignment& read, const std::string& abrev) {
  Assignment a = read;
  if (nom_.FindFirst(ASIGNOMT::COD, {"#" + a.activity})) a.activity = "#" + a.activity;

  if (auto subject = nom2_.FindFirst(KeyFields({ASIGNOMT2::MATERIA, ASIGNOMT2::OFERTAMATRI}),
                                     {a.subject, a.offer})) {
    const std::string cod = nom2_.ValueAt(*subject, ASIGNOMT2::COD);
    if (!ClaimFreeRow(a, cod, abrev))
      AppendRow(a, cod, a.subject, abrev, Group(a.unit, a.unit_name));
    return;
  }
  if (!IsBlank(a.activity) && RTrim(a.activity) != kTeachingActivity &&
      nom_.FindFirst(ASIGNOMT::COD, {a.activity})) {
    AppendRow(a, a.activity, a.activity, abrev, {});
    return;
  }
  ctx_.diagnostics.Add(
      kStep, "asignación pasada por alto: materia sin código y actividad desconocida o \"1\"",
      a.section + " registro " + std::to_string(a.number) + ": materia " + Cp1252ToUtf8(a.subject) +
          ", oferta " + Cp1252ToUtf8(a.offer) + ", actividad " + Cp1252ToUtf8(a.activity));
}

// Gives the first free row of the subject step (no teacher yet, same subject,
// offer and unit) to this assignment. Each such row is claimed once.
bool PlanningStep::ClaimFreeRow(const Assignment& a, const std::string& cod,
                                const std::string& abrev) {
  const RowList& rows = asig_.RowsWhere(kFreeRowKey, {cod, "", a.subject, a.offer, a.unit});
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](size_t row) { return row < claimed_.size() && !claimed_[row]; });
  if (it == rows.end()) return false;
  const size_t row = *it;
  claimed_[row] = true;
  asig_.GoTo(row);
  asig_.Edit();
  asig_.SetText(ASIGT::CPROF, abrev);
  SetLoad(a);
  asig_.SetText(ASIGT::CORIGEN, a.origin);
  asig_.SetText(ASIGT::CTAREA, a.activity);
  SetNivel(a);
  asig_.Post();
  return true;
}

GroupData PlanningStep::Group(const std::string& unidad, const std::string& name) {
  if (IsBlank(unidad)) return {};
  auto row = grupos_.FindFirst(GRUPOST::CLAVE, {unidad});
  if (!row) {
    ctx_.diagnostics.Add(kStep, "unidad desconocida en Séneca", KeyAndName(unidad, name));
    return {};
  }
  auto at = [&](std::string_view field) { return grupos_.ValueAt(*row, field); };
  return {at(GRUPOST::ABREV), at(GRUPOST::TURNO), at(GRUPOST::NIVEL), at(GRUPOST::CURSO),
          at(GRUPOST::GRUPO)};
}

void PlanningStep::AppendRow(const Assignment& a, const std::string& casig,
                             const std::string& clave, const std::string& abrev,
                             const GroupData& group) {
  asig_.Append();
  asig_.SetText(ASIGT::CASIG, casig);
  asig_.SetText(ASIGT::CPROF, abrev);
  asig_.SetText(ASIGT::CGRUP, group.abrev);
  asig_.SetText(ASIGT::TURNO, group.turno);
  asig_.SetText(ASIGT::NIVEL, group.nivel);
  asig_.SetText(ASIGT::CURSO, group.curso);
  asig_.SetText(ASIGT::GRUPO, group.grupo);
  SetLoad(a);
  asig_.SetText(ASIGT::CLAVE, clave);
  asig_.SetText(ASIGT::CLAVECURSO, a.offer);
  asig_.SetText(ASIGT::CLAVEGRUPO, a.unit);
  asig_.SetText(ASIGT::CORIGEN, a.origin);
  asig_.SetText(ASIGT::CTAREA, a.activity);
  SetNivel(a);
  asig_.Post();
}

// SumOfDigits: the session pattern has one digit per weekly session.
long long SumOfDigits(const CompactDocument& plan, const Assignment& a) {
  long long sum = 0;
  for (char c : a.sessions) {
    if (c < '0' || c > '9') {
      throw RunError("Las sesiones deben ser solo cifras, una por sesión semanal",
                     {PathText(plan.file()), a.section, a.number,
                      DatoLabel(Asignacion::kSessions, ASIGT::SESIONES), Cp1252ToUtf8(a.sessions)});
    }
    sum += c - '0';
  }
  return sum;
}

void PlanningStep::SetLoad(const Assignment& a) {
  asig_.SetFloat(ASIGT::HORAS, static_cast<double>(std::max(SumOfDigits(plan_, a), 1LL)));
  asig_.SetText(ASIGT::SESIONES, a.sessions.empty() ? kOneSession : a.sessions);
}

// An empty level leaves the field as it is.
void PlanningStep::SetNivel(const Assignment& a) {
  if (IsBlank(a.level)) return;
  asig_.SetInteger(ASIGT::X_NIVCONPAGLEG,
                   ParseInteger(plan_.file(), a.level, a.section, a.number,
                                DatoLabel(Asignacion::kLevel, ASIGT::X_NIVCONPAGLEG)));
}

}  // namespace

void ExportarPlanificacion(ExportContext& ctx, const CompactDocument& planificacion) {
  PlanningStep(ctx, planificacion).Run();
}

}  // namespace tt
