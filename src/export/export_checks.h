// What the export can tell is wrong before it asks the person anything. The run
// calls CheckExportInputs right after both files are chosen, so that a wrong,
// damaged or half-copied file, or a table held by another program, is reported
// before the person types every level and chooses the frames. The steps that
// meet the same faults later still report them with the same texts.
#pragma once

#include <filesystem>

#include "exchange/compact_document.h"
#include "exchange/document.h"
#include "exchange/table.h"
#include "exchange/workspace.h"

namespace tt {

// Both documents are already loaded (so well formed). Throws RunError naming the
// file when the Séneca document offers no time frames (or is a planning
// document), when the planning document is a Séneca one, when the subject
// catalogue is missing or damaged, when the saved codings (CURSOST2) are damaged
// or held, or when a table the export will replace is held by another program.
void CheckExportInputs(const Document& seneca, const CompactDocument& planificacion,
                       const Workspace& tables, const std::filesystem::path& senematerias);

// The time frames of the Séneca document; a document without them is a RunError
// (the planning document, chosen by mistake, is named as such).
void RequireTimeFrames(const Document& seneca);

// The subject catalogue, open for reading; a missing file, or one without the
// fields the export reads, is a RunError naming it.
Table OpenSubjectCatalogue(const std::filesystem::path& file);

}  // namespace tt
