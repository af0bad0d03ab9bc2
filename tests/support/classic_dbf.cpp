#include "support/classic_dbf.h"

namespace tt::testing {

void PutLe16(std::string& bytes, size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutLe32(std::string& bytes, size_t at, unsigned value) {
  PutLe16(bytes, at, value & 0xFFFF);
  PutLe16(bytes, at + 2, value >> 16);
}

std::string ClassicDbf(uint8_t version, const std::vector<RawField>& fields,
                       const std::vector<std::string>& records, size_t gap) {
  std::string out(32, '\0');
  out[0] = static_cast<char>(version);
  out[1] = 124, out[2] = 5, out[3] = 17;  // last written 2024-05-17
  int record_length = 1;
  for (const RawField& f : fields) {
    std::string descriptor(32, '\0');
    descriptor.replace(0, f.name.size(), f.name);
    descriptor[11] = f.type;
    descriptor[16] = static_cast<char>(f.length);
    descriptor[17] = static_cast<char>(f.decimals);
    out += descriptor;
    record_length += f.length;
  }
  out += '\x0D';
  out += std::string(gap, '\0');
  PutLe32(out, 4, static_cast<unsigned>(records.size()));
  PutLe16(out, 8, static_cast<unsigned>(out.size()));
  PutLe16(out, 10, static_cast<unsigned>(record_length));
  for (const std::string& record : records) out += record;
  return out + '\x1A';
}

std::vector<std::string> ClassicRecords(const std::vector<RawField>& fields,
                                        const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> records;
  for (const auto& row : rows) {
    std::string record = " ";
    for (size_t i = 0; i < fields.size(); ++i) {
      const size_t width = static_cast<size_t>(fields[i].length);
      const std::string value = i < row.size() ? row[i].substr(0, width) : std::string();
      const std::string pad(width - value.size(), ' ');
      record += fields[i].type == 'N' ? pad + value : value + pad;
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace tt::testing
