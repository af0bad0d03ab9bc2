/*
 * Builds the time-frame dialog's list from the Séneca document the run has loaded, and decides
 * what each answer from a showing means. ReadTimeFrames pairs each JORNADAS_ESCOLARES record with
 * the slot descriptions that SlotsByFrame gathered from TRAMOS_HORARIOS by frame key.
 * CheckFrameChoice and JoinFrameKeys both pass the raw indices through InListOrder first, so
 * repeats, order and out-of-range indices are handled the same way in both. ChooseTimeFrames loops
 * over the person's answers: a rejection alerts and marks the session, an acceptance returns the
 * joined keys, and a closed dialog returns nullopt.
 */
#include "export/frame_choice.h"

#include <algorithm>
#include <unordered_map>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/text_helpers.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Jornada;
using seneca::Tramo;

// The limit checked by CheckFrameChoice; the TooMany message spells out the same 2 on its own, so
// the two must change together.
constexpr size_t kMaxFrames = 2;

// Slot descriptions by the (untrimmed) frame key they name, in document order.
std::unordered_map<std::string, std::vector<std::string>> SlotsByFrame(const Document& seneca) {
  std::unordered_map<std::string, std::vector<std::string>> slots;
  const std::vector<Element> records = seneca.Records(Tramo::kSection);
  // With zero or one slot record no lists are built at all, so every frame's slot list stays
  // empty.
  if (records.size() <= 1) return slots;
  for (const Element& record : records) {
    // Records too short to carry a frame key are passed over, not read.
    if (record.DatoCount() < Tramo::kDatosWithFrame) continue;
    const Tramo tramo = Tramo::Read(record, Values::AsWritten);
    // Keyed by the frame as written, untrimmed, so the lookup in ReadTimeFrames must use the
    // untrimmed jornada.key too; keys that differ only in blanks do not match.
    slots[tramo.frame].push_back(Cp1252ToUtf8(tramo.description));
  }
  return slots;
}

// Sorted, without repeats; an index beyond the list is a fault of the front end.
std::vector<size_t> InListOrder(size_t offered, std::vector<size_t> selected) {
  // Sorting then removing neighbours drops repeats: {2, 0, 2} becomes {0, 2}, a count of 2.
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  // Because the list is sorted, only the last index needs checking; it is reported from 1, so
  // index 3 shows as "4".
  if (!selected.empty() && selected.back() >= offered) {
    throw RunError("El Marco Horario seleccionado no está en la lista",
                   {{}, Jornada::kSection, -1, {}, std::to_string(selected.back() + 1)});
  }
  return selected;
}

}  // namespace

std::vector<TimeFrame> ReadTimeFrames(const Document& seneca) {
  const std::vector<Element> records = seneca.Records(Jornada::kSection);
  std::vector<TimeFrame> frames;
  // Zero or one frame record gives an empty list, which ChooseTimeFrames treats as nothing to
  // choose.
  if (records.size() <= 1) return frames;
  auto slots = SlotsByFrame(seneca);
  for (const Element& record : records) {
    const Jornada jornada = Jornada::Read(record, Values::AsWritten);
    TimeFrame frame{Cp1252ToUtf8(jornada.key),
                    Cp1252ToUtf8(jornada.name),
                    Cp1252ToUtf8(jornada.start),
                    Cp1252ToUtf8(jornada.end),
                    {}};
    if (auto it = slots.find(jornada.key); it != slots.end()) frame.slots = it->second;
    frames.push_back(std::move(frame));
  }
  return frames;
}

FrameChoiceCheck CheckFrameChoice(size_t offered, const std::vector<size_t>& selected) {
  // InListOrder throws for an out-of-range index before any count is judged; counting after
  // deduplication means {1, 1, 1} is one frame and is Accepted.
  const size_t count = InListOrder(offered, selected).size();
  if (count > kMaxFrames) return FrameChoiceCheck::TooMany;
  if (count == 0) return FrameChoiceCheck::NoneSelected;
  return FrameChoiceCheck::Accepted;
}

std::string FrameChoiceMessage(FrameChoiceCheck check) {
  switch (check) {
    case FrameChoiceCheck::TooMany:
      return std::string("Demasiados Marcos Horarios seleccionados.") + "\r\n" +
             "Como máximo puede seleccionar 2 Marcos Horarios";
    case FrameChoiceCheck::NoneSelected:
      return "Debe al menos seleccionar 1 Marco Horario.";
    case FrameChoiceCheck::Accepted:
      break;
  }
  // Accepted leaves the switch and gets an empty message.
  return {};
}

std::string JoinFrameKeys(const std::vector<TimeFrame>& frames,
                          const std::vector<size_t>& selected) {
  std::string seleccion;
  for (size_t index : InListOrder(frames.size(), selected)) {
    // Trimmed first: the slots step compares trimmed keys, so leading blanks must
    // not push key characters out of the 10 kept.
    std::string key = AllTrim(Utf8ToCp1252(frames[index].key));
    // Pads with blanks or cuts to 10 bytes, one per Windows-1252 character: "ESO" becomes "ESO"
    // plus seven blanks, and two frames give 20 characters.
    key.resize(kFrameKeyWidth, ' ');
    seleccion += key;
  }
  return seleccion;
}

std::optional<std::string> ChooseTimeFrames(ExportContext& ctx) {
  // The document the run already holds: reading the file again would cost a
  // second parse, and could offer frames of a file changed since.
  const std::vector<TimeFrame> frames = ReadTimeFrames(ctx.seneca);
  if (frames.empty()) {
    throw RunError("El documento de Séneca no tiene varios Marcos Horarios para elegir",
                   {PathText(ctx.seneca.file()), Jornada::kSection});
  }
  // Ends only on acceptance, on abandonment, or on a RunError for an index outside the list.
  for (;;) {
    const std::optional<std::vector<size_t>> selected = ctx.person.ChooseFrames(frames);
    if (!selected) return std::nullopt;
    const FrameChoiceCheck check = CheckFrameChoice(frames.size(), *selected);
    if (check == FrameChoiceCheck::Accepted) return JoinFrameKeys(frames, *selected);
    ctx.person.Alert(FrameChoiceMessage(check));
    // Set on every rejected showing and never cleared here.
    ctx.session.dialog_repeated = true;
  }
}

}  // namespace tt
