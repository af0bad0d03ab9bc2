// The frame of the output document: its place beside the Séneca file, its root
// SERVICIO with the attributes the Séneca side expects, and the school year.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/document.h"

namespace tt {

// The folder of the Séneca file, "ResultadoTesmora", and the Séneca file's name
// (/datos/centro.xml -> /datos/ResultadoTesmoracentro.xml).
std::filesystem::path OutputPath(const std::filesystem::path& seneca_file);

// The school year of a loaded Séneca document: the first four characters of the
// text of the first child of BLOQUE_DATOS, after any leading line breaks, tabs or
// spaces (an indented document holds them before the year).
std::string SchoolYear(const Document& seneca);

// "dd/mm/yyyy hh:mm:ss".
std::string FechaServicio(const std::tm& when);

// Replaces the root by SERVICIO (modulo HORARIOS, tipo I, autor TEMPOLIX, fecha),
// keeping what stands before it, and appends BLOQUE_DATOS holding the group
// ANNO_ACADEMICO with C_ANNO. Returns BLOQUE_DATOS.
Element BuildFrame(Document& document, std::string_view school_year, std::string_view fecha);

}  // namespace tt
