#include "exchange/error.h"

namespace tt {
namespace {
std::string Compose(const std::string& message, const ErrorContext& c) {
  std::string text = message;
  if (!c.file.empty()) text += "\nArchivo: " + c.file;
  if (!c.folder.empty()) text += "\nCarpeta: " + c.folder;
  if (!c.section.empty()) text += "\nSección: " + c.section;
  if (c.record >= 0) text += "\nRegistro: " + std::to_string(c.record);
  if (!c.field.empty()) text += "\nCampo: " + c.field;
  if (!c.value.empty()) text += "\nValor: \"" + c.value + "\"";
  if (!c.detail.empty()) text += "\nDetalle: " + c.detail;
  return text;
}
}  // namespace

RunError::RunError(std::string message, ErrorContext context)
    : std::runtime_error(Compose(message, context)),
      message_(std::move(message)),
      context_(std::move(context)) {}

std::string RunError::FullText() const { return what(); }

}  // namespace tt
