/*
 * Sets what SOLUC places against what the working tables plan and against the export's file dates,
 * and turns the result into report lines and, when the timetable looks outdated, a yes/no
 * question. CheckTimetable runs the steps in a fixed order. TallyPlanned indexes teachers, groups
 * and subjects and sums the ASIGT hours, then TallyPlaced counts SOLUC's sessions into those same
 * tallies, so it must come second. ReadFileDates compares modification times, and Findings and
 * OutdatedWarning only read these three results. ReviewTimetable puts the findings in the report,
 * asks only when there is a warning, and returns false when the person declines.
 */
#include "import/timetable_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "exchange/cp1252.h"
#include "exchange/file_time.h"
#include "exchange/local_time.h"
#include "exchange/number_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

// Shared by the report line and the warning sentence, so both describe the date problem in the
// same words.
constexpr const char* kOlderThanExport = "El horario (SOLUC) es anterior a la última exportación";
// Follows the warning in the question, after a blank line.
constexpr const char* kConsequence =
    "Lo más probable es que Tempolix lo calculara con los datos de una exportación anterior. "
    "Si continúa, el documento para Séneca puede llevar un horario desfasado.\n\n"
    "¿Desea continuar?";
constexpr const char* kStopReason =
    "El horario (SOLUC) parece desfasado respecto a las tablas de trabajo y se eligió no "
    "continuar.";
constexpr const char* kNothingWritten =
    "Importación detenida: no se ha escrito el documento para Séneca ni se ha cambiado nada.";
// Appended after the warning in `warnings` when the person answers yes.
constexpr const char* kWentOn =
    "Se eligió continuar: compruebe el horario antes de subir el documento a Séneca.";

// Hours planned and sessions placed for one teacher or group.
struct Tally {
  std::string abrev;  // Windows-1252
  std::string name;   // Windows-1252
  // A double, since HORAS may hold fractions; the sum of HORAS over the assignments that name this
  // teacher or group.
  double planned = 0;
  // Sessions with a day that name this teacher or group; ListDifferences sets it against planned.
  size_t placed = 0;
};

// Tallies by abbreviation, in the order the table lists them.
class Tallies {
 public:
  void Add(const std::string& abrev, const std::string& name) {
    // A repeated abbreviation keeps the first row's position and name; later duplicates are
    // ignored.
    if (index_.emplace(abrev, list_.size()).second) list_.push_back({abrev, name});
  }
  // The pointer points into list_, so it stays valid only while no Add makes list_ reallocate;
  // TallyPlanned does every Add before the first Find.
  Tally* Find(const std::string& abrev) {
    auto it = index_.find(abrev);
    return it == index_.end() ? nullptr : &list_[it->second];
  }
  const std::vector<Tally>& list() const { return list_; }

 private:
  std::unordered_map<std::string, size_t> index_;
  std::vector<Tally> list_;
};

// Values that SOLUC names and the tables do not hold, with their sessions.
class Unknown {
 public:
  // Counts one more session for `value`; new values go at the end, so Text lists them in the order
  // first seen.
  void Note(const std::string& value) {
    auto [it, inserted] = index_.emplace(value, list_.size());
    if (inserted) list_.push_back({value, 0});
    ++list_[it->second].second;
  }
  bool empty() const { return list_.empty(); }
  // Joins the values with commas, each converted to UTF-8 and followed by its session count, with
  // the singular word for exactly one.
  std::string Text() const {
    std::string text;
    for (const auto& [value, sessions] : list_) {
      text += (text.empty() ? "" : ", ") + Cp1252ToUtf8(value) + " (" + CountText(sessions) +
              (sessions == 1 ? " sesión)" : " sesiones)");
    }
    return text;
  }

 private:
  std::unordered_map<std::string, size_t> index_;
  std::vector<std::pair<std::string, size_t>> list_;
};

// The abbreviation alone, or followed by the trimmed name in parentheses when the name is not
// blank; both are converted from Windows-1252.
std::string Named(const std::string& abrev, const std::string& name) {
  std::string text = Cp1252ToUtf8(abrev);
  if (!IsBlank(name)) text += " (" + Cp1252ToUtf8(AllTrim(name)) + ")";
  return text;
}

// HORAS as the export writes it: a decimal number, blank for none; nullopt for
// anything else, which the check names instead of counting it as nothing.
std::optional<double> Hours(const std::string& text) {
  // Blank HORAS counts as zero hours rather than as an error.
  if (IsBlank(text)) return 0.0;
  const std::optional<std::string> number = CanonicalNumber(text);
  double hours = 0;
  if (!number) return std::nullopt;
  const char* end = number->data() + number->size();
  // from_chars must consume the whole canonical text; a parse that stops early, such as a number
  // followed by letters, is rejected.
  const auto [stop, error] = std::from_chars(number->data(), end, hours);
  if (error != std::errc() || stop != end) return std::nullopt;
  return hours;
}

// Hours to the four decimals HORAS keeps, with a decimal comma: sums of
// fractions like 0.1 must not show the binary digits they carry.
std::string HoursText(double hours) {
  // Worked example: 0.1 + 0.2 is 0.30000000000000004; times 10000 rounds to 3000, giving 0.3,
  // which to_chars writes as 0.3000; the trailing zeros go and the result is 0,3.
  const double rounded = std::round(hours * 10000) / 10000;
  // Whole non-negative values skip the decimals and use CountText, so 5 hours prints like any
  // other count.
  if (rounded >= 0 && rounded == std::floor(rounded))
    return CountText(static_cast<size_t>(rounded));
  // Wide enough for any finite double in fixed notation with four decimals, whose integer part has
  // at most 309 digits.
  char text[400];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 4);
  if (error != std::errc()) return "?";
  std::string out(text, end);
  // Strips trailing zeros and then a dangling point, so -2.0000 becomes -2 and 1.2500 becomes
  // 1.25.
  out.erase(out.find_last_not_of('0') + 1);
  if (!out.empty() && out.back() == '.') out.pop_back();
  std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

void ListDifferences(const Tallies& tallies, const char* who, const char* title,
                     std::vector<std::string>& out) {
  std::vector<std::string> lines;
  for (const Tally& t : tallies.list()) {
    // Planned is a sum of doubles and placed is a count, so equality allows a tiny tolerance:
    // 3.0000000001 against 3 still matches, while 3.5 against 3 is listed.
    if (std::fabs(t.planned - static_cast<double>(t.placed)) < 1e-9) continue;
    lines.push_back("  - " + Named(t.abrev, t.name) + ": " + HoursText(t.planned) +
                    " horas planificadas en ASIGT, " + CountText(t.placed) + " colocadas");
  }
  // When nothing differs, a single line says so and gives how many tallies were compared instead
  // of listing them.
  if (lines.empty()) {
    out.push_back(std::string("Horas de cada ") + who + ": coinciden las planificadas y las " +
                  "colocadas (" + CountText(tallies.list().size()) + ").");
    return;
  }
  // Otherwise a title with the number of mismatches, then one indented line for each, in table
  // order.
  out.push_back(std::string(title) + " (" + CountText(lines.size()) + "):");
  out.insert(out.end(), lines.begin(), lines.end());
}

constexpr std::chrono::seconds kFileClockSlack{2};

// The latest modification time among the export tables the workspace can locate. Tables without a
// path or a readable time are skipped, and nullopt means none had one.
std::optional<FileTime> NewestExportTable(const Workspace& workspace) {
  std::optional<FileTime> newest;
  for (const TableLayout* layout : layouts::ExportTables()) {
    const std::optional<std::filesystem::path> file = workspace.PathOf(layout->name);
    if (!file) continue;
    const std::optional<FileTime> time = LastModified(*file);
    if (time && (!newest || *time > *newest)) newest = time;
  }
  return newest;
}

std::string TimeText(FileTime time) {
  // to_time_t needs FileTime to be a system_clock time point; the text shows local time.
  return DateTimeText(LocalTime(std::chrono::system_clock::to_time_t(time)));
}

// What the tables plan: hours per teacher and group, subject names, and the
// assignments whose hours are no number.
struct Planned {
  Tallies teachers, groups;
  std::unordered_map<std::string, std::string> subjects;  // COD -> NOMBRE, the first wins
  std::vector<std::string> bad_hours;                     // report lines
};

// The tallies are built first so that both the hour sums here and TallyPlaced's session counts can
// find them by abbreviation.
Planned TallyPlanned(const ImportTables& tables) {
  Planned planned;
  for (size_t row = 0; row < tables.profesores.RecordCount(); ++row)
    planned.teachers.Add(tables.profesores.ValueAt(row, PROFT::ABREV),
                         tables.profesores.ValueAt(row, PROFT::NOMBRE));
  for (size_t row = 0; row < tables.grupos.RecordCount(); ++row)
    planned.groups.Add(tables.grupos.ValueAt(row, GRUPOST::ABREV),
                       tables.grupos.ValueAt(row, GRUPOST::DESCRIP));
  // ASIGNOMT first, then the second subject table; emplace keeps the first name for a code, so the
  // first table wins on duplicates.
  for (const Table* t : {&tables.asignom, &tables.asignom2}) {
    for (size_t row = 0; row < t->RecordCount(); ++row)
      planned.subjects.emplace(t->ValueAt(row, ASIGNOMT::COD), t->ValueAt(row, ASIGNOMT::NOMBRE));
  }

  const Table& asig = tables.asignaciones;
  for (size_t row = 0; row < asig.RecordCount(); ++row) {
    const std::string cprof = asig.ValueAt(row, ASIGT::CPROF);
    // Assignments without a teacher are skipped before HORAS is read, so their unreadable hours
    // are not reported either.
    if (IsBlank(cprof)) continue;
    const std::string text = asig.ValueAt(row, ASIGT::HORAS);
    const std::optional<double> hours = Hours(text);
    // Unreadable hours are listed by 1-based record number and added to no tally, so they are
    // named rather than counted as zero.
    if (!hours) {
      planned.bad_hours.push_back("  - registro " + std::to_string(row + 1) + ": \"" +
                                  Cp1252ToUtf8(text) + "\"");
      continue;
    }
    // The teacher and group sums are independent: an unknown teacher or group code leaves that
    // side uncounted without affecting the other.
    if (Tally* t = planned.teachers.Find(cprof)) t->planned += *hours;
    if (Tally* g = planned.groups.Find(asig.ValueAt(row, ASIGT::CGRUP))) g->planned += *hours;
  }
  return planned;
}

// What SOLUC places against the plan: the tallies' sessions, what it names that
// the tables lack, and its sessions without a day.
struct Placed {
  Unknown unknown_teachers, unknown_subjects, unknown_groups;
  std::vector<std::string> unplaced;  // report lines
  bool strangers() const {
    return !unknown_teachers.empty() || !unknown_subjects.empty() || !unknown_groups.empty();
  }
};

// Takes Planned by reference because it increments the placed counts inside its tallies.
Placed TallyPlaced(const SolucLessons& lessons, Planned& planned) {
  Placed placed;
  for (const Lesson& l : lessons.all()) {
    if (IsBlank(l.prof)) continue;
    Tally* teacher = planned.teachers.Find(l.prof);
    Tally* group = planned.groups.Find(l.codgrupo);
    // Unknown names are noted for every session that has a teacher, placed or not, so each value
    // counts once per session.
    if (!teacher) placed.unknown_teachers.Note(l.prof);
    // Blank subject and group codes are not treated as unknown.
    if (!IsBlank(l.asig) && !planned.subjects.count(l.asig)) placed.unknown_subjects.Note(l.asig);
    if (!IsBlank(l.codgrupo) && !group) placed.unknown_groups.Note(l.codgrupo);
    // Only sessions with a day add to the tallies; the rest become report lines below.
    if (l.placed()) {
      if (teacher) ++teacher->placed;
      if (group) ++group->placed;
      continue;
    }
    auto subject = planned.subjects.find(l.asig);
    // Each name comes from the tables when they know the code; otherwise the code appears alone,
    // through Named.
    std::string text = "  - registro " + std::to_string(l.record) + ": profesor " +
                       Named(l.prof, teacher ? teacher->name : "") + ", materia " +
                       Named(l.asig, subject != planned.subjects.end() ? subject->second : "");
    if (!IsBlank(l.codgrupo)) text += ", grupo " + Named(l.codgrupo, group ? group->name : "");
    placed.unplaced.push_back(std::move(text));
  }
  return placed;
}

// When SOLUC and the export's tables were saved, when both are known.
struct FileDates {
  std::optional<FileTime> soluc;
  std::optional<FileTime> tables;
  bool older = false;  // SOLUC is older than the tables
};

FileDates ReadFileDates(const Workspace& workspace) {
  FileDates dates;
  const std::optional<std::filesystem::path> soluc_file = workspace.PathOf(layouts::Soluc().name);
  // Without a SOLUC path the time stays unknown, which keeps `older` false.
  dates.soluc = soluc_file ? LastModified(*soluc_file) : std::nullopt;
  dates.tables = NewestExportTable(workspace);
  // File systems that keep times to two seconds (FAT, some shared folders) can
  // make a timetable saved just after an export look older than its tables.
  dates.older = dates.soluc && dates.tables && *dates.soluc + kFileClockSlack < *dates.tables;
  return dates;
}

// Lines come in a fixed order: file dates, the date warning, names SOLUC uses that the tables
// lack, unreadable hours, teacher and group mismatches, sessions without a day, and a closing
// note.
std::vector<std::string> Findings(const Planned& planned, const Placed& placed,
                                  const FileDates& dates) {
  std::vector<std::string> out;
  if (dates.soluc && dates.tables) {
    out.push_back("SOLUC guardado el " + TimeText(*dates.soluc) +
                  "; tablas de la última exportación, el " + TimeText(*dates.tables) + ".");
  }
  if (dates.older) out.push_back(std::string("AVISO: ") + kOlderThanExport + ".");
  if (placed.strangers()) {
    out.push_back("AVISO: el horario (SOLUC) nombra lo que ya no está en las tablas de trabajo:");
    if (!placed.unknown_teachers.empty())
      out.push_back("  - profesores que no están en PROFT: " + placed.unknown_teachers.Text());
    if (!placed.unknown_subjects.empty())
      out.push_back("  - materias que no están en ASIGNOMT: " + placed.unknown_subjects.Text());
    if (!placed.unknown_groups.empty())
      out.push_back("  - grupos que no están en GRUPOST: " + placed.unknown_groups.Text());
  }
  if (!planned.bad_hours.empty()) {
    out.push_back("AVISO: asignaciones de ASIGT cuyas horas (HORAS) no son un número y no se " +
                  std::string("cuentan (") + CountText(planned.bad_hours.size()) + "):");
    out.insert(out.end(), planned.bad_hours.begin(), planned.bad_hours.end());
  }
  ListDifferences(planned.teachers, "profesor",
                  "Profesores cuyas horas colocadas no coinciden con las planificadas", out);
  ListDifferences(planned.groups, "grupo",
                  "Grupos cuyas horas colocadas no coinciden con las planificadas", out);
  if (placed.unplaced.empty()) {
    out.push_back("Sesiones sin día (DIA 0): ninguna.");
  } else {
    out.push_back("Sesiones sin día (DIA 0), que no pasan al documento (" +
                  CountText(placed.unplaced.size()) + "):");
    out.insert(out.end(), placed.unplaced.begin(), placed.unplaced.end());
  }
  out.push_back("No se cuentan las asignaciones ni las sesiones sin profesor.");
  return out;
}

// What looks outdated, in one sentence or two; empty when SOLUC looks current.
std::string OutdatedWarning(const Placed& placed, const FileDates& dates) {
  std::string warning;
  // `older` is true only when both times are present, so both can be read here.
  if (dates.older) {
    warning = std::string(kOlderThanExport) + ": SOLUC se guardó el " + TimeText(*dates.soluc) +
              " y las tablas de trabajo el " + TimeText(*dates.tables) + ".";
  }
  if (placed.strangers()) {
    // When the date sentence came first, the second sentence starts with "Además"; otherwise this
    // sentence opens the warning itself.
    warning += std::string(warning.empty() ? "El horario (SOLUC) nombra" : " Además, nombra") +
               " profesores, materias o grupos que ya no están en las tablas de trabajo "
               "(el informe dice cuáles).";
  }
  return warning;
}

}  // namespace

TimetableCheck CheckTimetable(const ImportTables& tables, const SolucLessons& lessons,
                              const Workspace& workspace) {
  Planned planned = TallyPlanned(tables);
  const Placed placed = TallyPlaced(lessons, planned);
  const FileDates dates = ReadFileDates(workspace);
  TimetableCheck check;
  check.findings = Findings(planned, placed, dates);
  check.warning = OutdatedWarning(placed, dates);
  if (!check.warning.empty()) check.question = check.warning + "\n\n" + kConsequence;
  return check;
}

bool ReviewTimetable(Interlocutor& person, const ImportTables& tables, const SolucLessons& lessons,
                     const Workspace& workspace, RunReport& report,
                     std::vector<std::string>& warnings) {
  TimetableCheck check = CheckTimetable(tables, lessons, workspace);
  const bool ask = !check.question.empty();
  // The findings go into the report whether or not a question follows, so they are there even when
  // the run stops.
  report.AddPart("Comprobación del horario (SOLUC) con las tablas de trabajo:",
                 std::move(check.findings));
  if (!ask) return true;
  // A yes keeps the warning, with a note to check the timetable, for the front of the report.
  if (person.AskYesNo(check.question)) {
    warnings.push_back(check.warning + " " + kWentOn);
    return true;
  }
  // A no records why the run stopped before the person is told.
  report.SetStopReason(kStopReason);
  // Back at the main window, a run that ends without a word looks like one that
  // never started.
  person.Alert(kNothingWritten);
  return false;
}

}  // namespace tt
