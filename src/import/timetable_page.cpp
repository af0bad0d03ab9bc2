/*
 * Writes one HTML page that shows what went into the Séneca document. A front part gives counts,
 * the check, the changes since the last import and an index, and a printable section follows for
 * each teacher and each group. PageWriter works out everything it sorts before writing: the
 * constructor collects the days to show, orders the teachers by name and files each lesson under
 * its group code. Write then emits everything through Put in page order. Each section holds a week
 * grid of placed sessions, a list of sessions without a slot and, for teachers, the non-regular
 * hours.
 */
#include "import/timetable_page.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "exchange/cp1252.h"
#include "exchange/path_text.h"
#include "exchange/run_report.h"
#include "exchange/text_helpers.h"
#include "import/html_text.h"

namespace tt {
namespace {

// Each section of class pagina starts a new printed page on landscape A4, and a cell holding
// several sessions gets its own background.
constexpr const char* kStyle = R"(
*{box-sizing:border-box}
body{font-family:"DejaVu Sans",Arial,Helvetica,sans-serif;font-size:10pt;color:#1b1f23;
 max-width:290mm;margin:1.5em auto;padding:0 1em;line-height:1.3}
h1{font-size:16pt;margin:0 0 .3em}h2{font-size:13pt;margin:0 0 .4em}
h3{font-size:10.5pt;margin:.9em 0 .3em}
.clave{color:#57606a;font-size:7.5pt;font-weight:normal}
.nota{color:#57606a}
ul{margin:.2em 0;padding-left:1.4em}
.error{color:#9a1c1c}.aviso{color:#7a4d00}
.indice{columns:3;column-gap:2em;list-style:none;padding:0}
.indice li{break-inside:avoid}
table.semana{width:100%;border-collapse:collapse;table-layout:fixed}
.semana th,.semana td{border:1px solid #9aa5b1;padding:2px 4px;vertical-align:top;
 overflow-wrap:anywhere}
.semana thead th{background:#eef1f4}
.semana th.tramo{width:21mm;text-align:left;font-weight:normal;white-space:nowrap}
.semana td.varias{background:#fff6db}
.ses+.ses{border-top:1px dotted #9aa5b1;margin-top:2px;padding-top:2px}
.ses b{font-weight:600}
.pagina{break-before:page;page-break-before:always}
.pagina table{break-inside:avoid}
@page{size:A4 landscape;margin:8mm}
@media print{body{max-width:none;margin:0;padding:0;font-size:8.5pt}
 a{color:inherit;text-decoration:none}.semana th,.semana td{padding:1px 3px}}
)";

// Table text is trimmed, converted from Windows-1252 and passed through Html before it enters the
// page.
std::string U(const std::string& cp1252) { return Html(Cp1252ToUtf8(AllTrim(cp1252))); }

// A name with its key in small print.
std::string Keyed(const Named& named) {
  // With no name, the key is shown in normal print; a key equal to the name is not repeated.
  std::string text = Html(named.name.empty() ? named.key : named.name);
  if (!named.name.empty() && !named.key.empty() && named.key != named.name)
    text += " <span class=\"clave\">" + Html(named.key) + "</span>";
  return text;
}

// Sorts as a Spanish reader expects: letters without their accents and case,
// Ñ after N.
std::string SortKey(const std::string& cp1252) {
  std::string key;
  // Upper and lower case fold together, and the Ñ byte becomes N followed by 0x7F, above every
  // ASCII letter, so a word with Ñ sorts after the same word with N and any letter.
  for (unsigned char c : cp1252) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 0xE0 && c != 0xF7) c = static_cast<unsigned char>(c - 0x20);  // à-þ as À-Þ
    if (c == 0xD1) {
      key += "N\x7F";
      continue;
    }
    // Accented vowels and Ç fold to their base letters so that they sort with them.
    if (c >= 0xC0 && c <= 0xC5) c = 'A';
    if (c == 0xC7) c = 'C';
    if (c >= 0xC8 && c <= 0xCB) c = 'E';
    if (c >= 0xCC && c <= 0xCF) c = 'I';
    if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8) c = 'O';
    if (c >= 0xD9 && c <= 0xDC) c = 'U';
    if (c == 0xDD) c = 'Y';
    key += static_cast<char>(c);
  }
  return key;
}

std::string DayTitle(long long day) {
  std::string name = DayName(std::to_string(day));
  // Capitalises only an ASCII first letter; every day name starts with one, and so does the "día"
  // fallback.
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 32);
  return name;
}

// A session in a cell of a grid, with who or what the grid does not say already.
struct Entry {
  const RegularActivity* activity;
  size_t teacher;  // index in the timetable
};

class PageWriter {
 public:
  PageWriter(AtomicFileWriter& out, const PageInputs& in) : out_(out), in_(in) {
    for (const TeacherTimetable& t : in.timetable.teachers) {
      for (const RegularActivity& a : t.regular) {
        // Days of placed sessions are added so that a day past Friday gets a column only when it
        // is used.
        if (const Lesson* l = Placed(a)) days_.insert(l->dia);
      }
    }
    // Days 1 to 5 always appear, and the set keeps the columns in ascending order.
    for (long long d = 1; d <= 5; ++d) days_.insert(d);
    // Order and Groups must run before Write, since the index and the pages read what they fill.
    Order();
    Groups();
  }

  void Write() {
    Put("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n");
    Put("<title>Horarios para Séneca " + U(in_.school_year) + "</title>\n<style>" + kStyle +
        "</style>\n</head>\n<body>\n");
    Front();
    for (size_t i : teacher_order_) TeacherPage(i);
    for (size_t g = 0; g < group_order_.size(); ++g) GroupPage(g);
    Put("</body>\n</html>\n");
  }

 private:
  void Put(const std::string& text) { out_.Append(text); }

  // The lesson of a session that stands in a slot, or null.
  const Lesson* Placed(const RegularActivity& a) const {
    // A session counts as placed only when it has a SOLUC lesson and a non-blank day; the rest go
    // to the unplaced lists.
    if (a.lesson == kNoLesson || IsBlank(in_.timetable.Text(a.dia))) return nullptr;
    return &in_.lessons.all()[a.lesson];
  }

  void Order() {
    const std::vector<TeacherTimetable>& teachers = in_.timetable.teachers;
    for (size_t i = 0; i < teachers.size(); ++i) teacher_order_.push_back(i);
    // Sorted by name, then abbreviation, then timetable index, so ties keep a fixed order; an
    // empty name sorts first.
    auto key = [&](size_t i) {
      const size_t row = teachers[i].profesor;
      return std::make_tuple(SortKey(in_.names.TeacherName(row)),
                             SortKey(in_.names.TeacherAbbreviation(row)), i);
    };
    std::sort(teacher_order_.begin(), teacher_order_.end(),
              [&](size_t a, size_t b) { return key(a) < key(b); });
  }

  // Each group's sessions, a lesson once even when two teachers share it.
  void Groups() {
    // seen holds lesson indices across all teachers, so a lesson shared by two teachers is listed
    // under its group once, with the first teacher met.
    std::set<uint32_t> seen;
    const std::vector<TeacherTimetable>& teachers = in_.timetable.teachers;
    for (size_t i = 0; i < teachers.size(); ++i) {
      for (const RegularActivity& a : teachers[i].regular) {
        if (a.lesson == kNoLesson || !seen.insert(a.lesson).second) continue;
        const std::string& code = in_.lessons.all()[a.lesson].codgrupo;
        // Entries point into in_.timetable, which must outlive the writer; sessions without a
        // group code appear on no group page.
        if (!IsBlank(code)) group_sessions_[code].push_back({&a, i});
      }
    }
    // Every GRUPOST code gets a page, even one without sessions; codes that only SOLUC uses get
    // none.
    group_order_ = in_.names.GroupCodes();
    // stable_sort keeps the stored order among groups with equal unit names.
    std::stable_sort(
        group_order_.begin(), group_order_.end(), [&](const std::string& a, const std::string& b) {
          return SortKey(in_.names.GroupOfCode(a).name) < SortKey(in_.names.GroupOfCode(b).name);
        });
  }

  void Front() {
    size_t regular = 0, non_regular = 0;
    for (const TeacherTimetable& t : in_.timetable.teachers) {
      regular += t.regular.size();
      non_regular += t.non_regular.size();
    }
    Put("<h1>Horarios para Séneca <span class=\"clave\">curso " + U(in_.school_year) +
        "</span></h1>\n");
    // Each non-regular entry is counted as one hour.
    Put("<p>Lo que lleva el documento para Séneca <b>" + Html(PathText(in_.document.filename())) +
        "</b> (" + Html(PathText(in_.document)) + "), escrito el " + Html(in_.made) + ": " +
        CountText(in_.timetable.teachers.size()) + " profesores, " + CountText(regular) +
        " sesiones del horario regular y " + CountText(non_regular) +
        " horas del no regular.</p>\n");
    Check();
    Changes();
    Index();
  }

  void Entries(const std::vector<ReviewEntry>& entries, bool check) {
    Put("<ul>\n");
    for (const ReviewEntry& e : entries) {
      // Only the check list labels entries as errors or warnings; the changes list is plain.
      const char* label = !check ? "" : e.error ? "ERROR: " : "AVISO: ";
      Put(std::string("<li") +
          (!check    ? ""
           : e.error ? " class=\"error\""
                     : " class=\"aviso\"") +
          "><b>" + label + "</b>" + Html(e.text));
      if (!e.details.empty()) {
        Put("\n<ul>");
        for (const std::string& d : e.details) Put("<li>" + Html(d) + "</li>");
        Put("</ul>");
      }
      Put("</li>\n");
    }
    Put("</ul>\n");
  }

  void Check() {
    const ImportReview& r = in_.review;
    Put("<h2 id=\"comprobacion\">Comprobación para Séneca</h2>\n");
    if (r.check.empty())
      Put("<p>Nada que Séneca pueda rechazar o leer mal.</p>\n");
    else
      Entries(r.check, true);
    for (const std::string& note : r.check_notes) Put("<p class=\"nota\">" + Html(note) + "</p>\n");
  }

  void Changes() {
    const ImportReview& r = in_.review;
    Put("<h2 id=\"cambios\">Cambios desde la importación anterior</h2>\n<p>" +
        Html(r.changes_summary) + "</p>\n");
    if (!r.changes.empty()) Entries(r.changes, false);
  }

  void Index() {
    Put("<h2 id=\"indice\">Índice</h2>\n<h3>Profesores</h3>\n<ul class=\"indice\">\n");
    for (size_t i : teacher_order_) {
      const size_t row = in_.timetable.teachers[i].profesor;
      const std::string& name = in_.names.TeacherName(row);
      // Anchors use the timetable index plus one, not the sorted position, which matches the ids
      // TeacherPage writes.
      Put("<li><a href=\"#p" + std::to_string(i + 1) + "\">" +
          (IsBlank(name) ? U(in_.names.TeacherAbbreviation(row)) : U(name)) +
          "</a> <span class=\"clave\">" + U(in_.names.TeacherAbbreviation(row)) + "</span></li>\n");
    }
    Put("</ul>\n<h3>Grupos</h3>\n<ul class=\"indice\">\n");
    for (size_t g = 0; g < group_order_.size(); ++g) {
      // Group anchors use the position in group_order_ plus one, as GroupPage does.
      Put("<li><a href=\"#g" + std::to_string(g + 1) + "\">" +
          Html(in_.names.GroupOfCode(group_order_[g]).name) + "</a> <span class=\"clave\">" +
          U(group_order_[g]) + "</span></li>\n");
    }
    Put("</ul>\n");
  }

  // The grid of a week: days by the slots of the frames its sessions use. `cell`
  // writes one session.
  template <typename Cell>
  void Grid(const std::vector<Entry>& entries, Cell cell) {
    std::set<std::string> frames;
    // Cells are keyed by day, frame and hour, so sessions of different frames at the same hour
    // stay apart.
    std::map<std::tuple<long long, std::string, long long>, std::vector<const Entry*>> cells;
    for (const Entry& e : entries) {
      const Lesson* l = Placed(*e.activity);
      // Unplaced sessions are left to Unplaced.
      if (l == nullptr) continue;
      frames.insert(l->marco);
      cells[{l->dia, l->marco, l->hora}].push_back(&e);
    }
    // With no placed session, a note replaces the grid.
    if (cells.empty()) {
      Put("<p class=\"nota\">Sin sesiones en el horario regular.</p>\n");
      return;
    }
    Put("<table class=\"semana\">\n<thead><tr><th class=\"tramo\"></th>");
    for (long long d : days_) Put("<th>" + Html(DayTitle(d)) + "</th>");
    Put("</tr></thead>\n<tbody>\n");
    // Rows are the slots of the frames these sessions use, in the order in_.slots gives them.
    for (const GridSlot* slot : in_.slots.Of(frames)) {
      Put("<tr><th class=\"tramo\">" + U(slot->desde) + "-" + U(slot->hasta));
      // The slot text is shown under the times only when it holds an ASCII letter.
      if (std::any_of(slot->texto.begin(), slot->texto.end(),
                      [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }))
        Put("<br><span class=\"clave\">" + U(slot->texto) + "</span>");
      Put("</th>");
      for (long long d : days_) {
        auto it = cells.find({d, slot->marco, slot->hora});
        if (it == cells.end()) {
          Put("<td></td>");
          continue;
        }
        // A cell with more than one session is highlighted through the class varias.
        Put(it->second.size() > 1 ? "<td class=\"varias\">" : "<td>");
        for (const Entry* e : it->second) {
          Put("<div class=\"ses\">");
          cell(*e);
          Put("</div>");
        }
        Put("</td>");
      }
      Put("</tr>\n");
    }
    Put("</tbody>\n</table>\n");
  }

  void Unplaced(const std::vector<Entry>& entries) {
    std::vector<std::string> lines;
    for (const Entry& e : entries) {
      // Each session is listed with its time, subject, group and room in one line.
      if (Placed(*e.activity) == nullptr) lines.push_back(in_.names.Session(*e.activity));
    }
    if (lines.empty()) return;
    Put("<h3 class=\"error\">Sesiones sin día ni tramo</h3>\n<ul>");
    for (const std::string& line : lines) Put("<li>" + Html(line) + "</li>");
    Put("</ul>\n");
  }

  void TeacherPage(size_t i) {
    const TeacherTimetable& t = in_.timetable.teachers[i];
    const size_t row = t.profesor;
    const std::string& name = in_.names.TeacherName(row);
    // The heading falls back to the abbreviation when the teacher has no name, and always shows
    // the abbreviation and the employee key in small print.
    Put("<section class=\"pagina\" id=\"p" + std::to_string(i + 1) + "\">\n<h2>" +
        (IsBlank(name) ? U(in_.names.TeacherAbbreviation(row)) : U(name)) +
        " <span class=\"clave\">" + U(in_.names.TeacherAbbreviation(row)) + " · empleado " +
        U(in_.timetable.Text(t.x_empleado)) + "</span></h2>\n");
    std::vector<Entry> entries;
    for (const RegularActivity& a : t.regular) entries.push_back({&a, i});
    // The page itself is the teacher, so a cell names only the subject, group and room.
    Grid(entries, [&](const Entry& e) {
      Put("<b>" + Keyed(in_.names.What(*e.activity)) + "</b>");
      if (const Named g = in_.names.Group(*e.activity); !g.empty()) Put("<br>" + Keyed(g));
      if (const Named r = in_.names.Room(*e.activity); !r.empty()) Put("<br>" + Keyed(r));
    });
    Unplaced(entries);
    NonRegular(t);
    Put("</section>\n");
  }

  void NonRegular(const TeacherTimetable& t) {
    Put("<h3>Horario no regular</h3>\n");
    if (t.non_regular.empty()) {
      Put("<p class=\"nota\">Sin horas no regulares.</p>\n");
      return;
    }
    // The same activity of the same length, counted once with its times.
    std::map<std::pair<TextId, TextId>, size_t> counts;
    std::vector<std::pair<TextId, TextId>> order;
    long long total = 0;
    for (const NonRegularActivity& a : t.non_regular) {
      // A pair is added to `order` the first time it is seen, so the list keeps the order of first
      // appearance.
      if (counts[{a.actividad, a.minutos}]++ == 0) order.push_back({a.actividad, a.minutos});
      // strtoll reads leading digits and gives 0 for text that starts with none, so such entries
      // add nothing. Example: three 55-minute entries of one activity show as 3 × 55 minutes and
      // add 165.
      total += std::strtoll(in_.timetable.Text(a.minutos).c_str(), nullptr, 10);
    }
    Put("<ul>");
    for (const auto& key : order) {
      const size_t n = counts[key];
      const std::string minutes = U(in_.timetable.Text(key.second));
      Put("<li>" + Keyed(in_.names.Activity(key.first)) + ": " +
          (n == 1 ? "" : CountText(n) + " × ") + minutes + " minutos</li>");
    }
    Put("</ul>\n<p class=\"nota\">" + CountText(t.non_regular.size()) +
        (t.non_regular.size() == 1 ? " hora" : " horas") + " no regulares, " +
        std::to_string(total) + " minutos en total.</p>\n");
  }

  void GroupPage(size_t g) {
    const std::string& code = group_order_[g];
    const Named group = in_.names.GroupOfCode(code);
    Put("<section class=\"pagina\" id=\"g" + std::to_string(g + 1) + "\">\n<h2>" +
        Html(group.name) + " <span class=\"clave\">" + U(code) +
        (group.key.empty() ? "" : " · unidad " + Html(group.key)) + "</span></h2>\n");
    // operator[] adds an empty list for a group without sessions, and the grid then shows its
    // note.
    const std::vector<Entry>& entries = group_sessions_[code];
    // On a group page each cell names the teacher instead of the group.
    Grid(entries, [&](const Entry& e) {
      Put("<b>" + Keyed(in_.names.What(*e.activity)) + "</b>");
      const size_t row = in_.timetable.teachers[e.teacher].profesor;
      const std::string& name = in_.names.TeacherName(row);
      Put("<br>" + (IsBlank(name) ? std::string() : U(name) + " ") + "<span class=\"clave\">" +
          U(in_.names.TeacherAbbreviation(row)) + "</span>");
      if (const Named r = in_.names.Room(*e.activity); !r.empty()) Put("<br>" + Keyed(r));
    });
    Unplaced(entries);
    Put("</section>\n");
  }

  AtomicFileWriter& out_;
  const PageInputs& in_;
  std::set<long long> days_;
  std::vector<size_t> teacher_order_;
  std::vector<std::string> group_order_;
  std::map<std::string, std::vector<Entry>> group_sessions_;
};

}  // namespace

std::filesystem::path PagePath(const std::filesystem::path& seneca_file) {
  // A fixed prefix, the Séneca file's stem and .html, in the same folder: for horario.xml, the
  // page's name ends in horario.html and sits beside it.
  std::filesystem::path name("ResultadoTesmora");
  name += seneca_file.stem();
  name += ".html";
  return seneca_file.parent_path() / name;
}

void WriteTimetablePage(AtomicFileWriter& out, const PageInputs& in) {
  // A temporary writer prepares and writes the whole page into `out` in one call.
  PageWriter(out, in).Write();
}

}  // namespace tt
