#include "exchange/xml_errors.h"

#include <libxml/xmlerror.h>

#include <cstring>
#include <string_view>

namespace tt {
namespace {

std::string Text(const char* text) {
  std::string out = text == nullptr ? "" : text;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

std::string Quoted(const char* text) { return "«" + Text(text) + "»"; }

bool StartsWith(const char* text, std::string_view prefix) {
  return text != nullptr && std::string_view(text).starts_with(prefix);
}

}  // namespace

bool IsTextTooLarge(const _xmlError& error) {
  return error.code == XML_ERR_NO_MEMORY && error.message != nullptr &&
         std::strstr(error.message, "huge text node") != nullptr;
}

std::string XmlErrorText(const _xmlError& error) {
  const std::string line = std::to_string(error.int1);
  switch (error.code) {
    case XML_ERR_NO_MEMORY:
      return "falta memoria para leerlo";
    case XML_ERR_DOCUMENT_EMPTY:
      return "no empieza por una etiqueta («<»): está vacío o no es un documento XML";
    case XML_ERR_DOCUMENT_END:
      return "hay algo más después del final del documento (tras el cierre de su primera "
             "etiqueta)";
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_CHARREF:
      return "una referencia a un carácter («&#...;») no es válida";
    case XML_ERR_INVALID_CHAR:
      if (StartsWith(error.message, "Input is not proper UTF-8"))
        return "no está escrito en UTF-8 ni dice en su declaración en qué codificación está (" +
               Text(error.str1) + ")";
      return "tiene un carácter que XML no admite";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
      return "falta el «;» de una referencia «&...;» (un «&» suelto se escribe «&amp;»)";
    case XML_ERR_UNDECLARED_ENTITY:
      return "usa la entidad «&" + Text(error.str1) + ";», que no está definida";
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
      return "declara la codificación " + Quoted(error.str1) + ", que no se conoce";
    case XML_ERR_LT_IN_ATTRIBUTE:
      return "el valor de un atributo tiene un «<» (se escribe «&lt;»)";
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
      return "el valor de un atributo no va entre comillas";
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
      return "el valor de un atributo no cierra sus comillas";
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
      return "el atributo " + Quoted(error.str1) + " no tiene valor";
    case XML_ERR_ATTRIBUTE_REDEFINED:
      return "el atributo " + Quoted(error.str1) + " está repetido en la misma etiqueta";
    case XML_ERR_COMMENT_NOT_FINISHED:
      return "un comentario («<!--») no se cierra";
    case XML_ERR_HYPHEN_IN_COMMENT:
      return "un comentario tiene «--» dentro";
    case XML_ERR_MISPLACED_CDATA_END:
      return "aparece «]]>» fuera de una sección CDATA";
    case XML_ERR_CDATA_NOT_FINISHED:
      return "una sección CDATA no se cierra";
    case XML_ERR_RESERVED_XML_NAME:
      return "la declaración «<?xml ...?>» no está al principio del documento";
    case XML_ERR_VERSION_MISSING:
      return "la declaración «<?xml ...?>» no dice su versión";
    case XML_ERR_NAME_REQUIRED:
      if (StartsWith(error.message, "xmlParseEntityRef"))
        return "un «&» no empieza una referencia «&...;» válida (un «&» suelto se escribe "
               "«&amp;»)";
      return "una etiqueta o un atributo tiene un nombre que no es válido";
    case XML_ERR_GT_REQUIRED:
      if (error.str1 != nullptr)
        return "la etiqueta " + Quoted(error.str1) + " (línea " + line + ") no se cierra con «>»";
      return "una etiqueta no se cierra con «>»";
    case XML_ERR_LTSLASH_REQUIRED:
      return "falta el «</» de una etiqueta de cierre";
    case XML_ERR_TAG_NAME_MISMATCH:
      return "la etiqueta " + Quoted(error.str1) + " (línea " + line + ") se cierra con «</" +
             Text(error.str2) + ">»";
    case XML_ERR_TAG_NOT_FINISHED:
      return "la etiqueta " + Quoted(error.str1) + " (línea " + line +
             ") no se cierra: el documento termina antes";
    case XML_ERR_ENTITY_LOOP:
      return "una entidad se refiere a sí misma, o crece sin medida al sustituirla";
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
      return "el prefijo " + Quoted(error.str1) + " de la etiqueta " + Quoted(error.str2) +
             " no está declarado";
    default:
      return Text(error.message);
  }
}

}  // namespace tt
