// Table life cycle, navigation and the record cycle. Look-ups and their indexes
// live in table_lookup.cpp, field conversions in table_fields.cpp.
#include "exchange/table.h"

#include <algorithm>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/field_value.h"
#include "exchange/file_lock.h"
#include "exchange/path_text.h"
#include "exchange/table_files.h"
#include "exchange/table_index.h"
#include "exchange/text_helpers.h"
#include "exchange/workspace.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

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
  return {spec.name, 'C', static_cast<uint8_t>(spec.width), 0};
}

// The file to open: the path itself, or a .DBF of the same name in other letters.
fs::path ExistingTableFile(const fs::path& file) {
  std::error_code error;
  if (fs::exists(file, error)) return file;
  if (UpperAscii(PathText(file.extension())) == ".DBF") {
    if (auto found = FindTableFile(file.parent_path(), PathText(file.stem()))) return *found;
  }
  throw RunError("No existe la tabla " + UpperAscii(PathText(file.stem())), FileContext(file));
}

}  // namespace

Table::Table() = default;

Table::Table(Table&& other) noexcept { *this = std::move(other); }

Table& Table::operator=(Table&& other) noexcept {
  if (this == &other) return *this;
  try {
    Close();
  } catch (...) {
  }
  path_ = std::move(other.path_);
  lock_ = std::move(other.lock_);
  fields_ = std::move(other.fields_);
  rows_ = std::move(other.rows_);
  current_ = other.current_;
  state_ = other.state_;
  buffer_ = std::move(other.buffer_);
  buffer_touched_ = other.buffer_touched_;
  dirty_ = other.dirty_;
  open_ = other.open_;
  filter_field_ = other.filter_field_;
  filter_value_ = std::move(other.filter_value_);
  indexes_ = std::move(other.indexes_);
  other.open_ = false;
  other.dirty_ = false;
  other.state_ = State::Browse;
  return *this;
}

Table::~Table() {
  try {
    Close();
  } catch (...) {
  }
}

Table Table::Open(const fs::path& file, OpenMode mode) {
  Table table;
  table.path_ = ExistingTableFile(file);
  if (mode == OpenMode::Exclusive) table.lock_ = LockTableFile(table.path_);
  DbfContents contents = ReadDbf(table.path_);
  table.fields_ = std::move(contents.fields);
  table.rows_ = std::move(contents.rows);
  table.open_ = true;
  return table;
}

Table Table::Create(const fs::path& folder, const TableLayout& layout) {
  const std::string name = UpperAscii(layout.name);
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos)
    throw RunError("El nombre de tabla \"" + layout.name + "\" no es válido");
  std::vector<DbfField> fields;
  for (const FieldSpec& spec : layout.fields) fields.push_back(FieldOf(spec, name));
  DeleteTableFiles(folder, name);
  const fs::path file = folder / (name + ".DBF");
  WriteDbf(file, fields, {});
  return Open(file, OpenMode::Exclusive);
}

void Table::Close() {
  if (!open_) return;
  const bool write = dirty_;
  std::unique_ptr<FileLock> lock = std::move(lock_);
  std::vector<std::vector<std::string>> rows = std::move(rows_);
  open_ = false;
  dirty_ = false;
  state_ = State::Browse;
  buffer_.clear();
  current_ = 0;
  filter_field_.reset();
  indexes_.clear();
#ifdef _WIN32
  lock.reset();  // Windows cannot rename over a file that an open handle holds
#endif
  if (write) WriteDbf(path_, fields_, rows);
}

std::string Table::name() const { return UpperAscii(PathText(path_.stem())); }

bool Table::HasField(std::string_view field) const {
  return std::any_of(fields_.begin(), fields_.end(),
                     [&](const DbfField& f) { return EqualsIgnoreCase(f.name, field); });
}

size_t Table::FieldIndex(std::string_view field) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (EqualsIgnoreCase(fields_[i].name, field)) return i;
  Fail("La tabla " + name() + " no tiene el campo " + std::string(field), field);
}

void Table::RequireOpen() const {
  if (!open_) Fail("La tabla " + name() + " no está abierta");
}

void Table::Fail(const std::string& message, std::string_view field, std::string_view value) const {
  ErrorContext context = FileContext(path_, name());
  context.field = field;
  context.value = Cp1252ToUtf8(value);
  if (open_ && current_ < rows_.size() && state_ != State::Insert)
    context.record = static_cast<long>(current_ + 1);
  throw RunError(message, context);
}

// --- Navigation --------------------------------------------------------------

void Table::First() {
  RequireOpen();
  StorePending();
  if (!filter_field_) {
    current_ = 0;
    return;
  }
  const std::vector<size_t>& rows = FilterRows();
  current_ = rows.empty() ? rows_.size() : rows.front();
}

void Table::Next() {
  RequireOpen();
  StorePending();
  if (current_ >= rows_.size()) return;
  if (!filter_field_) {
    ++current_;
    return;
  }
  const std::vector<size_t>& rows = FilterRows();
  const auto next = std::upper_bound(rows.begin(), rows.end(), current_);
  current_ = next == rows.end() ? rows_.size() : *next;
}

bool Table::Eof() const { return current_ >= rows_.size(); }

void Table::GoTo(size_t row) {
  RequireOpen();
  StorePending();
  if (row > rows_.size())
    Fail("La tabla " + name() + " no tiene el registro " + std::to_string(row + 1));
  current_ = row;
}

void Table::SetFilter(std::string_view field, std::string_view value) {
  RequireOpen();
  StorePending();
  const size_t index = FieldIndex(field);
  RowsWhere(fields_[index].name, {std::string(value)});  // rejects a value that cannot match
  filter_field_ = index;
  filter_value_ = value;
  First();
}

void Table::ClearFilter() { filter_field_.reset(); }

const std::vector<size_t>& Table::FilterRows() const {
  return RowsWhere(fields_[*filter_field_].name, {filter_value_});
}

// --- Record cycle ------------------------------------------------------------

void Table::Append() {
  RequireOpen();
  StorePending();
  for (const DbfField& f : fields_)
    if (!IsWritableField(f))
      Fail("La tabla " + name() + " no se puede modificar: su campo " + f.name +
               " es de solo lectura",
           f.name);
  buffer_.assign(fields_.size(), std::string());
  buffer_touched_ = false;
  state_ = State::Insert;
}

void Table::Edit() {
  RequireOpen();
  if (state_ != State::Browse) return;
  if (Eof()) Fail("La tabla " + name() + " no tiene registro actual que modificar");
  for (const DbfField& f : fields_)
    if (!IsWritableField(f))
      Fail("La tabla " + name() + " no se puede modificar: su campo " + f.name +
               " es de solo lectura",
           f.name);
  buffer_ = rows_[current_];
  buffer_touched_ = false;
  state_ = State::Edit;
}

void Table::Post() {
  RequireOpen();
  if (state_ == State::Insert) {
    rows_.push_back(std::move(buffer_));
    current_ = rows_.size() - 1;
    Reindex(current_, {});
    dirty_ = true;
  } else if (state_ == State::Edit && buffer_ != rows_[current_]) {
    std::vector<std::string> before = std::move(rows_[current_]);
    rows_[current_] = std::move(buffer_);
    Reindex(current_, before);
    dirty_ = true;
  }
  Cancel();
}

void Table::Cancel() {
  state_ = State::Browse;
  buffer_.clear();
  buffer_touched_ = false;
}

void Table::StorePending() {
  if (state_ == State::Browse) return;
  if (buffer_touched_)
    Post();
  else
    Cancel();
}

}  // namespace tt
