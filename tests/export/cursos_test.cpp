#include "export/export_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/error.h"
#include "export/course_editor.h"
#include "export_step_env.h"

namespace tt::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;
const std::vector<std::string> kAll = {"ABREV", "TURNO", "NIVEL", "CURSO", "CLAVE", "ESTUD"};

XmlBuilder TwoCourses() {
  XmlBuilder xml;
  xml.Section("CURSOS_DEL_CENTRO").Values({"101", "1º de E.S.O."}).Values({"102", "2º de E.S.O."});
  return xml;
}

void SetRow(CourseEditor& editor, size_t row, const std::string& nivel, const std::string& curso) {
  editor.SetNivel(row, nivel);
  editor.SetCurso(row, curso);
}

// Lays down saved codings as an earlier export would have left them.
void WriteSaved(const TempFolder& folder, const Rows& rows) {
  std::vector<FieldValues> named;
  for (const auto& row : rows) {
    FieldValues& values = named.emplace_back();
    for (size_t i = 0; i < kAll.size(); ++i) values.emplace_back(kAll[i], row[i]);
  }
  WriteRows(Table::Create(folder.path(), layouts::Cursos2()), named);
}

TEST(ExportarCursos, OneRowPerRecordWithAtLeastTwoDatos) {
  XmlBuilder xml;
  xml.Section("CURSOS_DEL_CENTRO")
      .Values({"  101 ", " 1º de  E.S.O. "})
      .Values({"solo"})
      .Values({"101", "Repetido", "ignorado"})
      .Values({"103", std::string(90, 'x')});
  ExportStepEnv env;
  env.person.courses = [](CourseEditor&, bool) { return CourseDialogEnd::Ok; };
  EXPECT_EQ(StepEnd::Continue, ExportarCursos(env.Context(xml)));
  EXPECT_EQ(env.Read("CURSOST", kAll), (Rows{{"", "", "", "", "101", "1º de  E.S.O."},
                                             {"", "", "", "", "101", "Repetido"},
                                             {"", "", "", "", "103", std::string(80, 'x')}}));
  EXPECT_EQ(env.person.progress, std::vector<std::string>{"CURSOST: 3 filas"});
  EXPECT_EQ(env.Notices()[0], "registros con menos de 2 datos: registro 2");
}

TEST(ExportarCursos, ShowsTheDialogAgainWhileDataIsMissing) {
  ExportStepEnv env;
  std::vector<bool> repeated;
  env.person.courses = [&](CourseEditor& editor, bool again) {
    repeated.push_back(again);
    SetRow(editor, 0, "ESO", "1");
    if (repeated.size() == 1) return CourseDialogEnd::MissingData;
    SetRow(editor, 1, "ESO", "2");
    return editor.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
  };
  EXPECT_EQ(StepEnd::Continue, ExportarCursos(env.Context(TwoCourses())));
  EXPECT_EQ(repeated, (std::vector<bool>{false, true}));
  EXPECT_TRUE(env.session.dialog_repeated);
  EXPECT_EQ(env.Read("CURSOST", {"NIVEL", "CURSO", "CLAVE"}),
            (Rows{{"ESO", "1", "101"}, {"ESO", "2", "102"}}));
  EXPECT_EQ(env.Read("CURSOST2", {"NIVEL", "CURSO", "CLAVE"}),
            (Rows{{"ESO", "1", "101"}, {"ESO", "2", "102"}}));
}

TEST(ExportarCursos, ForcedExitAbandonsTheExport) {
  ExportStepEnv env;
  env.person.courses = [](CourseEditor&, bool) { return CourseDialogEnd::ForcedExit; };
  EXPECT_EQ(StepEnd::ForcedExit, ExportarCursos(env.Context(TwoCourses())));
  EXPECT_FALSE(env.tables().Exists("CURSOST2"));
}

const std::string kAbandonar =
    "|Faltan datos. ¿Abandonar la exportación? Las tablas de trabajo no se modificarán.";

// The close box goes on as it is only with every course complete, and saves nothing.
TEST(ExportarCursos, ClosedDialogWithEveryCourseCompleteGoesOn) {
  ExportStepEnv env;
  env.person.courses = [](CourseEditor& editor, bool) {
    SetRow(editor, 0, "ESO", "1");
    SetRow(editor, 1, "ESO", "2");
    return CourseDialogEnd::Closed;
  };
  EXPECT_EQ(StepEnd::Continue, ExportarCursos(env.Context(TwoCourses())));
  EXPECT_TRUE(env.person.questions.empty());
  EXPECT_EQ(env.Read("CURSOST", {"NIVEL", "CURSO"}), (Rows{{"ESO", "1"}, {"ESO", "2"}}));
  EXPECT_FALSE(env.tables().Exists("CURSOST2"));
  EXPECT_TRUE(env.Notices().empty());
}

// Closed with a level missing: the person is asked; "No" brings the dialog back
// with what was typed, which then goes on once complete.
TEST(ExportarCursos, ClosedWithDataMissingAsksAndNoShowsTheDialogAgain) {
  ExportStepEnv env;
  env.person.confirm_answer = false;
  std::vector<Rows> seen;
  env.person.courses = [&](CourseEditor& editor, bool) {
    seen.push_back({});
    for (size_t i = 0; i < editor.RowCount(); ++i)
      seen.back().push_back({editor.Row(i).nivel, editor.Row(i).curso});
    if (seen.size() == 1) SetRow(editor, 0, "ESO", "1");
    if (seen.size() == 2) SetRow(editor, 1, "ESO", "2");
    return CourseDialogEnd::Closed;
  };
  EXPECT_EQ(StepEnd::Continue, ExportarCursos(env.Context(TwoCourses())));
  EXPECT_EQ(seen, (std::vector<Rows>{{{"", ""}, {"", ""}}, {{"ESO", "1"}, {"", ""}}}));
  EXPECT_EQ(env.person.questions, std::vector<std::string>{kAbandonar});
  EXPECT_FALSE(env.session.dialog_repeated);
  EXPECT_EQ(env.Read("CURSOST", {"NIVEL", "CURSO"}), (Rows{{"ESO", "1"}, {"ESO", "2"}}));
}

// "Sí" abandons the export; the courses given something are kept in CURSOST2 for
// the next export, beside what it held (a blank wiping no saved value), and the
// others are not added.
TEST(ExportarCursos, AbandoningKeepsWhatWasTypedInTheSavedCodings) {
  ExportStepEnv env;
  WriteSaved(env.folder(), {{"", "", "OLD", "9", "999", "Ya no se imparte"},
                            {"", "", "XXX", "7", "101", "1º de E.S.O."}});
  env.person.confirm_answer = true;
  env.person.courses = [](CourseEditor& editor, bool) {
    editor.SetNivel(0, "ESO");
    return CourseDialogEnd::Closed;
  };
  EXPECT_EQ(StepEnd::Abandoned, ExportarCursos(env.Context(TwoCourses())));
  EXPECT_EQ(env.person.questions, std::vector<std::string>{kAbandonar});
  EXPECT_EQ(env.Read("CURSOST2", kAll), (Rows{{"", "", "OLD", "9", "999", "Ya no se imparte"},
                                              {"", "", "ESO", "7", "101", "1º de E.S.O."}}));

  // Nothing typed: no CURSOST2 is made.
  ExportStepEnv empty;
  empty.person.courses = [](CourseEditor&, bool) { return CourseDialogEnd::Closed; };
  EXPECT_NE(StepEnd::Continue, ExportarCursos(empty.Context(TwoCourses())));
  EXPECT_FALSE(std::filesystem::exists(empty.folder() / "CURSOST2.DBF"));
}

TEST(ExportarCursos, RepeatedFlagFromAnEarlierDialogShowsAtOnce) {
  ExportStepEnv env;
  env.session.dialog_repeated = true;
  bool first_repeated = false;
  env.person.courses = [&](CourseEditor&, bool again) {
    first_repeated = again;
    return CourseDialogEnd::Closed;
  };
  ExportarCursos(env.Context(TwoCourses()));
  EXPECT_TRUE(first_repeated);
}

// The dialog asks about the saved codings when the editor says there are some. A
// dialog shown again after a missing value must not ask again: recovering then
// would overwrite what the person changed in the first showing.
TEST(ExportarCursos, SavedCodingsAreOfferedOncePerRun) {
  ExportStepEnv env;
  WriteSaved(env.folder(), {{"", "", "ESO", "1", "101", ""}, {"", "", "ESO", "2", "102", ""}});
  std::vector<bool> offered;
  env.person.courses = [&](CourseEditor& editor, bool) {
    offered.push_back(editor.HasSavedCodings());
    if (offered.back()) editor.RecoverSavedCodings();
    if (offered.size() == 1) {
      editor.SetCurso(1, "");  // the person blanks a recovered value, then presses OK
      return editor.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
    }
    EXPECT_EQ(editor.Row(1).curso, "");
    editor.SetCurso(1, "4");
    return editor.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
  };
  EXPECT_EQ(StepEnd::Continue, ExportarCursos(env.Context(TwoCourses())));
  EXPECT_EQ(offered, (std::vector<bool>{true, false}));
  EXPECT_EQ(env.Read("CURSOST2", {"NIVEL", "CURSO", "CLAVE"}),
            (Rows{{"ESO", "1", "101"}, {"ESO", "4", "102"}}));

  // The next run asks again.
  ExportStepEnv again;
  WriteSaved(again.folder(), {{"", "", "ESO", "1", "101", ""}});
  bool asked = false;
  again.person.courses = [&](CourseEditor& editor, bool) {
    asked = editor.HasSavedCodings();
    return CourseDialogEnd::ForcedExit;
  };
  ExportarCursos(again.Context(TwoCourses()));
  EXPECT_TRUE(asked);
}

// The GRUPOS column of the dialog: the groups of the document, named by the
// groups step's rule from the levels and courses as they stand.
TEST(ExportarCursos, TheEditorNamesEachCoursesGroupsAsTheCodingsChange) {
  XmlBuilder xml = TwoCourses();
  xml.Section("UNIDADES")
      .Values({"U1", "1A", "101"})
      .Values({"U2", "2A", "102"})
      .Values({"U3", "1B", "101"})
      .Values({"U4"})  // skipped by the groups step too
      .Values({"U5", "?", "999"});
  ExportStepEnv env;
  using Names = std::vector<std::string>;
  std::vector<std::pair<Names, Names>> seen;
  env.person.courses = [&](CourseEditor& editor, bool) {
    auto look = [&] {
      seen.emplace_back(editor.GroupAbbreviations(0), editor.GroupAbbreviations(1));
    };
    look();
    SetRow(editor, 0, "ESO", "1");
    SetRow(editor, 1, "ESO", "1");
    look();
    editor.SetCurso(1, "2");
    look();
    editor.SetNivel(0, "bachillerato");
    look();
    return CourseDialogEnd::ForcedExit;
  };
  ExportarCursos(env.Context(xml));
  EXPECT_EQ(seen, (std::vector<std::pair<Names, Names>>{{{"A", "C"}, {"B"}},
                                                        {{"ESO1A", "ESO1C"}, {"ESO1B"}},
                                                        {{"ESO1A", "ESO1B"}, {"ESO2A"}},
                                                        {{"bachi1A", "bachi1B"}, {"ESO2A"}}}));
}

// The editor on its own, over a CURSOST written by the step.
class CourseEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.person.courses = [](CourseEditor&, bool) { return CourseDialogEnd::Closed; };
    XmlBuilder xml = TwoCourses();
    ExportarCursos(env.Context(xml));
    editor.emplace(env.tables().Open("CURSOST"), env.folder().path());
  }
  Rows Saved() { return env.Read("CURSOST2", kAll); }
  Rows Courses() {
    editor->Close();
    Rows rows = env.Read("CURSOST", {"NIVEL", "CURSO"});
    editor.emplace(env.tables().Open("CURSOST"), env.folder().path());
    return rows;
  }

  ExportStepEnv env;
  std::optional<CourseTableEditor> editor;
};

TEST_F(CourseEditorTest, FirstCompleteConfirmationCreatesTheSavedCodings) {
  EXPECT_FALSE(editor->HasSavedCodings());
  SetRow(*editor, 0, "ESO", "1");
  SetRow(*editor, 1, "ESO", "2");
  EXPECT_TRUE(editor->ConfirmComplete());
  EXPECT_TRUE(editor->HasSavedCodings());
  EXPECT_EQ(Saved(), (Rows{{"", "", "ESO", "1", "101", "1º de E.S.O."},
                           {"", "", "ESO", "2", "102", "2º de E.S.O."}}));
}

TEST_F(CourseEditorTest, BlankOrControlOnlyValuesAreMissing) {
  SetRow(*editor, 0, "ESO", "1");
  for (const std::string missing : {"", "   ", "\t", " \r\n "}) {
    SCOPED_TRACE("[" + missing + "]");
    SetRow(*editor, 1, "ESO", missing);
    ASSERT_EQ(editor->Incomplete().size(), 1u);
    EXPECT_EQ(editor->Incomplete()[0].clave, "102");
    EXPECT_FALSE(editor->ConfirmComplete());
    EXPECT_FALSE(editor->HasSavedCodings());
  }
  SetRow(*editor, 1, " \tB ", "2");
  EXPECT_TRUE(editor->Incomplete().empty());
}

// The first saved row of a key takes the confirmed level and course, and the
// course's study name, which the next recovery compares with.
TEST_F(CourseEditorTest, UpdatesTheFirstSavedRowOfAKeyAndKeepsOtherKeys) {
  WriteSaved(env.folder(), {{"", "", "OLD", "9", "999", "Ya no se imparte"},
                            {"", "", "BCH", "7", "101", "primera"},
                            {"", "", "XXX", "8", "101", "segunda"}});
  SetRow(*editor, 0, "ESO", "1");
  SetRow(*editor, 1, "ESO", "2");
  EXPECT_TRUE(editor->ConfirmComplete());
  EXPECT_EQ(Saved(), (Rows{{"", "", "OLD", "9", "999", "Ya no se imparte"},
                           {"", "", "ESO", "1", "101", "1º de E.S.O."},
                           {"", "", "XXX", "8", "101", "segunda"},
                           {"", "", "ESO", "2", "102", "2º de E.S.O."}}));
}

TEST_F(CourseEditorTest, RecoveryCopiesLevelAndCourseOfTheFirstMatchingKey) {
  WriteSaved(env.folder(), {{"", "", "BCH", "1", "102", ""}, {"", "", "XXX", "9", "102", ""}});
  SetRow(*editor, 0, "ESO", "3");
  SetRow(*editor, 1, "PEND", "4");
  ASSERT_TRUE(editor->HasSavedCodings());
  editor->RecoverSavedCodings();
  EXPECT_EQ(Courses(), (Rows{{"ESO", "3"}, {"BCH", "1"}}));
}

// Keys repeat between schools and years: recovered codings saved for a course of
// another name are recovered all the same, and named by a warning. Blanks at the
// ends do not count, nor does a saved row without a name.
TEST_F(CourseEditorTest, RecoveredCodingsOfACourseOfAnotherNameAreWarnedOf) {
  WriteSaved(env.folder(), {{"", "", "BCT", "1", "101", "1º de Bachillerato"},
                            {"", "", "ESO", "2", "102", " 2º de E.S.O. "}});
  editor->RecoverSavedCodings();
  std::vector<CodingWarning> warnings = editor->Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, CodingWarning::Kind::OtherSchool);
  EXPECT_EQ(warnings[0].rows, std::vector<size_t>{0});
  EXPECT_EQ(warnings[0].text,
            "Niveles guardados de otro curso o centro en el curso 101: el nombre de sus estudios "
            "no es el que tenían al guardarlos (101 se guardó como «1º de Bachillerato» y ahora "
            "es «1º de E.S.O.»). Compruebe sus niveles.");
  EXPECT_EQ(editor->Row(0).nivel, "BCT") << "recovered all the same";
  EXPECT_EQ(editor->Row(1).nivel, "ESO");

  // Confirmed for this course's name, the codings no longer warn the next time.
  ASSERT_TRUE(editor->ConfirmComplete());
  Courses();  // a new editor, as the next export's
  editor->RecoverSavedCodings();
  EXPECT_TRUE(editor->Warnings().empty());

  WriteSaved(env.folder(), {{"", "", "BCT", "1", "101", ""}});
  Courses();
  editor->RecoverSavedCodings();
  EXPECT_TRUE(editor->Warnings().empty()) << "a saved row without a name says nothing";
}

// Declined codings stay in CURSOST2 until complete codings are confirmed, which
// then replace them whole; keeping what was typed when an export is abandoned
// does not mix into them.
TEST_F(CourseEditorTest, DecliningRecoveryKeepsTheSavedCodingsUntilConfirmation) {
  WriteSaved(env.folder(), {{"", "", "OLD", "9", "999", ""}, {"", "", "BCH", "1", "102", ""}});
  const std::string saved = ReadFile(env.folder() / "CURSOST2.DBF");
  editor->DeclineSavedCodings();
  EXPECT_FALSE(editor->HasSavedCodings());
  SetRow(*editor, 0, "ESO", "1");
  editor->KeepTypedCodings();
  EXPECT_FALSE(editor->ConfirmComplete());
  EXPECT_EQ(ReadFile(env.folder() / "CURSOST2.DBF"), saved);
  SetRow(*editor, 1, "ESO", "2");
  EXPECT_TRUE(editor->ConfirmComplete());
  EXPECT_EQ(Saved(), (Rows{{"", "", "ESO", "1", "101", "1º de E.S.O."},
                           {"", "", "ESO", "2", "102", "2º de E.S.O."}}));
}

TEST_F(CourseEditorTest, TextsAreStoredInWindows1252CutToTheWidth) {
  SetRow(*editor, 0, "ÑOÑOÑOÑO", "1º€x");
  EXPECT_EQ(editor->Row(0).nivel, "ÑOÑOÑ");
  EXPECT_EQ(editor->Row(0).curso, "1º€");
  editor->Close();
  Table table = env.tables().Open("CURSOST");
  EXPECT_EQ(table.ValueAt(0, "NIVEL"), "\xD1O\xD1O\xD1");
  EXPECT_EQ(table.ValueAt(0, "CURSO"), "1\xBA\x80");
}

// Warnings look at what was typed, before it was cut and stored.
TEST_F(CourseEditorTest, WarningsSeeTheTypedValuesAndUpperCasingMendsSmallLetters) {
  SetRow(*editor, 0, "BACHILLER", "1");
  SetRow(*editor, 1, "Bachillerato", "1");
  std::vector<CodingWarning> warnings = editor->Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].kind, CodingWarning::Kind::SharedLevelStart);
  EXPECT_EQ(warnings[0].rows, (std::vector<size_t>{0, 1}));
  EXPECT_NE(warnings[0].text.find("«BACHILLER» y «Bachillerato»"), std::string::npos)
      << warnings[0].text;
  EXPECT_EQ(warnings[1].kind, CodingWarning::Kind::LowerCase);
  EXPECT_EQ(warnings[1].rows, std::vector<size_t>{1});

  editor->UpperCaseCodings();
  EXPECT_EQ(editor->Row(1).nivel, "BACHI");
  warnings = editor->Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, CodingWarning::Kind::SharedLevelStart);

  SetRow(*editor, 0, "ESO", "1");
  SetRow(*editor, 1, "ŁO", "2");
  warnings = editor->Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, CodingWarning::Kind::Unstorable);
  EXPECT_NE(warnings[0].text.find("«ŁO» se guardará como «?O»"), std::string::npos)
      << warnings[0].text;
}

TEST_F(CourseEditorTest, ARowBeyondTheTableIsAnError) {
  EXPECT_THROW(editor->SetNivel(2, "ESO"), RunError);
  EXPECT_THROW(editor->Row(5), RunError);
}

TEST(CourseEditorEmpty, ConfirmingNoCoursesCreatesAnEmptySavedTable) {
  ExportStepEnv env;
  XmlBuilder xml;
  xml.Section("CURSOS_DEL_CENTRO");
  ExportarCursos(env.Context(xml));  // the default person confirms at once
  EXPECT_EQ(env.person.course_showings, 1);
  EXPECT_TRUE(env.Read("CURSOST2", kAll).empty());
}

}  // namespace
}  // namespace tt::testing
