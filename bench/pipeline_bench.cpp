// The main job end to end on invented schools 1, 10 and 100 times a large one
// (scale 1: 160 teachers, 60 groups, about 4,000 weekly lessons): the export of the
// two documents into the working tables, a timetable from the stand-in (SOLUC), and
// the import of SOLUC into the document for Séneca. The core is called directly,
// as the desktop program does, with a scripted person who takes the courses'
// levels from the generated levels file and the first two time frames offered.
//
// Time: the wall-clock time of export + timetable + import is the benchmark's time
// (manual timing, one iteration); each stage is also a counter in seconds. Making
// and writing the school's documents is not timed.
//
// Peak memory: ru_maxrss only grows over a process's life, so every size runs in a
// child process of its own (fork), and "pico_MiB" is that child's ru_maxrss as
// wait4 reports it: the most the three stages held resident at once. The peak so
// far is also read after the export and after the timetable, which tells which
// stage sets it. A forked child starts as a copy of this parent, so the figures
// include what the parent had resident at the fork: "base_MiB", a few MiB, never
// the school's data, because another child writes the documents beforehand. Each
// child's address space is capped at kAddressLimit, so a runaway run fails with a
// clear error instead of crowding a shared machine. POSIX only.
//
//   tt_pipeline_bench                                   all three sizes (100x: minutes)
//   tt_pipeline_bench --benchmark_filter='Pipeline/1/'  only 1x
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_support.h"
#include "exchange/executable_folder.h"
#include "exchange/run_result.h"
#include "export/export_interlocutor.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "schoolgen/school_builder.h"
#include "schoolgen/school_writer.h"
#include "timetable.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr rlim_t kAddressLimit = rlim_t{6} << 30;  // 6 GiB of address space per child

using tt::bench::ScratchFolder;

// What a child sends back through its pipe; plain bytes, fixed size.
struct Report {
  bool ok = false;
  double export_s = 0, timetable_s = 0, import_s = 0;
  uint64_t lessons = 0, placed = 0, unplaced = 0, output_bytes = 0;
  long peak_after_export_kib = 0, peak_after_timetable_kib = 0;  // ru_maxrss so far
  char error[512] = {};
};

void SetError(Report& report, const std::string& text) {
  std::snprintf(report.error, sizeof report.error, "%s", text.c_str());
}

long PeakSoFarKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `work` in a child process and returns its report with the child's peak
// resident memory in KiB.
Report InChild(const std::function<void(Report&)>& work, long& peak_kib) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("no se pudo crear la tubería");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("no se pudo crear el proceso hijo");
  if (child == 0) {
    close(pipe_ends[0]);
    const rlimit limit{kAddressLimit, kAddressLimit};
    setrlimit(RLIMIT_AS, &limit);
    Report report;
    try {
      work(report);
    } catch (const std::exception& e) {
      report.ok = false;
      SetError(report, e.what());
    }
    const ssize_t written = write(pipe_ends[1], &report, sizeof report);
    _exit(written == static_cast<ssize_t>(sizeof report) ? 0 : 1);
  }
  close(pipe_ends[1]);
  Report report;
  size_t got = 0;
  while (got < sizeof report) {
    const ssize_t n =
        read(pipe_ends[0], reinterpret_cast<char*>(&report) + got, sizeof report - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  peak_kib = usage.ru_maxrss;
  if (got != sizeof report) {
    report = Report{};
    SetError(report, "el proceso hijo terminó sin informe (estado " + std::to_string(status) + ")");
  }
  return report;
}

void WriteSchoolFiles(double scale, const fs::path& folder, Report& report) {
  const tt::schoolgen::School school = tt::schoolgen::BuildSchool(scale);
  tt::schoolgen::WriteSchool(school, folder);
  report.lessons = tt::schoolgen::WeeklyLessons(school);
  report.ok = true;
}

void RunPipeline(const fs::path& school, const fs::path& ktemp, const fs::path& catalogue,
                 Report& report) {
  tt::bench::GeneratedSchoolPerson person(school);
  tt::SessionState session;

  auto start = Clock::now();
  const tt::RunResult exported = tt::RunExport(person, session, {ktemp, catalogue});
  report.export_s = Since(start);
  report.peak_after_export_kib = PeakSoFarKib();
  if (exported.outcome != tt::RunOutcome::Completed) {
    return SetError(report, "la exportación no terminó: " + exported.error);
  }

  start = Clock::now();
  standin::PlanStats stats;
  const std::vector<standin::Lesson> lessons = standin::PlanTimetable(ktemp, stats);
  standin::WriteSoluc(ktemp, lessons);
  report.timetable_s = Since(start);
  report.peak_after_timetable_kib = PeakSoFarKib();
  report.placed = stats.placed;
  report.unplaced = stats.unplaced;

  start = Clock::now();
  const tt::RunResult imported = tt::RunImport(person, session, {ktemp});
  report.import_s = Since(start);
  if (imported.outcome != tt::RunOutcome::Completed) {
    return SetError(report, "la importación no terminó: " + imported.error);
  }
  report.output_bytes = fs::file_size(imported.output);
  report.ok = true;
}

void BM_Pipeline(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  const fs::path catalogue = tt::ExecutableFolder() / "SENEMATERIAS.DBF";
  if (!fs::exists(catalogue)) {
    state.SkipWithError(("falta el catálogo de materias " + catalogue.string()).c_str());
    return;
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  const long base_kib = self.ru_maxrss;

  ScratchFolder school("tt-bench-centro-");
  long peak_kib = 0;
  const Report written =
      InChild([&](Report& r) { WriteSchoolFiles(scale, school.path(), r); }, peak_kib);
  if (!written.ok) {
    state.SkipWithError(written.error);
    return;
  }

  Report run;
  for (auto _ : state) {
    ScratchFolder ktemp("tt-bench-ktemp-");
    run = InChild([&](Report& r) { RunPipeline(school.path(), ktemp.path(), catalogue, r); },
                  peak_kib);
    if (!run.ok) {
      state.SkipWithError(run.error);
      return;
    }
    state.SetIterationTime(run.export_s + run.timetable_s + run.import_s);
  }
  state.counters["escala"] = scale;
  state.counters["sesiones"] = static_cast<double>(written.lessons);
  state.counters["colocadas"] = static_cast<double>(run.placed);
  state.counters["sin_colocar"] = static_cast<double>(run.unplaced);
  state.counters["export_s"] = run.export_s;
  state.counters["horario_s"] = run.timetable_s;
  state.counters["import_s"] = run.import_s;
  state.counters["salida_MiB"] = static_cast<double>(run.output_bytes) / (1 << 20);
  state.counters["pico_MiB"] = static_cast<double>(peak_kib) / 1024;
  state.counters["pico_tras_export_MiB"] = static_cast<double>(run.peak_after_export_kib) / 1024;
  state.counters["pico_tras_horario_MiB"] =
      static_cast<double>(run.peak_after_timetable_kib) / 1024;
  state.counters["base_MiB"] = static_cast<double>(base_kib) / 1024;
}

BENCHMARK(BM_Pipeline)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
