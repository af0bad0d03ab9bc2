// What an import says about the document it replaces, and the page it writes
// beside it: the changes of each teacher since the previous document, which is
// kept; and every timetable, escaped, in one page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_fixture.h"

namespace tt::testing {
namespace {

// ANA teaches MAT twice and has a guard duty; BEA teaches LEN.
class ReviewTest : public ImportTest {
 public:
  ReviewTest() {
    WriteSchool();
    WriteTable(ktemp, layouts::Profesores(),
               {{{"ABREV", "ANA"}, {"NOMBRE", "Ana P\xE9rez Gil"}, {"X_EMPLEADO", "1001"}},
                {{"ABREV", "BEA"}, {"NOMBRE", "Beatriz Ruiz Soto"}, {"X_EMPLEADO", "1002"}}});
    soluc = {Lesson("ANA", "1", "1", "MAT", "", "ESO1A", "A1"),
             Lesson("ANA", "2", "1", "MAT", "", "ESO1A", "A1"),
             Lesson("ANA", "1", "2", "#GUARDIA", "#7", "", ""),
             Lesson("BEA", "1", "2", "LEN", "", "ESO1A", "A2")};
    WriteSoluc(soluc);
    XmlBuilder b = SenecaBuilder();
    b.Section("MATERIAS")
        .Values({"C1", "M100", "Matem\xC3\xA1ticas"})
        .Values({"C1", "L200", "Lengua"});
    b.Section("UNIDADES").Values({"U1", "1\xC2\xBA ESO A", "C1"});
    b.Section("ACTIVIDADES").Values({"N", "7", "Guardia"}).Values({"S", "1", "Docencia"});
    WriteSeneca(b.Xml());
  }

  std::string Previous() const { return ReadFile(datos / "ResultadoTesmoracentro.anterior.xml"); }

  std::vector<Row> soluc;
};

TEST_F(ReviewTest, AFirstImportHasNothingToCompareWith) {
  RunCompleted();
  EXPECT_EQ(last.review.changes_summary,
            "Primera importación con este documento de Séneca: no hay documento anterior con el "
            "que comparar.");
  EXPECT_TRUE(last.review.changes.empty());
  EXPECT_TRUE(last.review.previous.empty());
  EXPECT_FALSE(fs::exists(datos / "ResultadoTesmoracentro.anterior.xml"));
}

// One session moved by hand in SOLUC: the second import lists exactly that
// change, for that teacher only, and keeps the first document.
TEST_F(ReviewTest, ASecondImportListsExactlyTheSessionsThatChanged) {
  RunCompleted();
  const std::string first = OutputBytes();
  soluc[1] = Lesson("ANA", "1", "2", "MAT", "", "ESO1A", "A1");  // martes 1ª -> lunes 2ª
  soluc[2] = Lesson("ANA", "2", "1", "#GUARDIA", "#7", "", "");  // same length: no change
  WriteSoluc(soluc);
  RunCompleted();

  EXPECT_EQ(Previous(), first);
  EXPECT_EQ(last.review.previous, datos / "ResultadoTesmoracentro.anterior.xml");
  EXPECT_EQ(last.review.changes_summary.find("Comparado con el documento anterior "
                                             "(ResultadoTesmoracentro.xml, del "),
            0u)
      << last.review.changes_summary;
  EXPECT_NE(last.review.changes_summary.find(
                "): 1 profesor con cambios, 0 nuevos, 0 que ya no están. Queda guardado como "
                "ResultadoTesmoracentro.anterior.xml."),
            std::string::npos)
      << last.review.changes_summary;
  ASSERT_EQ(last.review.changes.size(), 1u);
  const ReviewEntry& ana = last.review.changes[0];
  EXPECT_EQ(ana.text, "ANA (Ana Pérez Gil) (empleado 1001): 1 sesión quitada, 1 añadida");
  EXPECT_EQ(ana.details,
            (std::vector<std::string>{
                "quitada: martes 08:30-09:25: Matemáticas [M100], 1º ESO A [U1], aula A1",
                "añadida: lunes 09:25-10:20: Matemáticas [M100], 1º ESO A [U1], aula A1"}));
  EXPECT_NE(last.report.find("\nCambios desde la importación anterior:\n  Comparado con "),
            std::string::npos);
  EXPECT_NE(last.report.find("  ANA (Ana Pérez Gil) (empleado 1001): 1 sesión quitada, 1 añadida\n"
                             "    - quitada: martes 08:30-09:25: "),
            std::string::npos)
      << last.report;

  // A third import of the same timetable finds nothing changed.
  RunCompleted();
  EXPECT_TRUE(last.review.changes.empty());
  EXPECT_NE(last.review.changes_summary.find("los horarios no han cambiado."), std::string::npos);
}

TEST_F(ReviewTest, TeachersWhoAppearOrDisappearAreSaid) {
  RunCompleted();
  WriteTable(ktemp, layouts::Profesores(),
             {{{"ABREV", "ANA"}, {"NOMBRE", "Ana P\xE9rez Gil"}, {"X_EMPLEADO", "1001"}},
              {{"ABREV", "CRI"}, {"NOMBRE", "Cristina Sanz"}, {"X_EMPLEADO", "1003"}}});
  RunCompleted();
  std::vector<std::string> texts;
  for (const ReviewEntry& e : last.review.changes) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "CRI (Cristina Sanz) (empleado 1003): nuevo en el documento, con 0 "
                       "sesiones del horario regular y 0 horas del no regular",
                       "empleado 1002: ya no está en el documento; tenía 1 sesiones del horario "
                       "regular y 0 horas del no regular"}));
}

// What is about to be replaced may be anything: the import says it cannot
// compare, goes on, and keeps it all the same.
TEST_F(ReviewTest, ADamagedPreviousDocumentIsSaidAndKept) {
  for (const std::string& damaged : {std::string("<SERVICIO><BLOQUE_DATOS>"), std::string("texto"),
                                     std::string("<SERVICIO><BLOQUE_DATOS/></SERVICIO>")}) {
    SCOPED_TRACE(damaged);
    temp.Write("datos/ResultadoTesmoracentro.xml", damaged);
    RunCompleted();
    EXPECT_EQ(last.review.changes_summary.find("No se puede comparar con el documento anterior: "),
              0u)
        << last.review.changes_summary;
    EXPECT_EQ(Previous(), damaged);
  }
}

TEST_F(ReviewTest, ThePageHoldsEveryTimetableEscapedAndNeedsNothingElse) {
  WriteTable(ktemp, layouts::Profesores(),
             {{{"ABREV", "ANA"},
               {"NOMBRE", "Zoe <script>alert(1)</script> & \"Ana\""},
               {"X_EMPLEADO", "1001"}},
              {{"ABREV", "BEA"}, {"NOMBRE", "Beatriz Ruiz Soto"}, {"X_EMPLEADO", "1002"}}});
  RunCompleted();
  const fs::path page = datos / "ResultadoTesmoracentro.html";
  EXPECT_EQ(last.review.page, page);
  const std::string html = ReadFile(page);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">", 0),
            0u);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Ana&quot;"),
            std::string::npos);
  for (const char* outside : {"http:", "https:", "src=", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  EXPECT_NE(html.find("@page{size:A4 landscape"), std::string::npos);
  // An index entry and a page for each teacher and each group.
  for (const char* anchor : {"p1", "p2", "g1", "g2"}) {
    EXPECT_NE(html.find(std::string("href=\"#") + anchor + "\""), std::string::npos) << anchor;
    EXPECT_NE(html.find(std::string("<section class=\"pagina\" id=\"") + anchor + "\""),
              std::string::npos)
        << anchor;
  }
  // Sorted by name: Beatriz before Zoe.
  EXPECT_LT(html.find("id=\"p2\""), html.find("id=\"p1\""));
  EXPECT_NE(html.find("<b>Matemáticas <span class=\"clave\">M100</span></b><br>1º ESO A <span "
                      "class=\"clave\">U1</span><br>aula A1"),
            std::string::npos);
  EXPECT_NE(html.find("<li>Guardia <span class=\"clave\">7</span>: 55 minutos</li>"),
            std::string::npos);
}

}  // namespace
}  // namespace tt::testing
