#include "exchange/xml_stream_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/cp1252.h"
#include "exchange/document.h"
#include "exchange/error.h"
#include "support/case_name.h"
#include "support/error_text.h"
#include "support/temp_folder.h"

namespace tt {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// --- The same bytes as libxml2's serialiser ------------------------------------------

struct Value {
  const char* name;
  std::string cp1252;
};

// Every kind of byte a value may hold: the escapes of text and of attributes, the
// whitespace XML keeps only escaped in attributes, accented letters, the characters
// of Windows-1252 that ISO-8859-1 and ASCII lack (written as references there), one
// of its five undefined bytes, and the empty value.
const std::vector<Value> kValues = {
    {"ESCAPES",
     "\xC1lvaro & <\"Bego\xF1"
     "a\"> 'x' ]]>"},
    {"BLANCOS", " a\tb\r\nc\r "},
    {"FUERA_DE_LATIN1", "\x80 \x8C\x9C \x85 \x81"},
    {"VACIO", ""},
    {"ASCII", "0123456789"},
};
const std::string kAttribute = "l\xEDnea\nsegunda\t\r\"x\" & <y> \x80";

// The output document's shape: a root with attributes, a section with its count,
// records of datos. `records` records hold every value each.
void WriteTree(XmlStreamWriter& out, int records) {
  out.StartElement("SERVICIO");
  out.Attribute("modulo", "HORARIOS");
  out.StartElement("BLOQUE_DATOS");
  out.StartElement("grupo_datos");
  out.Attribute("seq", "S");
  out.Attribute("registros", std::to_string(records));
  out.Attribute("nota", kAttribute);
  for (int r = 1; r <= records; ++r) {
    out.StartElement("grupo_datos");
    out.Attribute("seq", "R_" + std::to_string(r));
    for (const Value& v : kValues) {
      out.StartElement("dato");
      out.Attribute("nombre_dato", v.name);
      out.Text(v.cp1252);
      out.EndElement();
    }
    out.EndElement();
  }
  out.StartElement("grupo_datos");
  out.EndElement();
  // BLOQUE_DATOS, the section and SERVICIO are left to Finish.
}

void BuildTree(Document& doc, int records) {
  Element root = doc.ReplaceRoot();
  doc.SetAttribute(root, "modulo", "HORARIOS");
  Element block = doc.AppendElement(root, "BLOQUE_DATOS");
  Element section = doc.AppendElement(block, "grupo_datos");
  doc.SetAttribute(section, "seq", "S");
  doc.SetAttribute(section, "registros", std::to_string(records));
  doc.SetAttribute(section, "nota", kAttribute);
  for (int r = 1; r <= records; ++r) {
    Element record = doc.AppendElement(section, "grupo_datos");
    doc.SetAttribute(record, "seq", "R_" + std::to_string(r));
    for (const Value& v : kValues) doc.AppendDato(record, v.name, v.cp1252);
  }
  doc.AppendElement(section, "grupo_datos");
}

std::string Utf16Le(const std::string& ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) bytes.append({c, '\0'});
  return bytes;
}

struct SameBytesCase {
  const char* name;
  std::string before_root;  // the Séneca file up to its root, bytes as stored
  std::string after_root;
  int records = 1;
  std::function<std::string(const std::string&)> stored = [](const std::string& s) { return s; };
};

void PrintTo(const SameBytesCase& c, std::ostream* os) { *os << c.name; }

class StreamedLikeLibxml2 : public ::testing::TestWithParam<SameBytesCase> {};

// The streamed file holds the bytes libxml2 writes for the same tree, and reads
// back to the values written.
TEST_P(StreamedLikeLibxml2, SameBytesAndValuesReadBack) {
  const SameBytesCase& c = GetParam();
  const std::string seneca = c.stored(
      c.before_root + "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"A\"/></BLOQUE_DATOS></SERVICIO>" +
      c.after_root);
  Document reference = Document::Parse(seneca, "seneca.xml");
  BuildTree(reference, c.records);
  const std::string expected = reference.Serialize();

  TempFolder folder;
  const auto file = folder / "salida.xml";
  XmlStreamWriter out(file, Document::Parse(seneca, "seneca.xml").Prolog());
  WriteTree(out, c.records);
  out.Finish();
  const std::string written = ReadFile(file);
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected) << written.substr(0, 600);

  const Document again = Document::Load(file);
  EXPECT_EQ(again.Sections().at(0).Attribute("nota"), kAttribute);
  const std::vector<Element> records = again.Records("S");
  ASSERT_EQ(records.size(), static_cast<size_t>(c.records) + 1);
  EXPECT_EQ(records.back().DatoCount(), 0u);
  for (size_t i = 0; i < kValues.size(); ++i) {
    EXPECT_EQ(records.front().DatoTextAsWritten(i), kValues[i].cp1252) << kValues[i].name;
    EXPECT_TRUE(records.front().PruebaNombreDato(i, kValues[i].name)) << kValues[i].name;
  }
}

const std::string kAround = "<!-- antes -->\n<?marca uno dos?>\n<?vacia?>\n<!---->";
const std::string kAfter = "\n<!-- despu\xC3\xA9s -->\n<?fin?>\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedLikeLibxml2,
    ::testing::Values(
        SameBytesCase{"SinDeclaracion", "", ""},
        SameBytesCase{"SinDeclaracionConComentarios", kAround, kAfter},
        SameBytesCase{"Utf8ComentariosEInstrucciones",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kAround, kAfter},
        SameBytesCase{"Utf8EnMinusculas", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", ""},
        SameBytesCase{"DeclaracionSinCodificacion", "<?xml version=\"1.0\"?>", ""},
        SameBytesCase{"StandaloneYes",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", ""},
        SameBytesCase{"Latin1StandaloneNo",
                      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>\n"
                      "<!-- a\xF1o -->",
                      "<!-- fin \xE9 -->"},
        SameBytesCase{"Windows1252",
                      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><!-- \x80 -->",
                      "<?x \x8C?>"},
        SameBytesCase{"Cp1252ComoAlias", "<?xml version=\"1.0\" encoding=\"CP1252\"?>", ""},
        SameBytesCase{"DoctypeQueSeQuita",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- antes -->\n"
                      "<!DOCTYPE SERVICIO [<!ENTITY e \"x\">]>\n<?despues-del-doctype?>",
                      ""},
        // Encodings libxml2 converts itself (references for ASCII, a byte-order mark
        // for UTF-16), with documents long enough to be written in several pieces.
        SameBytesCase{"UsAsciiGrande", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "", 900},
        SameBytesCase{"Utf16Grande", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><!-- x -->",
                      "<?fin?>", 900, Utf16Le},
        SameBytesCase{"Utf16SinDeclaracion", "<!-- x -->", "", 1, Utf16Le},
        SameBytesCase{"Latin1Grande", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "", 900},
        SameBytesCase{"Windows1252Grande", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "",
                      900},
        SameBytesCase{"Utf8Grande", "", "", 900}),
    testing::CaseName());

// --- Values and calls it refuses -------------------------------------------------------

using testing::ErrorOf;

TEST(XmlStreamWriter, ControlCharactersAreRefusedAndLeaveNothingBehind) {
  TempFolder folder;
  const auto file = folder / "salida.xml";
  XmlStreamWriter out(file, XmlProlog{});
  out.StartElement("SERVICIO");
  out.StartElement("dato");
  const std::string text = ErrorOf([&] { out.Text(std::string("x\x01y\0", 4), "C"); });
  EXPECT_NE(text.find("carácter de control"), std::string::npos) << text;
  EXPECT_NE(text.find("Archivo: " + file.string()), std::string::npos) << text;
  EXPECT_NE(text.find("Campo: C"), std::string::npos) << text;
  EXPECT_NE(text.find("Valor: \"x?y?\""), std::string::npos) << text;
  EXPECT_NE(ErrorOf([&] { out.Text("\x1F"); }).find("Campo: dato"), std::string::npos);
  out.EndElement();
  out.StartElement("dato");
  EXPECT_NE(ErrorOf([&] { out.Attribute("n", std::string("\0", 1)); }).find("Campo: n"),
            std::string::npos);
  out.Attribute("a", "v");
  out.Finish();
  EXPECT_EQ(ReadFile(file), "<SERVICIO><dato/><dato a=\"v\"/></SERVICIO>\n");
}

TEST(XmlStreamWriter, BadNamesAndCallsOutOfOrderAreRefused) {
  TempFolder folder;
  XmlStreamWriter out(folder / "salida.xml", XmlProlog{});
  EXPECT_THROW(out.Text("x"), std::logic_error);
  EXPECT_THROW(out.EndElement(), std::logic_error);
  for (const char* name : {"", "dos palabras", "1a", "a<b", "-a", "\xF1"}) {
    EXPECT_THROW(out.StartElement(name), std::invalid_argument) << name;
  }
  out.StartElement("SERVICIO");
  EXPECT_THROW(out.Attribute("a:b", "v"), std::invalid_argument);
  out.Text("t");
  EXPECT_THROW(out.Attribute("a", "v"), std::logic_error);
  out.EndElement();
  EXPECT_THROW(out.StartElement("OTRA"), std::logic_error);
  out.Finish();
  EXPECT_THROW(out.StartElement("x"), std::logic_error);
  EXPECT_EQ(ReadFile(folder / "salida.xml"), "<SERVICIO>t</SERVICIO>\n");
}

// --- The file: whole or not at all ------------------------------------------------------

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(XmlStreamWriterFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const auto file = folder.Write("salida.xml", "contenido anterior");
  for (const auto& target : {file, folder / "otra.xml"}) {
    XmlStreamWriter out(target, XmlProlog{});
    out.StartElement("SERVICIO");
    out.Finish();
  }
  EXPECT_EQ(ReadFile(file), "<SERVICIO/>\n");
  EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"otra.xml", "salida.xml"}));
}

// Each way a write can end early leaves the earlier file as it was and no
// temporary file beside it.
TEST(XmlStreamWriterFile, AWriteEndedEarlyChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(XmlStreamWriter&)> end;
  };
  const Case cases[] = {
      {"error en un valor", [](XmlStreamWriter& out) { EXPECT_THROW(out.Text("\x02"), RunError); }},
      {"abandonado", [](XmlStreamWriter& out) { out.Abandon(); }},
      {"destruido sin terminar", [](XmlStreamWriter&) {}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const auto file = folder.Write("salida.xml", "contenido anterior");
    {
      XmlStreamWriter out(file, XmlProlog{});
      out.StartElement("SERVICIO");
      for (int i = 0; i < 20000; ++i) {  // several pieces reach the temporary file
        out.StartElement("dato");
        out.Text("valor");
        out.EndElement();
      }
      out.StartElement("dato");
      c.end(out);
    }
    EXPECT_EQ(ReadFile(file), "contenido anterior") << c.name;
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"salida.xml"}) << c.name;
  }
}

// The file a failed write names; empty when the write did not fail.
std::string FailedWriteTarget(const std::filesystem::path& file, const XmlProlog& prolog) {
  try {
    XmlStreamWriter out(file, prolog);
    out.StartElement("SERVICIO");
    out.Finish();
  } catch (const RunError& error) {
    return error.context().file;
  }
  return {};
}

TEST(XmlStreamWriterFile, FailureIsARunErrorAndChangesNothing) {
  TempFolder folder;
  const auto missing = folder / "no_existe" / "salida.xml";
  EXPECT_EQ(FailedWriteTarget(missing, XmlProlog{}), missing.string());
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

  // A folder where the file should go: the rename fails after the temporary file
  // was written, and that file must not stay behind.
  const auto occupied = folder / "ocupado.xml";
  folder.Write("ocupado.xml/dentro.txt", "x");
  EXPECT_EQ(FailedWriteTarget(occupied, XmlProlog{}), occupied.string());
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"ocupado.xml"});
  EXPECT_EQ(ReadFile(occupied / "dentro.txt"), "x");

  // An encoding nobody knows: refused before any file is made.
  XmlProlog unknown;
  unknown.encoding = "NO-EXISTE";
  const auto file = folder / "salida.xml";
  EXPECT_EQ(FailedWriteTarget(file, unknown), file.string());
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"ocupado.xml"});
}

}  // namespace
}  // namespace tt
