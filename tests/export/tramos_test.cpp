/*
 * Tests the step that writes DIASHORAST from the JORNADAS_ESCOLARES frames and TRAMOS_HORARIOS
 * slots of the loaded document. SenecaXml builds both sections. ExportStepEnv holds scripted frame
 * choices for the person and records messages, offered frame lists, progress and session flags.
 * The tests read the table back to check several things: one row per slot for each of seven days,
 * frame numbering by earliest start, clock times from minutes after midnight, the dialog's limits
 * and abandon path, and the errors and notices for bad input.
 */
#include "export/export_steps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/error.h"
#include "export_step_env.h"

namespace tt {
namespace {

using testing::ExportStepEnv;
using testing::XmlBuilder;
using Rows = std::vector<std::vector<std::string>>;
using Choice = std::vector<size_t>;

// DIHO joins the day digit and the slot number within its frame; MARCO is the frame's number and
// MARCOXML its key.
const std::vector<std::string> kAll = {"DIHO",    "CODDIHO",  "DIA",       "TEXTODIA",
                                       "HORA",    "TEXTOHOR", "HORADESDE", "HORAHASTA",
                                       "MINUTOS", "MARCO",    "MARCOXML"};

struct SlotSpec {
  std::string key, description, start, end, frame;
};

// Frames get fixed dates. Slot times are minutes after midnight as text, and each slot record has
// five values, the last naming its frame.
XmlBuilder SenecaXml(const std::vector<std::string>& frames, const std::vector<SlotSpec>& slots) {
  XmlBuilder xml;
  xml.Section("JORNADAS_ESCOLARES");
  for (const std::string& f : frames) xml.Values({f, "Marco " + f, "01/09/2025", "30/06/2026"});
  xml.Section("TRAMOS_HORARIOS");
  for (const SlotSpec& s : slots) xml.Values({s.key, s.description, s.start, s.end, s.frame});
  return xml;
}

// The rows of one day, from DIHO in the first column (days are one digit).
Rows RowsOfDay(const Rows& rows, char day) {
  Rows out;
  for (const auto& row : rows) {
    if (row[0].front() == day) out.push_back(row);
  }
  return out;
}

TEST(ExportarTramos, OneFrameGivesEveryDayItsSlotsWithoutDialog) {
  ExportStepEnv f;
  // Three slots over seven days give 21 rows. Slot 1 of day 3 becomes DIHO "31", and 480 minutes
  // becomes 08:00.
  f.Seneca(SenecaXml({"M1"}, {{"101", "Primera", "480", "540", "M1"},
                              {"102", "Segunda", "540", "600", "M1"},
                              {"103", "Tercera", "600", "660", "M1"}}));
  f.Run(ExportarTramos);
  const Rows rows = f.Read("DIASHORAST", kAll);
  EXPECT_EQ(rows.size(), 21u);
  EXPECT_EQ(RowsOfDay(rows, '3'),
            (Rows{{"31", "101", "3", "", "1", "Primera", "08:00", "09:00", "60", "0", "M1"},
                  {"32", "102", "3", "", "2", "Segunda", "09:00", "10:00", "60", "0", "M1"},
                  {"33", "103", "3", "", "3", "Tercera", "10:00", "11:00", "60", "0", "M1"}}));
  EXPECT_EQ(rows.front()[0], "11");
  EXPECT_EQ(rows.back()[0], "73");
  // A single frame is used without opening the dialog.
  EXPECT_TRUE(f.person.frames_offered.empty());
  EXPECT_FALSE(f.session.dialog_repeated);
  EXPECT_EQ(f.person.progress, std::vector<std::string>{"DIASHORAST: 21 filas"});
}

TEST(ExportarTramos, TheFrameThatStartsEarlierIsFrameZero) {
  struct Case {
    const char* name;
    std::string first_start, second_start;  // first and second frame in the document
    std::string first_number, second_number;
  };
  const Case cases[] = {
      {"earlier first", "480", "930", "0", "1"},
      {"earlier second", "930", "480", "1", "0"},
      {"equal starts: the first chosen", "480", "480", "0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportStepEnv f;
    // Frame numbers depend on start times: the frame whose slot starts earliest is 0, and a tie
    // goes to the frame first in the document. Slot numbers restart at 1 for each frame, and rows
    // follow document order rather than frame number.
    f.Seneca(SenecaXml({"A", "B"}, {{"a1", "", c.first_start, "1000", "A"},
                                    {"b1", "", c.second_start, "1000", "B"},
                                    {"b2", "", "1000", "1060", "B"}}));
    f.person.frames = {Choice{1, 0}};  // the choice keeps list order
    f.Run(ExportarTramos);
    EXPECT_EQ(RowsOfDay(f.Read("DIASHORAST", {"DIHO", "DIA", "MARCO", "MARCOXML"}), '1'),
              (Rows{{"11", "1", c.first_number, "A"},
                    {"11", "1", c.second_number, "B"},
                    {"12", "1", c.second_number, "B"}}));
  }
}

TEST(ExportarTramos, TheTenthSlotOfDayOne) {
  std::vector<SlotSpec> slots;
  for (int i = 0; i < 10; ++i) {
    // Slot i runs from 480+60i to 540+60i minutes, so the tenth starts at 1020, which is 17:00.
    slots.push_back({"s" + std::to_string(i), "", std::to_string(480 + 60 * i),
                     std::to_string(540 + 60 * i), "M"});
  }
  ExportStepEnv f;
  f.Seneca(SenecaXml({"M"}, slots));
  f.Run(ExportarTramos);
  const Rows rows = f.Read("DIASHORAST", {"DIHO", "HORA", "HORADESDE"});
  ASSERT_EQ(rows.size(), 70u);
  // The slot number is not padded: day 1, slot 10 gives "110".
  EXPECT_EQ(rows[9], (std::vector<std::string>{"110", "10", "17:00"}));
}

TEST(ExportarTramos, TimesAndLengthFromMinutesAfterMidnight) {
  struct Case {
    std::string start, end;
    std::string desde, hasta, minutos;
  };
  // An empty start counts as 0, and 1440 gives 24:00 without wrapping. Leading zeros are accepted.
  // An end before the start gives negative minutes: 540-600 = -60.
  const Case cases[] = {
      {"5", "65", "00:05", "01:05", "60"},      {"", "45", "00:00", "00:45", "45"},
      {"545", "1440", "09:05", "24:00", "895"}, {"0480", "0540", "08:00", "09:00", "60"},
      {"600", "540", "10:00", "09:00", "-60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + "-" + c.end);
    ExportStepEnv f;
    f.Seneca(SenecaXml({"M"}, {{"1", "", c.start, c.end, "M"}}));
    f.Run(ExportarTramos);
    EXPECT_EQ(f.Read("DIASHORAST", {"HORADESDE", "HORAHASTA", "MINUTOS"}).front(),
              (std::vector<std::string>{c.desde, c.hasta, c.minutos}));
  }
}

TEST(ExportarTramos, ABadTimeEndsTheStepNamingWhere) {
  struct Case {
    std::string start;
    std::string message;
  };
  // Text with ":" or a leading sign is rejected as not an integer, yet "-500" parses and fails the
  // range check of 0 to 5999.
  const Case cases[] = {
      {"8:00", "Se esperaba un número entero"},
      {"+5", "Se esperaba un número entero"},  // "0+5" is no integer
      {"-5", "Se esperaba un número entero"},  // nor "0-5"
      {"-500", "Hora fuera de rango: se esperaban minutos desde medianoche, de 0 a 5999"},
      {"6000", "Hora fuera de rango: se esperaban minutos desde medianoche, de 0 a 5999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ExportStepEnv f;
    // The first slot is valid, so the error names record 2 and the raw text.
    f.Seneca(SenecaXml({"M"}, {{"1", "", "480", "540", "M"}, {"2", "", c.start, "600", "M"}}));
    try {
      f.Run(ExportarTramos);
      ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(e.context().section, "TRAMOS_HORARIOS");
      EXPECT_EQ(e.context().record, 2);
      EXPECT_EQ(e.context().value, c.start);
    }
  }
}

TEST(ExportarTramos, OnlyTheChosenFramesSlotsAreWritten) {
  ExportStepEnv f;
  // Choosing frame 1 writes only B's slot for seven days, numbered frame 0. The slot with no frame
  // is dropped.
  f.Seneca(SenecaXml({"A", "B", "C"}, {{"a1", "", "480", "540", "A"},
                                       {"b1", "", "930", "990", "B"},
                                       {"x", "", "600", "660", ""},  // no frame: never a second one
                                       {"c1", "", "480", "540", "C"}}));
  f.person.frames = {Choice{1}};
  f.Run(ExportarTramos);
  const Rows rows = f.Read("DIASHORAST", {"DIHO", "CODDIHO", "MARCO", "MARCOXML"});
  EXPECT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows.front(), (std::vector<std::string>{"11", "b1", "0", "B"}));
}

TEST(ExportarTramos, ALongFrameKeyCountsByItsFirstTenCharacters) {
  for (bool dialog : {false, true}) {
    SCOPED_TRACE(dialog ? "chosen in the dialog" : "the only frame");
    std::vector<std::string> frames = {"MARCO_LARGO1"};
    if (dialog) frames.push_back("OTRO");
    ExportStepEnv f;
    // Frame and slot keys match on their first ten characters, and MARCOXML stores those ten,
    // "MARCO_LARG", both with and without the dialog.
    f.Seneca(SenecaXml(frames,
                       {{"1", "", "480", "540", "MARCO_LARGO2"}, {"2", "", "480", "540", "OTRO"}}));
    f.person.frames = {Choice{0}};
    f.Run(ExportarTramos);
    const Rows rows = f.Read("DIASHORAST", {"CODDIHO", "MARCOXML"});
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"1", "MARCO_LARG"}));
  }
}

TEST(ExportarTramos, RefusedChoicesAreAskedAgainWithTheirMessage) {
  ExportStepEnv f;
  f.Seneca(SenecaXml(
      {"1", "2", "3"},
      {{"a", "", "480", "540", "1"}, {"b", "", "480", "540", "2"}, {"c", "", "930", "990", "3"}}));
  // The scripted answers are three frames (more than the limit of 2), then none (fewer than 1),
  // then frames 3 and 1. Frame 1 starts earlier, so it becomes MARCO 0.
  f.person.frames = {Choice{0, 1, 2}, Choice{}, Choice{2, 0}};
  f.Run(ExportarTramos);
  EXPECT_EQ(f.person.messages,
            (std::vector<std::string>{"Demasiados Marcos Horarios seleccionados.\r\n"
                                      "Como máximo puede seleccionar 2 Marcos Horarios",
                                      "Debe al menos seleccionar 1 Marco Horario."}));
  EXPECT_TRUE(f.session.dialog_repeated);
  ASSERT_EQ(f.person.frames_offered.size(), 3u);
  // Every repeat of the dialog offers all three frames again.
  EXPECT_EQ(f.person.frames_offered[2].size(), 3u);
  EXPECT_EQ(RowsOfDay(f.Read("DIASHORAST", {"DIHO", "DIA", "MARCO", "MARCOXML"}), '7'),
            (Rows{{"71", "7", "0", "1"}, {"71", "7", "1", "3"}}));
}

// The close box with nothing chosen may abandon the export (the dialog asks):
// the step then ends with no table written.
TEST(ExportarTramos, AbandonedInTheDialogWritesNothing) {
  ExportStepEnv f;
  f.Seneca(SenecaXml({"1", "2"}, {{"a", "", "480", "540", "1"}, {"b", "", "930", "990", "2"}}));
  StepEnd end = StepEnd::Continue;
  // The lambda keeps the StepEnd returned by ExportarTramos so it can be checked after each run.
  const auto run = [&end](ExportContext& ctx) { end = ExportarTramos(ctx); };
  // No choice at all stands for closing the dialog with nothing chosen. The step returns Abandoned
  // without a message or a table.
  f.person.frames = {std::nullopt};
  f.Run(run);
  EXPECT_EQ(end, StepEnd::Abandoned);
  EXPECT_FALSE(f.tables().Exists("DIASHORAST"));
  EXPECT_TRUE(f.person.messages.empty());
  f.person.frames = {Choice{1}};
  f.Run(run);
  EXPECT_EQ(end, StepEnd::Continue);
  EXPECT_TRUE(f.tables().Exists("DIASHORAST"));
}

// The dialog offers the frames of the document the run loaded: the file is not
// parsed a second time, so a file changed or removed since makes no difference.
TEST(ExportarTramos, TheDialogOffersTheFramesOfTheLoadedDocument) {
  for (bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "removed" : "changed");
    ExportStepEnv f;
    f.Seneca(SenecaXml({"1", "2"}, {{"a", "", "480", "540", "1"}}));
    if (removed) {
      // The session's file is deleted or rewritten after loading. The dialog must still offer the
      // two frames of the loaded document.
      std::filesystem::remove(f.session.seneca_file);
    } else {
      f.folder().Write("seneca.xml", SenecaXml({"1", "2", "3"}, {}).Xml());
    }
    f.Run(ExportarTramos);
    ASSERT_EQ(f.person.frames_offered.size(), 1u);
    EXPECT_EQ(f.person.frames_offered[0].size(), 2u);
    EXPECT_TRUE(f.tables().Exists("DIASHORAST"));
  }
}

TEST(ExportarTramos, ADocumentWithoutFramesIsAnError) {
  ExportStepEnv f;
  // With no frame records the step stops with this error, whatever slots exist.
  f.Seneca(SenecaXml({}, {{"a", "", "480", "540", ""}}));
  try {
    f.Run(ExportarTramos);
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.message(), "El documento de Séneca no tiene Marcos Horarios (JORNADAS_ESCOLARES)");
  }
}

TEST(ExportarTramos, ASlotRecordThatNamesNoFrameIsPassedOver) {
  ExportStepEnv f;
  XmlBuilder xml = SenecaXml({"M"}, {{"1", "", "480", "540", "M"}});
  // Appends a four-value record to TRAMOS_HORARIOS. It is skipped with a notice, and the valid
  // slot still gives seven rows.
  xml.Values({"2", "", "540", "600"});
  f.Seneca(xml);
  f.Run(ExportarTramos);
  EXPECT_EQ(f.Read("DIASHORAST", {"DIHO"}).size(), 7u);
  EXPECT_EQ(f.Notices(),
            std::vector<std::string>{"tramos sin Marco Horario (menos de 5 datos): registro 2"});
}

}  // namespace
}  // namespace tt
