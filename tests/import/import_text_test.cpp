/*
 * Unit checks for the import's text helpers and output naming: dropping one leading hash, reading
 * whole numbers, turning hh:mm into minutes after midnight, formatting the service date and
 * placing the result file next to the Séneca file.
 */
#include "import/import_text.h"

#include <gtest/gtest.h>

#include "import/output_document.h"

namespace tt {
namespace {

TEST(QuitarAlmohadilla, DropsOneLeadingHash) {
  // Only a hash in the very first position is removed, and only one: "##7" keeps its second hash,
  // and " #7" keeps its hash because a space comes first.
  const std::pair<const char*, const char*> cases[] = {{"#7", "7"}, {"7", "7"},   {"##7", "#7"},
                                                       {"", ""},    {"G#", "G#"}, {" #7", " #7"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(QuitarAlmohadilla(in), out) << in;
}

TEST(WholeNumber, ReadsWholeNumbersOnly) {
  // Surrounding spaces are allowed and "7.0" counts as whole, but a fraction, inner space, letter
  // or value beyond long long gives no number.
  const std::pair<const char*, std::optional<long long>> cases[] = {
      {"7", 7},
      {"007", 7},
      {" 12 ", 12},
      {"-3", -3},
      {"7.0", 7},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"7.5", std::nullopt},
      {"x", std::nullopt},
      {"1 2", std::nullopt},
      {"99999999999999999999", std::nullopt}};
  for (const auto& [in, out] : cases) EXPECT_EQ(WholeNumber(in), out) << '"' << in << '"';
}

TEST(MinutesOfTime, HoursAndMinutesOfHhMm) {
  // Minutes after midnight: "08:30" is 8*60+30 = 510. An empty time gives 0 rather than no value.
  const std::pair<const char*, std::optional<long long>> cases[] = {
      {"08:30", 510},          {"8:30", 510},           {"09:25", 565},
      {"14:05", 845},          {"24:00", 1440},         {"", 0},
      {"08:3x", std::nullopt}, {"ab:cd", std::nullopt}, {"8h", std::nullopt}};
  for (const auto& [in, out] : cases) EXPECT_EQ(MinutesOfTime(in), out) << '"' << in << '"';
}

TEST(OutputDocument, FechaIsDayMonthYearAndTime) {
  std::tm when{};
  // std::tm counts years from 1900 and months from zero, so tm_mon 5 prints as 06.
  when.tm_year = 2009 - 1900;
  when.tm_mon = 5;
  when.tm_mday = 25;
  when.tm_hour = 10;
  when.tm_min = 31;
  when.tm_sec = 7;
  EXPECT_EQ(ServiceDate(when), "25/06/2009 10:31:07");
}

TEST(OutputDocument, OutputStandsBesideTheSenecaFile) {
  // The result takes the Séneca file's name with "ResultadoTesmora" in front, in the same
  // directory; a bare name stays bare.
  EXPECT_EQ(OutputPath("/datos/centro.xml"),
            std::filesystem::path("/datos/ResultadoTesmoracentro.xml"));
  EXPECT_EQ(OutputPath("centro.xml"), std::filesystem::path("ResultadoTesmoracentro.xml"));
}

}  // namespace
}  // namespace tt
