#include "schoolgen/school_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schoolgen/templates.h"

namespace tt::schoolgen {
namespace {

constexpr int kGroupsAtScale1 = 60;
constexpr int kTeachersAtScale1 = 160;
constexpr int kMaxGroupsPerCourse = 26;  // letters A to Z
constexpr int kWeeklyTarget = 26;        // hours a week that guard duty tops up to
constexpr const char* kLineSuffixes = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// splitmix64: the same numbers on every platform and standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }

 private:
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// Splits `total` in proportion to the weights; the remainders go to the largest
// fractions, the first on a tie.
std::vector<int> Distribute(int total, const std::vector<double>& weights) {
  double sum = 0;
  for (double w : weights) sum += w;
  std::vector<int> shares(weights.size(), 0);
  if (sum <= 0) return shares;
  std::vector<std::pair<double, size_t>> rest;
  int given = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    double exact = total * weights[i] / sum;
    shares[i] = static_cast<int>(std::floor(exact));
    given += shares[i];
    rest.push_back({-(exact - shares[i]), i});
  }
  std::stable_sort(rest.begin(), rest.end());
  for (size_t k = 0; given < total; ++k, ++given) shares[rest[k % rest.size()].second] += 1;
  return shares;
}

std::string Ones(int hours) { return std::string(static_cast<size_t>(hours), '1'); }

// Sessions of two hours where the subject has them, the odd hour last.
std::string PatternLike(const std::string& model, int hours) {
  if (model.find('2') == std::string::npos) return Ones(hours);
  return std::string(static_cast<size_t>(hours / 2), '2') + (hours % 2 ? "1" : "");
}

std::string AsciiFold(const std::string& utf8) {
  static const std::map<std::string, char> folds = {
      {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ñ", 'n'},
      {"Á", 'a'}, {"É", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ú", 'u'}, {"Ñ", 'n'}};
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80 && i + 1 < utf8.size()) {
      auto it = folds.find(utf8.substr(i, 2));
      if (it != folds.end()) out += it->second;
      ++i;
    } else if (c != ' ') {
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  return out;
}

class Builder {
 public:
  explicit Builder(double scale) : scale_(scale), school_(FixedParts()) {}

  School Build() {
    AddCourses();
    AddRooms();
    AddTeachers();
    AssignTeaching();
    AssignTutors();
    AssignOtherDuties();
    AddPlanning();
    return std::move(school_);
  }

 private:
  int LevelKey(const std::string& stage) const {
    for (const Level& l : school_.levels) {
      if (l.code == stage) return l.key;
    }
    return 0;
  }

  void AddCourses() {
    const auto& templates = CourseTemplates();
    std::vector<double> weights;
    for (const auto& t : templates) weights.push_back(t.groups_at_scale_1);
    const int groups = std::max(1, static_cast<int>(std::lround(kGroupsAtScale1 * scale_)));
    const std::vector<int> per_template = Distribute(groups, weights);
    for (size_t t = 0; t < templates.size(); ++t) {
      const int lines =
          std::max(1, (per_template[t] + kMaxGroupsPerCourse - 1) / kMaxGroupsPerCourse);
      for (int line = 0; line < lines; ++line) {
        int in_line = per_template[t] / lines + (line < per_template[t] % lines ? 1 : 0);
        AddCourse(templates[t], line, in_line);
      }
    }
  }

  void AddCourse(const CourseTemplate& t, int line, int groups) {
    Course c;
    c.key = std::to_string(6101 + school_.courses.size());
    std::string suffix = line > 0 ? std::string(1, kLineSuffixes[line - 1]) : "";
    c.studies = t.studies + (line > 0 ? " - línea " + std::to_string(line + 1) : "");
    c.nivel = t.nivel + suffix;
    c.curso = t.curso;
    c.level_key = LevelKey(t.stage);
    for (size_t j = 0; j < t.subjects.size(); ++j) {
      const std::string index = (j + 1 < 10 ? "0" : "") + std::to_string(j + 1);
      c.subjects.push_back({c.key + index, t.subjects[j].name});
    }
    const std::string prefix = t.unit_prefix + (line > 0 ? "-" + suffix : "");
    for (int g = 0; g < groups; ++g) {
      school_.units.push_back({std::to_string(710001 + school_.units.size()),
                               prefix + " " + std::string(1, static_cast<char>('A' + g)),
                               school_.courses.size()});
    }
    school_.courses.push_back(std::move(c));
    templates_.push_back(&t);
  }

  void AddRooms() {
    for (size_t i = 0; i < school_.units.size(); ++i) {
      school_.rooms.push_back({std::to_string(40001 + i), "Aula " + std::to_string(101 + i)});
    }
    for (const std::string& name : SpecialRooms()) {
      school_.rooms.push_back({std::to_string(40001 + school_.rooms.size()), name});
    }
  }

  std::string RoomOf(Dept d) const {
    static const std::map<Dept, std::string> rooms = {
        {Dept::kMusica, "Aula de Música"},
        {Dept::kDibujo, "Aula de Plástica y Dibujo"},
        {Dept::kEdFisica, "Gimnasio"},
        {Dept::kTecnologia, "Taller de Tecnología"},
        {Dept::kInformatica, "Taller de Sistemas Microinformáticos"},
        {Dept::kAdministracion, "Aula de Administración 1"}};
    auto it = rooms.find(d);
    if (it == rooms.end()) return "";
    for (const Room& r : school_.rooms) {
      if (r.name == it->second) return r.key;
    }
    return "";
  }

  bool ReservedForNewcomers(const Unit& u, const SubjectTemplate& s) const {
    return templates_[u.course]->unit_prefix == "4º ESO" && s.dept == Dept::kAnyone;
  }

  void AddTeachers() {
    std::vector<double> demand(kDepartments, 0.0);
    for (const Unit& u : school_.units) {
      for (const SubjectTemplate& s : templates_[u.course]->subjects) {
        if (s.dept != Dept::kAnyone) demand[static_cast<int>(s.dept)] += s.hours + s.cotaught;
      }
    }
    const int total = std::max(1, static_cast<int>(std::lround(kTeachersAtScale1 * scale_)));
    std::vector<int> per_dept = Distribute(total, demand);
    // Every department with work gets somebody, taken from the largest one.
    for (int d = 0; d < kDepartments; ++d) {
      if (demand[d] > 0 && per_dept[d] == 0) {
        auto largest = std::max_element(per_dept.begin(), per_dept.end());
        if (*largest > 1) --*largest, ++per_dept[d];
      }
    }
    // A teacher keeps a subject of a course while below the department's fair share.
    share_.assign(kDepartments, 0);
    for (int d = 0; d < kDepartments; ++d) {
      if (per_dept[d] > 0) share_[d] = static_cast<int>(std::ceil(demand[d] / per_dept[d])) + 1;
    }
    Rng rng(0x5C001u);
    dept_teachers_.assign(kDepartments, {});
    for (int d = 0; d < kDepartments; ++d) {
      for (int k = 0; k < per_dept[d]; ++k) AddTeacher(static_cast<Dept>(d), rng);
    }
    load_.assign(school_.teachers.size(), 0);
    duties_.assign(school_.teachers.size(), {});
  }

  void AddTeacher(Dept d, Rng& rng) {
    const size_t i = school_.teachers.size();
    Teacher t;
    t.key = std::to_string(500001 + i);
    t.taken = "01/09/" + std::to_string(2000 + rng.Below(26));
    t.department = DepartmentName(d);
    t.first = FirstNames()[rng.Below(FirstNames().size())];
    t.surname1 = Surnames()[rng.Below(Surnames().size())];
    t.surname2 = rng.Below(40) == 0 ? "" : Surnames()[rng.Below(Surnames().size())];
    school_.teachers.push_back(t);
    teacher_dept_.push_back(d);
    const bool on_leave = i % 100 == 36;
    active_.push_back(!on_leave);
    if (!on_leave) dept_teachers_[static_cast<int>(d)].push_back(i);
  }

  std::vector<size_t> PoolFor(Dept d) const {
    if (d != Dept::kAnyone && !dept_teachers_[static_cast<int>(d)].empty()) {
      return dept_teachers_[static_cast<int>(d)];
    }
    std::vector<size_t> pool;
    for (size_t i = 0; i < school_.teachers.size(); ++i) {
      if (active_[i]) pool.push_back(i);
    }
    return pool;
  }

  // The teacher who already teaches the subject in this course while the load
  // allows, else the least loaded (the first on a tie).
  size_t Pick(Dept d, const std::string& course_subject, int hours, size_t besides) const {
    size_t best = SIZE_MAX;
    std::tuple<int, int, size_t> best_rank{2, 0, 0};
    const int share = d == Dept::kAnyone ? 0 : share_[static_cast<int>(d)];
    for (size_t i : PoolFor(d)) {
      if (i == besides) continue;
      bool keeps = continuity_.count({i, course_subject}) && load_[i] + hours <= share;
      std::tuple<int, int, size_t> rank{keeps ? 0 : 1, load_[i], i};
      if (rank < best_rank) best_rank = rank, best = i;
    }
    return best;
  }

  std::string OriginFor(const Unit& u, const SubjectTemplate& s) const {
    const CourseTemplate& t = *templates_[u.course];
    const char letter = u.name.back();
    if (t.stage == "ESO" && letter == 'A' &&
        (s.dept == Dept::kIngles || s.dept == Dept::kGeografia || s.dept == Dept::kBiologia ||
         s.dept == Dept::kFisica)) {
      return "04";  // bilingual line
    }
    if (t.stage == "ESO" && letter == 'C' &&
        (s.name == "Lengua Castellana y Literatura" || s.name == "Matemáticas")) {
      return "02";
    }
    if (s.name.rfind("Refuerzo de", 0) == 0) return "03";  // no authorisation for it
    if (s.name == "Simulación Empresarial") return "05";
    return "01";
  }

  Duty Teaching(const Unit& u, size_t j, const std::string& pattern) const {
    const Course& c = school_.courses[u.course];
    const SubjectTemplate& s = templates_[u.course]->subjects[j];
    return {c.subjects[j].key,           c.key,   s.name,         u.key,           u.name,
            std::to_string(c.level_key), pattern, RoomOf(s.dept), OriginFor(u, s), "1"};
  }

  void Give(size_t teacher, Duty duty, size_t unit = SIZE_MAX) {
    int hours = 0;
    for (char c : duty.pattern) hours += c - '0';
    load_[teacher] += hours;
    if (unit != SIZE_MAX) unit_hours_[unit][teacher] += hours;
    duties_[teacher].push_back(std::move(duty));
  }

  void AssignTeaching() {
    unit_hours_.assign(school_.units.size(), {});
    for (size_t u = 0; u < school_.units.size(); ++u) {
      const Unit& unit = school_.units[u];
      const auto& subjects = templates_[unit.course]->subjects;
      for (size_t j = 0; j < subjects.size(); ++j) {
        const SubjectTemplate& s = subjects[j];
        const std::string pattern = s.pattern.empty() ? Ones(s.hours) : s.pattern;
        if (ReservedForNewcomers(unit, s)) {
          newcomer_duties_.push_back(Teaching(unit, j, pattern));
          continue;
        }
        const std::string key = school_.courses[unit.course].key + s.name;
        size_t first = Pick(s.dept, key, s.hours, SIZE_MAX);
        if (first == SIZE_MAX) continue;
        Give(first, Teaching(unit, j, pattern), u);
        continuity_.insert({first, key});
        if (s.cotaught > 0) {
          size_t second = Pick(s.dept, key + "#2", s.cotaught, first);
          if (second == SIZE_MAX) continue;
          Give(second, Teaching(unit, j, PatternLike(s.pattern, s.cotaught)), u);
          continuity_.insert({second, key + "#2"});
        }
      }
    }
  }

  Duty ActivityDuty(const std::string& key, const std::string& pattern) const {
    for (const Activity& a : school_.activities) {
      if (a.key == key) return {"", "", a.name, "", "", "", pattern, "", "", key};
    }
    return {};
  }

  void AssignTutors() {
    std::set<size_t> tutors;
    for (size_t u = 0; u < school_.units.size(); ++u) {
      const Unit& unit = school_.units[u];
      if (!templates_[unit.course]->tutored || unit_hours_[u].empty()) continue;
      size_t tutor = SIZE_MAX;
      int most = -1;
      for (bool allow_repeat : {false, true}) {
        for (const auto& [teacher, hours] : unit_hours_[u]) {
          if ((allow_repeat || !tutors.count(teacher)) && hours > most)
            most = hours, tutor = teacher;
        }
        if (tutor != SIZE_MAX) break;
      }
      tutors.insert(tutor);
      const Course& c = school_.courses[unit.course];
      Duty lesson = ActivityDuty("21", "1");
      lesson.offer = c.key;
      lesson.unit = unit.key;
      lesson.unit_name = unit.name;
      lesson.level = std::to_string(c.level_key);
      lesson.origin = "01";
      Give(tutor, lesson);
      Give(tutor, ActivityDuty("15", "1"));
    }
  }

  void AssignOtherDuties() {
    std::set<Dept> heads;
    bool coordinator = false;
    for (size_t i = 0; i < school_.teachers.size(); ++i) {
      if (!active_[i]) continue;
      if (heads.insert(teacher_dept_[i]).second) {
        Give(i, ActivityDuty("30", "11"));
        Give(i, ActivityDuty("18", "1"));
      }
      if (!coordinator && teacher_dept_[i] == Dept::kIngles && !school_.units.empty()) {
        coordinator = true;  // regular activity without an hour origin
        Duty d = ActivityDuty("60", "1");
        const Unit& unit = school_.units.front();
        d.offer = school_.courses[unit.course].key;
        d.unit = unit.key;
        d.unit_name = unit.name;
        d.level = std::to_string(school_.courses[unit.course].level_key);
        Give(i, d);
      }
      Give(i, ActivityDuty("11", "1"));
      Give(i, ActivityDuty("12", "1"));
      if (i % 3 == 0) Give(i, ActivityDuty("8", "1"));
      if (i % 7 == 3) Give(i, ActivityDuty("51", "1"));
      Give(i, ActivityDuty("7", Ones(std::clamp(kWeeklyTarget - load_[i], 2, 7))));
    }
  }

  PlanningSection SectionOf(size_t i) {
    const Teacher& t = school_.teachers[i];
    PlanningSection p;
    p.key = t.key;
    p.name = t.surname1 + (t.surname2.empty() ? "" : " " + t.surname2) + ", " + t.first;
    p.post = "Profesorado de Enseñanza Secundaria - " + t.department;
    std::string mail =
        AsciiFold(t.first.substr(0, t.first.find(' '))) + "." + AsciiFold(t.surname1);
    if (!mails_.insert(mail).second) mail += std::to_string(i + 1);
    mails_.insert(mail);
    p.email = mail + "@ejemplo.es";
    p.duties = std::move(duties_[i]);
    return p;
  }

  PlanningSection Newcomer(size_t n, size_t count) {
    PlanningSection p;
    p.key = std::to_string(900001 + n);
    p.name = "Pendiente de alta " + std::to_string(n + 1) + ", Profesor";
    p.post = "Profesorado de Enseñanza Secundaria - sustitución";
    p.email = "sustitucion" + std::to_string(n + 1) + "@ejemplo.es";
    for (size_t k = n; k < newcomer_duties_.size(); k += count) {
      p.duties.push_back(newcomer_duties_[k]);
    }
    p.duties.push_back(ActivityDuty("7", "111"));
    return p;
  }

  void AddPlanning() {
    const size_t newcomers = std::max<size_t>(1, school_.teachers.size() / 80);
    size_t placed = 0;
    for (size_t i = 0; i < school_.teachers.size(); ++i) {
      if (!active_[i]) continue;
      school_.planning.push_back(SectionOf(i));
      if (school_.planning.size() % 80 == 20 && placed < newcomers) {
        school_.planning.push_back(Newcomer(placed, newcomers));
        ++placed;
      }
    }
    for (; placed < newcomers; ++placed) school_.planning.push_back(Newcomer(placed, newcomers));
  }

  double scale_;
  School school_;
  std::vector<const CourseTemplate*> templates_;  // per course
  std::vector<Dept> teacher_dept_;
  std::vector<bool> active_;
  std::vector<std::vector<size_t>> dept_teachers_;
  std::vector<int> load_;
  std::vector<int> share_;  // per department
  std::vector<std::vector<Duty>> duties_;
  std::vector<std::map<size_t, int>> unit_hours_;
  std::set<std::pair<size_t, std::string>> continuity_;
  std::vector<Duty> newcomer_duties_;
  std::set<std::string> mails_;
};

}  // namespace

School BuildSchool(double scale) {
  if (!(scale > 0 && scale <= kMaxScale)) {
    throw std::invalid_argument("la escala debe estar entre 0 (excluido) y " +
                                std::to_string(static_cast<int>(kMaxScale)));
  }
  return Builder(scale).Build();
}

size_t WeeklyLessons(const School& school) {
  std::set<std::string> known;
  for (const Teacher& t : school.teachers) known.insert(t.key);
  size_t lessons = 0;
  for (const PlanningSection& p : school.planning) {
    if (!known.count(p.key)) continue;
    for (const Duty& d : p.duties) lessons += d.pattern.size();
  }
  return lessons;
}

}  // namespace tt::schoolgen
