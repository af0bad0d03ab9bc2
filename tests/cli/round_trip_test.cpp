// The main job end to end on the bundled sample school: the batch tool exports the
// two documents, the timetable stand-in leaves SOLUC, the batch tool imports it.
// Every placed lesson must come back exactly once, under its teacher, with the
// Séneca keys of its slot, room, unit, offer and subject; and every key written
// must be one the original Séneca document knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/exit_codes.h"
#include "exchange/cp1252.h"
#include "exchange/dbf_file.h"
#include "exchange/document.h"
#include "support/case_name.h"
#include "support/temp_folder.h"
#include "timetable.h"

namespace tt::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = TT_SAMPLE_DIR;
const fs::path kSeneMaterias = TT_SENEMATERIAS_FILE;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A dBase table read whole; fields are taken by name.
class DbfRows {
 public:
  explicit DbfRows(const fs::path& file) : contents_(ReadDbf(file)) {
    for (size_t i = 0; i < contents_.fields.size(); ++i) index_[contents_.fields[i].name] = i;
  }
  size_t size() const { return contents_.rows.size(); }
  const std::string& Get(size_t row, const std::string& field) const {
    auto it = index_.find(field);
    if (it == index_.end()) throw std::runtime_error("la tabla no tiene el campo " + field);
    return contents_.rows[row][it->second];
  }
  // The first row, in stored order, of every value of `key(row)`.
  template <typename KeyOf>
  std::map<std::string, size_t> FirstRows(KeyOf key) const {
    std::map<std::string, size_t> first;
    for (size_t r = 0; r < size(); ++r) first.emplace(key(r), r);
    return first;
  }

 private:
  DbfContents contents_;
  std::map<std::string, size_t> index_;
};

// The datos of an element by name (the first of each name); values are
// Windows-1252 as the document layer gives them.
std::map<std::string, std::string> DatosByName(const Element& element) {
  std::map<std::string, std::string> datos;
  for (const Element& d : element.DatoElements())
    datos.emplace(d.Attribute("nombre_dato"), TextOfDato(d));
  return datos;
}

std::string Field(const std::map<std::string, std::string>& datos, const std::string& name) {
  auto it = datos.find(name);
  return it == datos.end() ? "<sin " + name + ">" : it->second;
}

// What the tests compare: one text per activity, its datos in a fixed order.
std::string Describe(const std::vector<std::pair<std::string, std::string>>& datos) {
  std::string text;
  for (const auto& [name, value] : datos) text += name + "=" + value + " ";
  return text;
}

constexpr const char* kRegularFields[] = {"N_DIASEMANA", "X_TRAMO",        "X_DEPENDENCIA",
                                          "X_UNIDAD",    "X_OFERTAMATRIG", "X_MATERIAOMG",
                                          "X_ACTIVIDAD"};
constexpr const char* kNonRegularFields[] = {"X_ACTIVIDAD", "N_MINSEN"};

template <size_t N>
std::string DescribeOutput(const std::map<std::string, std::string>& datos,
                           const char* const (&fields)[N]) {
  std::vector<std::pair<std::string, std::string>> picked;
  for (const char* f : fields) picked.emplace_back(f, Field(datos, f));
  return Describe(picked);
}

// The keys of the original Séneca document that the output may name.
struct SenecaKeys {
  std::map<std::string, std::pair<int, int>> slots;  // X_TRAMO -> start, end minutes
  std::set<std::string> units, rooms, employees, offers;
  std::set<std::pair<std::string, std::string>> subjects;  // (offer, subject)
  std::map<std::string, std::string> authorised_activity;  // authorisation -> activity
  std::string year, start, end;

  explicit SenecaKeys(const fs::path& file) {
    const Document doc = Document::Load(file);
    for (const Element& r : doc.Records("TRAMOS_HORARIOS")) {
      slots[r.DatoText(0)] = {std::stoi(r.DatoText(2)), std::stoi(r.DatoText(3))};
    }
    for (const Element& r : doc.Records("UNIDADES")) units.insert(r.DatoText(0));
    for (const Element& r : doc.Records("DEPENDENCIAS")) rooms.insert(r.DatoText(0));
    for (const Element& r : doc.Records("EMPLEADOS")) employees.insert(r.DatoText(0));
    for (const Element& r : doc.Records("CURSOS_DEL_CENTRO")) offers.insert(r.DatoText(0));
    for (const Element& r : doc.Records("AUTORIZACIONES")) {
      authorised_activity[r.DatoText(0)] = r.DatoText(1);
    }
    for (const Element& r : doc.Records("MATERIAS")) {
      const auto datos = DatosByName(r);
      subjects.insert({Field(datos, "X_OFERTAMATRIG"), Field(datos, "X_MATERIAOMG")});
    }
    for (const Element& section : doc.Sections()) {
      if (section.Attribute("seq") != "ANNO_ACADEMICO") continue;
      const auto datos = DatosByName(section);
      year = Field(datos, "C_ANNO");
      start = Field(datos, "F_INICIO");
      end = Field(datos, "F_FIN");
    }
  }
};

// The expected activities of every placed SOLUC row, worked out from the working
// tables the export left: one text per lesson, in the same form as the output's.
class Expectation {
 public:
  Expectation(const fs::path& ktemp, const SenecaKeys& seneca)
      : soluc_(ktemp / "SOLUC.DBF"),
        slots_(ktemp / "DIASHORAST.DBF"),
        groups_(ktemp / "GRUPOST.DBF"),
        assignments_(ktemp / "ASIGT.DBF"),
        names_(ktemp / "ASIGNOMT.DBF"),
        seneca_(seneca) {
    slot_of_ = slots_.FirstRows(
        [&](size_t r) { return slots_.Get(r, "DIHO") + "|" + slots_.Get(r, "MARCO"); });
    group_of_ = groups_.FirstRows([&](size_t r) { return groups_.Get(r, "ABREV"); });
    assignment_of_ = assignments_.FirstRows([&](size_t r) {
      return assignments_.Get(r, "CASIG") + "|" + assignments_.Get(r, "CGRUP");
    });
    name_of_ = names_.FirstRows([&](size_t r) { return names_.Get(r, "COD"); });
  }

  const DbfRows& soluc() const { return soluc_; }
  bool Placed(size_t row) const { return std::stoi("0" + soluc_.Get(row, "DIA")) != 0; }
  bool NonRegular(size_t row) const { return soluc_.Get(row, "ASIG").rfind('#', 0) == 0; }

  std::string Regular(size_t row) const {
    const std::string asig = soluc_.Get(row, "ASIG");
    const std::string grupo = soluc_.Get(row, "CODGRUPO");
    std::string day, slot, unit, offer, subject;
    if (auto s = Slot(row)) day = slots_.Get(*s, "DIA"), slot = slots_.Get(*s, "CODDIHO");
    if (auto it = assignment_of_.find(asig + "|" + grupo); it != assignment_of_.end()) {
      offer = assignments_.Get(it->second, "CLAVECURSO");
      subject = assignments_.Get(it->second, "CLAVE");
    }
    if (auto it = group_of_.find(grupo); it != group_of_.end()) {
      unit = groups_.Get(it->second, "CLAVE");
      if (Trim(offer).empty()) offer = groups_.Get(it->second, "CLAVECURSO");
    }
    std::string activity = Activity(row);
    if (Trim(activity).empty()) {
      if (auto it = name_of_.find(asig); it != name_of_.end()) {
        activity = names_.Get(it->second, "CODTAREA");
      }
    }
    if (Trim(activity).empty()) activity = "1";
    return Describe({{"N_DIASEMANA", day},
                     {"X_TRAMO", slot},
                     {"X_DEPENDENCIA", Trim(soluc_.Get(row, "AULA"))},
                     {"X_UNIDAD", unit},
                     {"X_OFERTAMATRIG", offer},
                     {"X_MATERIAOMG", subject},
                     {"X_ACTIVIDAD", activity}});
  }

  // The minutes come from the Séneca document itself, through the slot's key.
  std::string NonRegularActivity(size_t row) const {
    int minutes = 0;
    if (auto s = Slot(row)) {
      auto it = seneca_.slots.find(slots_.Get(*s, "CODDIHO"));
      if (it != seneca_.slots.end()) minutes = it->second.second - it->second.first;
    }
    return Describe({{"X_ACTIVIDAD", Activity(row)}, {"N_MINSEN", std::to_string(minutes)}});
  }

 private:
  std::optional<size_t> Slot(size_t row) const {
    const std::string diho = std::to_string(std::stoi(soluc_.Get(row, "DIA"))) +
                             std::to_string(std::stoi("0" + soluc_.Get(row, "HORA")));
    auto it = slot_of_.find(diho + "|" + soluc_.Get(row, "MARCO").substr(0, 1));
    if (it == slot_of_.end()) return std::nullopt;
    return it->second;
  }
  std::string Activity(size_t row) const {
    const std::string tarea = soluc_.Get(row, "TAREA");
    return tarea.rfind('#', 0) == 0 ? tarea.substr(1) : tarea;
  }

  DbfRows soluc_, slots_, groups_, assignments_, names_;
  const SenecaKeys& seneca_;
  std::map<std::string, size_t> slot_of_, group_of_, assignment_of_, name_of_;
};

struct Encoding {
  const char* name;
  const char* declared;  // nullptr: the sample as bundled (UTF-8)
};

void PrintTo(const Encoding& encoding, std::ostream* os) { *os << encoding.name; }

class RoundTrip : public ::testing::TestWithParam<Encoding> {
 protected:
  // The sample's Séneca document, re-encoded when the case asks for it.
  static std::string SenecaBytes(const Encoding& encoding) {
    std::string bytes = testing::ReadFile(kSample / "seneca.xml");
    if (!encoding.declared) return bytes;
    const std::string utf8_declaration = "encoding=\"UTF-8\"";
    const size_t at = bytes.find(utf8_declaration);
    if (at == std::string::npos) throw std::runtime_error("seneca.xml sin declaración UTF-8");
    bytes.replace(at, utf8_declaration.size(),
                  std::string("encoding=\"") + encoding.declared + "\"");
    return Utf8ToCp1252(bytes);
  }

  static std::string Declaration(const std::string& bytes) {
    return bytes.substr(0, bytes.find("?>") + 2);
  }

  int Cli(const std::vector<std::string>& args, std::string& out) {
    std::ostringstream o, e;
    const int code = RunCli(args, o, e);
    out = o.str();
    if (code != kExitOk) ADD_FAILURE() << "transtesmora " << args[0] << ": " << o.str() << e.str();
    return code;
  }

  // Export, timetable, import; the output document's path in `output_`.
  void RunPipeline(const std::string& seneca_bytes) {
    ASSERT_TRUE(fs::exists(kSeneMaterias)) << kSeneMaterias;
    fs::create_directories(ktemp_);
    seneca_ = dir_.Write("seneca/seneca.xml", seneca_bytes);
    fs::copy_file(kSample / "planificacion.xml", dir_ / "seneca/planificacion.xml");
    std::string marcos = Trim(testing::ReadFile(kSample / "marcos.txt"));
    marcos.erase(std::remove(marcos.begin(), marcos.end(), '\n'), marcos.end());
    marcos.erase(std::remove(marcos.begin(), marcos.end(), '\r'), marcos.end());

    std::string out;
    ASSERT_EQ(Cli({"exportar", "--ktemp", ktemp_.string(), "--seneca", seneca_.string(),
                   "--planificacion", (dir_ / "seneca/planificacion.xml").string(),
                   "--senematerias", kSeneMaterias.string(), "--niveles",
                   (kSample / "niveles.txt").string(), "--marcos", marcos},
                  out),
              kExitOk);

    // One session in eleven without a day, so that unplaced lessons are seen.
    const auto lessons = standin::PlanTimetable(ktemp_, stats_, 11);
    standin::WriteSoluc(ktemp_, lessons);
    ASSERT_GT(stats_.placed, 0u);
    ASSERT_GT(stats_.unplaced, 0u);

    ASSERT_EQ(Cli({"importar", "--ktemp", ktemp_.string(), "--seneca", seneca_.string()}, out),
              kExitOk);
    output_ = seneca_.parent_path() / "ResultadoTesmoraseneca.xml";
    EXPECT_NE(out.find("Documento generado: " + output_.string()), std::string::npos) << out;
    ASSERT_TRUE(fs::exists(output_));
  }

  testing::TempFolder dir_;
  fs::path ktemp_ = dir_ / "KTEMP";
  fs::path seneca_, output_;
  standin::PlanStats stats_;
};

// The teacher groups of a section: X_EMPLEADO and the described activities.
struct TeacherGroup {
  std::string seq, registros, employee;
  std::vector<std::string> activities;
  std::vector<std::map<std::string, std::string>> datos;
};

std::vector<TeacherGroup> Section(const Document& doc, const std::string& name, bool regular) {
  std::vector<TeacherGroup> groups;
  for (const Element& g : doc.Records(name)) {
    TeacherGroup t{g.Attribute("seq"), g.Attribute("registros"),
                   Field(DatosByName(g), "X_EMPLEADO")};
    for (const Element& a : g.Records()) {
      t.datos.push_back(DatosByName(a));
      t.activities.push_back(regular ? DescribeOutput(t.datos.back(), kRegularFields)
                                     : DescribeOutput(t.datos.back(), kNonRegularFields));
    }
    std::sort(t.activities.begin(), t.activities.end());
    groups.push_back(std::move(t));
  }
  return groups;
}

TEST_P(RoundTrip, SampleSchoolComesBackWithSenecaKeys) {
  const std::string seneca_bytes = SenecaBytes(GetParam());
  RunPipeline(seneca_bytes);
  if (HasFatalFailure()) return;

  // Well-formed, with the Séneca file's declaration and encoding; the input untouched.
  const std::string output_bytes = testing::ReadFile(output_);
  EXPECT_EQ(Declaration(output_bytes), Declaration(seneca_bytes));
  const Document doc = Document::Load(output_);
  EXPECT_EQ(doc.Encoding(), GetParam().declared ? GetParam().declared : "UTF-8");
  EXPECT_EQ(testing::ReadFile(seneca_), seneca_bytes);

  const SenecaKeys seneca(seneca_);
  const Expectation expect(ktemp_, seneca);
  const DbfRows teachers(ktemp_ / "PROFT.DBF");
  const DbfRows& soluc = expect.soluc();

  // Per teacher of PROFT, in its stored order: the placed lessons of its
  // abbreviation, split by the leading "#". Lessons without a day go nowhere.
  std::vector<std::vector<std::string>> regular(teachers.size()), non_regular(teachers.size());
  size_t unplaced = 0;
  for (size_t r = 0; r < soluc.size(); ++r) {
    if (!expect.Placed(r)) {
      ++unplaced;
      continue;
    }
    for (size_t t = 0; t < teachers.size(); ++t) {
      if (teachers.Get(t, "ABREV") != soluc.Get(r, "PROF")) continue;
      if (expect.NonRegular(r)) {
        non_regular[t].push_back(expect.NonRegularActivity(r));
      } else {
        regular[t].push_back(expect.Regular(r));
      }
    }
  }
  EXPECT_EQ(unplaced, stats_.unplaced);

  struct Case {
    const char* section;
    const char* prefix;
    bool regular;
    std::vector<std::vector<std::string>>& expected;
  };
  for (const Case& c :
       {Case{"HORARIOS_REGULARES", "HORARIO_REGULAR_PROFESOR_", true, regular},
        Case{"HORARIOS_NO_REGULARES", "HORARIO_NO_REGULAR_PROFESOR_", false, non_regular}}) {
    SCOPED_TRACE(c.section);
    const std::vector<TeacherGroup> groups = Section(doc, c.section, c.regular);
    ASSERT_EQ(groups.size(), teachers.size());
    size_t activities = 0;
    for (size_t t = 0; t < teachers.size(); ++t) {
      SCOPED_TRACE("profesor " + teachers.Get(t, "ABREV"));
      std::sort(c.expected[t].begin(), c.expected[t].end());
      EXPECT_EQ(groups[t].seq, c.prefix + std::to_string(t + 1));
      EXPECT_EQ(groups[t].employee, teachers.Get(t, "X_EMPLEADO"));
      EXPECT_EQ(groups[t].registros, std::to_string(groups[t].activities.size()));
      EXPECT_EQ(groups[t].activities, c.expected[t]);
      activities += groups[t].activities.size();
    }
    EXPECT_GT(activities, 0u);
  }
}

// Checks against the original Séneca document only: whatever the working tables
// hold, the output must name slots, units, subjects, rooms and staff that Séneca
// knows, with the slot's own times and the school year's dates.
TEST_P(RoundTrip, EveryKeyWrittenIsKnownToSeneca) {
  RunPipeline(SenecaBytes(GetParam()));
  if (HasFatalFailure()) return;
  const SenecaKeys seneca(seneca_);
  const Document doc = Document::Load(output_);

  EXPECT_EQ(doc.FirstDataBlockChildText().substr(0, 4), seneca.year);
  size_t teaching = 0;
  for (const char* section : {"HORARIOS_REGULARES", "HORARIOS_NO_REGULARES"}) {
    for (const TeacherGroup& g : Section(doc, section, true)) {
      EXPECT_TRUE(seneca.employees.count(g.employee)) << g.seq << ": " << g.employee;
    }
  }
  for (const TeacherGroup& g : Section(doc, "HORARIOS_REGULARES", true)) {
    for (const auto& a : g.datos) {
      SCOPED_TRACE(g.seq + " " + DescribeOutput(a, kRegularFields));
      const std::string slot = Field(a, "X_TRAMO");
      auto found = seneca.slots.find(slot);
      ASSERT_NE(found, seneca.slots.end()) << "X_TRAMO desconocido: " << slot;
      EXPECT_EQ(Field(a, "N_HORINI"), std::to_string(found->second.first));
      EXPECT_EQ(Field(a, "N_HORFIN"), std::to_string(found->second.second));
      const std::string day = Field(a, "N_DIASEMANA");
      EXPECT_TRUE(day >= "1" && day <= "5" && day.size() == 1) << day;
      const std::string unit = Field(a, "X_UNIDAD");
      EXPECT_TRUE(unit.empty() || seneca.units.count(unit)) << "X_UNIDAD desconocida";
      const std::string room = Field(a, "X_DEPENDENCIA");
      EXPECT_TRUE(room.empty() || seneca.rooms.count(room)) << "X_DEPENDENCIA desconocida";
      const std::string offer = Field(a, "X_OFERTAMATRIG");
      EXPECT_TRUE(offer.empty() || seneca.offers.count(offer)) << "oferta desconocida";
      // Teaching a subject (activity 1) names a subject of its offer and a unit.
      // Other regular activities carry their activity code where the subject goes
      // (the export stores it as the assignment's subject key), so only their
      // offer is checked.
      if (Field(a, "X_ACTIVIDAD") == "1") {
        ++teaching;
        EXPECT_TRUE(seneca.subjects.count({offer, Field(a, "X_MATERIAOMG")}))
            << "materia desconocida en esa oferta";
        EXPECT_FALSE(unit.empty());
      }
      // An hour-origin authorisation, where written, is Séneca's for this activity.
      if (auto it = a.find("X_ORIHORACTETP"); it != a.end() && !Trim(it->second).empty()) {
        auto known = seneca.authorised_activity.find(it->second);
        ASSERT_NE(known, seneca.authorised_activity.end()) << "autorización desconocida";
        EXPECT_EQ(known->second, Field(a, "X_ACTIVIDAD"));
      }
      EXPECT_EQ(Field(a, "F_INICIO"), seneca.start);
      EXPECT_EQ(Field(a, "F_FIN"), seneca.end);
    }
  }
  EXPECT_GT(teaching, 0u);
}

INSTANTIATE_TEST_SUITE_P(Muestra, RoundTrip,
                         ::testing::Values(Encoding{"utf8", nullptr},
                                           Encoding{"windows1252", "windows-1252"}),
                         tt::testing::CaseName());

}  // namespace
}  // namespace tt::cli
