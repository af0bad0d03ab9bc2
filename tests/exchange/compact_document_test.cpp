#include "exchange/compact_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/document.h"
#include "exchange/error.h"
#include "support/case_name.h"
#include "support/temp_folder.h"
#include "support/xml_builder.h"

namespace tt {
namespace {

using testing::TempFolder;
using testing::XmlBuilder;

const KeptDatos kKept{{0, 1}, {0, 1, 2}, {0, 1}};

// "count[v0|v1...]" with the kept values as written.
std::string Describe(const CompactDocument::Datos& datos, const std::vector<size_t>& kept) {
  std::string text = std::to_string(datos.DatoCount()) + "[";
  for (size_t i = 0; i < kept.size(); ++i) {
    text += (i > 0 ? "|" : "") + datos.DatoTextAsWritten(kept[i]);
  }
  return text + "]";
}

// One line per section: "<seq>own record record ...", each record followed by its
// nested groups, if any, in braces.
std::string Describe(const CompactDocument& document) {
  std::string text;
  for (size_t s = 0; s < document.SectionCount(); ++s) {
    if (s > 0) text += "\n";
    text += "<" + document.Seq(s) + ">" + Describe(document.SectionDatos(s), kKept.section);
    for (size_t r = 0; r < document.RecordCount(s); ++r) {
      text += " " + Describe(document.Record(s, r), kKept.record);
      const size_t nested = document.NestedCount(s, r);
      for (size_t n = 0; n < nested; ++n)
        text += (n == 0 ? "{" : " ") + Describe(document.Nested(s, r, n), kKept.nested);
      if (nested > 0) text += "}";
    }
  }
  return text;
}

std::string Streamed(const std::string& xml) {
  return Describe(CompactDocument::Parse(xml, "entrada.xml", kKept));
}

std::string FromTree(const std::string& xml) {
  return Describe(CompactDocument::FromDocument(Document::Parse(xml, "entrada.xml"), kKept));
}

std::string Block(const std::string& content, const std::string& prolog = "") {
  return prolog + "<SERVICIO><BLOQUE_DATOS>" + content + "</BLOQUE_DATOS></SERVICIO>";
}

// Section S holding one record with the given content.
std::string OneRecord(const std::string& content, const std::string& prolog = "") {
  return Block("<grupo_datos seq=\"S\"><grupo_datos>" + content + "</grupo_datos></grupo_datos>",
               prolog);
}

// ASCII text as UTF-16LE with its byte order mark.
std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

struct AgreeCase {
  const char* name;
  std::string xml;
  std::string expected;  // Describe() of the document, Windows-1252
};

void PrintTo(const AgreeCase& c, std::ostream* os) { *os << c.name; }

class CompactDocumentAgrees : public ::testing::TestWithParam<AgreeCase> {};

// The stream keeps what the tree gives, value for value.
TEST_P(CompactDocumentAgrees, WithTheTree) {
  const AgreeCase& c = GetParam();
  EXPECT_EQ(FromTree(c.xml), c.expected);
  EXPECT_EQ(Streamed(c.xml), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactDocumentAgrees,
    ::testing::Values(
        AgreeCase{"Indented",
                  "<SERVICIO>\n <BLOQUE_DATOS>\n  <grupo_datos seq=\"S\">\n   <dato>k</dato>\n"
                  "   <grupo_datos>\n    <dato> a </dato>\n    <dato>\n</dato>\n"
                  "   </grupo_datos>\n  </grupo_datos>\n </BLOQUE_DATOS>\n</SERVICIO>\n",
                  "<S>1[k|] 2[ a |\n|]"},
        AgreeCase{"BlanksBesideInnerElementsGo", OneRecord("<dato> <b>x</b> </dato>"),
                  "<S>0[|] 1[x||]"},
        AgreeCase{"OtherTextBesideInnerElementsStays",
                  OneRecord("<dato> a<b> </b>c<i>d</i> </dato>"), "<S>0[|] 1[ a cd||]"},
        AgreeCase{"CommentSplitsText", OneRecord("<dato> <!--c-->x<b/></dato><dato> x<b/></dato>"),
                  "<S>0[|] 2[x| x|]"},
        AgreeCase{"InstructionSplitsText", OneRecord("<dato>\t<?pi x?>y<b/>\n</dato>"),
                  "<S>0[|] 1[y||]"},
        AgreeCase{"CdataIsNeverDropped",
                  OneRecord("<dato> <![CDATA[ ]]> <b/></dato>"
                            "<dato><![CDATA[a<b]]><![CDATA[c]]></dato>"),
                  "<S>0[|] 2[ |a<bc|]"},
        AgreeCase{
            "ReferencesJoinTheirText",
            OneRecord("<dato>&#32;<b>x</b>&#10;&#9;</dato><dato>&#32;x&#x20;&amp;&lt;</dato>"),
            "<S>0[|] 2[x| x &<|]"},
        AgreeCase{"NestedRecordsTakeNoPosition",
                  OneRecord("<dato>0</dato><grupo_datos><dato>n</dato></grupo_datos>"
                            "<otro>o</otro><dato>1</dato>"),
                  "<S>0[|] 2[0|1|]{1[n|]}"},
        // The activities of a teacher in a document for Séneca: the third level is
        // read, a fourth is not, and nested groups take no position either way.
        AgreeCase{"NestedGroupsOfEachRecord",
                  Block("<grupo_datos seq=\"S\"><grupo_datos><dato>p1</dato>"
                        "<grupo_datos seq=\"A1\"><dato> a </dato><dato>b</dato><dato>c</dato>"
                        "<grupo_datos><dato>deep</dato></grupo_datos></grupo_datos>"
                        "<dato>e1</dato><grupo_datos/></grupo_datos>"
                        "<grupo_datos><dato>p2</dato></grupo_datos>"
                        "<grupo_datos><grupo_datos>\n <dato>x</dato>\n</grupo_datos>"
                        "</grupo_datos></grupo_datos>"),
                  "<S>0[|] 2[p1|e1|]{3[ a |b] 0[|]} 1[p2||] 0[||]{1[x|]}"},
        AgreeCase{"OwnDatosAroundRecords",
                  Block("<grupo_datos seq=\"S\"><dato>k</dato><grupo_datos><dato>r</dato>"
                        "</grupo_datos><dato>e</dato><grupo_datos/></grupo_datos>"),
                  "<S>2[k|e] 1[r||] 0[||]"},
        AgreeCase{"DatoInsideDato", OneRecord("<dato><dato>x</dato>y</dato><dato>z</dato>"),
                  "<S>0[|] 2[xy|z|]"},
        AgreeCase{"ElementsInANamespaceCountForNothing",
                  Block("<grupo_datos seq=\"S\"><grupo_datos xmlns:p=\"u\"><p:dato>p</p:dato>"
                        "<dato xmlns=\"urn:x\">d</dato><dato>a</dato></grupo_datos>"
                        "<grupo_datos xmlns=\"urn:x\"><dato>no</dato></grupo_datos></grupo_datos>"
                        "<grupo_datos xmlns=\"urn:x\" seq=\"N\"/>"),
                  "<S>0[|] 1[a||]"},
        AgreeCase{"SeqAsTheTreeReadsIt",
                  Block("<grupo_datos seq=\"A&amp;B\"/><grupo_datos seq=\"&#65;&#x42;\"/>"
                        "<grupo_datos seq=\"a&#38;#38;\"/>"
                        "<grupo_datos xmlns:p=\"u\" p:seq=\"X\"/><grupo_datos seq=\" s\tt\n\"/>"
                        "<grupo_datos seq=\"\xC3\x91\"/>"),
                  "<A&B>0[|]\n<AB>0[|]\n<a&#38;>0[|]\n<>0[|]\n< s t >0[|]\n<\xD1>0[|]"},
        AgreeCase{"Windows1252", OneRecord("<dato>\xC3\x81 \xC3\xB1 \xE2\x82\xAC \xCE\xA9</dato>"),
                  "<S>0[|] 1[\xC1 \xF1 \x80 ?||]"},
        AgreeCase{"SectionsOfEveryDataBlockOnly",
                  "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"A\"/><otro><grupo_datos seq=\"X\"/>"
                  "</otro></BLOQUE_DATOS><otro><grupo_datos seq=\"Y\"/></otro><BLOQUE_DATOS>"
                  "<grupo_datos seq=\"B\"/></BLOQUE_DATOS></SERVICIO>",
                  "<A>0[|]\n<B>0[|]"},
        AgreeCase{"InternalEntities",
                  OneRecord("<dato> &e; </dato><dato>&f;</dato><dato>&e;<b/></dato>",
                            "<!DOCTYPE SERVICIO [<!ENTITY e \" v \"><!ENTITY f \"<b>x</b> \">]>"),
                  "<S>0[|] 3[  v  |x | v ]"},
        AgreeCase{
            "Latin1Declared",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + OneRecord("<dato>\xD1</dato>"),
            "<S>0[|] 1[\xD1||]"},
        AgreeCase{"Windows1252Declared",
                  "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" +
                      OneRecord("<dato>\x80\x9C</dato>"),
                  "<S>0[|] 1[\x80\x9C||]"},
        AgreeCase{"Utf16", Utf16(OneRecord("<dato> u </dato>")), "<S>0[|] 1[ u ||]"},
        AgreeCase{"LineEndsAsXmlReadsThem", OneRecord("<dato>a\r\nb\r</dato>"),
                  "<S>0[|] 1[a\nb\n||]"},
        AgreeCase{"EmptyAndMissingDatos", OneRecord("<dato/>"), "<S>0[|] 1[||]"},
        AgreeCase{"NoSections", Block(""), ""}),
    tt::testing::CaseName());

TEST(CompactDocument, ValorTrimsOnlySpacesAndOnlyKeptPositionsCanBeRead) {
  const CompactDocument document =
      CompactDocument::Parse(OneRecord("<dato>  A\t </dato><dato>x</dato>"), "e.xml", kKept);
  const CompactDocument::Datos record = document.Record(0, 0);
  EXPECT_EQ(record.DatoText(0), "A\t");
  EXPECT_EQ(record.DatoTextAsWritten(0), "  A\t ");
  EXPECT_EQ(record.DatoText(2), "");  // kept, but the record has no such dato
  EXPECT_THROW(record.DatoText(3), std::logic_error);
  EXPECT_THROW(document.Record(0, 1), std::out_of_range);
  EXPECT_EQ(document.NestedCount(0, 0), 0u);
  EXPECT_THROW(document.Nested(0, 0, 0), std::out_of_range);
}

// A file is read a piece at a time; values that cross the pieces' edges stay whole.
TEST(CompactDocument, LoadsAFileAsTheTreeReadsIt) {
  TempFolder folder;
  XmlBuilder xml;
  for (int s = 1; s <= 30; ++s) {
    xml.Section("PROFESOR_" + std::to_string(s)).SectionDato("X", " clave " + std::to_string(s));
    for (int r = 0; r < 100; ++r) {
      xml.Values(
          {std::to_string(r), " materia \xC3\xB1 " + std::to_string(s), std::string(r, 'x')});
    }
  }
  const auto file = folder.Write("planificacion.xml", xml.Indented());
  ASSERT_GT(std::filesystem::file_size(file), 100000u);
  const std::string streamed = Describe(CompactDocument::Load(file, kKept));
  EXPECT_EQ(streamed, Describe(CompactDocument::FromDocument(Document::Load(file), kKept)));
  EXPECT_NE(streamed.find("<PROFESOR_30>1[ clave 30|]"), std::string::npos);
  EXPECT_EQ(CompactDocument::Load(file, kKept).file(), file);

  for (const auto& missing : {folder / "falta.xml", folder.path()}) {
    std::string tree_error, stream_error;
    try {
      Document::Load(missing);
    } catch (const RunError& e) {
      tree_error = e.FullText();
    }
    try {
      CompactDocument::Load(missing, kKept);
    } catch (const RunError& e) {
      stream_error = e.FullText();
    }
    EXPECT_FALSE(tree_error.empty());
    EXPECT_EQ(stream_error, tree_error);
  }
}

// libxml2 lets no text node grow beyond 10 MB. The tree builder used to stop
// there without a word and leave the rest of the document out; both readers now
// refuse such a document alike, as too large rather than as ill-formed.
TEST(CompactDocument, ATextNodeBeyondTheParsersLimitIsRefusedByBothReaders) {
  constexpr size_t kLimit = 10000000;
  for (size_t length : {kLimit, kLimit + 1}) {
    SCOPED_TRACE(length);
    const std::string xml = Block("<grupo_datos seq=\"A\"><dato>" + std::string(length, 'x') +
                                  "</dato></grupo_datos><grupo_datos seq=\"B\"/>");
    std::string tree, stream;
    try {
      tree = std::to_string(Document::Parse(xml, "e.xml").Sections().size());
    } catch (const RunError& e) {
      tree = e.FullText();
    }
    try {
      stream = std::to_string(CompactDocument::Parse(xml, "e.xml", kKept).SectionCount());
    } catch (const RunError& e) {
      stream = e.FullText();
    }
    EXPECT_EQ(stream, tree);
    if (length == kLimit) {
      EXPECT_EQ(tree, "2");
    } else {
      EXPECT_EQ(tree,
                "El documento e.xml es demasiado grande para leerlo: un texto (línea 1) pasa de "
                "10.000.000 caracteres.");
    }
  }
}

}  // namespace
}  // namespace tt
