/*
 * Gives the fuzz targets a scratch folder per process under the system's temporary folder, helpers
 * that empty folders and write input bytes, paths to the sample school's files, the batch answers
 * built from them, a check on a run's result, and an output stream that drops everything. The
 * scratch path lives in one function-local static. ScratchFolder fills it on its first call and
 * registers its removal at normal exit, so every later call returns that same folder whatever
 * target name it passes.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <system_error>

namespace tt::fuzz {
namespace fs = std::filesystem;

namespace {

// Stays empty until ScratchFolder first sets it; RemoveScratch relies on that emptiness to tell
// that there is nothing to remove.
fs::path& ScratchPath() {
  static fs::path path;
  return path;
}

void RemoveScratch() {
  // The error_code overload keeps a failed removal from throwing while the process is exiting.
  std::error_code ignored;
  if (!ScratchPath().empty()) fs::remove_all(ScratchPath(), ignored);
}

// Accepts and drops every character: overflow reports success for each one and xsputn claims all n
// written, so a stream over this buffer never enters a failed state.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

const fs::path& ScratchFolder(std::string_view target) {
  fs::path& path = ScratchPath();
  if (path.empty()) {
    // The process id keeps two processes of the same target apart, and whatever an earlier process
    // left under that name is removed first.
    path = fs::temp_directory_path() /
           ("tt-fuzz-" + std::string(target) + "-" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    // Registered only once, because this branch runs only while the path is still empty.
    std::atexit(RemoveScratch);
  }
  return path;
}

void ClearFolder(const fs::path& folder, std::initializer_list<std::string_view> keep) {
  fs::create_directories(folder);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    bool kept = false;
    // Only the entry's file name is compared, so a kept name protects only an entry directly
    // inside folder.
    for (std::string_view k : keep) kept = kept || name == k;
    if (!kept) fs::remove_all(entry.path());
  }
}

void WriteBytes(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // If the bytes on disk differed from the input, the run would test other bytes than the fuzzer
  // recorded, so any stream failure stops the process.
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::abort();
  }
}

fs::path SampleFile(std::string_view name) { return fs::path(TT_SAMPLE_DIR) / name; }

fs::path SubjectCatalogue() { return TT_SENEMATERIAS_FILE; }

cli::BatchAnswers SampleAnswers(const fs::path& seneca, const fs::path& planificacion) {
  cli::BatchAnswers answers;
  answers.seneca = seneca;
  answers.planificacion = planificacion;
  answers.niveles = SampleFile("niveles.txt");
  answers.recuperar = true;
  std::ifstream in(SampleFile("marcos.txt"));
  std::string line;
  std::getline(in, line);
  std::string key;
  // The appended comma flushes the last key. Spaces and carriage returns are dropped and empty
  // keys are skipped, so a first line "A, B,,C\r" gives A, B and C; later lines are never read.
  for (char c : line + ",") {
    if (c == ',') {
      if (!key.empty()) answers.marcos.push_back(key);
      key.clear();
    } else if (c != ' ' && c != '\r') {
      key += c;
    }
  }
  return answers;
}

void RequireNoUnexpectedError(const RunResult& result) {
  // Completed runs and failures with any other message pass; only a failure whose text holds this
  // phrase aborts.
  if (result.outcome == RunOutcome::Failed &&
      result.error.find("Error inesperado") != std::string::npos) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    std::abort();
  }
}

std::ostream& Sink() {
  static NullBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

}  // namespace tt::fuzz
