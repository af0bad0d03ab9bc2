// Table files as other programs write them, built byte by byte for the readers'
// tests: the classic layout of dBase III, dBase IV and FoxPro, with a 32-byte
// header and a 32-byte descriptor per field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tt::testing {

struct RawField {
  std::string name;
  char type;  // as stored: 'C', 'N', 'I', 'L', ...
  int length;
  int decimals = 0;
};

// Stores `value` little-endian at `at`, over bytes already there.
void PutLe16(std::string& bytes, size_t at, unsigned value);
void PutLe32(std::string& bytes, size_t at, unsigned value);

// A whole file: the header of `version`, the descriptors and their terminator,
// `gap` zero bytes (FoxPro keeps a 263-byte backlink there), the records as given,
// each with its deletion flag, and the end-of-file mark. Record count, header
// length and record length are those of what is given.
std::string ClassicDbf(uint8_t version, const std::vector<RawField>& fields,
                       const std::vector<std::string>& records, size_t gap = 0);

// Records of values in field order: a blank deletion flag, then each value cut to
// its field's length, N values padded on the left and the others on the right. A
// row shorter than the fields leaves the rest blank.
std::vector<std::string> ClassicRecords(const std::vector<RawField>& fields,
                                        const std::vector<std::vector<std::string>>& rows);

}  // namespace tt::testing
