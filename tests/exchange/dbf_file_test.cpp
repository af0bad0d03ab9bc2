#include "exchange/dbf_file.h"
#include "support/classic_dbf.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <bit>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>

#include "exchange/error.h"

namespace tt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ClassicDbf;
using testing::PutLe16;
using testing::PutLe32;
using testing::RawField;

class DbfFileTest : public ::testing::Test {
 protected:
  fs::path Put(const std::string& name, const std::string& bytes) {
    const fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  tt::testing::TempFolder temp_;
  const fs::path folder_ = temp_.path();
};

// A level 7 file built by hand, with `properties` bytes after the terminator and
// `driver` in byte 29.
std::string Level7File(const std::vector<RawField>& fields, const std::vector<std::string>& records,
                       const std::string& properties = {}, char driver = 0) {
  std::string out(68, '\0');
  out[0] = 0x04;
  out[29] = driver;
  int record_length = 1;
  for (const RawField& f : fields) {
    std::string d(48, '\0');
    d.replace(0, f.name.size(), f.name);
    d[32] = f.type;
    d[33] = static_cast<char>(f.length);
    d[34] = static_cast<char>(f.decimals);
    out += d;
    record_length += f.length;
  }
  out += '\x0D';
  out += properties;
  PutLe32(out, 4, static_cast<unsigned>(records.size()));
  PutLe16(out, 8, static_cast<unsigned>(out.size()));
  PutLe16(out, 10, static_cast<unsigned>(record_length));
  for (const std::string& r : records) out += r;
  return out + '\x1A';
}

std::string Le32(int32_t v) {
  std::string s(4, '\0');
  PutLe32(s, 0, static_cast<uint32_t>(v));
  return s;
}
std::string Be32Flipped(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v) ^ 0x80000000u;
  return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
          static_cast<char>(u)};
}

// A level 7 double: big-endian, sign bit flipped for positives, every bit for negatives.
std::string Be64Ordered(double v) {
  uint64_t u = std::bit_cast<uint64_t>(v);
  u = (u & 0x8000000000000000u) ? ~u : u ^ 0x8000000000000000u;
  std::string s(8, '\0');
  for (size_t i = 0; i < 8; ++i) s[i] = static_cast<char>(u >> (56 - 8 * i));
  return s;
}

using Rows = std::vector<std::vector<std::string>>;

TEST_F(DbfFileTest, WrittenTableReadsBackTheSameValues) {
  const std::vector<DbfField> fields{{"NOMBRE", 'C', 12, 0},
                                     {"X_NIVCONPAGLEG", 'N', 11, 0},
                                     {"HORAS", 'N', 20, 4},
                                     {"ESTAREA", 'L', 1, 0}};
  const Rows rows{{"Espa\xF1ol  b", "7", "2.5", "T"},
                  {"", "-120", "0.3333", "F"},
                  {"  sangr\xED"
                   "a",
                   "", "", ""},
                  {"x", "0", "123456789012345.25", "T"}};
  const fs::path file = folder_ / "T.DBF";
  WriteDbf(file, fields, rows);

  const DbfContents read = ReadDbf(file);
  ASSERT_EQ(read.fields.size(), fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(read.fields[i].name, fields[i].name);
    EXPECT_EQ(read.fields[i].type, fields[i].type);
    EXPECT_EQ(read.fields[i].length, fields[i].length);
    EXPECT_EQ(read.fields[i].decimals, fields[i].decimals);
  }
  EXPECT_EQ(read.rows, rows);
}

TEST_F(DbfFileTest, WritesTheLevel7LayoutWithLongNames) {
  const fs::path file = folder_ / "ASIGT.DBF";
  WriteDbf(file, {{"X_NIVCONPAGLEG", 'N', 11, 0}, {"COD", 'C', 3, 0}}, {{"7", "ab"}});
  const std::string b = Bytes(file);

  const std::time_t now = std::time(nullptr);
  const std::tm today = *std::localtime(&now);
  const size_t terminator = 68 + 2 * 48;
  const size_t header = terminator + 1;  // no field properties structure
  ASSERT_EQ(b.size(), header + 15 + 1);
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[1], static_cast<char>(today.tm_year));
  EXPECT_EQ(b[2], static_cast<char>(today.tm_mon + 1));
  EXPECT_EQ(b[3], static_cast<char>(today.tm_mday));
  EXPECT_EQ(b.substr(4, 4), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(static_cast<uint8_t>(b[8]) | static_cast<uint8_t>(b[9]) << 8, header);
  EXPECT_EQ(b.substr(10, 2), std::string("\x0F\0", 2));
  EXPECT_EQ(b.substr(12, 17), std::string(17, '\0'));
  EXPECT_EQ(b[29], 0) << "the driver is named in bytes 32-63 only";
  EXPECT_EQ(b.substr(32, 32), std::string("DBWINWE0") + std::string(24, '\0'));
  EXPECT_EQ(b.substr(68, 32), std::string("X_NIVCONPAGLEG") + std::string(18, '\0'));
  EXPECT_EQ(b.substr(100, 3), "N\x0B\0"s);
  EXPECT_EQ(b.substr(116, 3), "COD");
  EXPECT_EQ(b.substr(64, 4), std::string(4, '\0'));
  EXPECT_EQ(b[terminator], 0x0D);
  EXPECT_EQ(b.substr(header, 15), "           7ab ");
  EXPECT_EQ(b.back(), 0x1A);
  // The file went in through a temporary that no longer exists.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(DbfFileTest, ValuesAreCutToTheWidthAndNumbersLaidOutAsDeclared) {
  const fs::path file = folder_ / "T.DBF";
  WriteDbf(file, {{"C", 'C', 10, 0}, {"N", 'N', 8, 2}}, {{"ABCDEFGHIJKL", "4"}});
  EXPECT_EQ(Bytes(file).substr(68 + 2 * 48 + 1, 19), " ABCDEFGHIJ    4.00");
  EXPECT_EQ(ReadDbf(file).rows, (Rows{{"ABCDEFGHIJ", "4"}}));
}

TEST_F(DbfFileTest, ANumberThatDoesNotFitIsAnErrorNotATruncation) {
  const fs::path file = folder_ / "T.DBF";
  try {
    WriteDbf(file, {{"N", 'N', 4, 0}}, {{"12345"}});
    FAIL() << "expected an error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.context().field, "N");
    EXPECT_EQ(e.context().value, "12345");
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DbfFileTest, ReadsClassicFilesOfOtherPrograms) {
  const std::vector<RawField> soluc{{"PROF", 'C', 10}, {"DIA", 'N', 1}, {"HORA", 'N', 4, 1}};
  const std::vector<std::string> records{" ANA       1 2.0", "*BORRADO   2 3.0",
                                         " LUIS      5   ."};
  // FoxPro keeps a 263-byte backlink after the terminator and stores I in
  // little-endian two's complement.
  const std::vector<RawField> fox{{"COD", 'C', 3}, {"N", 'I', 4}, {"OK", 'L', 1}};
  struct Case {
    const char* name;
    std::string bytes;
    Rows rows;
  } cases[] = {
      {"dBase III", ClassicDbf(0x03, soluc, records), {{"ANA", "1", "2"}, {"LUIS", "5", "."}}},
      {"dBase IV", ClassicDbf(0x8B, soluc, records), {{"ANA", "1", "2"}, {"LUIS", "5", "."}}},
      {"FoxPro",
       ClassicDbf(0x30, fox,
                  {" ab " + Le32(-7) + "y", "*zz " + Le32(1) + "T", " cd " + Le32(123456) + "?"},
                  263),
       {{"ab", "-7", "T"}, {"cd", "123456", ""}}},
      {"level 7 with properties",
       Level7File({{"X_ORIHORACTETP", 'I', 4}, {"C", 'C', 2}},
                  {" " + Be32Flipped(-5) + "xy", " " + Be32Flipped(70000) + "  ",
                   " " + std::string(4, '\0') + "z "},
                  std::string(16, '\x01') + "props"),
       {{"-5", "xy"}, {"70000", ""}, {"", "z"}}},
      // Our own tables of an earlier version: an empty field properties structure
      // after the terminator and the driver id 0x57 in byte 29.
      {"level 7 as we used to write it",
       Level7File({{"X_NIVCONPAGLEG", 'N', 11}, {"COD", 'C', 3}}, {"           7ab "},
                  "\0\0\x10\0\0\0\x10\0\0\0\x10\0\x10\0\x10\0"s, '\x57'),
       {{"7", "ab"}}},
      {"level 7 without properties",
       Level7File({{"X_NIVCONPAGLEG", 'N', 11}, {"COD", 'C', 3}}, {"           7ab "}),
       {{"7", "ab"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DbfContents read = ReadDbf(Put("SOLUC.DBF", c.bytes));
    EXPECT_EQ(read.rows, c.rows);
  }
  const DbfContents level7 = ReadDbf(Put("L7.DBF", cases[3].bytes));
  EXPECT_EQ(level7.fields[0].name, "X_ORIHORACTETP");
  EXPECT_EQ(level7.fields[0].type, 'I');
}

TEST_F(DbfFileTest, ValuesAreTakenAsStored) {
  const std::vector<RawField> fields{{"N", 'N', 6, 2}, {"L", 'L', 1}, {"D", 'D', 8}};
  struct Case {
    std::string record;
    std::vector<std::string> values;
  } cases[] = {
      {"  4.50t20240131", {"4.5", "T", "20240131"}},
      {"  -0.0n        ", {"0", "F", ""}},
      {"  0012N20240131", {"12", "F", "20240131"}},
      {"**.***F        ", {"**.***", "F", ""}},  // garbage is kept for the caller
      {"  1 2 ?        ", {"1 2", "", ""}},
      {"               ", {"", "", ""}},
      // Fields another writer never set, filled with NUL bytes: empty, not NULs.
      {std::string(15, '\0'), {"", "", ""}},
      {"\0\0 4.5T\0\0\0\0\0\0\0\0"s, {"4.5", "T", ""}},
      {" 12\0\0\0F20240131"s, {"12", "F", "20240131"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.record));
    const Rows rows = ReadDbf(Put("V.DBF", ClassicDbf(0x03, fields, {" " + c.record}))).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], c.values);
  }
}

// A double prints as the fewest digits that read back as the same double: what
// another program stored as 254.42 is not shown as 254.42000000000002.
TEST_F(DbfFileTest, DoublesReadInTheirShortestExactForm) {
  const std::pair<double, const char*> cases[] = {
      {254.42, "254.42"},
      {0.1, "0.1"},
      {-3.5, "-3.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e20, "100000000000000000000"},
  };
  std::vector<std::string> records;
  Rows expected;
  for (const auto& [value, text] : cases) {
    records.push_back(" " + Be64Ordered(value));
    expected.push_back({text});
  }
  EXPECT_EQ(ReadDbf(Put("O.DBF", Level7File({{"PRECIO", 'O', 8}}, records))).rows, expected);
}

std::string ValidClassic() {
  return ClassicDbf(0x03, {{"PROF", 'C', 4}, {"DIA", 'N', 1}}, {" ANA 1", " LUIS2"});
}

TEST_F(DbfFileTest, DamagedFilesAreClearErrorsNamingTheFile) {
  using Edit = std::function<void(std::string&)>;
  struct Case {
    const char* name;
    Edit edit;
    const char* detail;
  } cases[] = {
      {"empty", [](std::string& b) { b.clear(); }, "vacío"},
      {"cut inside the header", [](std::string& b) { b.resize(20); }, "cabecera está incompleta"},
      {"level 7 cut inside its header", [](std::string& b) { b[0] = 0x04, b.resize(50); },
       "cabecera está incompleta"},
      {"unknown version", [](std::string& b) { b[0] = 0x00; }, "versión"},
      {"header length past the end", [](std::string& b) { PutLe16(b, 8, 60000); }, "cabecera"},
      {"header length inside the fields", [](std::string& b) { PutLe16(b, 8, 40); },
       "lista de campos"},
      {"no terminator", [](std::string& b) { b[96] = 'X'; }, "lista de campos"},
      {"no fields", [](std::string& b) { b[32] = 0x0D; }, "no tiene campos"},
      {"nameless field", [](std::string& b) { b[32] = 0; }, "no tiene nombre"},
      {"record length", [](std::string& b) { PutLe16(b, 10, 7); }, "no coincide"},
      {"zero record length", [](std::string& b) { PutLe16(b, 10, 0); }, "longitud de registro"},
      {"count beyond the size", [](std::string& b) { PutLe32(b, 4, 1000000); }, "truncado"},
      {"count near 2^32", [](std::string& b) { PutLe32(b, 4, 0xFFFFFFFF); }, "truncado"},
      {"last record cut", [](std::string& b) { b.resize(b.size() - 3); }, "truncado"},
      {"deletion flag", [](std::string& b) { b[b.size() - 7] = 'X'; }, "marca de borrado"},
      {"integer of 3 bytes",
       [](std::string& b) {
         b[32 + 32 + 11] = 'I';
         b[32 + 32 + 16] = 3;
       },
       "longitud no válida"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = ValidClassic();
    c.edit(bytes);
    const fs::path file = Put("SOLUC.DBF", bytes);
    try {
      ReadDbf(file);
      ADD_FAILURE() << "read without error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.message().rfind("La tabla SOLUC.DBF está dañada: ", 0), 0u) << e.message();
      EXPECT_NE(e.message().find(c.detail), std::string::npos) << e.message();
      EXPECT_EQ(e.context().file, file.string());
    }
  }
}

TEST_F(DbfFileTest, MissingFileIsAnError) {
  try {
    ReadDbf(folder_ / "NADA.DBF");
    FAIL() << "expected an error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.message(), "No existe la tabla NADA.DBF");
  }
}

// Every cut and every single-byte change of the header either reads or fails
// with a RunError: nothing reads past the end or crashes.
TEST_F(DbfFileTest, NoDamageToAFileCrashesTheReader) {
  const std::string files[] = {
      ValidClassic(),
      ClassicDbf(0x30, {{"A", 'C', 2}, {"I", 'I', 4}, {"B", 'B', 8}},
                 {" ab" + Le32(3) + "12345678"}, 8),
      Level7File(
          {{"X_NIVCONPAGLEG", 'I', 4}, {"O", 'O', 8}, {"T", '@', 8}, {"M", 'M', 10}},
          {" " + Be32Flipped(1) + std::string(8, '\x7F') + std::string(8, '\x01') + "        12"})};
  std::vector<std::string> damaged;
  for (const std::string& valid : files) {
    for (size_t length = 0; length < valid.size(); ++length)
      damaged.push_back(valid.substr(0, length));
    for (size_t at = 0; at < std::min<size_t>(valid.size(), 120); ++at) {
      for (char value : {'\0', '\x0D', '\x7F', '\xFF'}) {
        damaged.push_back(valid);
        damaged.back()[at] = value;
      }
    }
  }
  // A new file each time: rewriting one file is slow on some disks.
  for (size_t i = 0; i < damaged.size(); ++i) {
    try {
      ReadDbf(Put(std::to_string(i) + ".DBF", damaged[i]));
    } catch (const RunError&) {
    }
  }
}

TEST_F(DbfFileTest, WritingIntoAMissingFolderIsAnError) {
  EXPECT_THROW(WriteDbf(folder_ / "no" / "T.DBF", {{"C", 'C', 1, 0}}, {}), RunError);
}

TEST_F(DbfFileTest, BadLayoutsAreRefused) {
  const std::vector<std::vector<DbfField>> layouts{
      {},
      {{"", 'C', 1, 0}},
      {{"ESTE_NOMBRE_TIENE_MAS_DE_31_CARACTERES", 'C', 1, 0}},
      {{"C", 'C', 0, 0}},
      {{"N", 'N', 21, 0}},
      {{"M", 'M', 10, 0}},
      {{"A", 'C', 1, 0}, {"a", 'C', 1, 0}},
  };
  for (const auto& fields : layouts)
    EXPECT_THROW(WriteDbf(folder_ / "T.DBF", fields, {}), RunError);
}

}  // namespace
}  // namespace tt
