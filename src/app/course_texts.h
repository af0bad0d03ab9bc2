// The texts of the levels-and-courses dialog that its stand-ins must repeat.
#pragma once

namespace tt::app {

inline constexpr const char* kRecuperacionCaption =
    "Recuperación de Niveles y Cursos importados anteriormente";
// Line feed then carriage return, in that order, between the two sentences.
inline constexpr const char* kRecuperacionText =
    "Existen Niveles y Cursos ya definidos de una Importación anterior.\n\r"
    "¿Quiere recuperar las codificaciones introducidas anteriormente?";

}  // namespace tt::app
