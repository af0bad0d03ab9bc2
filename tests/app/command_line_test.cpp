/*
 * Table-driven tests of ParseCommandLine: each case gives the arguments and the job, handle and
 * error expected. The cases show that a job and handle are read only from exactly two arguments,
 * that the job word is matched without regard to case, and that an unknown word still yields a
 * parsed handle with Job::None. The handle is read as hexadecimal without prefix or blanks.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace tt::app {
namespace {

struct LineCase {
  const char* name;
  std::vector<std::string> args;
  Job job;
  // nullopt whenever the handle is not read or does not parse.
  std::optional<std::uint64_t> host;
  std::string error;
};

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, DecidesModeJobAndError) {
  const LineCase& c = GetParam();
  const StartOptions options = ParseCommandLine(c.args);
  EXPECT_EQ(options.job, c.job);
  EXPECT_EQ(options.host, c.host);
  EXPECT_EQ(options.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        LineCase{"NoArguments", {}, Job::None, std::nullopt, ""},
        LineCase{"JobWithoutHandle", {"exportar"}, Job::None, std::nullopt, ""},
        LineCase{"ThreeArguments", {"exportar", "1A", "x"}, Job::None, std::nullopt, ""},
        LineCase{"MixedCaseHex", {"exportar", "1a2B"}, Job::Exportar, 0x1a2b, ""},
        LineCase{"CapitalJobWord", {"EXPORTAR", "00400007"}, Job::Exportar, 0x400007, ""},
        LineCase{"LargestHandle", {"Importar", "ffffffff"}, Job::Importar, 0xffffffffu, ""},
        LineCase{"UnknownJobWord", {"otra", "10"}, Job::None, 0x10, ""},
        LineCase{"NotHex",
                 {"exportar", "zz"},
                 Job::Exportar,
                 std::nullopt,
                 "'$zz' is not a valid integer value"},
        LineCase{"DollarPrefix",
                 {"importar", "$1A"},
                 Job::Importar,
                 std::nullopt,
                 "'$$1A' is not a valid integer value"},
        LineCase{"ZeroXPrefix",
                 {"importar", "0x1A"},
                 Job::Importar,
                 std::nullopt,
                 "'$0x1A' is not a valid integer value"},
        LineCase{"EmptyHandle",
                 {"importar", ""},
                 Job::Importar,
                 std::nullopt,
                 "'$' is not a valid integer value"},
        LineCase{"LeadingBlank",
                 {"importar", " 1A"},
                 Job::Importar,
                 std::nullopt,
                 "'$ 1A' is not a valid integer value"},
        LineCase{"TooLong",
                 {"importar", "11112222333344445"},
                 Job::Importar,
                 std::nullopt,
                 "'$11112222333344445' is not a valid integer value"}),
    tt::testing::CaseName());

}  // namespace
}  // namespace tt::app
