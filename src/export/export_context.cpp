/*
 * Shared helpers for the export steps. A record loop skips short records with a diagnostic, and an
 * integer parser turns any bad value into a RunError with its location. A progress reporter also
 * keeps the run's per-table row counts.
 */
#include "export/export_context.h"

#include <algorithm>
#include <charconv>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"

namespace tt {

void ForEachRecord(ExportContext& ctx, std::string_view section, size_t min_datos,
                   const std::function<void(const Element& record, long number)>& row) {
  long number = 0;
  for (const Element& record : ctx.seneca.Records(section)) {
    // The number counts every record, skipped ones included, so it matches the record's position
    // in its section.
    ++number;
    if (record.DatoCount() < min_datos) {
      ctx.diagnostics.Add(std::string(section),
                          "registros con menos de " + std::to_string(min_datos) + " datos",
                          "registro " + std::to_string(number));
      continue;
    }
    row(record, number);
  }
}

long long ParseInteger(const Document& document, std::string_view text, std::string_view section,
                       long record, std::string_view field) {
  return ParseInteger(document.file(), text, section, record, field);
}

long long ParseInteger(const std::filesystem::path& file, std::string_view text,
                       std::string_view section, long record, std::string_view field) {
  std::string trimmed = AllTrim(text);
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  // from_chars rejects a leading plus, so one is stepped over; " +42 " trims to "+42" and parses
  // as 42.
  if (begin != end && *begin == '+') ++begin;
  long long value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The ptr != end check rejects trailing text such as "12a", which from_chars alone would read as
  // 12.
  if (trimmed.empty() || ec != std::errc() || ptr != end) {
    throw RunError("Se esperaba un número entero", {PathText(file), std::string(section), record,
                                                    std::string(field), Cp1252ToUtf8(text)});
  }
  return value;
}

void ReportRows(ExportContext& ctx, std::string_view table, size_t rows) {
  if (ctx.counts) {
    auto same = std::find_if(ctx.counts->begin(), ctx.counts->end(),
                             [&](const TableCount& c) { return c.table == table; });
    if (same == ctx.counts->end()) {
      ctx.counts->push_back({std::string(table), rows});
    } else {
      same->rows = rows;
    }
  }
  // The progress line is sent even when counts is null.
  ctx.person.Progress(std::string(table) + ": " + std::to_string(rows) +
                      (rows == 1 ? " fila" : " filas"));
}

}  // namespace tt
