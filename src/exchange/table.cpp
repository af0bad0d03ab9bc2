// Table life cycle, navigation and the record cycle. Look-ups and their indexes
// live in table_lookup.cpp, field conversions in table_fields.cpp.
#include "exchange/table.h"

#include <algorithm>
#include <utility>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/field_value.h"
#include "exchange/file_lock.h"
#include "exchange/path_text.h"
#include "exchange/table_files.h"
#include "exchange/table_index.h"
#include "exchange/text_helpers.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

// Maps a logical field to its dBase column: integer, floating-point and logical fields get fixed
// shapes, and only a text field takes its width from the spec. For example, a Text spec of width
// 40 gives C(40), while a width of 0 or 255 is a RunError naming the table and the field.
DbfField FieldOf(const FieldSpec& spec, const std::string& table) {
  switch (spec.type) {
    case FieldType::Integer:
      return {spec.name, 'N', 11, 0};
    case FieldType::Float:
      return {spec.name, 'N', 20, 4};
    case FieldType::Logical:
      return {spec.name, 'L', 1, 0};
    case FieldType::Text:
      break;
  }
  if (spec.width < 1 || spec.width > 254) {
    ErrorContext context;
    context.section = table;
    context.field = spec.name;
    throw RunError("El campo " + spec.name + " de la tabla " + table +
                       " tiene una anchura no válida: " + std::to_string(spec.width),
                   context);
  }
  // The width has already been checked to lie between 1 and 254, so it fits the byte-sized width.
  return {spec.name, 'C', static_cast<uint8_t>(spec.width), 0};
}

// The file to open: the path itself, or a .DBF of the same name in other letters.
fs::path ExistingTableFile(const fs::path& file) {
  // The error_code overload turns a failing check into false rather than an exception, so the
  // case-insensitive search below still gets its chance.
  std::error_code error;
  if (fs::exists(file, error)) return file;
  // Only a path ending in .DBF, in any letter case, is looked for by its stem; any other missing
  // path goes straight to the RunError.
  if (UpperAscii(PathText(file.extension())) == ".DBF") {
    if (auto found = FindTableFile(file.parent_path(), PathText(file.stem()))) return *found;
  }
  throw RunError("No existe la tabla " + UpperAscii(PathText(file.stem())), FileContext(file));
}

}  // namespace

Table::Table() = default;

// std::exchange leaves the source with a default State: closed, with no lock, rows or indexes.
Table::Table(Table&& other) noexcept : state_(std::exchange(other.state_, State{})) {}

// The old state is overwritten without Close, so its stored but unwritten rows and its lock go
// with it.
Table& Table::operator=(Table&& other) noexcept {
  state_ = std::exchange(other.state_, State{});
  return *this;
}

Table::~Table() = default;

// The lock is taken before reading, so a table held by another program fails before its contents
// are loaded; a Shared open reads without locking.
Table Table::Open(const fs::path& file, OpenMode mode, Sync sync) {
  Table table;
  table.state_.sync = sync;
  table.state_.path = ExistingTableFile(file);
  if (mode == OpenMode::Exclusive) table.state_.lock = LockTableFile(table.state_.path);
  DbfTable contents = ReadDbfTable(table.state_.path);
  table.state_.fields = std::move(contents.fields);
  table.state_.rows = std::move(contents.rows);
  // The table is marked open only at the end, so if locking or reading throws, the half-built
  // table is destroyed closed.
  table.state_.open = true;
  return table;
}

Table Table::Create(const fs::path& folder, const TableLayout& layout, Sync sync) {
  const std::string name = UpperAscii(layout.name);
  // Any slash, backslash or colon is refused, so that the file stays inside `folder`.
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos)
    throw RunError("El nombre de tabla \"" + layout.name + "\" no es válido");
  std::vector<DbfField> fields;
  // Every field is converted before anything is deleted, so a bad width leaves the folder
  // untouched.
  for (const FieldSpec& spec : layout.fields) fields.push_back(FieldOf(spec, name));
  DeleteTableFiles(folder, name);
  const fs::path file = folder / (name + ".DBF");
  WriteDbfTable(file, fields, DbfRows(fields.size()), sync);
  // Reopening exclusively gives back a table that holds the lock and whose state is read back from
  // the file just written.
  return Open(file, OpenMode::Exclusive, sync);
}

void Table::Close() {
  if (!state_.open) return;
  // The state is taken out before writing, so the table is closed even when the write throws; a
  // record still in the buffer leaves with it unposted.
  State closing = std::exchange(state_, State{});
  state_.path = closing.path;  // still names the table in later messages
  // With nothing stored since opening, the file is not rewritten.
  if (!closing.dirty) return;
  // Windows cannot rename over a file that an open handle holds.
  if (!FileLock::HeldFileCanMove()) closing.lock.reset();
  WriteDbfTable(closing.path, closing.fields, closing.rows, closing.sync);
}

std::string Table::name() const { return UpperAscii(PathText(state_.path.stem())); }

bool Table::HasField(std::string_view field) const {
  return std::any_of(state_.fields.begin(), state_.fields.end(),
                     [&](const DbfField& f) { return EqualsIgnoreCase(f.name, field); });
}

// A linear, case-insensitive search; among names that differ only in case, the first field wins.
size_t Table::FieldIndex(std::string_view field) const {
  RequireOpen();
  for (size_t i = 0; i < state_.fields.size(); ++i)
    if (EqualsIgnoreCase(state_.fields[i].name, field)) return i;
  Fail("La tabla " + name() + " no tiene el campo " + std::string(field), field);
}

FieldRef Table::Field(std::string_view field) const {
  const size_t index = FieldIndex(field);
  // Moving the table moves the fields vector without reallocating its elements, so this address
  // still matches after a move.
  return FieldRef(index, &state_.fields[index]);
}

size_t Table::FieldIndex(FieldRef field) const {
  RequireOpen();
  // Both the range and the address are checked: a FieldRef from another table with the same layout
  // has a valid index but points into that table's vector.
  if (field.index_ >= state_.fields.size() || field.field_ != &state_.fields[field.index_])
    Fail("Un campo buscado en otra tabla no vale para la tabla " + name());
  return field.index_;
}

void Table::RequireOpen() const {
  if (!state_.open) Fail("La tabla " + name() + " no está abierta");
}

void Table::Fail(const std::string& message, std::string_view field, std::string_view value) const {
  ErrorContext context = FileContext(state_.path, name());
  context.field = field;
  context.value = Cp1252ToUtf8(value);
  // The record is reported one-based, and only when a stored row is current; a record being
  // appended has no number yet. For example, current 0 is reported as record 1.
  if (state_.open && state_.current < state_.rows.size() && state_.cycle != Cycle::Insert)
    context.record = static_cast<long>(state_.current + 1);
  throw RunError(message, context);
}

// --- Navigation --------------------------------------------------------------

void Table::First() {
  RequireOpen();
  // A record being appended or edited is posted or dropped before moving.
  StorePending();
  if (!state_.filter_field) {
    state_.current = 0;
    return;
  }
  const RowList& rows = FilterRows();
  // An empty filter list puts the table at the end, which is what Eof reports.
  state_.current = rows.empty() ? state_.rows.size() : rows.front();
}

void Table::Next() {
  RequireOpen();
  StorePending();
  if (state_.current >= state_.rows.size()) return;
  if (!state_.filter_field) {
    ++state_.current;
    return;
  }
  const RowList& rows = FilterRows();
  // The position in the filter list after the current row; when it equals the list size there is
  // no later match, and the table goes to the end.
  const size_t next = rows.PositionAfter(state_.current);
  state_.current = next == rows.size() ? state_.rows.size() : rows[next];
}

bool Table::Eof() const { return state_.current >= state_.rows.size(); }

void Table::GoTo(size_t row) {
  RequireOpen();
  StorePending();
  // Row RecordCount() is accepted and means the end; only rows past it are refused.
  if (row > state_.rows.size())
    Fail("La tabla " + name() + " no tiene el registro " + std::to_string(row + 1));
  state_.current = row;
}

void Table::SetFilter(std::string_view field, std::string_view value) {
  RequireOpen();
  StorePending();
  const size_t index = FieldIndex(field);
  // The look-up is run only for its checks and to build the index; the filter is stored only after
  // it passes.
  RowsWhere(state_.fields[index].name, {std::string(value)});  // rejects a value that cannot match
  state_.filter_field = index;
  state_.filter_value = value;
  First();
}

// The current row is not moved; the next First or Next sees every row again.
void Table::ClearFilter() { state_.filter_field.reset(); }

const RowList& Table::FilterRows() const {
  // This reuses the look-up index on the filter field, so each step is a hash look-up rather than
  // a scan.
  return RowsWhere(state_.fields[*state_.filter_field].name, {state_.filter_value});
}

// --- Record cycle ------------------------------------------------------------

void Table::Append() {
  RequireOpen();
  StorePending();
  for (const DbfField& f : state_.fields)
    if (!IsWritableField(f))
      Fail("La tabla " + name() + " no se puede modificar: su campo " + f.name +
               " es de solo lectura",
           f.name);
  // A new record starts with every field empty; while no field is set, navigating away drops it.
  state_.buffer.assign(state_.fields.size(), std::string());
  state_.buffer_touched = false;
  state_.cycle = Cycle::Insert;
}

void Table::Edit() {
  RequireOpen();
  // Calling Edit again while a record is already being appended or edited keeps the buffer as it
  // is.
  if (state_.cycle != Cycle::Browse) return;
  if (Eof()) Fail("La tabla " + name() + " no tiene registro actual que modificar");
  for (const DbfField& f : state_.fields)
    if (!IsWritableField(f))
      Fail("La tabla " + name() + " no se puede modificar: su campo " + f.name +
               " es de solo lectura",
           f.name);
  state_.buffer = state_.rows.Row(state_.current);
  state_.buffer_touched = false;
  state_.cycle = Cycle::Edit;
}

void Table::Post() {
  RequireOpen();
  if (state_.cycle == Cycle::Insert) {
    state_.rows.Append(state_.buffer);
    // The appended row becomes current; Reindex receives no earlier values because the row had no
    // key before.
    state_.current = state_.rows.size() - 1;
    Reindex(state_.current, nullptr);
    state_.dirty = true;
  } else if (state_.cycle == Cycle::Edit && !state_.rows.RowEquals(state_.current, state_.buffer)) {
    std::vector<std::string> before;
    // The old values are copied only when some index must drop the row's old key.
    if (!state_.indexes.empty()) before = state_.rows.Row(state_.current);
    state_.rows.Replace(state_.current, state_.buffer);
    Reindex(state_.current, &before);
    state_.dirty = true;
  }
  Cancel();
}

void Table::Cancel() {
  state_.cycle = Cycle::Browse;
  state_.buffer.clear();
  state_.buffer_touched = false;
}

void Table::StorePending() {
  if (state_.cycle == Cycle::Browse) return;
  if (state_.buffer_touched)
    Post();
  else
    Cancel();
}

}  // namespace tt
