// Texts that the runs and both front ends show word for word: one definition,
// so that the desktop program, the batch tool and their tests cannot drift apart.
#pragma once

namespace tt {

// The final message of a completed run; shown by the front end, not by the run,
// so that it can carry the run's summary.
inline constexpr const char* kProcesoFinalizado = "Proceso finalizado";

// A chosen document that does not exist.
inline constexpr const char* kNoExisteArchivo = "No existe archivo";

// The course dialog was confirmed while some course lacked its level or number.
inline constexpr const char* kFaltaAlgunDato = "¡Atención! Falta algún Dato";

// The course dialog closed while some course lacked its level or number.
inline constexpr const char* kFaltanDatosAbandonar =
    "Faltan datos. ¿Abandonar la exportación? Las tablas de trabajo no se modificarán.";

}  // namespace tt
