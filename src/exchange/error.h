// The one error type that ends a run. It carries what a user needs to find the
// problem: the file, and where known the section, record, field and value. All
// texts are UTF-8 and in Spanish, ready to be shown.
#pragma once

#include <stdexcept>
#include <string>

namespace tt {

struct ErrorContext {
  std::string file;     // path of the document or table involved
  std::string section;  // section name (seq) or table name
  long record = -1;     // record number counted from 1, or -1 when not known
  std::string field;    // field or dato position
  std::string value;    // the offending value (UTF-8)
  // What a library said about the problem, in its own words (often English): shown
  // after the rest, so that the Spanish message leads.
  std::string detail;
  std::string folder;  // path of the folder involved, when the problem is a folder
};

class RunError : public std::runtime_error {
 public:
  explicit RunError(std::string message, ErrorContext context = {});

  // The message alone, as given.
  const std::string& message() const { return message_; }
  const ErrorContext& context() const { return context_; }
  // Message followed by the context lines ("Archivo: ...", "Carpeta: ...",
  // "Sección: ...", and "Detalle: ..." last).
  std::string FullText() const;

 private:
  std::string message_;
  ErrorContext context_;
};

}  // namespace tt
