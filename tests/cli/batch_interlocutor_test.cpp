#include "cli/batch_interlocutor.h"

#include <gtest/gtest.h>

#include <sstream>

#include "exchange/error.h"
#include "support/temp_folder.h"

namespace tt::cli {
namespace {

class FakeEditor : public CourseEditor {
 public:
  std::vector<CourseRow> rows;
  bool saved = false;
  bool recovered = false;
  bool declined = false;
  std::vector<CodingWarning> warnings;
  bool confirmed = false;

  bool HasSavedCodings() const override { return saved; }
  void RecoverSavedCodings() override { recovered = true; }
  void DeclineSavedCodings() override { declined = true; }
  size_t RowCount() const override { return rows.size(); }
  CourseRow Row(size_t i) const override { return rows[i]; }
  void SetNivel(size_t i, const std::string& v) override { rows[i].nivel = v; }
  void SetCurso(size_t i, const std::string& v) override { rows[i].curso = v; }
  std::vector<CourseRow> Incomplete() const override {
    std::vector<CourseRow> out;
    for (const auto& r : rows)
      if (r.nivel.empty() || r.curso.empty()) out.push_back(r);
    return out;
  }
  bool ConfirmComplete() override { return confirmed = Incomplete().empty(); }
  std::vector<std::string> GroupAbbreviations(size_t) const override { return {}; }
  std::vector<CodingWarning> Warnings() const override { return warnings; }
  void UpperCaseCodings() override {}
};

TEST(BatchInterlocutor, LevelsFileSetsEveryRowOfTheKeyAndWarnsOfUnknownKeys) {
  testing::TempFolder dir;
  BatchAnswers answers;
  answers.niveles = dir.Write("n.txt", "CLAVE;NIVEL;CURSO\n10;ESO;1\n99;BCT;2\n");
  std::ostringstream out, err;
  BatchInterlocutor person(answers, out, err);
  FakeEditor editor;
  editor.rows = {{"10", "ESO 1", "", ""}, {"20", "Bach", "BCT", "1"}, {"10", "otra", "X", "9"}};
  EXPECT_EQ(person.EditCourses(editor, false), CourseDialogEnd::Ok);
  EXPECT_EQ(editor.rows[0].nivel, "ESO");
  EXPECT_EQ(editor.rows[2].curso, "1");  // the file wins over a recovered value
  EXPECT_TRUE(editor.confirmed);
  EXPECT_NE(err.str().find("99"), std::string::npos);
}

// What the dialog would warn of, the batch tool says too: characters the tables
// turn into "?", and a key given twice, whose last line wins.
TEST(BatchInterlocutor, LevelsFileWarnsOfUnstorableCharactersAndRepeatedKeys) {
  testing::TempFolder dir;
  BatchAnswers answers;
  answers.niveles =
      dir.Write("n.txt", "CLAVE;NIVEL;CURSO\n10;ESO;1\n20;BACH;1\n10;ESO;2\n30;ΩME;1\n10;ESO;3\n");
  std::ostringstream out, err;
  BatchInterlocutor person(answers, out, err);
  FakeEditor editor;
  editor.rows = {{"10", "ESO", "", ""}, {"20", "Bach", "", ""}, {"30", "Ω", "", ""}};
  EXPECT_EQ(person.EditCourses(editor, false), CourseDialogEnd::Ok);
  EXPECT_EQ(editor.rows[0].curso, "3");
  EXPECT_EQ(err.str(),
            "Aviso: la clave 10 está repetida en el fichero de niveles (líneas 2, 4 y 6); vale la "
            "línea 6\n"
            "Aviso: Caracteres que las tablas no pueden guardar, en el curso 30: «ΩME» se "
            "guardará como «?ME».\n");
}

// --no-recuperar declines the saved codings (the editor keeps them until new ones
// are confirmed). Recovered codings of another school are said on the error
// stream, the other warnings not.
TEST(BatchInterlocutor, SavedCodingsAreRecoveredOrDeclinedAsAsked) {
  for (bool recuperar : {true, false}) {
    BatchAnswers answers;
    answers.recuperar = recuperar;
    std::ostringstream out, err;
    BatchInterlocutor person(answers, out, err);
    FakeEditor editor;
    editor.saved = true;
    editor.warnings = {{CodingWarning::Kind::LowerCase, "Minúsculas", {0}},
                       {CodingWarning::Kind::OtherSchool, "Niveles guardados de otro centro", {0}}};
    person.EditCourses(editor, false);
    EXPECT_EQ(editor.recovered, recuperar);
    EXPECT_EQ(editor.declined, !recuperar);
    EXPECT_EQ(err.str(), recuperar ? "Aviso: Niveles guardados de otro centro\n" : "");
  }
}

TEST(BatchInterlocutor, MissingDataStopsWithTheListOfCourses) {
  BatchAnswers answers;
  std::ostringstream out, err;
  BatchInterlocutor person(answers, out, err);
  FakeEditor editor;
  editor.rows = {{"10", "1º ESO", "ESO", ""}};
  try {
    person.EditCourses(editor, false);
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.message().rfind("¡Atención! Falta algún Dato", 0), 0u);
    EXPECT_NE(e.message().find("10  1º ESO"), std::string::npos);
  }
}

TEST(BatchInterlocutor, FramesByKeyInListOrder) {
  std::vector<TimeFrame> frames = {
      {"M1 ", "Mañana", "a", "b", {}}, {"T1", "Tarde", "", "", {}}, {"N1", "Noche", "", "", {}}};
  struct Case {
    std::vector<std::string> keys;
    std::vector<size_t> indices;
    const char* error;
  };
  for (const Case& c : {Case{{"T1", " M1"}, {0, 1}, nullptr}, Case{{"N1"}, {2}, nullptr},
                        Case{{}, {}, "Debe al menos seleccionar 1 Marco Horario."},
                        Case{{"M1", "T1", "N1"}, {}, "Demasiados Marcos Horarios seleccionados."},
                        Case{{"X"}, {}, "No existe el Marco Horario \"X\""}}) {
    BatchAnswers answers;
    answers.marcos = c.keys;
    std::ostringstream out, err;
    BatchInterlocutor person(answers, out, err);
    if (c.error) {
      try {
        person.ChooseFrames(frames);
        ADD_FAILURE();
      } catch (const RunError& e) {
        EXPECT_NE(e.message().find(c.error), std::string::npos);
        EXPECT_NE(e.message().find("Tarde"), std::string::npos);  // the list of frames
      }
    } else {
      EXPECT_EQ(person.ChooseFrames(frames), c.indices);
    }
  }
}

}  // namespace
}  // namespace tt::cli
