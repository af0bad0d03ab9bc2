#include "exchange/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/compact_document.h"
#include "exchange/error.h"
#include "support/case_name.h"
#include "support/error_text.h"
#include "support/temp_folder.h"
#include "support/xml_builder.h"

namespace tt {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::XmlBuilder;

// A document with one section "S" holding one record with the given datos markup.
Document OneRecord(const std::string& datos, const std::string& prolog = "") {
  return Document::Parse(prolog + "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"S\"><grupo_datos>" +
                         datos + "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>");
}

Element FirstRecord(const Document& doc) {
  const std::vector<Element> records = doc.Records("S");
  EXPECT_EQ(records.size(), 1u);
  return records.empty() ? Element() : records.front();
}

using testing::ErrorOf;

// --- Values ----------------------------------------------------------------------

struct ValueCase {
  const char* name;
  const char* content;  // the dato's markup content, UTF-8
  const char* valor;    // TextOfDato, Windows-1252
  const char* untrimmed;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.content; }

class DocumentValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DocumentValue, ReadsTextAsWindows1252WithSpacesTrimmed) {
  const ValueCase& c = GetParam();
  Document doc = OneRecord(std::string("<dato nombre_dato=\"A\">") + c.content +
                           "</dato><dato nombre_dato=\"B\">x</dato>");
  const Element record = FirstRecord(doc);
  EXPECT_EQ(record.DatoText(0), c.valor);
  EXPECT_EQ(record.DatoTextAsWritten(0), c.untrimmed);
  EXPECT_EQ(TextOfDato(record.DatoElements().at(0)), c.valor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentValue,
    ::testing::Values(ValueCase{"OuterSpacesTrimmed", "  ABC  ", "ABC", "  ABC  "},
                      ValueCase{"Empty", "", "", ""}, ValueCase{"OnlySpaces", "   ", "", "   "},
                      ValueCase{"InnerSpacesKept", "a  b", "a  b", "a  b"},
                      ValueCase{"TabsAndNewlinesKept", "\t ABC \n", "\t ABC \n", "\t ABC \n"},
                      ValueCase{"AccentedLetters", "\xC3\x81 \xC3\xB1 \xC3\xA7", "\xC1 \xF1 \xE7",
                                "\xC1 \xF1 \xE7"},
                      ValueCase{"EuroSign", "\xE2\x82\xAC", "\x80", "\x80"},
                      ValueCase{"LetterOutsideWindows1252", " \xCE\xA9 ", "?", " ? "},  // omega
                      ValueCase{"NoBreakSpaceNotTrimmed", "\xC2\xA0x\xC2\xA0", "\xA0x\xA0",
                                "\xA0x\xA0"},
                      ValueCase{"References", "a&amp;b&lt;&#x41;", "a&b<A", "a&b<A"},
                      ValueCase{"ReferencedSpacesTrimmed", "&#32;X&#x20;", "X", " X "},
                      ValueCase{"CdataSection", "<![CDATA[ <c> ]]>", "<c>", " <c> "},
                      ValueCase{"CommentLeftOut", "a<!-- nota -->b", "ab", "ab"},
                      ValueCase{"TextOfInnerElements", "a<b>B</b>c", "aBc", "aBc"}),
    tt::testing::CaseName());

TEST(DocumentValue, InternalEntityIsReadAsItsText) {
  Document doc = OneRecord("<dato>  &e;  </dato>", "<!DOCTYPE SERVICIO [<!ENTITY e \"ABC\">]>");
  EXPECT_EQ(FirstRecord(doc).DatoText(0), "ABC");
}

// --- Records and datos ---------------------------------------------------------

TEST(DocumentRecords, DatosCountOnlyDatoChildrenInOrder) {
  Document doc = Document::Parse(
      "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"S\">"
      "<dato>propio</dato>"
      "<grupo_datos><dato>solo</dato></grupo_datos>"
      "<grupo_datos></grupo_datos>"
      "<grupo_datos><dato>a</dato><grupo_datos><dato>n</dato></grupo_datos>"
      "<otro>o</otro><dato>b</dato></grupo_datos>"
      "</grupo_datos></BLOQUE_DATOS></SERVICIO>");
  const std::vector<Element> records = doc.Records("S");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].DatoCount(), 1u);
  EXPECT_EQ(records[0].DatoText(0), "solo");
  EXPECT_EQ(records[1].DatoCount(), 0u);
  EXPECT_EQ(records[1].DatoText(0), "");
  // The nested record and the foreign element take no position.
  EXPECT_EQ(records[2].DatoCount(), 2u);
  EXPECT_EQ(records[2].DatoText(0), "a");
  EXPECT_EQ(records[2].DatoText(1), "b");
  EXPECT_EQ(records[2].DatoText(2), "");
  EXPECT_EQ(records[2].DatoTextAsWritten(2), "");
  ASSERT_EQ(records[2].Records().size(), 1u);
  EXPECT_EQ(records[2].Records()[0].DatoText(0), "n");

  const std::vector<Element> sections = doc.Sections();
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].Attribute("seq"), "S");
  EXPECT_EQ(sections[0].DatoCount(), 1u);
  EXPECT_EQ(sections[0].DatoText(0), "propio");
  EXPECT_EQ(sections[0].DatoText(1), "");
  EXPECT_EQ(sections[0].Attribute("falta"), "");
}

TEST(DocumentRecords, SectionNamesMatchExactly) {
  const std::string xml =
      "<SERVICIO><BLOQUE_DATOS>"
      "<grupo_datos seq=\"materias\"><grupo_datos><dato>m</dato></grupo_datos></grupo_datos>"
      "<grupo_datos seq=\"A\xC3\x91O\"><grupo_datos><dato>1</dato></grupo_datos></grupo_datos>"
      "<grupo_datos seq=\"Q&quot;\"><grupo_datos><dato>q1</dato></grupo_datos></grupo_datos>"
      "<grupo_datos seq=\"Q\"><grupo_datos><dato>p1</dato></grupo_datos></grupo_datos>"
      "<grupo_datos seq=\"Q&quot;\"><grupo_datos><dato>q2</dato></grupo_datos>"
      "<grupo_datos><dato>q3</dato></grupo_datos></grupo_datos>"
      "<grupo_datos seq=\"Q\"><grupo_datos><dato>p2</dato></grupo_datos>"
      "<grupo_datos><dato>p3</dato></grupo_datos></grupo_datos>"
      "<grupo_datos><grupo_datos><dato>sin nombre</dato></grupo_datos></grupo_datos>"
      "</BLOQUE_DATOS></SERVICIO>";
  Document doc = Document::Parse(xml);
  auto values = [&](std::string_view name) {
    std::string out;
    for (const Element& record : doc.Records(name)) out += record.DatoText(0) + ",";
    return out;
  };
  EXPECT_EQ(values("MATERIAS"), "");
  EXPECT_EQ(values("materias"), "m,");
  EXPECT_EQ(values("A\xD1O"), "1,");  // the name is Windows-1252 like every value
  EXPECT_EQ(values(""), "");
  EXPECT_EQ(values(std::string("Q\0", 2)), "");
  // Every section of the name counts, in document order, with or without a quote.
  EXPECT_EQ(values("Q"), "p1,p2,p3,");
  EXPECT_EQ(values("Q\""), "q1,q2,q3,");
  EXPECT_EQ(doc.Sections().size(), 7u);
}

TEST(DocumentRecords, ElementsInANamespaceAreNotSelected) {
  Document doc = Document::Parse(
      "<SERVICIO xmlns:p=\"urn:p\"><BLOQUE_DATOS><grupo_datos seq=\"S\">"
      "<p:grupo_datos><dato>x</dato></p:grupo_datos>"
      "<grupo_datos><p:dato>x</p:dato><dato p:seq=\"1\">y</dato></grupo_datos>"
      "</grupo_datos></BLOQUE_DATOS></SERVICIO>");
  const std::vector<Element> records = doc.Records("S");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].DatoCount(), 1u);
  EXPECT_EQ(records[0].DatoText(0), "y");
  EXPECT_EQ(records[0].DatoElements()[0].Attribute("seq"), "");
}

TEST(DocumentRecords, FirstDataBlockChildIsTheFirstElement) {
  Document doc = Document::Parse(
      "<SERVICIO><BLOQUE_DATOS><!-- c -->"
      "<grupo_datos seq=\"ANNO\"><dato> 2024</dato><dato>x </dato></grupo_datos>"
      "</BLOQUE_DATOS></SERVICIO>");
  EXPECT_EQ(doc.FirstDataBlockChildText(), " 2024x ");
  EXPECT_EQ(Document::Parse("<SERVICIO><BLOQUE_DATOS>texto</BLOQUE_DATOS></SERVICIO>")
                .FirstDataBlockChildText(),
            "");
}

// --- Indentation -----------------------------------------------------------------

std::string Dump(const Document& doc) {
  std::string out = "[" + doc.FirstDataBlockChildText() + "]";
  for (const Element& section : doc.Sections()) {
    out += "\n" + section.Attribute("seq") + " own=" + std::to_string(section.DatoCount()) + " [" +
           section.Text() + "]";
    for (size_t i = 0; i <= section.DatoCount(); ++i)
      out += " <" + section.DatoTextAsWritten(i) + ">";
    for (const Element& record : doc.Records(section.Attribute("seq"))) {
      out += "\n  n=" + std::to_string(record.DatoCount()) + " [" + record.Text() + "]";
      for (size_t i = 0; i <= record.DatoCount(); ++i)
        out += " <" + record.DatoTextAsWritten(i) + ">";
      out += record.PruebaNombreDato(0, "N0") ? " N0" : " -";
    }
  }
  return out;
}

TEST(DocumentIndentation, IndentedDocumentReadsLikeOneLine) {
  XmlBuilder builder;
  builder.Section("ANNO").SectionDato("C", "2024").SectionDato("D", " curso ");
  builder.Section("S")
      .Record({{"N0", " a "}, {"N1", "\t"}})
      .Record({{"N0", ""}})
      .Record({{"X", "\n b\n"}, {"N1", "  "}});
  Document one_line = Document::Parse(builder.Xml());
  Document indented = Document::Parse(builder.Indented());
  const std::string expected = Dump(one_line);
  EXPECT_EQ(Dump(indented), expected);
  EXPECT_EQ(one_line.FirstDataBlockChildText(), "2024 curso ");
  // A dato holding only whitespace keeps it.
  EXPECT_EQ(indented.Records("S")[0].DatoTextAsWritten(1), "\t");
  EXPECT_EQ(indented.Records("S")[2].DatoTextAsWritten(0), "\n b\n");
  EXPECT_EQ(indented.Records("S")[2].DatoTextAsWritten(1), "  ");
}

// --- Name test -------------------------------------------------------------------

struct NameCase {
  const char* name;
  const char* dato;  // markup of the record's only dato
  const char* wanted;
  bool passes;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.dato << " ~ " << c.wanted; }

class DocumentNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DocumentNameTest, ComparesFromTheTwentiethCharacterOfTheMarkup) {
  const NameCase& c = GetParam();
  Document doc = OneRecord(c.dato);
  EXPECT_EQ(FirstRecord(doc).PruebaNombreDato(0, c.wanted), c.passes) << c.dato;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentNameTest,
    ::testing::Values(
        NameCase{"SameName", "<dato nombre_dato=\"X_MATERIAOMG\">1</dato>", "X_MATERIAOMG", true},
        NameCase{"LongerName", "<dato nombre_dato=\"X_MATERIAOMG_2\">1</dato>", "X_MATERIAOMG",
                 true},
        NameCase{"EmptyElement", "<dato nombre_dato=\"X_MATERIAOMG\"/>", "X_MATERIAOMG", true},
        NameCase{"BlanksAndSingleQuotes", "<dato   nombre_dato = 'D_MATERIAC' >x</dato>",
                 "D_MATERIAC", true},
        NameCase{"ShorterName", "<dato nombre_dato=\"X_MATERIA\">OMG</dato>", "X_MATERIAOMG",
                 false},
        NameCase{"SmallLetters", "<dato nombre_dato=\"x_materiaomg\">1</dato>", "X_MATERIAOMG",
                 false},
        NameCase{"AnotherAttributeFirst", "<dato id=\"1\" nombre_dato=\"X_MATERIAOMG\">1</dato>",
                 "X_MATERIAOMG", false},
        NameCase{"NamespaceDeclarationFirst",
                 "<dato xmlns:p=\"u\" nombre_dato=\"X_MATERIAOMG\">1</dato>", "X_MATERIAOMG",
                 false},
        NameCase{"ReferenceAsWritten", "<dato nombre_dato=\"&amp;X_MATERIA\">1</dato>",
                 "&amp;X_MATERIA", true},
        NameCase{"ReferenceNotResolved", "<dato nombre_dato=\"&amp;X_MATERIA\">1</dato>",
                 "&X_MATERIA", false},
        NameCase{"LetterInWindows1252", "<dato nombre_dato=\"\xC3\x91_MATERIAC\">1</dato>",
                 "\xD1_MATERIAC", true},
        NameCase{"NoNameAttribute", "<dato>X_MATERIAOMG</dato>", "X_MATERIAOMG", false}),
    tt::testing::CaseName());

TEST(DocumentNameTest, MissingDatoFails) {
  Document doc = OneRecord("<dato nombre_dato=\"X_MATERIAOMG\">1</dato>");
  EXPECT_FALSE(FirstRecord(doc).PruebaNombreDato(1, "X_MATERIAOMG"));
  EXPECT_FALSE(Element().PruebaNombreDato(0, "X_MATERIAOMG"));
}

// --- Bad input ---------------------------------------------------------------------

struct BadCase {
  const char* name;
  std::string xml;
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DocumentBadInput : public ::testing::TestWithParam<BadCase> {};

// Both readers of a document (the tree and the stream) refuse it with one text.
TEST_P(DocumentBadInput, IsARunErrorNamingTheFile) {
  const BadCase& c = GetParam();
  std::optional<RunError> error;
  std::optional<RunError> streamed;
  ::testing::internal::CaptureStderr();
  try {
    Document::Parse(c.xml, "entrada.xml");
  } catch (const RunError& e) {
    error = e;
  }
  try {
    CompactDocument::Parse(c.xml, "entrada.xml", {{0}, {0}});
  } catch (const RunError& e) {
    streamed = e;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;  // nothing printed
  ASSERT_TRUE(error.has_value()) << c.name;
  EXPECT_EQ(error->message().rfind(c.message, 0), 0u) << c.name << ": " << error->message();
  EXPECT_NE(error->FullText().find("entrada.xml"), std::string::npos) << c.name;
  ASSERT_TRUE(streamed.has_value()) << c.name;
  EXPECT_EQ(streamed->FullText(), error->FullText()) << c.name;
}

constexpr const char* kNotXml = "El documento entrada.xml no es XML válido";
constexpr const char* kNotEnvelope = "El documento no tiene la estructura SERVICIO/BLOQUE_DATOS";

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentBadInput,
    ::testing::Values(
        BadCase{"Empty", "", kNotXml}, BadCase{"PlainText", "no es xml", kNotXml},
        BadCase{"UnclosedElement", "<SERVICIO><BLOQUE_DATOS></SERVICIO>", kNotXml},
        BadCase{"TwoRoots", "<SERVICIO><BLOQUE_DATOS/></SERVICIO><SERVICIO/>", kNotXml},
        BadCase{"UndeclaredPrefix", "<SERVICIO><BLOQUE_DATOS><p:x/></BLOQUE_DATOS></SERVICIO>",
                kNotXml},
        BadCase{"UndeclaredEntity", "<SERVICIO><BLOQUE_DATOS>&e;</BLOQUE_DATOS></SERVICIO>",
                kNotXml},
        BadCase{"BrokenUtf8", "<SERVICIO><BLOQUE_DATOS>\xC1</BLOQUE_DATOS></SERVICIO>", kNotXml},
        BadCase{"BrokenInsideADato",
                "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"S\"><grupo_datos>\n<dato>a</b>"
                "</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>",
                kNotXml},
        BadCase{"BrokenAfterADoctype",
                "<!DOCTYPE SERVICIO [<!ENTITY e \"v\">]>\n<SERVICIO><BLOQUE_DATOS>&e;</SERVICIO>",
                kNotXml},
        BadCase{"OtherRoot", "<OTRO><BLOQUE_DATOS/></OTRO>", kNotEnvelope},
        BadCase{"OtherRootWithADoctype", "<!DOCTYPE OTRO><OTRO><BLOQUE_DATOS/></OTRO>",
                kNotEnvelope},
        BadCase{"RootInSmallLetters", "<servicio><BLOQUE_DATOS/></servicio>", kNotEnvelope},
        BadCase{"NoDataBlock", "<SERVICIO><grupo_datos seq=\"S\"/></SERVICIO>", kNotEnvelope},
        BadCase{"DefaultNamespace", "<SERVICIO xmlns=\"urn:x\"><BLOQUE_DATOS/></SERVICIO>",
                kNotEnvelope}),
    tt::testing::CaseName());

TEST(DocumentBadInput, MalformedDocumentNamesLineAndParserMessage) {
  const std::string text = ErrorOf([] {
    Document::Parse("<SERVICIO>\n<BLOQUE_DATOS>\n<dato></grupo_datos>\n</BLOQUE_DATOS></SERVICIO>",
                    "c:/datos/seneca.xml");
  });
  // A Spanish sentence leads; the parser's own (English) words follow as the detail.
  EXPECT_EQ(
      text.rfind("El documento c:/datos/seneca.xml no es XML válido (línea 3).\nDetalle: ", 0), 0u)
      << text;
  EXPECT_NE(text.find("dato"), std::string::npos) << text;
  EXPECT_EQ(text.find("Archivo:"), std::string::npos) << text;  // named once is enough
}

// What the parser found, in Spanish for the common complaints and in its own
// words for the rest, with the names and lines it knows; the same from both readers.
TEST(DocumentBadInput, TheDetailSaysWhatThePersonMustMend) {
  struct Case {
    const char* xml;
    const char* detail;
  };
  const Case cases[] = {
      {"<SERVICIO>\n<BLOQUE_DATOS>\n<dato></grupo_datos>\n</BLOQUE_DATOS></SERVICIO>",
       "la etiqueta «dato» (línea 3) se cierra con «</grupo_datos>»"},
      {"<SERVICIO><BLOQUE_DATOS>",
       "la etiqueta «BLOQUE_DATOS» (línea 1) no se cierra: el "
       "documento termina antes"},
      {"no es xml", "no empieza por una etiqueta («<»): está vacío o no es un documento XML"},
      {"<SERVICIO/><SERVICIO/>",
       "hay algo más después del final del documento (tras el cierre de su primera etiqueta)"},
      {"<SERVICIO>&e;</SERVICIO>", "usa la entidad «&e;», que no está definida"},
      {"<SERVICIO>a &amp b</SERVICIO>",
       "falta el «;» de una referencia «&...;» (un «&» suelto se escribe «&amp;»)"},
      {"<SERVICIO>a & b</SERVICIO>",
       "un «&» no empieza una referencia «&...;» válida (un «&» suelto se escribe «&amp;»)"},
      {"<SERVICIO><p:x/></SERVICIO>", "el prefijo «p» de la etiqueta «x» no está declarado"},
      {"<SERVICIO>\xC1</SERVICIO>",
       "no está escrito en UTF-8 ni dice en su declaración en qué codificación está (Bytes: "
       "0xC1 0x3C 0x2F 0x53)"},
      {"<?xml version=\"1.0\" encoding=\"nada\"?><SERVICIO/>",
       "declara la codificación «nada», que no se conoce"},
      {"<SERVICIO a=\"1\" a=\"2\"/>", "el atributo «a» está repetido en la misma etiqueta"},
      {"<SERVICIO a=1/>", "el valor de un atributo no va entre comillas"},
      {"<?xml version=\"1.0\" standalone=\"quizás\"?><SERVICIO/>",
       "standalone accepts only 'yes' or 'no'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const std::string tree = ErrorOf([&] { Document::Parse(c.xml, "e.xml"); });
    const std::string stream = ErrorOf([&] { CompactDocument::Parse(c.xml, "e.xml", {{0}, {0}}); });
    EXPECT_TRUE(tree.ends_with(std::string("\nDetalle: ") + c.detail)) << tree;
    EXPECT_EQ(stream, tree);
  }
}

TEST(DocumentBadInput, AnEmptyDocumentSaysSo) {
  const std::string text = ErrorOf([] { Document::Parse("", "vacio.xml"); });
  EXPECT_EQ(text, "El documento vacio.xml no es XML válido.\nDetalle: el archivo está vacío");
}

TEST(DocumentLoad, ReadsAFileAndReportsMissingOnes) {
  TempFolder folder;
  const auto file = folder.Write("seneca.xml", XmlBuilder().Section("S").Values({"a", "b"}).Xml());
  Document doc = Document::Load(file);
  EXPECT_EQ(doc.file(), file);
  ASSERT_EQ(doc.Records("S").size(), 1u);
  EXPECT_EQ(doc.Records("S")[0].DatoText(1), "b");

  try {
    Document::Load(folder / "falta.xml");
    FAIL() << "no error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.message(), "No existe archivo");
    EXPECT_EQ(error.context().file, (folder / "falta.xml").string());
  }
  const std::string folder_error = ErrorOf([&] { Document::Load(folder.path()); });
  EXPECT_NE(folder_error.find("No se puede leer el archivo"), std::string::npos) << folder_error;

  const auto broken = folder.Write("roto.xml", "<SERVICIO>\n<BLOQUE_DATOS>\n");
  const std::string broken_error = ErrorOf([&] { Document::Load(broken); });
  EXPECT_NE(broken_error.find("El documento " + broken.string() + " no es XML válido"),
            std::string::npos)
      << broken_error;
}

// --- Safety --------------------------------------------------------------------------

// Each document tries to pull in the secret file in another way. None may succeed:
// the document either reads without it or is refused, and nothing is printed.
TEST(DocumentSafety, NothingOutsideTheDocumentIsRead) {
  TempFolder folder;
  // Forward slashes and a leading one for file URLs: a path the parser takes
  // for a file reference on every system ("C:\..." would read as a URI scheme).
  const std::string secret = folder.Write("secreto.txt", "SECRETO").generic_string();
  const std::string dtd =
      folder
          .Write("externo.dtd",
                 "<!ENTITY interna \"SECRETO\"><!ATTLIST dato extra CDATA \"SECRETO\">")
          .generic_string();
  const std::string url_root = secret.front() == '/' ? "file://" : "file:///";
  struct Attempt {
    std::string doctype;
    const char* value;  // DatoText of the dato holding &ext;, nullptr when refused
  };
  const std::vector<Attempt> attempts = {
      {"<!DOCTYPE SERVICIO [<!ENTITY ext SYSTEM \"" + url_root + secret + "\">]>", "[]"},
      {"<!DOCTYPE SERVICIO [<!ENTITY ext SYSTEM \"" + secret + "\">]>", "[]"},
      {"<!DOCTYPE SERVICIO [<!ENTITY ext PUBLIC \"-//x//y\" \"" + secret + "\">]>", "[]"},
      {"<!DOCTYPE SERVICIO [<!ENTITY ext SYSTEM \"http://127.0.0.1:9/x\">]>", "[]"},
      {"<!DOCTYPE SERVICIO SYSTEM \"" + url_root + dtd + "\" [<!ENTITY ext \"ok\">]>", "[ok]"},
      {"<!DOCTYPE SERVICIO SYSTEM \"" + dtd + "\" [<!ENTITY ext \"&interna;\">]>", nullptr},
      {"<!DOCTYPE SERVICIO [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p; <!ENTITY ext \"ok\">]>",
       "[ok]"},
      {"<!DOCTYPE SERVICIO [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p; <!ENTITY ext \"&interna;\">]>",
       nullptr},
  };
  const std::string body =
      "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"S\"><grupo_datos>"
      "<dato>[&ext;]</dato><dato>x</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
  for (const Attempt& attempt : attempts) {
    const std::string xml = attempt.doctype + body;
    ::testing::internal::CaptureStderr();
    std::string seen;
    try {
      Document doc = Document::Parse(xml);
      const Element record = doc.Records("S").at(0);
      seen = record.DatoText(0) + record.DatoElements()[0].Attribute("extra") + doc.Serialize();
      EXPECT_NE(attempt.value, nullptr) << xml;
      if (attempt.value != nullptr) {
        EXPECT_EQ(record.DatoText(0), attempt.value) << xml;
      }
      EXPECT_EQ(record.DatoElements()[0].Attribute("extra"), "") << xml;  // no default from the DTD
    } catch (const RunError& error) {
      seen = error.FullText();
      EXPECT_EQ(attempt.value, nullptr) << xml << "\n" << seen;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << xml;
    EXPECT_EQ(seen.find("SECRETO"), std::string::npos) << xml;
  }
}

TEST(DocumentSafety, EntityExpansionBombIsRefused) {
  std::string dtd = "<!DOCTYPE SERVICIO [<!ENTITY a0 \"0123456789\">";
  for (int i = 1; i <= 10; ++i) {
    const std::string prev = "&a" + std::to_string(i - 1) + ";";
    std::string value;
    for (int j = 0; j < 10; ++j) value += prev;
    dtd += "<!ENTITY a" + std::to_string(i) + " \"" + value + "\">";
  }
  dtd += "]>";
  const std::string text = ErrorOf([&] {
    Document doc = Document::Parse(
        dtd + "<SERVICIO><BLOQUE_DATOS><dato>&a10;</dato></BLOQUE_DATOS></SERVICIO>");
    doc.FirstDataBlockChildText();
  });
  EXPECT_NE(text.find("no es XML válido"), std::string::npos) << text;
}

// --- Writing -------------------------------------------------------------------------

// Builds the kind of output document the import writes.
void BuildOutput(Document& doc) {
  Element root = doc.ReplaceRoot();
  doc.SetAttribute(root, "modulo", "HORARIOS");
  doc.SetAttribute(root, "tipo", "I");
  Element block = doc.AppendElement(root, "BLOQUE_DATOS");
  Element section = doc.AppendElement(block, "grupo_datos");
  doc.SetAttribute(section, "seq", "S");
  doc.SetAttribute(section, "registros", "1");
  Element record = doc.AppendElement(section, "grupo_datos");
  doc.SetAttribute(record, "seq", "R_1");
  doc.AppendDato(record, "D_NOMBRE",
                 "\xC1lvaro & <\"Bego\xF1"
                 "a\">");
  doc.AppendDato(record, "VACIO", "");
  doc.AppendDato(record, "EURO", "\x80");
  doc.SetAttribute(root, "modulo", "OTRO");  // set again: keeps its place
}

TEST(DocumentWrite, ReplacedRootKeepsPrologAndEncoding) {
  TempFolder folder;
  const std::string prolog =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- exportado -->\n<?marca uno?>\n";
  const auto input = folder.Write(
      "seneca.xml", prolog +
                        "<SERVICIO>\n  <BLOQUE_DATOS>\n    <grupo_datos seq=\"A\">"
                        "<dato>\xC1</dato></grupo_datos>\n  </BLOQUE_DATOS>\n</SERVICIO>\n");
  Document doc = Document::Load(input);
  EXPECT_EQ(doc.Encoding(), "ISO-8859-1");
  EXPECT_EQ(doc.FirstDataBlockChildText(), "\xC1");
  BuildOutput(doc);

  // One byte per accented letter; the euro sign, missing from ISO-8859-1, as a reference.
  const std::string expected =
      prolog +
      "<SERVICIO modulo=\"OTRO\" tipo=\"I\"><BLOQUE_DATOS>"
      "<grupo_datos seq=\"S\" registros=\"1\"><grupo_datos seq=\"R_1\">"
      "<dato nombre_dato=\"D_NOMBRE\">\xC1lvaro &amp; &lt;\"Bego\xF1"
      "a\"&gt;</dato>"
      "<dato nombre_dato=\"VACIO\"/><dato nombre_dato=\"EURO\">&#8364;</dato>"
      "</grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>\n";
  EXPECT_EQ(doc.Serialize(), expected);

  Document again = Document::Parse(expected);
  const Element record = again.Records("S").at(0);
  EXPECT_EQ(record.DatoText(0),
            "\xC1lvaro & <\"Bego\xF1"
            "a\">");
  EXPECT_EQ(record.DatoText(1), "");
  EXPECT_EQ(record.DatoText(2), "\x80");
  EXPECT_TRUE(record.PruebaNombreDato(0, "D_NOMBRE"));
}

// A DOCTYPE kept in the output would let its reader fetch the DTD address or
// expand the entities: every form of it goes, and the rest of the prolog stays
// where it stood.
TEST(DocumentWrite, ReplacedRootDropsTheDoctype) {
  const std::string before = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- exportado -->\n";
  const std::string after = "<?marca uno?>\n";
  struct Case {
    const char* name;
    std::string doctype;
    std::string value;  // the old root's dato, which may refer into the declaration
  };
  for (const Case& c :
       {Case{"InternalSubset", "<!DOCTYPE SERVICIO [<!ENTITY e \"ABC\">]>", "&e;"},
        Case{"ExternalAddress", "<!DOCTYPE SERVICIO SYSTEM \"http://127.0.0.1:9/s.dtd\">", "x"},
        Case{"PublicAddressAndSubset",
             "<!DOCTYPE SERVICIO PUBLIC \"-//x//y\" \"s.dtd\" [<!ENTITY e \"ABC\">"
             "<!ATTLIST SERVICIO modulo CDATA \"X\">]>",
             "&e;"}}) {
    Document doc = Document::Parse(before + c.doctype + "\n" + after +
                                   "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"A\"><dato>" +
                                   c.value + "</dato></grupo_datos></BLOQUE_DATOS></SERVICIO>");
    EXPECT_TRUE(doc.HasDoctype()) << c.name;
    doc.AppendDato(doc.ReplaceRoot(), "N", "v");
    EXPECT_FALSE(doc.HasDoctype()) << c.name;
    EXPECT_EQ(doc.Serialize(),
              before + after + "<SERVICIO><dato nombre_dato=\"N\">v</dato></SERVICIO>\n")
        << c.name;
  }
}

struct EncodingCase {
  const char* name;
  const char* declaration;
  const char* encoding;
  const char* written_prolog;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.declaration; }

class DocumentEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DocumentEncoding, SavesInTheDeclaredEncodingOrUtf8) {
  const EncodingCase& c = GetParam();
  Document doc =
      Document::Parse(std::string(c.declaration) + "<SERVICIO><BLOQUE_DATOS/></SERVICIO>");
  EXPECT_EQ(doc.Encoding(), c.encoding);
  Element root = doc.ReplaceRoot();
  doc.AppendDato(root, "N", "\xF1\x80");
  const std::string utf8_value = "\xC3\xB1\xE2\x82\xAC";
  EXPECT_EQ(doc.Serialize(), std::string(c.written_prolog) + "<SERVICIO><dato nombre_dato=\"N\">" +
                                 utf8_value + "</dato></SERVICIO>\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentEncoding,
    ::testing::Values(EncodingCase{"NoProlog", "", "UTF-8", ""},
                      EncodingCase{"CommentWithoutDeclaration", "<!-- sin declaración -->", "UTF-8",
                                   "<!-- sin declaración -->\n"},
                      EncodingCase{"DeclarationWithoutEncoding", "<?xml version=\"1.0\"?>", "UTF-8",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
                      EncodingCase{"EncodingInSmallLetters",
                                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "utf-8",
                                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"}),
    tt::testing::CaseName());

TEST(DocumentWrite, Windows1252DocumentStoresTheEuroAsOneByte) {
  Document doc = Document::Parse(
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><SERVICIO><BLOQUE_DATOS/></SERVICIO>");
  doc.AppendDato(doc.ReplaceRoot(), "N", "\x80\xC1");
  EXPECT_EQ(doc.Serialize(),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
            "<SERVICIO><dato nombre_dato=\"N\">\x80\xC1</dato></SERVICIO>\n");
}

TEST(DocumentWrite, BadNamesAndForeignElementsAreRefused) {
  Document doc = Document::Parse("<SERVICIO><BLOQUE_DATOS/></SERVICIO>");
  Document other = Document::Parse("<SERVICIO><BLOQUE_DATOS/></SERVICIO>");
  Element root = doc.ReplaceRoot();
  EXPECT_THROW(doc.AppendElement(root, "dos palabras"), std::invalid_argument);
  EXPECT_THROW(doc.AppendElement(root, ""), std::invalid_argument);
  EXPECT_THROW(doc.SetAttribute(root, "a<b", "v"), std::invalid_argument);
  EXPECT_THROW(doc.AppendElement(Element(), "x"), std::invalid_argument);
  EXPECT_THROW(other.AppendElement(root, "x"), std::invalid_argument);
  EXPECT_EQ(doc.Serialize(), "<SERVICIO/>\n");
}

}  // namespace
}  // namespace tt
