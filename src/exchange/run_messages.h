// Texts that the runs and both front ends show word for word: one definition,
// so that the desktop program, the batch tool and their tests cannot drift apart.
#pragma once

namespace tt {

// The final message of a completed run; shown by the front end, not by the run,
// so that it can carry the run's summary.
inline constexpr const char* kProcesoFinalizado = "Proceso finalizado";

// A chosen document that does not exist.
inline constexpr const char* kNoExisteArchivo = "No existe archivo";

// The progress line of a run whose file dialog was cancelled: nothing else is said.
inline constexpr const char* kCanceladoSeneca =
    "Cancelado: no se ha elegido el documento de Séneca. No se ha hecho nada.";
inline constexpr const char* kCanceladoPlanificacion =
    "Cancelado: no se ha elegido el documento de Planificación. No se ha hecho nada.";

// The course dialog was confirmed while some course lacked its level or number.
inline constexpr const char* kFaltaAlgunDato = "¡Atención! Falta algún Dato";

// The course dialog closed while some course lacked its level or number.
inline constexpr const char* kFaltanDatosAbandonar =
    "Faltan datos. ¿Abandonar la exportación? Las tablas de trabajo no se modificarán.";

// The time-frame dialog closed with no frame chosen.
inline constexpr const char* kSinMarcoAbandonar =
    "No se ha elegido ningún Marco Horario. ¿Abandonar la exportación? Las tablas de trabajo "
    "no se modificarán.";

// Said by every restore: the saved codings are the person's, not the export's.
inline constexpr const char* kRestoreLeavesSavedCodings =
    "Los niveles y cursos guardados (CURSOST2) no forman parte de la restauración: quedan "
    "como estaban.";

}  // namespace tt
