// The export with one fuzzed document, the other taken from the sample school, and
// the dialogs answered as the batch tool answers them. The first byte chooses which
// document is fuzzed: even the Séneca document, odd the planning document.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "cli/batch_interlocutor.h"
#include "export/export_run.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  if (size == 0) return 0;
  const fs::path root = tt::fuzz::ScratchFolder("export");
  const fs::path documents = root / "documentos";
  const fs::path ktemp = root / "KTEMP";
  static const bool prepared = [&] {
    fs::create_directories(documents);
    fs::copy_file(tt::fuzz::SampleFile("seneca.xml"), documents / "seneca.xml");
    fs::copy_file(tt::fuzz::SampleFile("planificacion.xml"), documents / "planificacion.xml");
    return true;
  }();
  (void)prepared;
  tt::fuzz::ClearFolder(documents, {"seneca.xml", "planificacion.xml"});
  tt::fuzz::ClearFolder(ktemp);

  const bool planning = (data[0] & 1) != 0;
  const fs::path fuzzed = documents / "entrada.xml";
  tt::fuzz::WriteBytes(fuzzed, data + 1, size - 1);
  const fs::path seneca = planning ? documents / "seneca.xml" : fuzzed;
  const fs::path planificacion = planning ? fuzzed : documents / "planificacion.xml";

  tt::cli::BatchInterlocutor person(tt::fuzz::SampleAnswers(seneca, planificacion),
                                    tt::fuzz::Sink(), tt::fuzz::Sink());
  tt::SessionState session;
  tt::fuzz::RequireNoUnexpectedError(
      tt::RunExport(person, session, {ktemp, tt::fuzz::SubjectCatalogue()}));
  return 0;
}
