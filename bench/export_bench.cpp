// The whole export run on invented schools of growing size. Scale 1 is a large
// school (160 teachers, 60 groups, about 4,000 weekly lessons); the times of the
// scales should grow in proportion to the scale. Each run starts from an empty
// working folder; writing the documents is not timed.
//
//   tt_export_bench --benchmark_filter=ExportRun
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "exchange/run_result.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "export/export_run.h"
#include "schoolgen/school_builder.h"
#include "schoolgen/school_writer.h"

namespace {

namespace fs = std::filesystem;

using tt::bench::ScratchFolder;

// The documents of one school size, written once.
struct SchoolFiles {
  explicit SchoolFiles(double scale) : folder("tt-bench-centro-") {
    const tt::schoolgen::School school = tt::schoolgen::BuildSchool(scale);
    tt::schoolgen::WriteSchool(school, folder.path());
    tt::Table::Create(folder.path(), tt::layouts::SeneMaterias()).Close();
    lessons = tt::schoolgen::WeeklyLessons(school);
  }
  ScratchFolder folder;
  size_t lessons = 0;
};

void BM_ExportRun(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0)) / 10.0;
  const SchoolFiles files(scale);
  tt::bench::GeneratedSchoolPerson person(files.folder.path());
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
