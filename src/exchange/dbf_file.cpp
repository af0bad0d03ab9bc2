// Reading dBase files. The file is untrusted: every count and offset of the
// header is checked against the real size before it is used, so a damaged file
// ends in a RunError naming it and never in a read past the end.
#include "exchange/dbf_file.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "exchange/dbf_format.h"
#include "exchange/error.h"
#include "exchange/number_text.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

// dBase files stop at 2 GiB; anything larger is not a table.
constexpr uintmax_t kMaxFileSize = uintmax_t{1} << 31;

enum class Level { Seven, Classic };

struct Header {
  Level level = Level::Classic;
  uint32_t record_count = 0;
  size_t header_length = 0;
  size_t record_length = 0;
};

class Bytes {
 public:
  Bytes(const std::filesystem::path& file, std::string_view data) : file_(file), data_(data) {}

  size_t size() const { return data_.size(); }
  uint8_t U8(size_t at) const { return static_cast<uint8_t>(data_[at]); }
  uint16_t Le16(size_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
  uint32_t Le32(size_t at) const { return Le16(at) | uint32_t{Le16(at + 2)} << 16; }
  std::string_view View(size_t at, size_t length) const { return data_.substr(at, length); }

  [[noreturn]] void Damaged(const std::string& detail) const {
    throw RunError("La tabla " + PathText(file_.filename()) + " está dañada: " + detail,
                   FileContext(file_));
  }

 private:
  const std::filesystem::path& file_;
  std::string_view data_;
};

std::string ReadWholeFile(const std::filesystem::path& file) {
  const std::string name = PathText(file.filename());
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    throw RunError("No existe la tabla " + name, FileContext(file));
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kMaxFileSize)
    throw RunError("La tabla " + name + " está dañada: su tamaño es excesivo", FileContext(file));
  std::ifstream in(file, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad())
    throw RunError("No se puede leer la tabla " + name, FileContext(file));
  return data;
}

Level LevelOf(const Bytes& b) {
  const uint8_t version = b.U8(dbf::kVersionAt);
  if ((version & 0x07) == 4) return Level::Seven;
  const bool foxpro = version == 0x30 || version == 0x31 || version == 0x32;
  if (foxpro || (version & 0x07) == 3 || (version & 0x07) == 5) return Level::Classic;
  constexpr const char* kHexDigits = "0123456789ABCDEF";
  const std::string hex = {'0', 'x', kHexDigits[version >> 4], kHexDigits[version & 0x0F]};
  b.Damaged("la versión de tabla " + hex + " es desconocida");
}

Header ReadHeader(const Bytes& b) {
  if (b.size() == 0) b.Damaged("el archivo está vacío");
  if (b.size() < dbf::kClassicHeaderSize) b.Damaged("la cabecera está incompleta");
  Header h;
  h.level = LevelOf(b);
  const size_t fixed = h.level == Level::Seven ? dbf::kLevel7HeaderSize : dbf::kClassicHeaderSize;
  if (b.size() < fixed) b.Damaged("la cabecera está incompleta");
  h.record_count = b.Le32(dbf::kRecordCountAt);
  h.header_length = b.Le16(dbf::kHeaderLengthAt);
  h.record_length = b.Le16(dbf::kRecordLengthAt);
  if (h.header_length <= fixed || h.header_length > b.size())
    b.Damaged("la longitud de la cabecera (" + std::to_string(h.header_length) +
              ") no cabe en el archivo");
  if (h.record_length < 2)
    b.Damaged("la longitud de registro (" + std::to_string(h.record_length) + ") no es válida");
  return h;
}

// Fixed-size binary types need their exact size; text types any size from 1.
bool LengthFits(char type, size_t length, Level level) {
  switch (type) {
    case 'I':
    case '+':
      return length == 4;
    case 'O':
    case '@':
      return length == 8;
    case 'L':
      return length == 1;
    case 'M':
    case 'G':
      return length == 10 || (level == Level::Classic && length == 4);
    case 'B':
      return length == 10 || (level == Level::Classic && (length == 4 || length == 8));
    default:
      return length >= 1;
  }
}

DbfField ReadField(const Bytes& b, size_t at, Level level, size_t number) {
  const bool seven = level == Level::Seven;
  const std::string_view raw = b.View(at, seven ? dbf::kLevel7NameSize : dbf::kClassicNameSize);
  DbfField f;
  f.name = RTrim(raw.substr(0, raw.find('\0')));
  f.type = static_cast<char>(b.U8(at + (seven ? dbf::kLevel7TypeAt : dbf::kClassicTypeAt)));
  f.length = b.U8(at + (seven ? dbf::kLevel7LengthAt : dbf::kClassicLengthAt));
  f.decimals = b.U8(at + (seven ? dbf::kLevel7DecimalsAt : dbf::kClassicDecimalsAt));
  if (f.name.empty()) b.Damaged("el campo " + std::to_string(number) + " no tiene nombre");
  if (!LengthFits(f.type, f.length, level))
    b.Damaged("el campo " + f.name + " de tipo " + std::string(1, f.type) +
              " tiene una longitud no válida (" + std::to_string(f.length) + ")");
  return f;
}

std::vector<DbfField> ReadFields(const Bytes& b, const Header& h) {
  const bool seven = h.level == Level::Seven;
  const size_t size = seven ? dbf::kLevel7FieldSize : dbf::kClassicFieldSize;
  std::vector<DbfField> fields;
  size_t at = seven ? dbf::kLevel7HeaderSize : dbf::kClassicHeaderSize;
  while (true) {
    if (at >= h.header_length) b.Damaged("falta el final de la lista de campos");
    if (static_cast<char>(b.U8(at)) == dbf::kFieldTerminator) break;
    if (at + size > h.header_length) b.Damaged("la lista de campos está incompleta");
    fields.push_back(ReadField(b, at, h.level, fields.size() + 1));
    at += size;
  }
  if (fields.empty()) b.Damaged("no tiene campos");
  size_t total = 1;
  for (const DbfField& f : fields) total += f.length;
  if (total != h.record_length)
    b.Damaged("la longitud de registro (" + std::to_string(h.record_length) +
              ") no coincide con la de sus campos (" + std::to_string(total) + ")");
  return fields;
}

uint32_t Be32(std::string_view v) {
  uint32_t u = 0;
  for (size_t i = 0; i < 4; ++i) u = u << 8 | static_cast<uint8_t>(v[i]);
  return u;
}

uint64_t Be64(std::string_view v) { return uint64_t{Be32(v)} << 32 | Be32(v.substr(4)); }

uint64_t Le64(std::string_view v) {
  uint64_t u = 0;
  for (size_t i = 8; i-- > 0;) u = u << 8 | static_cast<uint8_t>(v[i]);
  return u;
}

bool AllZero(std::string_view v) { return v.find_first_not_of('\0') == std::string_view::npos; }

std::string DoubleText(double value) {
  char text[400];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) return {};
  return std::string(text, end);
}

// Level 7 stores numbers so that their bytes sort as the values do: big-endian,
// sign bit flipped (and, for negative doubles, every bit flipped).
std::string Integer32(std::string_view v, Level level) {
  if (level == Level::Seven) {
    if (AllZero(v)) return {};
    return std::to_string(static_cast<int32_t>(Be32(v) ^ 0x80000000u));
  }
  const uint32_t le = static_cast<uint8_t>(v[0]) | static_cast<uint8_t>(v[1]) << 8 |
                      static_cast<uint8_t>(v[2]) << 16 | uint32_t{static_cast<uint8_t>(v[3])} << 24;
  return std::to_string(static_cast<int32_t>(le));
}

std::string Double64(std::string_view v, Level level) {
  if (AllZero(v)) return {};
  uint64_t u = level == Level::Seven ? Be64(v) : Le64(v);
  if (level == Level::Seven) u = (u & 0x8000000000000000u) ? u ^ 0x8000000000000000u : ~u;
  return DoubleText(std::bit_cast<double>(u));
}

// Two big-endian counts: days since the start of the Julian period, and
// milliseconds into the day.
std::string Timestamp(std::string_view v) {
  if (AllZero(v)) return {};
  return DoubleText(Be32(v) + Be32(v.substr(4)) / 86400000.0);
}

std::string BlockReference(std::string_view v) {
  if (v.size() != 4) return AllTrim(v);
  const std::string n = Integer32(v, Level::Classic);
  return n == "0" ? std::string() : n;
}

std::string Logical(std::string_view v) {
  switch (v[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
      return "T";
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      return "F";
    default:
      return {};
  }
}

constexpr std::string_view kPadding(" \0", 2);

std::string_view TextValue(std::string_view v) {
  const size_t end = v.find_last_not_of(kPadding);
  return v.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// Some writers fill a number or a date they never set with NUL bytes instead of
// blanks; either way the field is empty.
std::string_view Unpadded(std::string_view v) {
  const size_t first = v.find_first_not_of(kPadding);
  if (first == std::string_view::npos) return {};
  return v.substr(first, v.find_last_not_of(kPadding) - first + 1);
}

std::string Value(const DbfField& f, std::string_view v, Level level) {
  switch (f.type) {
    case 'C':
      return std::string(TextValue(v));
    case 'N':
    case 'F': {
      const std::string_view stored = Unpadded(v);
      std::optional<std::string> number = CanonicalNumber(stored);
      return number ? *number : std::string(stored);  // garbage kept for the caller to judge
    }
    case 'L':
      return Logical(v);
    case 'D':
      return std::string(Unpadded(v));
    case 'I':
    case '+':
      return Integer32(v, level);
    case 'O':
      return Double64(v, level);
    case '@':
      return Timestamp(v);
    case 'B':
      if (v.size() == 8) return Double64(v, Level::Classic);  // FoxPro double
      return BlockReference(v);
    case 'M':
    case 'G':
      return BlockReference(v);
    default:
      return RTrim(v);
  }
}

DbfRows ReadRows(const Bytes& b, const Header& h, const std::vector<DbfField>& fields) {
  const uint64_t fit = (b.size() - h.header_length) / h.record_length;
  if (h.record_count > fit)
    b.Damaged("el archivo está truncado: la cabecera anuncia " + std::to_string(h.record_count) +
              " registros y solo caben " + std::to_string(fit));
  DbfRows rows(fields.size());
  rows.Reserve(h.record_count, h.record_count * (h.record_length - 1));
  for (size_t r = 0; r < h.record_count; ++r) {
    const size_t at = h.header_length + r * h.record_length;
    const char flag = static_cast<char>(b.U8(at));
    if (flag == dbf::kDeletedRecord) continue;
    if (flag != dbf::kLiveRecord)
      b.Damaged("el registro " + std::to_string(r + 1) + " tiene una marca de borrado no válida");
    size_t offset = at + 1;
    for (const DbfField& f : fields) {
      const std::string_view stored = b.View(offset, f.length);
      if (f.type == 'C')
        rows.AddValue(TextValue(stored));  // most values: no copy of their own
      else
        rows.AddValue(Value(f, stored, h.level));
      offset += f.length;
    }
    rows.EndRow();
  }
  return rows;
}

}  // namespace

DbfTable ReadDbfTable(const std::filesystem::path& file) {
  const std::string data = ReadWholeFile(file);
  const Bytes bytes(file, data);
  const Header header = ReadHeader(bytes);
  DbfTable table;
  table.fields = ReadFields(bytes, header);
  table.rows = ReadRows(bytes, header, table.fields);
  return table;
}

DbfContents ReadDbf(const std::filesystem::path& file) {
  DbfTable table = ReadDbfTable(file);
  DbfContents contents;
  contents.fields = std::move(table.fields);
  contents.rows.reserve(table.rows.size());
  for (size_t row = 0; row < table.rows.size(); ++row) contents.rows.push_back(table.rows.Row(row));
  return contents;
}

}  // namespace tt
