// The texts of the levels-and-courses dialog that its stand-ins must repeat.
#pragma once

namespace tt::app {

inline constexpr const char* kRecoveryCaption =
    "Recuperación de Niveles y Cursos importados anteriormente";
// Line feed then carriage return, in that order, between the two sentences; then
// what each answer does, since the saved codings are the school's only record.
inline constexpr const char* kRecoveryText =
    "Existen Niveles y Cursos ya definidos de una Importación anterior.\n\r"
    "¿Quiere recuperar las codificaciones introducidas anteriormente?\n\n"
    "Aceptar: la tabla se rellena con los niveles y cursos guardados.\n"
    "Cancelar: la tabla empieza sin ellos. Los guardados no se borran: solo los sustituyen "
    "los nuevos cuando usted los acepte.";

}  // namespace tt::app
