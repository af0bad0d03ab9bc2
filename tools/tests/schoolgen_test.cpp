/*
 * Tests for the school generator: the size of the school at a given scale, that the same scale
 * gives identical files, that written schools at several scales pass CheckSchool, that no course
 * gets more than 26 groups, and that scales out of range are rejected.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "school_consistency.h"
#include "schoolgen/school_builder.h"
#include "schoolgen/school_writer.h"
#include "support/temp_folder.h"

namespace tt::schoolgen {
namespace {

TEST(SchoolGen, ScaleOneIsALargeSchool) {
  School s = BuildSchool(1);
  EXPECT_EQ(s.teachers.size(), 160u);
  EXPECT_EQ(s.units.size(), 60u);
  size_t lessons = WeeklyLessons(s);
  EXPECT_GE(lessons, 3600u);
  EXPECT_LE(lessons, 4400u);
}

TEST(SchoolGen, SameScaleGivesTheSameFiles) {
  // Two builds at the same scale must give byte-identical documents and levels text.
  School a = BuildSchool(0.5), b = BuildSchool(0.5);
  EXPECT_EQ(SenecaXml(a), SenecaXml(b));
  EXPECT_EQ(PlanningXml(a), PlanningXml(b));
  EXPECT_EQ(LevelsText(a), LevelsText(b));
}

TEST(SchoolGen, WrittenFilesFitTogetherAtSeveralScales) {
  // 0.01 is the smallest school (one group); at 5 a course needs a second line of
  // groups beyond Z.
  for (double scale : {0.01, 0.3, 1.0, 5.0}) {
    tt::testing::TempFolder folder;
    WriteSchool(BuildSchool(scale), folder.path() / "centro");
    std::vector<std::string> problems =
        tt::testing::CheckSchool(folder / "centro/seneca.xml", folder / "centro/planificacion.xml",
                                 folder / "centro/niveles.txt");
    // Each problem is reported with the scale it came from.
    for (const std::string& p : problems) ADD_FAILURE() << "escala " << scale << ": " << p;
  }
}

// At scale 5 the school has five times the scale-1 counts: 300 units and 800 teachers.
TEST(SchoolGen, NoCourseHasMoreThan26Groups) {
  School s = BuildSchool(5);
  std::map<size_t, int> groups;
  for (const Unit& u : s.units) groups[u.course]++;
  for (const auto& [course, count] : groups) EXPECT_LE(count, 26) << s.courses[course].studies;
  EXPECT_EQ(s.units.size(), 300u);
  EXPECT_EQ(s.teachers.size(), 800u);
}

TEST(SchoolGen, RejectsScalesOutOfRange) {
  // Zero, negative, above 100 and NaN scales must all throw invalid_argument.
  for (double scale : {0.0, -1.0, 100.5, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_THROW(BuildSchool(scale), std::invalid_argument) << scale;
  }
}

}  // namespace
}  // namespace tt::schoolgen
