// The import on a generated school, N times a large one (about 4,000 lessons at
// N = 1). The time per run should grow linearly with the number of lessons: every
// look-up is indexed, nothing rescans a table per lesson.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "import/import_run.h"

namespace {

namespace fs = std::filesystem;

// Each scale unit adds 80 teachers and 40 groups; every teacher gets 50 SOLUC rows, so scale 1
// writes 80 × 50 = 4,000 lessons and scale 10 writes 40,000.
constexpr int kTeachersPerUnit = 80;
constexpr int kLessonsPerTeacher = 50;
constexpr int kGroupsPerUnit = 40;
constexpr int kSubjects = 30;
constexpr int kDays = 5;
constexpr int kSlotsPerDay = 7;

// Answers the file dialog with the Séneca file and ignores everything else.
class QuietPerson : public tt::Interlocutor {
 public:
  explicit QuietPerson(fs::path seneca) : seneca_(std::move(seneca)) {}
  void Message(const std::string&) override {}
  // Every confirmation is answered yes, so no question stops the run.
  bool Confirm(const std::string&, const std::string&) override { return true; }
  std::optional<fs::path> ChooseFile(tt::DocumentKind) override { return seneca_; }

 private:
  fs::path seneca_;
};

using Row = std::vector<std::pair<const char*, std::string>>;

// Creates the table even when `rows` is empty, so tables that stay empty still exist in the
// folder; each row is appended, filled field by field, then posted.
void Fill(const fs::path& folder, const tt::TableLayout& layout, const std::vector<Row>& rows) {
  tt::Table table = tt::Table::Create(folder, layout);
  for (const Row& row : rows) {
    table.Append();
    for (const auto& [field, value] : row) table.SetText(field, value);
    table.Post();
  }
  table.Close();
}

// A code made of a prefix and a number ("S12").
std::string Code(const char* prefix, long long n) {
  std::string code(prefix);
  code += std::to_string(n);
  return code;
}
std::string Subject(int s) { return Code("S", s); }
std::string Group(int g) { return Code("G", g); }

// Everything but SOLUC: teachers, groups, subjects, assignments, slots, dates and
// the hour-origin catalogues.
void WriteWorkingTables(const fs::path& ktemp, int scale) {
  std::vector<Row> teachers, groups, subjects, offers, assignments, slots;
  // Teachers are P0 to P(80·scale−1); their employee numbers start at 100000.
  for (int t = 0; t < kTeachersPerUnit * scale; ++t) {
    teachers.push_back({{"ABREV", Code("P", t)},
                        {"X_EMPLEADO", std::to_string(100000 + t)},
                        {"F_TOMAPOS", "01/09/2008"}});
  }
  for (int g = 0; g < kGroupsPerUnit * scale; ++g) {
    // Four consecutive groups share one offer: G0–G3 get C0, G4–G7 get C1.
    const std::string offer = Code("C", g / 4);
    groups.push_back({{"ABREV", Group(g)}, {"CLAVE", Code("U", g)}, {"CLAVECURSO", offer}});
    for (int s = 0; s < kSubjects; ++s) {
      if (s % 3 == 0) continue;  // a third of the lessons fall back to ASIGNOMT2
      // The level is 10 + s % 4, so only levels 10 to 13 occur, the same four that the
      // authorisations below cover.
      assignments.push_back({{"CASIG", Subject(s)},
                             {"CGRUP", Group(g)},
                             {"CLAVE", Code("M", s)},
                             {"CLAVECURSO", offer},
                             {"X_NIVCONPAGLEG", std::to_string(10 + s % 4)}});
    }
    // Offers are written only for the first group of each four, so each offer code gets its 30
    // subject rows once.
    if (g % 4 == 0) {
      for (int s = 0; s < kSubjects; ++s) {
        offers.push_back({{"COD", Subject(s)}, {"MATERIA", Code("M", s)}, {"OFERTAMATRI", offer}});
      }
    }
  }
  for (int s = 0; s < kSubjects; ++s) subjects.push_back({{"COD", Subject(s)}});
  // The guard-duty subject that SOLUC's guard rows name in ASIG.
  subjects.push_back({{"COD", "#GUARDIA"}, {"CODTAREA", "#GUARDIA"}});
  for (int d = 1; d <= kDays; ++d) {
    for (int h = 1; h <= kSlotsPerDay; ++h) {
      // Slot h runs from 8:00 plus h−1 hours for 55 minutes: h = 1 gives 08:00–08:55, h = 7 gives
      // 14:00–14:55. DIHO joins single digits, so day 2 slot 3 is "23".
      const int start = 480 + 60 * (h - 1);
      auto time = [](int m) {
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", m / 60, m % 60);
        return std::string(text);
      };
      slots.push_back({{"DIHO", std::to_string(d) + std::to_string(h)},
                       {"CODDIHO", Code("T", h)},
                       {"DIA", std::to_string(d)},
                       {"HORA", std::to_string(h)},
                       {"HORADESDE", time(start)},
                       {"HORAHASTA", time(start + 55)},
                       {"MINUTOS", "55"},
                       {"MARCO", "0"}});
    }
  }
  Fill(ktemp, tt::layouts::Profesores(), teachers);
  Fill(ktemp, tt::layouts::Grupos(), groups);
  Fill(ktemp, tt::layouts::Cursos(), {});
  Fill(ktemp, tt::layouts::Aulas(), {});
  Fill(ktemp, tt::layouts::AsigNom(), subjects);
  Fill(ktemp, tt::layouts::AsigNom2(), offers);
  Fill(ktemp, tt::layouts::Asignaciones(), assignments);
  Fill(ktemp, tt::layouts::DiasHoras(), slots);
  // One school year whose CURSOANNO agrees with C_ANNO in the Séneca document written by
  // BM_Import.
  Fill(ktemp, tt::layouts::Periodos(),
       {{{"CURSOANNO", "2008"}, {"F_INICIO", "15/09/2008"}, {"F_FIN", "22/06/2009"}}});
  Fill(ktemp, tt::layouts::Origenes(), {{{"X_CATORIHOR", "3"}, {"C_ORIHOR", "01"}}});
  Fill(ktemp, tt::layouts::CursosNiveles(), {});
  std::vector<Row> authorisations;
  // One authorisation per level 10 to 13, with X_ORIHORACTETP 710 to 713.
  for (int level = 10; level < 14; ++level) {
    authorisations.push_back({{"X_ORIHORACTETP", std::to_string(700 + level)},
                              {"X_ACTIVIDAD", "1"},
                              {"X_CATORIHOR", "3"},
                              {"X_NIVCONPAGLEG", std::to_string(level)}});
  }
  Fill(ktemp, tt::layouts::Autorizaciones(), authorisations);
}

// SOLUC: every teacher's lessons, a tenth of them guard duties, a few without a
// day; rows of teachers interleaved as a timetabling program leaves them.
size_t WriteSoluc(const fs::path& ktemp, int scale) {
  // A fixed seed makes the rows of each scale identical across runs. Draws happen in the braced
  // list's left-to-right order (day, hour, subject, group, room), so reordering fields changes the
  // data.
  std::mt19937 random(12345);
  std::vector<Row> rows;
  const int teachers = kTeachersPerUnit * scale;
  // Lesson index outside and teacher inside, so consecutive rows belong to different teachers.
  for (int k = 0; k < kLessonsPerTeacher; ++k) {
    for (int t = 0; t < teachers; ++t) {
      // k = 9, 19, 29, 39, 49 are guards (5 of 50); k = 24 and 49 get day 0 (2 of 50). At k = 49 a
      // row is both.
      const bool guard = k % 10 == 9;
      const int day = k % 25 == 24 ? 0 : 1 + static_cast<int>(random() % kDays);
      rows.push_back(
          {{"PROF", Code("P", t)},
           {"DIA", std::to_string(day)},
           {"HORA", std::to_string(1 + random() % kSlotsPerDay)},
           {"MARCO", "0"},
           {"ASIG", guard ? "#GUARDIA" : Subject(static_cast<int>(random() % kSubjects))},
           {"TAREA", guard ? "#9" : ""},
           {"CODGRUPO", Group(static_cast<int>(random() % (kGroupsPerUnit * scale)))},
           {"AULA", Code("A", random() % 60)},
           {"CCONCIERTO", k % 2 == 0 ? "01" : ""}});
    }
  }
  Fill(ktemp, tt::layouts::Soluc(), rows);
  return rows.size();
}

// The tables and the Séneca document are built once, before the timed loop, under a folder per
// scale that is first cleared of anything a previous run left.
void BM_Import(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const fs::path root = fs::temp_directory_path() / ("tt-bench-import-" + std::to_string(scale));
  fs::remove_all(root);
  fs::create_directories(root / "KTEMP");
  WriteWorkingTables(root / "KTEMP", scale);
  const size_t lessons = WriteSoluc(root / "KTEMP", scale);
  const fs::path seneca = root / "centro.xml";
  // A minimal Séneca document holding only the year, 2008.
  std::ofstream(seneca) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SERVICIO><BLOQUE_DATOS>"
                           "<grupo_datos seq=\"CURSO\"><dato nombre_dato=\"C_ANNO\">2008</dato>"
                           "</grupo_datos></BLOQUE_DATOS></SERVICIO>";

  tt::ImportSettings settings;
  settings.working_folder = root / "KTEMP";
  // Each iteration gets a fresh person and session but reads the same KTEMP tables.
  for (auto _ : state) {
    QuietPerson person(seneca);
    tt::SessionState session;
    tt::RunResult result = tt::RunImport(person, session, settings);
    if (result.outcome != tt::RunOutcome::Completed) {
      // Breaking still reaches the folder removal after the loop.
      state.SkipWithError(result.error.c_str());
      break;
    }
  }
  // The lesson count is the N that Complexity(oN) fits against.
  state.SetComplexityN(static_cast<int64_t>(lessons));
  state.counters["lecciones"] = static_cast<double>(lessons);
  state.counters["lecciones/s"] = benchmark::Counter(static_cast<double>(lessons),
                                                     benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(root);
}

// Scales 1, 2, 5 and 10 give 4,000, 8,000, 20,000 and 40,000 lessons.
BENCHMARK(BM_Import)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
