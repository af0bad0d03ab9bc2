/*
 * Rejects bad inputs before any dialog: a Séneca document without time-frame records, a planning
 * document holding the time-frame section, a missing subject catalogue or one lacking a field the
 * export reads, and a damaged saved-codings table. Export tables already present are locked. Each
 * failure is a RunError naming the file.
 */
#include "export/export_checks.h"

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "exchange/error.h"
#include "exchange/file_lock.h"
#include "exchange/path_text.h"
#include "exchange/table_files.h"
#include "exchange/table_layouts.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Jornada;

// The first section of every planning document; a Séneca document has none.
const std::string kFirstTeacherSection = std::string(planning::Profesor::kSectionPrefix) + "1";

// Matches on each section's seq attribute; a planning document is recognised by its first teacher
// section, the prefix followed by 1.
bool HasSection(const Document& document, const std::string& name) {
  for (const Element& section : document.Sections()) {
    if (section.Attribute("seq") == name) return true;
  }
  return false;
}

void RequirePlanningDocument(const CompactDocument& planificacion) {
  bool seneca = false;
  // One section whose seq is the Séneca time-frame section is enough to reject the document.
  for (size_t s = 0; s < planificacion.SectionCount(); ++s) {
    seneca = seneca || planificacion.Seq(s) == Jornada::kSection;
  }
  if (seneca) {
    throw RunError("El documento elegido como de PLANIFICACIÓN es un documento de SÉNECA",
                   FileContext(planificacion.file()));
  }
}

}  // namespace

void RequireTimeFrames(const Document& seneca) {
  if (!seneca.Records(Jornada::kSection).empty()) return;
  // This is reached only when there are no time-frame records: a teacher section 1 picks the
  // wrong-document message over the missing-frames one.
  if (HasSection(seneca, kFirstTeacherSection)) {
    throw RunError("El documento elegido como de SÉNECA es un documento de PLANIFICACIÓN",
                   FileContext(seneca.file()));
  }
  throw RunError(
      std::string("El documento de Séneca no tiene Marcos Horarios (") + Jornada::kSection + ")",
      FileContext(seneca.file(), Jornada::kSection));
}

Table OpenSubjectCatalogue(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload keeps a failing status query from throwing; any failure counts as not
  // found.
  if (!std::filesystem::is_regular_file(file, ec)) {
    throw RunError("No se encuentra el catálogo de materias SENEMATERIAS.DBF",
                   {PathText(file), layouts::SeneMaterias().name});
  }
  Table catalogue = Table::Open(file, OpenMode::Shared);
  // The first missing field of the three is the one named in the error.
  for (std::string_view field : {SENEMATERIAS::NOMBRE, SENEMATERIAS::COD, SENEMATERIAS::CODLARGO}) {
    if (!catalogue.HasField(field)) {
      throw RunError("Al catálogo de materias SENEMATERIAS.DBF le falta un campo",
                     {PathText(file), layouts::SeneMaterias().name, -1, std::string(field)});
    }
  }
  return catalogue;
}

void CheckExportInputs(const Document& seneca, const CompactDocument& planificacion,
                       const Workspace& tables, const std::filesystem::path& senematerias) {
  RequireTimeFrames(seneca);
  RequirePlanningDocument(planificacion);
  OpenSubjectCatalogue(senematerias);
  // Opened and dropped unchanged: a damaged or held file is reported now.
  if (std::optional<std::filesystem::path> saved =
          FindTableFile(tables.folder(), layouts::Cursos2().name)) {
    Table::Open(*saved);
  }
  // Only export tables already in the working folder are locked; absent ones are skipped.
  for (const TableLayout* layout : layouts::ExportTables()) {
    if (std::optional<std::filesystem::path> file = FindTableFile(tables.folder(), layout->name)) {
      LockTableFile(*file);
    }
  }
}

}  // namespace tt
