// The rules of the time-frame dialog, apart from its window: which frames it
// offers, which choices it accepts, and the Seleccion text it hands back. The
// window (or the batch options, or a test) only answers Interlocutor::ChooseFrames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exchange/document.h"
#include "export/export_context.h"
#include "export/export_interlocutor.h"

namespace tt {

// The frames the dialog lists: one per JORNADAS_ESCOLARES record, in document
// order, with key, name and two dates and the descriptions of its slots (the
// TRAMOS_HORARIOS records whose frame equals the key). Values are read without the
// final trim, in UTF-8. The list is empty
// when the document has at most one frame, and the slot lists stay empty unless
// TRAMOS_HORARIOS has more than one record, as the dialog fills them.
std::vector<TimeFrame> ReadTimeFrames(const Document& seneca);

enum class FrameChoiceCheck { Accepted, TooMany, NoneSelected };

// Checks the indices a showing returned against `offered` frames. Repeated
// indices count once. An index outside the list is a RunError.
FrameChoiceCheck CheckFrameChoice(size_t offered, const std::vector<size_t>& selected);

// The message shown for a rejected choice (UTF-8); empty for an accepted one.
std::string FrameChoiceMessage(FrameChoiceCheck check);

// The characters of one frame key in the dialog's Seleccion.
inline constexpr size_t kFrameKeyWidth = 10;

// The dialog's Seleccion: the chosen keys in list order (whatever the order of
// `selected`), each trimmed and then padded with blanks or cut to 10 characters,
// joined: Windows-1252, 10 characters per frame.
std::string JoinFrameKeys(const std::vector<TimeFrame>& frames,
                          const std::vector<size_t>& selected);

// Shows the dialog until a choice of one or two frames is accepted and returns
// its Seleccion, or nullopt when the person abandoned the export in it. The
// frames come from the Séneca document the run loaded (ctx.seneca); a rejected
// choice shows its message and sets ctx.session.dialog_repeated. A document that
// offers fewer than two frames is a RunError: there would be nothing to choose.
std::optional<std::string> ChooseTimeFrames(ExportContext& ctx);

}  // namespace tt
