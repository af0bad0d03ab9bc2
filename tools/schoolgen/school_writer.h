// Writes a school as the three files the export takes: the Séneca document, the
// planning document and the levels file. Both documents are UTF-8 with an XML
// declaration and indented; their layout is the one of data/sample.
#pragma once

#include <filesystem>
#include <string>

#include "schoolgen/school.h"

namespace tt::schoolgen {

std::string SenecaXml(const School& school);
std::string PlanningXml(const School& school);
// "CLAVE;NIVEL;CURSO", then one line per course.
std::string LevelsText(const School& school);

// Writes seneca.xml, planificacion.xml and niveles.txt into `folder`, creating it
// when missing. Throws std::runtime_error (Spanish message naming the file) when a
// file cannot be written.
void WriteSchool(const School& school, const std::filesystem::path& folder);

}  // namespace tt::schoolgen
