// The frame of the output document: its place beside the Séneca file, what it
// keeps of that file, its root SERVICIO with the attributes the Séneca side
// expects, and the school year.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/document.h"
#include "exchange/xml_prolog.h"
#include "exchange/xml_stream_writer.h"

namespace tt {

// The folder of the Séneca file, "ResultadoTesmora", and the Séneca file's name
// (/datos/centro.xml -> /datos/ResultadoTesmoracentro.xml).
std::filesystem::path OutputPath(const std::filesystem::path& seneca_file);

// What the output takes from the Séneca document. The school year is the first
// four characters of the text of the first child of BLOQUE_DATOS, after any
// leading line breaks, tabs or spaces (an indented document holds them there).
struct SenecaFrame {
  std::string school_year;
  XmlProlog prolog;
  bool had_doctype = false;  // the output leaves it out
};

// The frame of a loaded Séneca document.
SenecaFrame ReadSenecaFrame(const Document& seneca);

// "dd/mm/yyyy hh:mm:ss".
std::string ServiceDate(const std::tm& when);

// Starts SERVICIO (modulo HORARIOS, tipo I, autor TEMPOLIX, fecha) and BLOQUE_DATOS
// and writes the group ANNO_ACADEMICO with C_ANNO; BLOQUE_DATOS stays open for the
// timetable sections.
void StartFrame(XmlStreamWriter& out, std::string_view school_year, std::string_view fecha);

// Writes <dato nombre_dato="name">value</dato> (Windows-1252; an empty value gives
// an empty element).
void WriteDato(XmlStreamWriter& out, std::string_view name, std::string_view value);

}  // namespace tt
