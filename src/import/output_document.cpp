/*
 * Builds the frame of the output document: its path beside the Séneca file, the school year,
 * prolog and doctype flag taken from the loaded Séneca document, and the opening elements written
 * through the stream writer. StartFrame leaves SERVICIO and BLOQUE_DATOS open, so the caller
 * writes the timetable sections and must close both.
 */
#include "import/output_document.h"

#include "exchange/document.h"
#include "exchange/local_time.h"
#include "exchange/text_helpers.h"
#include "import/output_records.h"

namespace tt {

std::filesystem::path OutputPath(const std::filesystem::path& seneca_file) {
  std::filesystem::path name("ResultadoTesmora");
  // `+=` appends to the same filename component, whereas `/` would add a separator.
  name += seneca_file.filename();
  return seneca_file.parent_path() / name;
}

SenecaFrame ReadSenecaFrame(const Document& seneca) {
  SenecaFrame frame;
  const std::string text = seneca.FirstDataBlockChildText();
  // With no non-blank character the school year stays empty.
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start != std::string::npos) frame.school_year = Left(text.substr(start), 4);
  frame.prolog = seneca.Prolog();
  frame.had_doctype = seneca.HasDoctype();
  return frame;
}

std::string ServiceDate(const std::tm& when) { return DateTimeText(when); }

void StartFrame(XmlStreamWriter& out, std::string_view school_year, std::string_view fecha) {
  out.StartElement(output::SERVICIO::kName);
  out.Attribute("modulo", output::SERVICIO::kModulo);
  out.Attribute("tipo", output::SERVICIO::kTipo);
  out.Attribute("autor", output::SERVICIO::kAutor);
  out.Attribute("fecha", fecha);
  out.StartElement(output::SERVICIO::kBlock);
  out.StartElement("grupo_datos");
  out.Attribute("seq", output::ANNO_ACADEMICO::kName);
  WriteDato(out, output::ANNO_ACADEMICO::C_ANNO, school_year);
  out.EndElement();
}

void WriteDato(XmlStreamWriter& out, std::string_view name, std::string_view value) {
  out.StartElement("dato");
  out.Attribute("nombre_dato", name);
  out.Text(value, name);
  out.EndElement();
}

}  // namespace tt
