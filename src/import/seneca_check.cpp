#include "import/seneca_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "exchange/cp1252.h"
#include "exchange/run_report.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {
namespace {

// The teaching of a subject: such a session must name a subject of Séneca's.
constexpr const char* kDocencia = "1";

// The kinds of finding, in the order they are shown: errors before warnings.
enum class Kind {
  RepeatedEmployee,
  TeacherOverlap,
  NoSlot,
  NoMinutes,
  ForeignSlot,
  UnknownRoom,
  UnknownUnit,
  UnknownOffer,
  UnknownSubject,
  UnknownActivity,
  GroupOverlap,  // the first warning
  NeedsUnit,
  ActivityAsSubject,
};

bool IsError(Kind kind) { return kind < Kind::GroupOverlap; }

// Findings grouped by kind and title, each group in the order it first appeared.
class Findings {
 public:
  void Add(Kind kind, const std::string& title, std::string detail, const char* one = "sesión",
           const char* many = "sesiones") {
    auto [it, added] = index_.emplace(std::make_pair(kind, title), groups_.size());
    if (added) groups_.push_back({kind, title, one, many, {}});
    groups_[it->second].details.push_back(std::move(detail));
  }

  SenecaCheck Result(std::vector<std::string> notes) const {
    std::vector<const Group*> order;
    for (const Group& g : groups_) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Group* a, const Group* b) { return a->kind < b->kind; });
    SenecaCheck check;
    check.notes = std::move(notes);
    for (const Group* g : order) {
      const size_t n = g->details.size();
      check.findings.push_back(
          {IsError(g->kind),
           g->title + " (" + CountText(n) + " " + (n == 1 ? g->one : g->many) + ")", g->details});
      if (IsError(g->kind)) check.errors += n;
    }
    return check;
  }

 private:
  struct Group {
    Kind kind;
    std::string title;
    const char* one;
    const char* many;
    std::vector<std::string> details;
  };
  std::map<std::pair<Kind, std::string>, size_t> index_;
  std::vector<Group> groups_;
};

// A regular session placed in a slot, for the overlaps: its day, its times and
// who holds it.
struct Placed {
  const RegularActivity* activity;
  size_t teacher;            // index in the timetable
  const std::string* dia;    // N_DIASEMANA
  const std::string* owner;  // what the overlap is looked for in: teacher or group
  long long start, end;
};

// The pairs of `list` that overlap in time on the same day for the same owner.
template <typename Report>
void ForEachOverlap(std::vector<Placed>& list, Report report) {
  std::sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) {
    return std::tie(*a.owner, *a.dia, a.start, a.end) < std::tie(*b.owner, *b.dia, b.start, b.end);
  });
  for (size_t x = 0; x < list.size(); ++x) {
    for (size_t y = x + 1; y < list.size() && *list[y].owner == *list[x].owner &&
                           *list[y].dia == *list[x].dia && list[y].start < list[x].end;
         ++y)
      report(list[x], list[y]);
  }
}

std::optional<long long> Minutes(const SenecaTimetable& t, TextId id) {
  return WholeNumber(t.Text(id));
}

class Checker {
 public:
  explicit Checker(const SenecaCheckInputs& in) : in_(in), t_(in.timetable) {}

  SenecaCheck Run() {
    RepeatedEmployees();
    for (size_t i = 0; i < t_.teachers.size(); ++i) Sessions(i);
    TeacherOverlaps();
    GroupOverlaps();
    return findings_.Result(Notes());
  }

 private:
  std::string Teacher(size_t i) const { return in_.names.Teacher(t_.teachers[i].profesor); }
  std::string Key(TextId id) const { return Cp1252ToUtf8(t_.Text(id)); }
  const Lesson& LessonOf(const RegularActivity& a) const { return in_.lessons.all()[a.lesson]; }

  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    const SenecaCatalogue& c = in_.catalogue;
    const std::tuple<const KeyList*, const char*, const char*> lists[] = {
        {&c.slots, "los tramos", "TRAMOS_HORARIOS"},
        {&c.rooms, "las aulas", "DEPENDENCIAS"},
        {&c.units, "las unidades", "UNIDADES"},
        {&c.offers, "las ofertas", "CURSOS_DEL_CENTRO"},
        {&c.subjects, "las materias", "MATERIAS"},
        {&c.activities, "las actividades", "ACTIVIDADES"}};
    for (const auto& [list, what, section] : lists) {
      if (!list->listed)
        notes.push_back(std::string("No se comprueban ") + what +
                        ": el documento de Séneca no tiene la sección " + section + ".");
    }
    return notes;
  }

  // Two teacher groups of one employee: Séneca takes the second timetable for the
  // same person, and it is often the empty one.
  void RepeatedEmployees() {
    std::map<std::string, std::vector<size_t>> by_key;
    for (size_t i = 0; i < t_.teachers.size(); ++i) {
      const std::string& key = t_.Text(t_.teachers[i].x_empleado);
      if (!IsBlank(key)) by_key[key].push_back(i);
    }
    for (const auto& [key, teachers] : by_key) {
      if (teachers.size() < 2) continue;
      std::string detail = in_.names.Employee(key) + ":";
      for (size_t k = 0; k < teachers.size(); ++k) {
        const TeacherTimetable& t = t_.teachers[teachers[k]];
        const size_t sessions = t.regular.size() + t.non_regular.size();
        detail += std::string(k == 0                     ? " "
                              : k + 1 == teachers.size() ? " y "
                                                         : ", ") +
                  Teacher(teachers[k]) + " con " +
                  (sessions == 0 ? "ninguna sesión" : CountText(sessions) + " sesiones");
      }
      findings_.Add(Kind::RepeatedEmployee,
                    "empleado con dos horarios (X_EMPLEADO repetido en PROFT): Séneca "
                    "recibiría dos horarios de la misma persona y el segundo puede sustituir "
                    "al primero",
                    detail, "empleado", "empleados");
    }
  }

  void Sessions(size_t i) {
    const TeacherTimetable& teacher = t_.teachers[i];
    for (const NonRegularActivity& a : teacher.non_regular) {
      const auto where = [&] { return Teacher(i) + ": " + in_.names.NonRegular(a); };
      const std::optional<long long> minutes = Minutes(t_, a.minutos);
      if (!minutes || *minutes <= 0)
        findings_.Add(Kind::NoMinutes,
                      "horas no regulares sin minutos (N_MINSEN 0: su tramo no está en "
                      "DIASHORAST)",
                      where());
      UnknownActivity(a.actividad, where);
    }
    for (const RegularActivity& a : teacher.regular) Regular(i, a);
  }

  // The descriptions are made only for the findings: a large school has hundreds
  // of thousands of sessions and few findings.
  void Regular(size_t i, const RegularActivity& a) {
    const SenecaCatalogue& c = in_.catalogue;
    const auto where = [&] { return Teacher(i) + ": " + in_.names.Session(a); };
    if (IsBlank(t_.Text(a.dia)) || IsBlank(t_.Text(a.tramo))) {
      findings_.Add(Kind::NoSlot,
                    "sesiones sin día ni tramo (N_DIASEMANA y X_TRAMO vacíos: su tramo no está "
                    "en DIASHORAST)",
                    where());
    } else {
      Slot(a, where);
    }
    Unknown(Kind::UnknownRoom, c.rooms, a.dependencia, "aulas (X_DEPENDENCIA)", where);
    Unknown(Kind::UnknownUnit, c.units, a.unidad, "unidades (X_UNIDAD)", where);
    Unknown(Kind::UnknownOffer, c.offers, a.oferta, "ofertas (X_OFERTAMATRIG)", where);
    Subject(a, where);
    UnknownActivity(a.actividad, where);
    NeedsUnit(i, a);
    if (!IsBlank(t_.Text(a.dia))) {
      const std::optional<long long> start = Minutes(t_, a.horini), end = Minutes(t_, a.horfin);
      if (start && end && *start < *end)
        placed_.push_back({&a, i, &t_.Text(a.dia), nullptr, *start, *end});
    }
  }

  template <typename Where>
  void Slot(const RegularActivity& a, const Where& where) {
    const SenecaCatalogue& c = in_.catalogue;
    if (!c.slots.listed) return;
    const std::string& key = t_.Text(a.tramo);
    auto it = c.tramos.find(key);
    const char* title = "sesiones en un tramo que no es del horario del centro en Séneca (X_TRAMO)";
    if (it == c.tramos.end()) {
      findings_.Add(Kind::ForeignSlot, title,
                    where() + " (el documento de Séneca no tiene el tramo " + Key(a.tramo) + ")");
      return;
    }
    const SenecaCatalogue::Tramo& tramo = it->second;
    if (c.frames.listed && !c.frames.Has(tramo.frame)) {
      findings_.Add(Kind::ForeignSlot, title,
                    where() + " (el tramo " + Key(a.tramo) + " es del marco " +
                        Cp1252ToUtf8(tramo.frame) + ", que el documento de Séneca no tiene)");
      return;
    }
    const std::optional<long long> start = Minutes(t_, a.horini), end = Minutes(t_, a.horfin);
    if (tramo.start >= 0 && tramo.end >= 0 && (start != tramo.start || end != tramo.end)) {
      findings_.Add(Kind::ForeignSlot, title,
                    where() + " (en Séneca el tramo " + Key(a.tramo) + " va de " +
                        ClockText(std::to_string(tramo.start)) + " a " +
                        ClockText(std::to_string(tramo.end)) + ")");
    }
  }

  template <typename Where>
  void Unknown(Kind kind, const KeyList& list, TextId id, const char* what, const Where& where) {
    const std::string& key = t_.Text(id);
    if (!list.listed || IsBlank(key) || list.Has(key)) return;
    findings_.Add(kind, std::string(what) + " que el documento de Séneca no tiene",
                  Key(id) + " en " + where());
  }

  template <typename Where>
  void UnknownActivity(TextId id, const Where& where) {
    const KeyList& list = in_.catalogue.activities;
    const std::string& key = t_.Text(id);
    if (!list.listed || list.Has(key)) return;
    findings_.Add(Kind::UnknownActivity,
                  "actividades (X_ACTIVIDAD) que el documento de Séneca no tiene",
                  (IsBlank(key) ? std::string("sin clave") : Key(id)) + " en " + where());
  }

  // X_MATERIAOMG must be a subject of Séneca's. An activity row of the planning
  // holds the activity's key there, or nothing: that is how the tables are built,
  // and only a warning; a teaching session without a known subject is an error.
  template <typename Where>
  void Subject(const RegularActivity& a, const Where& where) {
    const SenecaCatalogue& c = in_.catalogue;
    const std::string& materia = t_.Text(a.materia);
    const std::string& actividad = t_.Text(a.actividad);
    if (!c.subjects.listed || c.subjects.Has(materia)) return;
    if (actividad != kDocencia && (IsBlank(materia) || c.activities.Has(materia))) {
      const Named activity = in_.names.Activity(a.actividad);
      findings_.Add(Kind::ActivityAsSubject,
                    "actividad " + activity.Text() + " sin materia de Séneca en X_MATERIAOMG (" +
                        (IsBlank(materia) ? std::string("vacío") : "lleva " + Key(a.materia)) + ")",
                    where());
      return;
    }
    findings_.Add(Kind::UnknownSubject,
                  "materias (X_MATERIAOMG) que el documento de Séneca no tiene",
                  (IsBlank(materia) ? std::string("ninguna") : Key(a.materia)) + " en " + where());
  }

  void NeedsUnit(size_t i, const RegularActivity& a) {
    if (!IsBlank(t_.Text(a.unidad))) return;
    auto it = in_.catalogue.actividades.find(t_.Text(a.actividad));
    if (it == in_.catalogue.actividades.end() || !it->second.needs_unit) return;
    findings_.Add(Kind::NeedsUnit,
                  "actividad " + in_.names.Activity(a.actividad).Text() +
                      " sin X_UNIDAD, que Séneca le exige (L_REQUNIDAD)",
                  Teacher(i) + ": " + in_.names.When(a));
  }

  std::string Brief(const RegularActivity& a) const {
    std::string text = in_.names.What(a).Text();
    if (const Named group = in_.names.Group(a); !group.empty()) text += ", " + group.Text();
    if (const Named room = in_.names.Room(a); !room.empty()) text += ", " + room.Text();
    return text;
  }

  // A teacher in two different sessions at once: different subjects or activities
  // (ASIG of SOLUC), or different rooms. The same subject in the same room for
  // two groups is one lesson taught to both.
  void TeacherOverlaps() {
    std::set<std::string> seen;  // two rows of one ABREV hold the same lessons
    std::vector<bool> checked(t_.teachers.size());
    for (size_t i = 0; i < t_.teachers.size(); ++i)
      checked[i] = seen.insert(in_.names.TeacherAbbreviation(t_.teachers[i].profesor)).second;
    std::vector<Placed> list;
    for (const Placed& p : placed_) {
      if (!checked[p.teacher]) continue;
      list.push_back(p);
      list.back().owner = &in_.names.TeacherAbbreviation(t_.teachers[p.teacher].profesor);
    }
    ForEachOverlap(list, [&](const Placed& a, const Placed& b) {
      const Lesson& la = LessonOf(*a.activity);
      const Lesson& lb = LessonOf(*b.activity);
      const bool other_room = !IsBlank(la.aula) && !IsBlank(lb.aula) && la.aula != lb.aula;
      if (la.asig == lb.asig && !other_room) return;
      findings_.Add(Kind::TeacherOverlap, "profesores en dos sesiones a la vez",
                    Teacher(a.teacher) + ": " + in_.names.When(*a.activity) + ": " +
                        Brief(*a.activity) + "; y a la vez" + Later(a, b) + ": " +
                        Brief(*b.activity));
    });
  }

  // The second of two overlapping sessions, when it does not span the same times.
  std::string Later(const Placed& a, const Placed& b) const {
    if (a.start == b.start && a.end == b.end) return "";
    return " (" + ClockText(std::to_string(b.start)) + "-" + ClockText(std::to_string(b.end)) + ")";
  }

  bool MarkedAsSplit(const Lesson& l) const {
    const Table& asig = in_.asignaciones;
    if (!asig.HasField("NCONEX")) return false;
    std::optional<size_t> row = asig.FindFirst("CASIG;CGRUP", {l.asig, l.codgrupo});
    return row && !IsBlank(asig.ValueAt(*row, "NCONEX"));
  }

  // A group given two different subjects at once, neither marked as a split.
  void GroupOverlaps() {
    std::vector<Placed> list;
    std::set<uint32_t> seen;  // a lesson of two rows of one ABREV counts once
    for (const Placed& p : placed_) {
      const Lesson& l = LessonOf(*p.activity);
      if (IsBlank(l.codgrupo) || !seen.insert(p.activity->lesson).second) continue;
      list.push_back(p);
      list.back().owner = &l.codgrupo;
    }
    ForEachOverlap(list, [&](const Placed& a, const Placed& b) {
      const Lesson& la = LessonOf(*a.activity);
      const Lesson& lb = LessonOf(*b.activity);
      if (la.asig == lb.asig || MarkedAsSplit(la) || MarkedAsSplit(lb)) return;
      findings_.Add(Kind::GroupOverlap,
                    "grupos con dos materias a la vez que ninguna asignación marca como "
                    "desdoble (NCONEX de ASIGT)",
                    in_.names.GroupOfCode(la.codgrupo).Text() + ", " + in_.names.When(*a.activity) +
                        ": " + in_.names.What(*a.activity).Text() + " (" + Teacher(a.teacher) +
                        ") y" + Later(a, b) + " " + in_.names.What(*b.activity).Text() + " (" +
                        Teacher(b.teacher) + ")",
                    "vez", "veces");
    });
  }

  const SenecaCheckInputs& in_;
  const SenecaTimetable& t_;
  Findings findings_;
  // Regular sessions with a day and times.
  std::vector<Placed> placed_;
};

}  // namespace

SenecaCheck CheckForSeneca(const SenecaCheckInputs& in) { return Checker(in).Run(); }

}  // namespace tt
