#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tt::app {
namespace {

struct LineCase {
  std::vector<std::string> args;
  Job job;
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
        LineCase{{}, Job::None, std::nullopt, ""},
        LineCase{{"exportar"}, Job::None, std::nullopt, ""},
        LineCase{{"exportar", "1A", "x"}, Job::None, std::nullopt, ""},
        LineCase{{"exportar", "1a2B"}, Job::Exportar, 0x1a2b, ""},
        LineCase{{"EXPORTAR", "00400007"}, Job::Exportar, 0x400007, ""},
        LineCase{{"Importar", "ffffffff"}, Job::Importar, 0xffffffffu, ""},
        LineCase{{"otra", "10"}, Job::None, 0x10, ""},
        LineCase{
            {"exportar", "zz"}, Job::Exportar, std::nullopt, "'$zz' is not a valid integer value"},
        LineCase{{"importar", "$1A"},
                 Job::Importar,
                 std::nullopt,
                 "'$$1A' is not a valid integer value"},
        LineCase{{"importar", "0x1A"},
                 Job::Importar,
                 std::nullopt,
                 "'$0x1A' is not a valid integer value"},
        LineCase{{"importar", ""}, Job::Importar, std::nullopt, "'$' is not a valid integer value"},
        LineCase{{"importar", " 1A"},
                 Job::Importar,
                 std::nullopt,
                 "'$ 1A' is not a valid integer value"},
        LineCase{{"importar", "11112222333344445"},
                 Job::Importar,
                 std::nullopt,
                 "'$11112222333344445' is not a valid integer value"}));

}  // namespace
}  // namespace tt::app
