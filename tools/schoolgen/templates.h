// The fixed material of an invented school: the courses a large secondary school
// offers with their subjects and weekly hours, its departments, the time frames,
// activities and reference catalogues, and the names people are made from.
#pragma once

#include <string>
#include <vector>

#include "schoolgen/school.h"

namespace tt::schoolgen {

enum class Dept {
  kLengua,
  kMatematicas,
  kIngles,
  kFrances,
  kGeografia,
  kBiologia,
  kFisica,
  kEdFisica,
  kMusica,
  kDibujo,
  kTecnologia,
  kFilosofia,
  kClasicas,
  kEconomia,
  kReligion,
  kOrientacion,
  kInformatica,
  kAdministracion,
  kFol,
  kCount,
  kAnyone,  // whoever has the lightest load
};
constexpr int kDepartments = static_cast<int>(Dept::kCount);

const std::string& DepartmentName(Dept dept);

struct SubjectTemplate {
  std::string name;
  int hours = 0;
  std::string pattern;  // empty: one-hour sessions
  Dept dept = Dept::kAnyone;
  int cotaught = 0;  // hours of a second teacher in the same group (a split or support)
};

struct CourseTemplate {
  std::string studies;
  std::string stage;  // Level::code of the catalogue
  std::string nivel;  // level for the levels file, at most 4 characters
  std::string curso;
  std::string unit_prefix;  // "1º ESO"
  int groups_at_scale_1 = 0;
  bool tutored = false;  // its groups have a tutoring hour
  std::vector<SubjectTemplate> subjects;
};

// Group counts add up to 60 at scale 1.
const std::vector<CourseTemplate>& CourseTemplates();

// The parts that do not grow with the school: year and dates, frames and slots,
// activities, origins, levels and authorisations (keys of the levels refer to the
// stages of the course templates).
School FixedParts();

const std::vector<std::string>& FirstNames();
const std::vector<std::string>& Surnames();
const std::vector<std::string>& SpecialRooms();

}  // namespace tt::schoolgen
