// Writing dBase level 7 files as the engine writes them: long field names, the
// Windows-1252 language driver named in the header, no index, and the records
// right after the field descriptors.
#include <ctime>
#include <string>

#include "exchange/atomic_file.h"
#include "exchange/cp1252.h"
#include "exchange/dbf_file.h"
#include "exchange/dbf_format.h"
#include "exchange/error.h"
#include "exchange/local_time.h"
#include "exchange/number_text.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

// Checks a field list against the level 7 caps and encodes rows into one in-memory file image.
// Every failure goes through Fail, so a problem becomes a RunError naming the table.
class Writer {
 public:
  // Holds references only, so the path and fields must outlive the Writer, as they do inside
  // WriteDbf and WriteDbfTable.
  Writer(const std::filesystem::path& file, const std::vector<DbfField>& fields)
      : file_(file), fields_(fields) {}

  // The rows as DbfRows; a RunError when one has not one value per field.
  DbfRows Checked(const std::vector<std::vector<std::string>>& rows) const;
  // Checks the fields before building any output, then writes the header, one descriptor per
  // field, the terminator, the records and the end-of-file byte.
  std::string Encode(const DbfRows& rows) const;

 private:
  // The table is named by the file's stem in upper case; a value is converted to UTF-8 for the
  // message.
  [[noreturn]] void Fail(const std::string& message, const DbfField* field = nullptr,
                         std::string_view value = {}) const;
  size_t CheckedRecordLength() const;
  void CheckField(const DbfField& f) const;
  std::string Header(size_t record_count, size_t record_length) const;
  std::string Descriptor(const DbfField& f) const;
  void AppendCell(std::string& out, const DbfField& f, std::string_view value, size_t record) const;

  const std::filesystem::path& file_;
  const std::vector<DbfField>& fields_;
};

// Little-endian: 213 is written as 0xD5 then 0x00.
void Put16(std::string& out, size_t at, size_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, size_t at, size_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16 & 0xFFFF);
}

void Writer::Fail(const std::string& message, const DbfField* field, std::string_view value) const {
  ErrorContext context = FileContext(file_, UpperAscii(PathText(file_.stem())));
  if (field != nullptr) context.field = field->name;
  context.value = Cp1252ToUtf8(value);
  throw RunError(message, context);
}

void Writer::CheckField(const DbfField& f) const {
  // The field name must have 1 to 31 characters, so at least one zero byte stays in the 32-byte
  // name area of the descriptor.
  const std::string where = " del campo " + f.name;
  if (f.name.empty() || f.name.size() >= dbf::kLevel7NameSize)
    Fail("El nombre de campo \"" + f.name + "\" no es válido: tiene de 1 a 31 caracteres", &f);
  for (char c : f.name)
    if (c <= ' ' || c > '~') Fail("El nombre de campo \"" + f.name + "\" no es válido", &f);
  bool fits = false;
  switch (f.type) {
    case 'C':
      fits = f.length >= 1 && f.length <= dbf::kMaxTextWidth && f.decimals == 0;
      break;
    case 'N':
    case 'F':
      fits = f.length >= 1 && f.length <= dbf::kMaxNumberWidth &&
             (f.decimals == 0 || f.decimals + 2 <= f.length);
      break;
    case 'L':
      fits = f.length == 1 && f.decimals == 0;
      break;
    case 'D':
      fits = f.length == 8 && f.decimals == 0;
      break;
    default:
      // Fail does not return, so an unknown type never reaches the fits check.
      Fail("No se puede escribir el tipo de campo " + std::string(1, f.type) + where, &f);
  }
  if (!fits) Fail("La longitud" + where + " no es válida para su tipo", &f);
}

size_t Writer::CheckedRecordLength() const {
  if (fields_.empty()) Fail("Una tabla necesita al menos un campo");
  if (fields_.size() > dbf::kMaxFields) Fail("La tabla tiene demasiados campos");
  // The 1 counts the deletion flag byte at the start of each record; fields C10 and N5 give 16.
  size_t length = 1;
  for (size_t i = 0; i < fields_.size(); ++i) {
    CheckField(fields_[i]);
    // Names are compared case-insensitively with every earlier field; with at most 1024 fields
    // this quadratic pass stays small.
    for (size_t j = 0; j < i; ++j)
      if (EqualsIgnoreCase(fields_[i].name, fields_[j].name))
        Fail("El campo " + fields_[i].name + " está repetido", &fields_[i]);
    length += fields_[i].length;
  }
  if (length > dbf::kMaxRecordLength) Fail("Los registros de la tabla son demasiado largos");
  return length;
}

std::string Writer::Header(size_t record_count, size_t record_length) const {
  std::string h(dbf::kLevel7HeaderSize, '\0');
  const std::tm today = LocalNow();
  h[dbf::kVersionAt] = static_cast<char>(dbf::kLevel7Version);
  // tm_year already counts years from 1900, which is the form the header stores.
  h[dbf::kDateAt] = static_cast<char>(today.tm_year);
  h[dbf::kDateAt + 1] = static_cast<char>(today.tm_mon + 1);
  h[dbf::kDateAt + 2] = static_cast<char>(today.tm_mday);
  Put32(h, dbf::kRecordCountAt, record_count);
  // The header length is the header, the descriptors and the terminator byte: 3 fields give 68 +
  // 144 + 1 = 213, which is where the records begin.
  Put16(h, dbf::kHeaderLengthAt,
        dbf::kLevel7HeaderSize + fields_.size() * dbf::kLevel7FieldSize + 1);
  Put16(h, dbf::kRecordLengthAt, record_length);
  // Only the driver name's characters are copied; the rest of the zeroed header keeps its NUL
  // bytes.
  h.replace(dbf::kLevel7DriverNameAt, sizeof dbf::kWindowsAnsiDriverName - 1,
            dbf::kWindowsAnsiDriverName);
  return h;
}

std::string Writer::Descriptor(const DbfField& f) const {
  std::string d(dbf::kLevel7FieldSize, '\0');
  d.replace(0, f.name.size(), f.name);
  d[dbf::kLevel7TypeAt] = f.type;
  d[dbf::kLevel7LengthAt] = static_cast<char>(f.length);
  d[dbf::kLevel7DecimalsAt] = static_cast<char>(f.decimals);
  return d;
}

void AppendPadded(std::string& out, std::string_view text, size_t width, bool right_aligned) {
  // The cut part is never longer than the width, so the padding count cannot underflow: "42" at
  // width 5 right-aligned gives "   42".
  const std::string_view cut = text.substr(0, width);
  if (right_aligned) out.append(width - cut.size(), ' ');
  out += cut;
  if (!right_aligned) out.append(width - cut.size(), ' ');
}

void Writer::AppendCell(std::string& out, const DbfField& f, std::string_view value,
                        size_t record) const {
  switch (f.type) {
    case 'N':
    case 'F': {
      // A blank number is written as spaces filling the field.
      if (IsBlank(value)) return out.append(f.length, ' '), void();
      const std::optional<std::string> number = CanonicalNumber(value);
      // Text that was not a number when read is written back as it was.
      if (!number) return AppendPadded(out, AllTrim(value), f.length, true);
      // FixedNumber formats to the field's width and decimals and yields nothing when the number
      // does not fit; the record number in the error counts from 1.
      const std::optional<std::string> fixed = FixedNumber(*number, f.length, f.decimals);
      if (!fixed)
        Fail("El número no cabe en el campo " + f.name + " (registro " + std::to_string(record) +
                 ")",
             &f, value);
      return AppendPadded(out, *fixed, f.length, true);
    }
    case 'L': {
      const std::string v = AllTrim(value);
      // Logical values are one byte: a blank or "?" is stored as a space, and t/y or f/n are
      // stored as T or F.
      if (v.empty() || v == "?") return out.push_back(' ');
      if (v.size() == 1 && std::string_view("TtYy").find(v[0]) != std::string_view::npos)
        return out.push_back('T');
      if (v.size() == 1 && std::string_view("FfNn").find(v[0]) != std::string_view::npos)
        return out.push_back('F');
      Fail("El valor no es lógico en el campo " + f.name, &f, value);
    }
    default:  // C and D
      return AppendPadded(out, value, f.length, false);
  }
}

// Checking the count first turns a short or long row into a RunError naming the record (from 1),
// instead of the logic_error that Append would throw.
DbfRows Writer::Checked(const std::vector<std::vector<std::string>>& rows) const {
  DbfRows checked(fields_.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() != fields_.size())
      Fail("El registro " + std::to_string(r + 1) + " no tiene tantos valores como campos");
    checked.Append(rows[r]);
  }
  return checked;
}

std::string Writer::Encode(const DbfRows& rows) const {
  const size_t record_length = CheckedRecordLength();
  // The record count is stored in 32 bits at offset 4.
  if (rows.size() > UINT32_MAX) Fail("La tabla tiene demasiados registros");
  std::string out = Header(rows.size(), record_length);
  for (const DbfField& f : fields_) out += Descriptor(f);
  out += dbf::kFieldTerminator;
  // The extra byte is for the end-of-file marker.
  out.reserve(out.size() + rows.size() * record_length + 1);
  if (rows.field_count() != fields_.size())
    Fail("Los registros no tienen tantos valores como campos");
  for (size_t r = 0; r < rows.size(); ++r) {
    out += dbf::kLiveRecord;
    for (size_t i = 0; i < fields_.size(); ++i)
      AppendCell(out, fields_[i], rows.Value(r, i), r + 1);
  }
  out += dbf::kEndOfFile;
  return out;
}

}  // namespace

void WriteDbf(const std::filesystem::path& file, const std::vector<DbfField>& fields,
              const std::vector<std::vector<std::string>>& rows, Sync sync) {
  const Writer writer(file, fields);
  // The whole file is built in memory before anything touches the disk.
  WriteFileAtomically(file, writer.Encode(writer.Checked(rows)), sync);
}

void WriteDbfTable(const std::filesystem::path& file, const std::vector<DbfField>& fields,
                   const DbfRows& rows, Sync sync) {
  // DbfRows fixes its field count, so Encode only compares that count with the fields.
  WriteFileAtomically(file, Writer(file, fields).Encode(rows), sync);
}

}  // namespace tt
