// Look-ups on a Table through the indexes of table_index.h, built on first use
// and kept right as rows are appended and edited.
#include <algorithm>

#include "exchange/field_value.h"
#include "exchange/table.h"
#include "exchange/table_index.h"
#include "exchange/text_helpers.h"

namespace tt {

// Looks first for an index already stored under this exact spelling. Otherwise it splits the text
// on ';', trims each name and maps it to a field number. An index with the same field numbers is
// reused and learns the new spelling, so "CURSO;GRUPO" and "CURSO; GRUPO" share one index. Only
// when none matches is a new index built.
Table::Index& Table::IndexFor(std::string_view field_list) const {
  RequireOpen();
  for (const std::unique_ptr<Index>& index : state_.indexes)
    for (const std::string& spelling : index->spellings)
      if (spelling == field_list) return *index;
  std::vector<size_t> fields;
  size_t start = 0;
  while (true) {
    // find returns npos when there is no further ';', and min turns that into the end of the text,
    // so the last name, or the only one, is taken whole.
    const size_t end = std::min(field_list.find(';', start), field_list.size());
    fields.push_back(FieldIndex(AllTrim(field_list.substr(start, end - start))));
    if (end == field_list.size()) break;
    start = end + 1;
  }
  for (const std::unique_ptr<Index>& index : state_.indexes) {
    if (index->fields != fields) continue;
    index->spellings.emplace_back(field_list);
    return *index;
  }
  auto index = std::make_unique<Index>();
  index->fields = std::move(fields);
  index->spellings.emplace_back(field_list);
  // Reserves room for up to one key per row, the case where every row has a different key.
  index->rows.reserve(state_.rows.size());
  for (size_t row = 0; row < state_.rows.size(); ++row)
    index->ListOf(index->KeyOfRow(state_.rows, row)).PushBack(row);
  // The index is held through a unique_ptr, so the returned reference survives later growth of the
  // vector.
  state_.indexes.push_back(std::move(index));
  return *state_.indexes.back();
}

// `before` is null for a row just appended.
void Table::Reindex(size_t row, const std::vector<std::string>* before) {
  // Every index built so far is updated. Indexes not yet built pick up the row when IndexFor
  // builds them.
  for (const std::unique_ptr<Index>& index : state_.indexes) {
    const std::string key = index->KeyOfRow(state_.rows, row);
    if (before == nullptr) {
      // An appended row has the highest row number, so pushing it to the back keeps the list
      // ascending.
      index->ListOf(key).PushBack(row);  // the last row: order is kept
      continue;
    }
    // The old key is rebuilt from the row's values before the edit. When the edit left this
    // index's fields unchanged, the row stays where it is.
    const std::string old_key = index->KeyOfValues(*before);
    if (old_key == key) continue;
    index->Erase(old_key, row);
    index->Insert(key, row);
  }
}

const RowList& Table::RowsWhere(std::string_view fields,
                                const std::vector<std::string>& values) const {
  static const RowList kNone;
  const Index& index = IndexFor(fields);
  // A value is needed for each indexed field. "CURSO;GRUPO" with one value fails here.
  if (values.size() != index.fields.size())
    Fail("La búsqueda en la tabla " + name() + " por " + std::string(fields) + " necesita " +
         std::to_string(index.fields.size()) + " valores y recibe " +
         std::to_string(values.size()));
  std::vector<std::string> wanted;
  for (size_t i = 0; i < values.size(); ++i) {
    const DbfField& f = state_.fields[index.fields[i]];
    // The search value goes through WantedValue with the field's definition before the key is
    // built; a value marked matches_nothing returns the shared empty list at once.
    FieldValue value = WantedValue(f, values[i]);
    if (value.problem != FieldProblem::kNone)
      Fail("El valor buscado en el campo " + f.name + " de la tabla " + name() + " " +
               ProblemText(value.problem),
           f.name, values[i]);
    if (value.matches_nothing) return kNone;
    wanted.push_back(std::move(value.text));
  }
  // Built with Index::Key like the stored keys, so equal values give equal keys.
  const std::string key =
      Index::Key(index.fields, [&](size_t i) -> std::string_view { return wanted[i]; });
  const auto found = index.rows.find(std::string_view(key));
  // The reference points either to the static empty list or to the index's own list.
  return found == index.rows.end() ? kNone : found->second;
}

// Returns the front of the ascending list, which is the lowest-numbered matching row.
std::optional<size_t> Table::FindFirst(std::string_view fields,
                                       const std::vector<std::string>& values) const {
  const RowList& rows = RowsWhere(fields, values);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

bool Table::Locate(std::string_view fields, const std::vector<std::string>& values) {
  RequireOpen();
  // StorePending runs before the search, so whatever it stores is already in the rows and indexes
  // the look-up uses.
  StorePending();
  const std::optional<size_t> row = FindFirst(fields, values);
  // When nothing matches, the current row stays where it was and the method returns false.
  if (row) state_.current = *row;
  return row.has_value();
}

}  // namespace tt
