// The exchange document loader on any bytes, then every way the runs read a
// document: sections, records, values by position, the name test and the
// serialisation the import writes. The streaming reader must read the same bytes
// exactly as the tree does, errors included: any difference stops the fuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/compact_document.h"
#include "exchange/document.h"
#include "exchange/error.h"

namespace {

// The positions the planning step keeps, and a few more; those the import keeps of
// the activities of an earlier document for Séneca.
const tt::KeptDatos kKept{{0, 1, 3}, {0, 1, 2, 4, 5, 7, 10, 12}, {0, 1, 3, 5, 10}};

std::string Describe(const tt::CompactDocument::Datos& datos, const std::vector<size_t>& kept) {
  std::string text = std::to_string(datos.DatoCount());
  for (size_t position : kept) text += "|" + datos.DatoTextAsWritten(position);
  return text + "\n";
}

std::string Describe(const tt::CompactDocument& document) {
  std::string text;
  for (size_t s = 0; s < document.SectionCount(); ++s) {
    text += "<" + document.Seq(s) + ">" + Describe(document.SectionDatos(s), kKept.section);
    for (size_t r = 0; r < document.RecordCount(s); ++r) {
      text += Describe(document.Record(s, r), kKept.record);
      for (size_t n = 0; n < document.NestedCount(s, r); ++n)
        text += "  " + Describe(document.Nested(s, r, n), kKept.nested);
    }
  }
  return text;
}

void Walk(const tt::Element& element, int depth) {
  const size_t count = element.DatoCount();
  for (size_t i = 0; i <= count; ++i) {
    (void)element.DatoText(i);
    (void)element.DatoTextAsWritten(i);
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
  std::optional<std::string> tree;  // set once the tree is read
  std::string stream;
  try {
    stream = Describe(tt::CompactDocument::Parse(xml, "entrada.xml", kKept));
  } catch (const tt::RunError& error) {
    stream = "error: " + error.FullText();
  }
  try {
    tt::Document doc = tt::Document::Parse(xml, "entrada.xml");
    tree = Describe(tt::CompactDocument::FromDocument(doc, kKept));
    for (const tt::Element& section : doc.Sections()) {
      Walk(section, 0);
      for (const tt::Element& record : doc.Records(section.Attribute("seq"))) Walk(record, 1);
    }
    (void)doc.FirstDataBlockChildText();
    (void)doc.Encoding();
    (void)doc.Prolog();
    (void)doc.Serialize();
  } catch (const tt::RunError& error) {
    if (!tree) tree = "error: " + error.FullText();
  }
  if (stream != *tree) {
    std::fprintf(stderr, "The stream and the tree disagree.\nStream:\n%s\nTree:\n%s\n",
                 stream.c_str(), tree->c_str());
    std::abort();
  }
  return 0;
}
