// The bundled sample school must stay usable for a full round trip, and keep the
// situations it exists to show.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "exchange/cp1252.h"
#include "exchange/document.h"
#include "school_consistency.h"
#include "support/temp_folder.h"

namespace tt::testing {
namespace {

// Folder of the sample school, set by the build.
const std::filesystem::path kSample = TT_SAMPLE_DIR;

// Names from the first column of the catalogue, converted to Windows-1252 so they compare with the
// document's text; comment and blank lines and lines without a tab are skipped, so the header name
// also lands in the set.
std::set<std::string> CatalogueNames() {
  std::ifstream in(TT_SENEMATERIAS_SOURCE, std::ios::binary);
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.find('\t') == std::string::npos) continue;
    names.insert(Utf8ToCp1252(line.substr(0, line.find('\t'))));
  }
  return names;
}

TEST(SampleData, FilesFitTogether) {
  // CheckSchool returns one line per problem, so each becomes its own failure.
  std::vector<std::string> problems =
      CheckSchool(kSample / "seneca.xml", kSample / "planificacion.xml", kSample / "niveles.txt");
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(SampleData, SenecaShowsTheCasesTheExportHandles) {
  Document doc = Document::Load(kSample / "seneca.xml");
  // First dato of the first section is the school year.
  EXPECT_EQ(doc.Sections().at(0).DatoText(0), "2026");
  EXPECT_EQ(doc.Records("JORNADAS_ESCOLARES").size(), 2u);
  EXPECT_EQ(doc.Records("EMPLEADOS").size(), 45u);
  EXPECT_EQ(doc.Records("DEPENDENCIAS").size(), 30u);
  EXPECT_EQ(doc.Records("UNIDADES").size(), 20u);
  EXPECT_EQ(doc.Records("CURSOS_DEL_CENTRO").size(), 15u);

  // Three people share the initials AGL; one has no second surname.
  std::map<std::string, int> initials;
  int without_second = 0;
  for (const Element& r : doc.Records("EMPLEADOS")) {
    // Initials from the first character of datos 3, 4 and 5; with an empty dato 5 the initials
    // have only two letters and count apart.
    initials[r.DatoText(3).substr(0, 1) + r.DatoText(4).substr(0, 1) +
             r.DatoText(5).substr(0, 1)]++;
    without_second += r.DatoText(5).empty();
  }
  EXPECT_EQ(initials["AGL"], 3);
  EXPECT_EQ(without_second, 1);

  // Some subjects are in the catalogue, a few are not (their codes are made up).
  std::set<std::string> catalogue = CatalogueNames(), outside;
  for (const Element& r : doc.Records("MATERIAS")) {
    // The subject name sits at dato 1 or dato 2 depending on which order the record uses, the same
    // two orders CheckSubjects requires.
    std::string name = r.PruebaNombreDato(1, "D_MATERIAC") ? r.DatoText(1) : r.DatoText(2);
    if (!catalogue.count(name)) outside.insert(name);
  }
  EXPECT_EQ(outside.size(), 3u);

  int flagged = 0;
  // Activities marked N; the test needs both marked and unmarked ones, hence strictly between zero
  // and the total.
  for (const Element& r : doc.Records("ACTIVIDADES")) flagged += r.DatoText(0) == "N";
  EXPECT_GT(flagged, 0);
  EXPECT_LT(flagged, static_cast<int>(doc.Records("ACTIVIDADES").size()));
}

TEST(SampleData, PlanningShowsTheCasesTheExportHandles) {
  Document seneca = Document::Load(kSample / "seneca.xml");
  std::set<std::string> staff, non_regular;
  for (const Element& r : seneca.Records("EMPLEADOS")) staff.insert(r.DatoText(0));
  for (const Element& r : seneca.Records("ACTIVIDADES")) {
    if (r.DatoText(0) == "N") non_regular.insert(r.DatoText(1));
  }
  std::set<std::string> origins_with_authorisation = {"01", "02", "04", "05"};

  Document planning = Document::Load(kSample / "planificacion.xml");
  int unknown = 0, hash_activities = 0, regular_activities = 0, unauthorised = 0;
  std::set<std::string> sections;
  std::map<std::pair<std::string, std::string>, int> teachers_per_subject_and_unit;
  for (const Element& section : planning.Sections()) {
    sections.insert(section.DatoText(0));
    // Sections whose teacher key (dato 0) is not among the Séneca employees.
    if (!staff.count(section.DatoText(0))) ++unknown;
    for (const Element& r : section.Records()) {
      const std::string activity = r.DatoText(12);
      // Duties with an activity marked N in ACTIVIDADES.
      if (non_regular.count(activity)) ++hash_activities;
      // Duties that are neither lessons (activity 1) nor activities marked N.
      if (activity != "1" && !non_regular.count(activity)) ++regular_activities;
      // Duties whose origin (dato 10) is 03.
      if (r.DatoText(10) == "03") ++unauthorised;
      // Lessons counted per subject (dato 1) and unit (dato 4), to find a subject and unit taught
      // by more than one teacher.
      if (activity == "1") teachers_per_subject_and_unit[{r.DatoText(1), r.DatoText(4)}]++;
    }
  }
  EXPECT_EQ(unknown, 2);
  // 46 distinct teacher keys, two of them unknown to Séneca.
  EXPECT_EQ(sections.size(), 46u);
  EXPECT_GT(hash_activities, 0);
  EXPECT_GT(regular_activities, 0);
  EXPECT_GT(unauthorised, 0);
  int shared = 0;
  for (const auto& [key, count] : teachers_per_subject_and_unit) shared += count > 1;
  EXPECT_GE(shared, 1);
  // A teacher Séneca knows has no section in the planning document.
  int missing = 0;
  for (const std::string& key : staff) missing += !sections.count(key);
  EXPECT_EQ(missing, 1);
}

}  // namespace
}  // namespace tt::testing

namespace tt::testing {
namespace {

// Whole file as bytes, so the texts written back are unchanged apart from the one replacement.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Breakage {
  const char* file;
  std::string from, to;
  // The case passes when any problem line contains this text.
  const char* expected;  // part of a problem line
};

// The check above is only worth something if it notices broken references.
TEST(SampleData, ConsistencyCheckNoticesBrokenReferences) {
  // Each case changes one text in one file: an unknown course for a subject, a session pattern
  // with a letter, an unknown unit, a section renamed out of sequence, a course dropped from the
  // levels file, and two courses given the same base.
  const std::vector<Breakage> cases = {
      {"seneca.xml", "<dato nombre_dato=\"X_OFERTAMATRIG\">6104</dato>\n      </grupo_datos>",
       "<dato nombre_dato=\"X_OFERTAMATRIG\">9999</dato>\n      </grupo_datos>", "curso"},
      {"planificacion.xml", "<dato nombre_dato=\"T_SESIONES\">1111</dato>",
       "<dato nombre_dato=\"T_SESIONES\">11a1</dato>", "sesiones"},
      {"planificacion.xml", "<dato nombre_dato=\"X_UNIDAD\">71002</dato>",
       "<dato nombre_dato=\"X_UNIDAD\">79999</dato>", "unidad"},
      {"planificacion.xml", "seq=\"PROFESOR_2\"", "seq=\"PROFESOR_02\"", "otro nombre"},
      {"niveles.txt", "6142;FPB;2\n", "", "todos los cursos"},
      {"niveles.txt", "6114;BHCS;2", "6114;BHCS;1", "base repetida"},
  };
  for (const Breakage& c : cases) {
    TempFolder folder;
    for (const char* name : {"seneca.xml", "planificacion.xml", "niveles.txt"}) {
      std::string text = ReadText(kSample / name);
      // Only the named file is changed; the other two are copied as they are, so the problem must
      // come from that change.
      if (std::string(name) == c.file) {
        size_t at = text.find(c.from);
        // If the sample no longer holds the text, the case would test nothing, so it stops here.
        ASSERT_NE(at, std::string::npos) << c.from;
        // Only the first occurrence is replaced.
        text.replace(at, c.from.size(), c.to);
      }
      folder.Write(name, text);
    }
    std::vector<std::string> problems =
        CheckSchool(folder / "seneca.xml", folder / "planificacion.xml", folder / "niveles.txt");
    bool found = false;
    for (const std::string& p : problems) found |= p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.from << " -> " << c.to;
  }
}

}  // namespace
}  // namespace tt::testing
