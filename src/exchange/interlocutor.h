// Everything the runs need from the person at the screen goes through this one
// interface: the desktop program answers with windows, the batch tool with its
// options, tests with scripted answers. All texts here are UTF-8. The export's
// own two dialogs extend it (export/export_interlocutor.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tt {

enum class DocumentKind { Seneca, Planificacion };

class Interlocutor {
 public:
  virtual ~Interlocutor() = default;

  // A plain message with one OK button.
  virtual void Message(const std::string& text) = 0;
  // A plain message that says why the run cannot go on ("No existe archivo").
  // The desktop program shows it as any other message; the batch tool writes it
  // to its error stream.
  virtual void Alert(const std::string& text) { Message(text); }
  // An OK/Cancel question with a caption; true for OK.
  virtual bool Confirm(const std::string& caption, const std::string& text) = 0;
  // A Sí/No question; true for Sí. Front ends without such a box ask it as
  // Confirm, OK standing for Sí.
  virtual bool AskYesNo(const std::string& text) { return Confirm(std::string(), text); }
  // The Sí/No question whether to abandon the export (`question` says why and
  // asks). A front end that knows what abandoning leads to (back to its window,
  // or the program's end) says so with the question.
  virtual bool AskAbandon(const std::string& question) { return AskYesNo(question); }
  // The file dialog for a document; nullopt when the person cancels: the run then
  // ends there, having changed nothing.
  virtual std::optional<std::filesystem::path> ChooseFile(DocumentKind kind) = 0;
  // The busy pointer, on for the working part of a run.
  virtual void Busy(bool on) { (void)on; }
  // One line of progress ("PERIODOS: 1 fila").
  virtual void Progress(const std::string& line) { (void)line; }
  // What the export's two documents hold, said once they are checked and before
  // any dialog ("Encontrado: 45 profesores, ..."), so that a wrong pair of files
  // shows at once. A progress line unless a front end keeps it in view longer.
  virtual void Found(const std::string& line) { Progress(line); }
};

}  // namespace tt
