// What every export step works with: the Séneca document, the tables of this run,
// the person, and where passed-over records are noted. The run owns all of it and
// calls the steps in their fixed order.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/diagnostics.h"
#include "exchange/document.h"
#include "exchange/run_result.h"
#include "exchange/workspace.h"
#include "export/export_interlocutor.h"

namespace tt {

struct ExportContext {
  const Document& seneca;
  Workspace& tables;  // staged: later steps read what earlier ones wrote
  ExportInterlocutor& person;
  Diagnostics& diagnostics;
  SessionState& session;  // chosen paths; dialog_repeated
  std::filesystem::path senematerias;
  // Where CURSOST2 lives: the working folder, or a copy's folder for a dry run.
  std::filesystem::path saved_codings;
  // The rows of each table as last reported, for the run's report; none when null.
  std::vector<TableCount>* counts = nullptr;
};

// The common converter loop: calls `row` for each record of `section` in document
// order whose number of datos is at least `min_datos`; the others are noted as
// passed over. `number` counts records from 1, for messages.
void ForEachRecord(ExportContext& ctx, std::string_view section, size_t min_datos,
                   const std::function<void(const Element& record, long number)>& row);

// A decimal integer read from `document` (optional sign, surrounding spaces allowed). Anything
// else, the empty text included, is a RunError naming the document, section, record, field and
// value.
long long ParseInteger(const Document& document, std::string_view text, std::string_view section,
                       long record, std::string_view field);
// The same for a value of the document `file`.
long long ParseInteger(const std::filesystem::path& file, std::string_view text,
                       std::string_view section, long record, std::string_view field);

// One progress line: "TABLA: n filas". The count also goes to ctx.counts, where a
// table reported again (a later step adding rows) keeps its place and takes the
// new number.
void ReportRows(ExportContext& ctx, std::string_view table, size_t rows);

}  // namespace tt
