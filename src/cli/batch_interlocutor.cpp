/*
 * Answers a run's questions from BatchAnswers without anyone at the screen: files come straight
 * from the options, OK/Cancel questions take recuperar, Sí/No warnings go on unless estricto, the
 * course step applies the levels file and then demands completeness, and frame keys become frame
 * indices. Whatever the options cannot answer throws RunError, whose text lists what there is to
 * choose from.
 */
#include "cli/batch_interlocutor.h"

#include <algorithm>
#include <ostream>

#include "exchange/error.h"
#include "exchange/run_messages.h"
#include "exchange/text_helpers.h"
#include "export/levels_file.h"

namespace tt::cli {
namespace {

// One line per frame with key, name and both dates trimmed, for example "  1  Curso  (01/09 -
// 30/06)".
std::string FrameList(const std::vector<TimeFrame>& frames) {
  std::string text = "Marcos Horarios disponibles:";
  for (const TimeFrame& f : frames) {
    text += "\n  " + AllTrim(f.key) + "  " + AllTrim(f.name) + "  (" + AllTrim(f.date1) + " - " +
            AllTrim(f.date2) + ")";
  }
  return text;
}

// One line per course as key and estud, joined by newlines.
std::string CourseList(const std::vector<CourseRow>& rows) {
  std::string text;
  for (const CourseRow& r : rows) text += "\n  " + r.clave + "  " + r.estud;
  return text;
}

}  // namespace

BatchInterlocutor::BatchInterlocutor(BatchAnswers answers, std::ostream& out, std::ostream& err)
    : answers_(std::move(answers)), out_(out), err_(err) {}

void BatchInterlocutor::Message(const std::string& text) { out_ << text << "\n"; }

void BatchInterlocutor::Alert(const std::string& text) { err_ << text << "\n"; }

// Every OK/Cancel question gets the same answer, whatever its caption or text.
bool BatchInterlocutor::Confirm(const std::string&, const std::string&) {
  return answers_.recuperar;
}

bool BatchInterlocutor::AskYesNo(const std::string& text) {
  err_ << "Aviso: " << text << "\n"
       << (answers_.estricto ? "Respuesta: no (--estricto); el trabajo se detiene.\n"
                             : "Respuesta: sí; se continúa (con --estricto se detendría).\n");
  // With estricto the answer is no, which stops the run; the written line says so.
  return !answers_.estricto;
}

std::optional<std::filesystem::path> BatchInterlocutor::ChooseFile(DocumentKind kind) {
  // Nullopt when that option was not set.
  return kind == DocumentKind::Seneca ? answers_.seneca : answers_.planificacion;
}

void BatchInterlocutor::Progress(const std::string& line) { out_ << line << "\n"; }

void BatchInterlocutor::ApplyLevelsFile(CourseEditor& editor) {
  if (!answers_.niveles) return;
  const std::vector<LevelLine> lines = ReadLevelsFile(*answers_.niveles);
  for (const LevelLine& line : UnknownKeys(editor, lines)) {
    err_ << "Aviso: la clave " << line.clave << " (línea " << line.line
         << " del fichero de niveles) no está entre los cursos; se ignora\n";
  }
  for (const RepeatedKey& key : RepeatedKeys(lines)) {
    err_ << "Aviso: la clave " << key.clave << " está repetida en el fichero de niveles (líneas";
    // Separators for the list of repeated lines, e.g. lines {3, 7, 9} print as " 3, 7 y 9" and two
    // lines as " 3 y 7".
    for (size_t i = 0; i < key.lines.size(); ++i)
      err_ << (i == 0 ? " " : i + 1 == key.lines.size() ? " y " : ", ") << key.lines[i];
    err_ << "); vale la línea " << key.lines.back() << "\n";
  }
  // Every warning is written before ApplyLevels changes the editor.
  if (const std::optional<std::string> warning = UnstorableWarning(lines))
    err_ << "Aviso: " << *warning << "\n";
  ApplyLevels(editor, lines);
}

CourseDialogEnd BatchInterlocutor::EditCourses(CourseEditor& editor, bool) {
  if (editor.HasSavedCodings()) {
    if (answers_.recuperar) {
      editor.RecoverSavedCodings();
      // After recovery only the warnings of kind OtherSchool are written; the others are not shown
      // here.
      for (const CodingWarning& warning : editor.Warnings())
        if (warning.kind == CodingWarning::Kind::OtherSchool)
          err_ << "Aviso: " << warning.text << "\n";
    } else {
      editor.DeclineSavedCodings();
    }
  }
  // Applied after the saved codings are taken or declined, so the levels file acts on what that
  // choice left.
  ApplyLevelsFile(editor);
  // An incomplete course list ends the run, listing each course still missing a level or course.
  if (!editor.ConfirmComplete()) {
    throw RunError(std::string(kFaltaAlgunDato) +
                   "\nCursos sin NIVEL o CURSO:" + CourseList(editor.Incomplete()) +
                   "\nIndíquelos en el fichero de niveles (--niveles).");
  }
  return CourseDialogEnd::Ok;
}

std::optional<std::vector<size_t>> BatchInterlocutor::ChooseFrames(
    const std::vector<TimeFrame>& frames) {
  if (answers_.marcos.empty()) {
    throw RunError("Debe al menos seleccionar 1 Marco Horario. Indíquelo con --marcos.\n" +
                   FrameList(frames));
  }
  // More than two keys are refused before any key is looked up.
  if (answers_.marcos.size() > 2) {
    throw RunError(
        "Demasiados Marcos Horarios seleccionados.\r\nComo máximo puede seleccionar 2 Marcos "
        "Horarios\n" +
        FrameList(frames));
  }
  std::vector<size_t> chosen;
  for (const std::string& wanted : answers_.marcos) {
    // Both the given key and each frame key are trimmed before comparing, so "--marcos 'A, B'"
    // still finds B.
    const std::string key = AllTrim(wanted);
    auto it = std::find_if(frames.begin(), frames.end(),
                           [&](const TimeFrame& f) { return AllTrim(f.key) == key; });
    if (it == frames.end()) {
      throw RunError("No existe el Marco Horario \"" + key + "\"\n" + FrameList(frames));
    }
    chosen.push_back(static_cast<size_t>(it - frames.begin()));
  }
  // Sorted and deduplicated, so "B,A" gives {0, 1} when A is frame 0, and "A,A" gives {0}.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

}  // namespace tt::cli
