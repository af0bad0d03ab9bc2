#include "dbase3_writer.h"

#include <cstdint>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace standin {
namespace {

void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

void WriteDbase3(const std::filesystem::path& file, const std::vector<Dbase3Field>& fields,
                 const std::vector<std::vector<std::string>>& rows) {
  int record_length = 1;
  for (const auto& f : fields) record_length += f.length;
  std::string out;
  std::time_t now = std::time(nullptr);
  std::tm* t = std::localtime(&now);
  out += static_cast<char>(0x03);
  out += static_cast<char>(t->tm_year);
  out += static_cast<char>(t->tm_mon + 1);
  out += static_cast<char>(t->tm_mday);
  Put32(out, static_cast<uint32_t>(rows.size()));
  Put16(out, static_cast<uint16_t>(32 + 32 * fields.size() + 1));
  Put16(out, static_cast<uint16_t>(record_length));
  out.append(20, '\0');
  for (const auto& f : fields) {
    std::string name = f.name.substr(0, 10);
    name.resize(11, '\0');
    out += name;
    out += f.type;
    out.append(4, '\0');
    out += static_cast<char>(f.length);
    out += '\0';
    out.append(14, '\0');
  }
  out += '\x0D';
  for (const auto& row : rows) {
    out += ' ';
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string v = i < row.size() ? row[i] : "";
      v = v.substr(0, static_cast<size_t>(fields[i].length));
      std::string pad(static_cast<size_t>(fields[i].length) - v.size(), ' ');
      out += fields[i].type == 'N' ? pad + v : v + pad;
    }
  }
  out += '\x1A';
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f.write(out.data(), static_cast<std::streamsize>(out.size()))) {
    throw std::runtime_error("No se pudo escribir " + file.string());
  }
}

}  // namespace standin
