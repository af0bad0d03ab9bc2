// The import on a fuzzed SOLUC, against the working tables the sample school
// exports (made once per process). The import reads the tables and writes only its
// output document, so each input starts from the same folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/batch_interlocutor.h"
#include "export/export_run.h"
#include "fuzz_support.h"
#include "import/import_run.h"

namespace {
namespace fs = std::filesystem;

// The static in LLVMFuzzerTestOneInput builds this once per process: it exports the sample school
// into KTEMP, so every input imports against the same working tables, and it records which entries
// that export produced.
struct Fixture {
  fs::path documents, ktemp, seneca;
  std::vector<std::string> tables;  // the exported working folder's entries

  Fixture() {
    const fs::path root = tt::fuzz::ScratchFolder("import");
    documents = root / "seneca";
    ktemp = root / "KTEMP";
    fs::create_directories(documents);
    fs::create_directories(ktemp);
    seneca = documents / "seneca.xml";
    fs::copy_file(tt::fuzz::SampleFile("seneca.xml"), seneca);
    const fs::path planificacion = documents / "planificacion.xml";
    fs::copy_file(tt::fuzz::SampleFile("planificacion.xml"), planificacion);

    tt::cli::BatchInterlocutor person(tt::fuzz::SampleAnswers(seneca, planificacion),
                                      tt::fuzz::Sink(), tt::fuzz::Sink());
    tt::SessionState session;
    // Without a completed export there are no tables to import against, so any other outcome
    // aborts before fuzzing starts.
    const tt::RunResult result =
        tt::RunExport(person, session, {ktemp, tt::fuzz::SubjectCatalogue()});
    if (result.outcome != tt::RunOutcome::Completed) {
      std::fprintf(stderr, "the sample school does not export: %s\n", result.error.c_str());
      std::abort();
    }
    // Only the names listed here survive Clean; any entry the import adds later is removed.
    for (const fs::directory_entry& entry : fs::directory_iterator(ktemp)) {
      tables.push_back(entry.path().filename().string());
    }
  }

  // Brings both folders back to their state right after the export: the Séneca folder keeps only
  // the two sample documents, and KTEMP keeps only the entries the export made.
  void Clean() const {
    tt::fuzz::ClearFolder(documents, {"seneca.xml", "planificacion.xml"});
    for (const fs::directory_entry& entry : fs::directory_iterator(ktemp)) {
      const std::string name = entry.path().filename().string();
      if (std::find(tables.begin(), tables.end(), name) == tables.end()) {
        fs::remove_all(entry.path());
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the export runs only once; Clean before and after each input removes what earlier
  // inputs left behind.
  static const Fixture fixture;
  fixture.Clean();
  // The input becomes SOLUC.DBF among the exported tables and replaces any file of that name.
  tt::fuzz::WriteBytes(fixture.ktemp / "SOLUC.DBF", data, size);

  // Only the Séneca document is answered; every other answer keeps its default.
  tt::cli::BatchAnswers answers;
  answers.seneca = fixture.seneca;
  tt::cli::BatchInterlocutor person(answers, tt::fuzz::Sink(), tt::fuzz::Sink());
  tt::SessionState session;
  tt::fuzz::RequireNoUnexpectedError(tt::RunImport(person, session, {fixture.ktemp}));
  fixture.Clean();
  return 0;
}
