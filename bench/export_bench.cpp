// The whole export run on invented schools of growing size. Scale 1 is a large
// school (160 teachers, 60 groups, about 4,000 weekly lessons); the times of the
// scales should grow in proportion to the scale. Each run starts from an empty
// working folder; writing the documents is not timed.
//
//   tt_export_bench --benchmark_filter=ExportRun
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/interlocutor.h"
#include "exchange/run_result.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "export/export_run.h"
#include "schoolgen/school_builder.h"
#include "schoolgen/school_writer.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own under the temporary folder, removed with its contents.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::random_device rd;
    do {
      path_ = fs::temp_directory_path() / (prefix + std::to_string(rd()));
    } while (!fs::create_directory(path_));
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The person at the screen: chooses the two documents, gives every course the
// level and number the generator meant for it, and takes the first two frames.
class BenchPerson : public tt::Interlocutor {
 public:
  BenchPerson(fs::path seneca, fs::path planificacion,
              std::map<std::string, std::pair<std::string, std::string>> levels)
      : seneca_(std::move(seneca)),
        planificacion_(std::move(planificacion)),
        levels_(std::move(levels)) {}

  void Message(const std::string&) override {}
  bool Confirm(const std::string&, const std::string&) override { return false; }
  std::optional<fs::path> ChooseFile(tt::DocumentKind kind) override {
    return kind == tt::DocumentKind::Seneca ? seneca_ : planificacion_;
  }
  tt::CourseDialogEnd EditCourses(tt::CourseEditor& editor, bool) override {
    if (editor.HasSavedCodings()) editor.DeleteSavedCodings();
    for (size_t i = 0; i < editor.RowCount(); ++i) {
      auto it = levels_.find(editor.Row(i).clave);
      if (it == levels_.end()) continue;
      editor.SetNivel(i, it->second.first);
      editor.SetCurso(i, it->second.second);
    }
    return editor.ConfirmComplete() ? tt::CourseDialogEnd::Ok : tt::CourseDialogEnd::Closed;
  }
  std::vector<size_t> ChooseFrames(const std::vector<tt::TimeFrame>& frames) override {
    return frames.size() >= 2 ? std::vector<size_t>{0, 1} : std::vector<size_t>{0};
  }

 private:
  fs::path seneca_;
  fs::path planificacion_;
  std::map<std::string, std::pair<std::string, std::string>> levels_;
};

// The documents of one school size, written once.
struct SchoolFiles {
  explicit SchoolFiles(double scale) : folder("tt-bench-centro-") {
    const tt::schoolgen::School school = tt::schoolgen::BuildSchool(scale);
    tt::schoolgen::WriteSchool(school, folder.path());
    for (const tt::schoolgen::Course& c : school.courses) levels[c.key] = {c.nivel, c.curso};
    tt::Table::Create(folder.path(), tt::layouts::SeneMaterias()).Close();
    lessons = tt::schoolgen::WeeklyLessons(school);
  }
  ScratchFolder folder;
  std::map<std::string, std::pair<std::string, std::string>> levels;
  size_t lessons = 0;
};

void BM_ExportRun(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  const SchoolFiles files(scale);
  BenchPerson person(files.folder.path() / "seneca.xml", files.folder.path() / "planificacion.xml",
                     files.levels);
  std::optional<ScratchFolder> work;
  for (auto _ : state) {
    state.PauseTiming();
    work.reset();
    work.emplace("tt-bench-ktemp-");
    tt::SessionState session;
    const tt::ExportSettings settings{work->path(), files.folder.path() / "SENEMATERIAS.DBF"};
    state.ResumeTiming();
    const tt::RunResult result = tt::RunExport(person, session, settings);
    if (result.outcome != tt::RunOutcome::Completed) {
      state.SkipWithError(("la exportación no terminó: " + result.error).c_str());
      break;
    }
  }
  state.counters["escala"] = scale;
  state.counters["sesiones"] = static_cast<double>(files.lessons);
  state.counters["sesiones/s"] = benchmark::Counter(static_cast<double>(files.lessons),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Scales in tenths: 0.5, 1, 2, 5 and 10 times a large school.
BENCHMARK(BM_ExportRun)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
