// The exchange document loader on any bytes, then every way the runs read a
// document: sections, records, values by position, the name test and the
// serialisation the import writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/document.h"
#include "exchange/error.h"

namespace {

void Walk(const tt::Element& element, int depth) {
  const size_t count = element.DatoCount();
  for (size_t i = 0; i <= count; ++i) {
    (void)element.Valor(i);
    (void)element.ValorSinRecortar(i);
    (void)element.PruebaNombreDato(i, "X_");
    (void)element.PruebaNombreDato(i, "");
  }
  for (const tt::Element& dato : element.DatoElements()) (void)dato.Attribute("nombre_dato");
  (void)element.Text();
  (void)element.Attribute("seq");
  if (depth < 8) {
    for (const tt::Element& record : element.Records()) Walk(record, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  try {
    tt::Document doc = tt::Document::Parse(xml, "entrada.xml");
    for (const tt::Element& section : doc.Sections()) {
      Walk(section, 0);
      for (const tt::Element& record : doc.Records(section.Attribute("seq"))) Walk(record, 1);
    }
    (void)doc.FirstDataBlockChildText();
    (void)doc.Encoding();
    (void)doc.Prolog();
    (void)doc.Serialize();
  } catch (const tt::RunError&) {
  }
  return 0;
}
