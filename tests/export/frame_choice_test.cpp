/*
 * Checks how the time frames of a Séneca document are listed for choosing, how a chosen set of
 * indices is judged and worded for the dialog, and how the chosen keys are packed into one
 * fixed-width string. ReadTimeFrames pairs JORNADAS_ESCOLARES records with the TRAMOS_HORARIOS
 * records whose fifth value names them, and JoinFrameKeys takes a selection CheckFrameChoice would
 * judge.
 */
#include "export/frame_choice.h"

#include <gtest/gtest.h>

#include "exchange/error.h"
#include "support/xml_builder.h"

namespace tt {
namespace {

using testing::XmlBuilder;

Document Parse(const XmlBuilder& xml) { return Document::Parse(xml.Xml(), "seneca.xml"); }

// A frame with only its key set, enough for the JoinFrameKeys cases, which differ only in the key.
TimeFrame Frame(const std::string& key) { return TimeFrame{key, "", "", "", {}}; }

TEST(ReadTimeFrames, ListsEveryFrameWithItsNameDatesAndSlots) {
  XmlBuilder xml;
  xml.Section("JORNADAS_ESCOLARES")
      .Values({"1", "Mañana", "01/09/2025", "30/06/2026"})
      .Values({" 2 ", " Tarde ", "", ""})
      .Values({"3", "Noche"});  // no dates: they read as empty
  // A slot's fifth value must equal a frame key exactly as written: t2's " 2 " joins frame " 2 ",
  // t5's "2" joins none, and t4, with four values, joins none.
  xml.Section("TRAMOS_HORARIOS")
      .Values({"t1", "1ª hora", "480", "540", "1"})
      .Values({"t2", "Recreo ", "540", "570", " 2 "})  // keys compared as written
      .Values({"t3", "2 hora", "570", "630", "1"})
      .Values({"t4", "sin marco", "600", "660"})  // names no frame
      .Values({"t5", "otra clave", "600", "660", "2"});
  const std::vector<TimeFrame> frames = ReadTimeFrames(Parse(xml));
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].key, "1");
  EXPECT_EQ(frames[0].name, "Mañana");
  EXPECT_EQ(frames[0].date1, "01/09/2025");
  EXPECT_EQ(frames[0].date2, "30/06/2026");
  // Slots keep document order and their names untouched, so frame 1 gets t1 and t3, and frame " 2
  // " keeps "Recreo " with its space.
  EXPECT_EQ(frames[0].slots, (std::vector<std::string>{"1ª hora", "2 hora"}));
  EXPECT_EQ(frames[1].key, " 2 ");
  EXPECT_EQ(frames[1].name, " Tarde ");
  EXPECT_EQ(frames[1].slots, std::vector<std::string>{"Recreo "});
  EXPECT_EQ(frames[2].name, "Noche");
  EXPECT_EQ(frames[2].date1, "");
  EXPECT_TRUE(frames[2].slots.empty());
}

// With a single TRAMOS_HORARIOS record even its own frame gets no slots, though both frames are
// listed.
TEST(ReadTimeFrames, ASingleSlotRecordLeavesTheSlotListsEmpty) {
  XmlBuilder xml;
  xml.Section("JORNADAS_ESCOLARES").Values({"1", "A"}).Values({"2", "B"});
  xml.Section("TRAMOS_HORARIOS").Values({"t1", "1ª hora", "480", "540", "1"});
  const std::vector<TimeFrame> frames = ReadTimeFrames(Parse(xml));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(frames[0].slots.empty());
}

// A document with one frame yields an empty list, not a list of one.
TEST(ReadTimeFrames, OneFrameOffersNothing) {
  XmlBuilder xml;
  xml.Section("JORNADAS_ESCOLARES").Values({"1", "A"});
  EXPECT_TRUE(ReadTimeFrames(Parse(xml)).empty());
}

TEST(CheckFrameChoice, AcceptsOneOrTwoFrames) {
  struct Case {
    std::vector<size_t> selected;
    FrameChoiceCheck expected;
  };
  // Distinct indices are counted against a limit of two: {1, 1} is one frame, {0, 1, 2} is three.
  const Case cases[] = {
      {{}, FrameChoiceCheck::NoneSelected},
      {{0}, FrameChoiceCheck::Accepted},
      {{2, 0}, FrameChoiceCheck::Accepted},
      {{1, 1}, FrameChoiceCheck::Accepted},  // a repeated index is one frame
      {{0, 1, 2}, FrameChoiceCheck::TooMany},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckFrameChoice(3, c.selected), c.expected) << ::testing::PrintToString(c.selected);
  }
}

// Index 3 is past a three-frame list and index 1 past a one-frame list; each throws rather than
// being ignored.
TEST(CheckFrameChoice, AnIndexOutsideTheListIsAnError) {
  EXPECT_THROW(CheckFrameChoice(3, {0, 3}), RunError);
  EXPECT_THROW(JoinFrameKeys({Frame("1")}, {1}), RunError);
}

// The too-many text spans two lines joined by CR LF; an accepted choice has no text.
TEST(FrameChoiceMessage, TheDialogTexts) {
  EXPECT_EQ(FrameChoiceMessage(FrameChoiceCheck::TooMany),
            "Demasiados Marcos Horarios seleccionados.\r\n"
            "Como máximo puede seleccionar 2 Marcos Horarios");
  EXPECT_EQ(FrameChoiceMessage(FrameChoiceCheck::NoneSelected),
            "Debe al menos seleccionar 1 Marco Horario.");
  EXPECT_EQ(FrameChoiceMessage(FrameChoiceCheck::Accepted), "");
}

// Each chosen key is trimmed, then padded with spaces or cut to ten bytes, and the pieces follow
// list order: {0, 2} gives "1" and nine spaces, then "3" and nine spaces, twenty bytes;
// MARCO_LARGO1 keeps its first ten.
TEST(JoinFrameKeys, KeysPaddedOrCutToTenInListOrder) {
  const std::vector<TimeFrame> frames = {
      Frame("1"), Frame("2"), Frame("3"), Frame("MARCO_LARGO1"), Frame("  4 "), Frame("Año")};
  struct Case {
    std::vector<size_t> selected;
    std::string expected;
  };
  const Case cases[] = {
      {{0, 2}, "1         3         "},
      {{2, 0}, "1         3         "},  // list order, whatever the order given
      {{1}, "2         "},
      {{3}, "MARCO_LARG"},
      {{4}, "4         "},
      {{5}, "A\xF1o       "},  // Windows-1252, one byte per character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinFrameKeys(frames, c.selected), c.expected)
        << ::testing::PrintToString(c.selected);
  }
}

}  // namespace
}  // namespace tt
