#include "import/seneca_check.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "exchange/cp1252.h"
#include "exchange/run_report.h"
#include "exchange/seneca_records.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {
namespace {

// The teaching of a subject: such a session must name a subject of Séneca's.
constexpr const char* kTeachingActivity = "1";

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
// Most are one line each; those every school has in numbers are gathered on one
// line per teacher or group, so that a large school's report stays readable.
class Findings {
 public:
  void Add(Kind kind, const std::string& title, std::string detail, const char* one = "sesión",
           const char* many = "sesiones") {
    Group& g = GroupOf(kind, title, one, many);
    g.details.push_back(std::move(detail));
    ++g.count;
  }

  // Adds `item` to the line of `owner`, which `label()` begins the first time.
  template <typename Label>
  void AddTo(Kind kind, const std::string& title, const std::string& owner, Label label,
             const std::string& item, const char* one = "sesión", const char* many = "sesiones") {
    Group& g = GroupOf(kind, title, one, many);
    auto [it, added] = g.lines.emplace(owner, g.details.size());
    if (added)
      g.details.push_back(label() + ": " + item);
    else
      g.details[it->second] += "; " + item;
    ++g.count;
  }

  SenecaCheck Result(std::vector<std::string> notes) const {
    std::vector<const Group*> order;
    for (const Group& g : groups_) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Group* a, const Group* b) { return a->kind < b->kind; });
    SenecaCheck check;
    check.notes = std::move(notes);
    for (const Group* g : order) {
      const size_t n = g->count;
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
    size_t count = 0;
    std::map<std::string, size_t> lines;  // the line of each teacher or group
  };

  Group& GroupOf(Kind kind, const std::string& title, const char* one, const char* many) {
    auto [it, added] = index_.emplace(std::make_pair(kind, title), groups_.size());
    if (added) groups_.push_back({kind, title, one, many, {}, 0, {}});
    return groups_[it->second];
  }

  std::map<std::pair<Kind, std::string>, size_t> index_;
  std::vector<Group> groups_;
};

// A regular session placed in a slot, for the overlaps: who holds it, its day
// and its times. Kept small: a large school has hundreds of thousands.
struct Placed {
  static constexpr uint32_t kSkip = std::numeric_limits<uint32_t>::max();
  const RegularActivity* activity;
  uint32_t teacher;  // index in the timetable
  uint32_t owner;    // what overlaps are looked for in (a teacher or a group); kSkip: none
  TextId dia;        // N_DIASEMANA: equal texts have equal ids
  int32_t start, end;
  int16_t day;  // its number, to list the week in order
};

// Sorts `list` so that each owner's sessions of a day stand together by start,
// those without an owner last.
void ByOwnerAndTime(std::vector<Placed>& list) {
  std::sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.owner, a.day, a.dia, a.start, a.end) <
           std::tie(b.owner, b.day, b.dia, b.start, b.end);
  });
}

bool SameDay(const Placed& a, const Placed& b) {
  return a.owner != Placed::kSkip && a.owner == b.owner && a.dia == b.dia;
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
        {&c.slots, "los tramos", seneca::Tramo::kSection},
        {&c.rooms, "las aulas", seneca::Dependencia::kSection},
        {&c.units, "las unidades", seneca::Unidad::kSection},
        {&c.offers, "las ofertas", seneca::Curso::kSection},
        {&c.subjects, "las materias", seneca::Materia::kSection},
        {&c.activities, "las actividades", seneca::Actividad::kSection}};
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
                  (sessions == 0   ? std::string("ninguna sesión")
                   : sessions == 1 ? std::string("1 sesión")
                                   : CountText(sessions) + " sesiones");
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
    Subject(i, a, where);
    UnknownActivity(a.actividad, where);
    NeedsUnit(i, a);
    if (!IsBlank(t_.Text(a.dia))) {
      const std::optional<long long> start = Minutes(t_, a.horini), end = Minutes(t_, a.horfin);
      if (start && end && *start >= 0 && *start < *end && *end <= 7 * 24 * 60) {
        const long long day = WholeNumber(t_.Text(a.dia)).value_or(0);
        placed_.push_back({&a, static_cast<uint32_t>(i), Placed::kSkip, a.dia,
                           static_cast<int32_t>(*start), static_cast<int32_t>(*end),
                           static_cast<int16_t>(day >= 0 && day <= 7 ? day : 8)});
      }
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
  void Subject(size_t i, const RegularActivity& a, const Where& where) {
    const SenecaCatalogue& c = in_.catalogue;
    const std::string& materia = t_.Text(a.materia);
    const std::string& actividad = t_.Text(a.actividad);
    if (!c.subjects.listed || c.subjects.Has(materia)) return;
    if (actividad != kTeachingActivity && (IsBlank(materia) || c.activities.Has(materia))) {
      const Named activity = in_.names.Activity(a.actividad);
      findings_.AddTo(
          Kind::ActivityAsSubject,
          "actividad " + activity.Text() + " sin materia de Séneca en X_MATERIAOMG (" +
              (IsBlank(materia) ? std::string("vacío") : "lleva " + Key(a.materia)) + ")",
          std::to_string(i), [&] { return Teacher(i); }, in_.names.When(a));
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
    findings_.AddTo(
        Kind::NeedsUnit,
        "actividad " + in_.names.Activity(a.actividad).Text() +
            " sin X_UNIDAD, que Séneca le exige (L_REQUNIDAD)",
        std::to_string(i), [&] { return Teacher(i); }, in_.names.When(a));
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
    // Two rows of one ABREV hold the same lessons: the first stands for both.
    std::map<std::string, uint32_t> first;
    std::vector<uint32_t> owner(t_.teachers.size());
    for (size_t i = 0; i < t_.teachers.size(); ++i) {
      auto [it, added] = first.emplace(in_.names.TeacherAbbreviation(t_.teachers[i].profesor),
                                       static_cast<uint32_t>(i));
      owner[i] = added ? it->second : Placed::kSkip;
    }
    for (Placed& p : placed_) p.owner = owner[p.teacher];
    ByOwnerAndTime(placed_);
    for (size_t x = 0; x < placed_.size(); ++x) {
      for (size_t y = x + 1; y < placed_.size() && SameDay(placed_[x], placed_[y]) &&
                             placed_[y].start < placed_[x].end;
           ++y)
        TeacherOverlap(placed_[x], placed_[y]);
    }
  }

  void TeacherOverlap(const Placed& a, const Placed& b) {
    const Lesson& la = LessonOf(*a.activity);
    const Lesson& lb = LessonOf(*b.activity);
    const bool other_room = !IsBlank(la.aula) && !IsBlank(lb.aula) && la.aula != lb.aula;
    if (la.asig == lb.asig && !other_room) return;
    findings_.Add(Kind::TeacherOverlap, "profesores en dos sesiones a la vez",
                  Teacher(a.teacher) + ": " + in_.names.When(*a.activity) + ": " +
                      Brief(*a.activity) + "; y a la vez" + Later(a, b) + ": " +
                      Brief(*b.activity));
  }

  // The second of two overlapping sessions, when it does not span the same times.
  std::string Later(const Placed& a, const Placed& b) const {
    if (a.start == b.start && a.end == b.end) return "";
    return " (" + ClockText(std::to_string(b.start)) + "-" + ClockText(std::to_string(b.end)) + ")";
  }

  bool MarkedAsSplit(const Lesson& l) const {
    const Table& asig = in_.asignaciones;
    if (!asig.HasField(ASIGT::NCONEX)) return false;
    std::optional<size_t> row =
        asig.FindFirst(KeyFields({ASIGT::CASIG, ASIGT::CGRUP}), {l.asig, l.codgrupo});
    return row && !IsBlank(asig.ValueAt(*row, ASIGT::NCONEX));
  }

  // A group given two different subjects at once, neither marked as a split: for
  // each stretch of a day in which the group's sessions overlap, the subjects
  // taught in it, each once, with their teachers.
  void GroupOverlaps() {
    std::map<std::string, uint32_t> groups;
    std::set<uint32_t> seen;  // a lesson of two rows of one ABREV counts once
    for (Placed& p : placed_) {
      const Lesson& l = LessonOf(*p.activity);
      p.owner = Placed::kSkip;
      if (IsBlank(l.codgrupo) || !seen.insert(p.activity->lesson).second || MarkedAsSplit(l))
        continue;
      p.owner = groups.emplace(l.codgrupo, static_cast<uint32_t>(groups.size())).first->second;
    }
    ByOwnerAndTime(placed_);
    for (size_t x = 0; x < placed_.size() && placed_[x].owner != Placed::kSkip;) {
      size_t y = x + 1;
      int32_t end = placed_[x].end;
      while (y < placed_.size() && SameDay(placed_[x], placed_[y]) && placed_[y].start < end) {
        end = std::max(end, placed_[y].end);
        ++y;
      }
      GroupStretch(x, y);
      x = y;
    }
  }

  void GroupStretch(size_t from, size_t to) {
    const std::vector<Placed>& list = placed_;
    std::map<std::string, std::vector<const Placed*>> subjects;  // by ASIG, in order
    std::vector<std::string> order;
    for (size_t k = from; k < to; ++k) {
      const std::string& asig = LessonOf(*list[k].activity).asig;
      std::vector<const Placed*>& same = subjects[asig];
      if (same.empty()) order.push_back(asig);
      same.push_back(&list[k]);
    }
    if (order.size() < 2) return;
    std::string item = in_.names.When(*list[from].activity) + ":";
    for (size_t s = 0; s < order.size(); ++s) {
      const std::vector<const Placed*>& same = subjects[order[s]];
      item += std::string(s == 0                  ? " "
                          : s + 1 == order.size() ? " y "
                                                  : ", ") +
              in_.names.What(*same.front()->activity).Text() + " (";
      std::set<std::string> named;
      for (const Placed* p : same) {
        const std::string& abrev = in_.names.TeacherAbbreviation(t_.teachers[p->teacher].profesor);
        if (named.insert(abrev).second)
          item += (named.size() == 1 ? "" : ", ") + Cp1252ToUtf8(abrev);
      }
      item += ")";
    }
    const std::string& codgrupo = LessonOf(*list[from].activity).codgrupo;
    findings_.AddTo(
        Kind::GroupOverlap,
        "grupos con dos materias a la vez que ninguna asignación marca como desdoble "
        "(NCONEX de ASIGT)",
        codgrupo, [&] { return in_.names.GroupOfCode(codgrupo).Text(); }, item, "vez", "veces");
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
