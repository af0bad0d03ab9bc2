// A minimal dBase III writer, independent of the product's own table layer, so
// that the stand-in writes SOLUC the way another program would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace standin {

struct Dbase3Field {
  std::string name;  // at most 10 characters
  char type;         // 'C' or 'N'
  int length;
};

// Values are Windows-1252 text; numbers as decimal text. Throws std::runtime_error.
void WriteDbase3(const std::filesystem::path& file, const std::vector<Dbase3Field>& fields,
                 const std::vector<std::vector<std::string>>& rows);

}  // namespace standin
