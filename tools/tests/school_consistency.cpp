/*
 * Cross-checks a school's Séneca document, planning document and levels file, gathering problems
 * as text lines instead of stopping at the first. The Séneca checks fill a Seneca struct with key
 * sets and maps, and the planning and levels checks then look their references up in it, so the
 * Séneca document must be checked first. Checker collects the problems and offers Walk, which
 * checks a section's records and returns their keys, and In, which reports a value missing from a
 * set.
 */
#include "school_consistency.h"

#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "exchange/document.h"
#include "exchange/error.h"

namespace tt::testing {
namespace {

// Widths of the working-table fields the keys end up in.
constexpr size_t kKeyWidth = 10;

// At most 9 digits, so the value always fits an int.
bool IsInteger(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The value of a text IsInteger accepted.
int Integer(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Session pattern: one digit from 1 to 9 per session, so a zero or a letter fails.
bool IsPattern(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '1' || c > '9') return false;
  }
  return true;
}

// Only meaningful for texts IsPattern accepted; "1111" gives 4.
int DigitSum(const std::string& text) {
  int sum = 0;
  for (char c : text) sum += c - '0';
  return sum;
}

// Shared state of one CheckSchool run.
class Checker {
 public:
  std::vector<std::string> problems;

  void Problem(const std::string& where, const std::string& what) {
    // Stops recording after 50 problems, so a badly broken file does not flood the output.
    if (problems.size() < 50) problems.push_back(where + ": " + what);
  }

  // Records of a section, each with at least `datos` datos; the values at `key`
  // are returned (unique, at most 10 characters) when key >= 0.
  std::set<std::string> Walk(const Document& doc, const std::string& section, size_t datos, int key,
                             std::vector<Element>* records = nullptr) {
    std::set<std::string> keys;
    // A section without records is reported but still returns an empty key set, so later lookups
    // against it report every reference.
    std::vector<Element> found = doc.Records(section);
    if (found.empty()) Problem(section, "sin registros");
    for (size_t i = 0; i < found.size(); ++i) {
      const std::string where = section + " #" + std::to_string(i + 1);
      if (found[i].DatoCount() < datos) Problem(where, "faltan datos");
      for (size_t p = 0; p < found[i].DatoCount(); ++p) {
        // A dato whose read text differs from the text as written in the file is reported as
        // having spaces.
        if (found[i].DatoText(p) != found[i].DatoTextAsWritten(p)) Problem(where, "espacios");
      }
      if (key < 0) continue;
      std::string k = found[i].DatoText(static_cast<size_t>(key));
      // Keys must fit the working-table field width of 10; an empty or long key is still added to
      // the set.
      if (k.empty() || k.size() > kKeyWidth) Problem(where, "clave vacía o larga: " + k);
      // insert fails on a key already seen, which is how duplicates are found.
      if (!keys.insert(k).second) Problem(where, "clave repetida: " + k);
    }
    // Copied out only on request; callers reuse one vector, and each Walk overwrites it.
    if (records) *records = found;
    return keys;
  }

  void In(const std::set<std::string>& set, const std::string& value, const std::string& where,
          const std::string& what) {
    if (!set.count(value)) Problem(where, what + " desconocido: '" + value + "'");
  }
};

// Keys and relations gathered from the Séneca document that the planning and levels checks look
// up.
struct Seneca {
  std::set<std::string> courses, units, activities, regular_activities, origins;
  std::map<std::string, std::string> unit_offer, offer_level;
  // Pairs, since a subject key is checked together with the course offer it belongs to.
  std::set<std::pair<std::string, std::string>> subjects;  // (subject key, offer)
};

void CheckPeriod(Checker& c, const Document& doc) {
  std::vector<Element> sections = doc.Sections();
  // Stops early so the checks below never read a missing dato.
  if (sections.empty() || sections[0].DatoCount() < 3) {
    c.Problem("primera sección", "sin año y fechas");
    return;
  }
  // Year must have 4 characters and both dates 10; only lengths are checked, not the digits.
  if (sections[0].DatoText(0).size() != 4) c.Problem("primera sección", "año");
  for (size_t p : {1u, 2u}) {
    if (sections[0].DatoText(p).size() != 10) c.Problem("primera sección", "fecha");
  }
}

void CheckFrames(Checker& c, const Document& doc) {
  std::set<std::string> frames = c.Walk(doc, "JORNADAS_ESCOLARES", 4, 0);
  std::vector<Element> slots;
  c.Walk(doc, "TRAMOS_HORARIOS", 5, 0, &slots);
  for (const Element& s : slots) {
    const std::string where = "TRAMOS_HORARIOS " + s.DatoText(0);
    // Start (dato 2) and end (dato 3) must both be integers, start before end, end at most 1440.
    if (!IsInteger(s.DatoText(2)) || !IsInteger(s.DatoText(3)) ||
        Integer(s.DatoText(2)) >= Integer(s.DatoText(3)) || Integer(s.DatoText(3)) > 1440) {
      c.Problem(where, "horas");
    }
    // Dato 4 must name one of the JORNADAS_ESCOLARES keys.
    c.In(frames, s.DatoText(4), where, "marco");
    if (s.DatoText(1).size() > 15) c.Problem(where, "descripción de más de 15 caracteres");
  }
}

// Needs s.courses filled first, since each subject's offer (dato 0) is checked against it.
void CheckSubjects(Checker& c, const Document& doc, Seneca& s) {
  std::vector<Element> records;
  c.Walk(doc, "MATERIAS", 3, -1, &records);
  std::set<std::string> keys;
  bool key_first = false, name_first = false;
  for (const Element& r : records) {
    const std::string offer = r.DatoText(0);
    std::string key;
    // The datos names decide where the key is: X_MATERIAOMG first and D_MATERIAC second, or the
    // other way round; any other naming skips the record.
    if (r.PruebaNombreDato(1, "X_MATERIAOMG") && r.PruebaNombreDato(2, "D_MATERIAC")) {
      key = r.DatoText(1), key_first = true;
    } else if (r.PruebaNombreDato(1, "D_MATERIAC") && r.PruebaNombreDato(2, "X_MATERIAOMG")) {
      key = r.DatoText(2), name_first = true;
    } else {
      c.Problem("MATERIAS " + offer, "nombres de los datos 1 y 2");
      continue;
    }
    c.In(s.courses, offer, "MATERIAS " + key, "curso");
    // Subject keys must be unique across both orders and fit the key width.
    if (key.size() > kKeyWidth || !keys.insert(key).second) c.Problem("MATERIAS " + key, "clave");
    s.subjects.insert({key, offer});
  }
  // The document must use both orders at least once, so the reading of either is exercised.
  if (!key_first || !name_first) c.Problem("MATERIAS", "no aparecen los dos órdenes");
}

// Needs s.courses and s.activities filled first, as CURSOS_NIVELES and AUTORIZACIONES are checked
// against them.
void CheckCatalogues(Checker& c, const Document& doc, Seneca& s) {
  std::vector<Element> records;
  std::set<std::string> categories, levels;
  // Origins are keyed by dato 1, with their category at dato 0.
  c.Walk(doc, "ORIGENES", 3, 1, &records);
  for (const Element& r : records) {
    if (!IsInteger(r.DatoText(0))) c.Problem("ORIGENES " + r.DatoText(1), "categoría");
    categories.insert(r.DatoText(0));
    s.origins.insert(r.DatoText(1));
  }
  levels = c.Walk(doc, "NIVELES", 3, 0);
  c.Walk(doc, "CURSOS_NIVELES", 2, 0, &records);
  for (const Element& r : records) {
    c.In(s.courses, r.DatoText(0), "CURSOS_NIVELES", "curso");
    c.In(levels, r.DatoText(1), "CURSOS_NIVELES " + r.DatoText(0), "nivel");
    // Each course offer maps to its level, later compared with the level on each duty.
    s.offer_level[r.DatoText(0)] = r.DatoText(1);
  }
  // Every course of the centre must have a level row.
  for (const std::string& course : s.courses) {
    if (!s.offer_level.count(course)) c.Problem("CURSOS_NIVELES", "falta el curso " + course);
  }
  c.Walk(doc, "AUTORIZACIONES", 4, 0, &records);
  for (const Element& r : records) {
    const std::string where = "AUTORIZACIONES " + r.DatoText(0);
    c.In(s.activities, r.DatoText(1), where, "actividad");
    c.In(categories, r.DatoText(2), where, "categoría");
    c.In(levels, r.DatoText(3), where, "nivel");
  }
}

// Order matters: courses before subjects, activities before catalogues, units before the planning
// is checked.
Seneca CheckSeneca(Checker& c, const Document& doc) {
  Seneca s;
  CheckPeriod(c, doc);
  CheckFrames(c, doc);
  s.courses = c.Walk(doc, "CURSOS_DEL_CENTRO", 2, 0);
  CheckSubjects(c, doc, s);
  std::vector<Element> records;
  s.activities = c.Walk(doc, "ACTIVIDADES", 3, 1, &records);
  for (const Element& r : records) {
    if (r.DatoText(0) != "N" && r.DatoText(0) != "S")
      c.Problem("ACTIVIDADES " + r.DatoText(1), "marca");
    // Only activities marked S count as regular for the origin-without-level check.
    if (r.DatoText(0) == "S") s.regular_activities.insert(r.DatoText(1));
  }
  c.Walk(doc, "EMPLEADOS", 6, 0);
  c.Walk(doc, "DEPENDENCIAS", 2, 0);
  s.units = c.Walk(doc, "UNIDADES", 3, 0, &records);
  for (const Element& r : records) {
    c.In(s.courses, r.DatoText(2), "UNIDADES " + r.DatoText(0), "curso");
    s.unit_offer[r.DatoText(0)] = r.DatoText(2);
  }
  CheckCatalogues(c, doc, s);
  return s;
}

void CheckDuty(Checker& c, const Seneca& s, const Element& r, const std::string& where) {
  // Returning early keeps the position reads below within the record.
  if (r.DatoCount() < 13) return c.Problem(where, "menos de 13 datos");
  for (size_t p = 0; p < r.DatoCount(); ++p) {
    if (r.DatoText(p) != r.DatoTextAsWritten(p))
      c.Problem(where, "espacios en el dato " + std::to_string(p));
  }
  const std::string subject = r.DatoText(1), offer = r.DatoText(2), unit = r.DatoText(4),
                    level = r.DatoText(5), pattern = r.DatoText(7), origin = r.DatoText(10),
                    activity = r.DatoText(12);
  // Dato 6 must equal the digit sum of the pattern in dato 7: pattern "1111" needs "4", and "11a1"
  // fails IsPattern.
  if (!IsPattern(pattern) || std::to_string(DigitSum(pattern)) != r.DatoText(6)) {
    c.Problem(where, "sesiones '" + pattern + "'");
  }
  if (!origin.empty()) c.In(s.origins, origin, where, "origen");
  if (!level.empty() && !IsInteger(level)) c.Problem(where, "nivel no entero");
  // Activity 1 is a lesson: it needs a known subject for its offer and a known unit; any other
  // activity must exist and carry no subject.
  if (activity == "1") {
    if (!s.subjects.count({subject, offer})) c.Problem(where, "materia y curso desconocidos");
    c.In(s.units, unit, where, "unidad");
  } else {
    c.In(s.activities, activity, where, "actividad");
    if (!subject.empty()) c.Problem(where, "actividad con materia");
  }
  // Skipped when the offer is empty or has no level row; the missing row is reported elsewhere.
  if (!offer.empty() && s.offer_level.count(offer) && s.offer_level.at(offer) != level) {
    c.Problem(where, "nivel distinto del curso");
  }
  // The import reads the level of a regular lesson with an hour origin as a number.
  bool regular = activity == "1" || s.regular_activities.count(activity);
  if (regular && !origin.empty() && level.empty()) c.Problem(where, "origen sin nivel");
}

void CheckPlanning(Checker& c, const Document& doc, const Seneca& s) {
  std::vector<Element> sections = doc.Sections();
  if (sections.empty()) c.Problem("planificación", "sin secciones");
  for (size_t i = 0; i < sections.size(); ++i) {
    // Sections must be named PROFESOR_1, PROFESOR_2 and so on in order, with no leading zeros.
    const std::string seq = "PROFESOR_" + std::to_string(i + 1);
    if (sections[i].Attribute("seq") != seq) c.Problem(seq, "sección con otro nombre");
    if (sections[i].DatoCount() < 4) c.Problem(seq, "faltan los datos del profesor");
    std::vector<Element> records = sections[i].Records();
    for (size_t k = 0; k < records.size(); ++k) {
      CheckDuty(c, s, records[k], seq + " #" + std::to_string(k + 1));
    }
  }
}

// Expects a header line, then lines of course key;level;course.
void CheckLevels(Checker& c, const std::filesystem::path& file, const Seneca& s) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != "CLAVE;NIVEL;CURSO") c.Problem("niveles", "cabecera");
  std::set<std::string> seen, bases;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string key, level, course;
    std::getline(fields, key, ';');
    std::getline(fields, level, ';');
    std::getline(fields, course, ';');
    // Unknown keys are reported but still counted in seen below.
    c.In(s.courses, key, "niveles", "curso");
    if (!seen.insert(key).second) c.Problem("niveles", "curso repetido " + key);
    // Level up to 5 characters, course up to 3.
    if (level.empty() || level.size() > 5 || course.empty() || course.size() > 3) {
      c.Problem("niveles " + key, "nivel o curso");
    }
    // Groups of two courses with the same level and course digit would share letters.
    if (!bases.insert(level + course.substr(0, 1)).second)
      c.Problem("niveles " + key, "base repetida");
  }
  // Compares counts only; together with the unknown-key check above it catches a course left out.
  if (seen.size() != s.courses.size()) c.Problem("niveles", "no están todos los cursos");
}

}  // namespace

// A RunError from loading or reading a document becomes one problem line and ends the remaining
// steps, so a bad Séneca document leaves the planning and levels unchecked.
std::vector<std::string> CheckSchool(const std::filesystem::path& seneca,
                                     const std::filesystem::path& planning,
                                     const std::filesystem::path& levels) {
  Checker c;
  try {
    Document seneca_doc = Document::Load(seneca);
    Seneca s = CheckSeneca(c, seneca_doc);
    CheckPlanning(c, Document::Load(planning), s);
    CheckLevels(c, levels, s);
  } catch (const RunError& e) {
    c.Problem("documento", e.FullText());
  }
  return c.problems;
}

}  // namespace tt::testing
