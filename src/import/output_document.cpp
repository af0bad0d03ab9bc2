#include "import/output_document.h"

#include <cstdio>

#include "exchange/text_helpers.h"

namespace tt {

std::filesystem::path OutputPath(const std::filesystem::path& seneca_file) {
  std::filesystem::path name("ResultadoTesmora");
  name += seneca_file.filename();
  return seneca_file.parent_path() / name;
}

std::string SchoolYear(const Document& seneca) {
  const std::string text = seneca.FirstDataBlockChildText();
  const size_t start = text.find_first_not_of(" \t\r\n");
  return start == std::string::npos ? std::string() : Left(text.substr(start), 4);
}

std::string FechaServicio(const std::tm& when) {
  char text[80];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", when.tm_mday, when.tm_mon + 1,
                when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

Element BuildFrame(Document& document, std::string_view school_year, std::string_view fecha) {
  Element servicio = document.ReplaceRoot();
  document.SetAttribute(servicio, "modulo", "HORARIOS");
  document.SetAttribute(servicio, "tipo", "I");
  document.SetAttribute(servicio, "autor", "TEMPOLIX");
  document.SetAttribute(servicio, "fecha", fecha);
  Element bloque = document.AppendElement(servicio, "BLOQUE_DATOS");
  Element anno = document.AppendElement(bloque, "grupo_datos");
  document.SetAttribute(anno, "seq", "ANNO_ACADEMICO");
  document.AppendDato(anno, "C_ANNO", school_year);
  return bloque;
}

}  // namespace tt
