#include "exchange/atomic_file.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "exchange/error.h"
#include "exchange/path_text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tt {
namespace {

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::string suffix = std::to_string(random());
  std::filesystem::path name = ".";
  name += file.filename();
  name += "." + suffix + ".tmp";
  return file.parent_path() / name;
}

std::FILE* OpenForWriting(const std::filesystem::path& file) {
#ifdef _WIN32
  return _wfopen(file.c_str(), L"wb");
#else
  return std::fopen(file.c_str(), "wb");
#endif
}

// Writes and flushes to the disk; false on any failure.
bool WriteAll(std::FILE* out, std::string_view bytes) {
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = std::fflush(out) == 0 && ok;
#ifdef _WIN32
  ok = _commit(_fileno(out)) == 0 && ok;
#else
  ok = fsync(fileno(out)) == 0 && ok;
#endif
  return std::fclose(out) == 0 && ok;
}

[[noreturn]] void CannotWrite(const std::filesystem::path& file, const std::string& why) {
  throw RunError("No se puede escribir el archivo " + PathText(file.filename()) + ": " + why,
                 FileContext(file));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  const std::filesystem::path temporary = TemporaryBeside(file);
  std::FILE* out = OpenForWriting(temporary);
  if (out == nullptr) CannotWrite(file, "no se puede crear en su carpeta");
  std::error_code ignored;
  if (!WriteAll(out, bytes)) {
    std::filesystem::remove(temporary, ignored);
    CannotWrite(file, "falta espacio o el disco no responde");
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, ignored);
    CannotWrite(file, "no se puede reemplazar el archivo anterior");
  }
}

}  // namespace tt
