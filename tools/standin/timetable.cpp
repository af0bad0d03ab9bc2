#include "timetable.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "dbase3_writer.h"
#include "exchange/table_files.h"
#include "exchange/text_helpers.h"
#include "exchange/workspace.h"

namespace standin {
namespace {

struct Slot {
  int dia;
  int hora;
};

// A break is only recognisable by its description, as a person reads it.
bool IsBreak(const std::string& description) {
  return tt::UpperAscii(description).find("RECREO") != std::string::npos;
}

// Teaching days are Monday to Friday; the slots of a frame in their order per day,
// breaks left free.
std::map<std::string, std::vector<Slot>> ReadSlots(tt::Workspace& ws) {
  std::map<std::string, std::vector<Slot>> slots;
  tt::Table t = ws.Open("DIASHORAST", tt::OpenMode::Shared);
  for (t.First(); !t.Eof(); t.Next()) {
    const long long dia = t.AsInteger("DIA");
    const long long hora = t.AsInteger("HORA");
    if (IsBreak(t.AsText("TEXTOHOR"))) continue;
    if (dia >= 1 && dia <= 5 && hora > 0)
      slots[t.AsText("MARCO")].push_back({static_cast<int>(dia), static_cast<int>(hora)});
  }
  return slots;
}

std::string Key(const std::string& who, const std::string& marco, int dia, int hora) {
  return who + '\x1f' + marco + '\x1f' + std::to_string(dia) + '\x1f' + std::to_string(hora);
}

}  // namespace

std::vector<Lesson> PlanTimetable(const std::filesystem::path& folder, PlanStats& stats,
                                  size_t unplaced_every) {
  tt::Workspace ws = tt::Workspace::Direct(folder);
  auto slots = ReadSlots(ws);

  std::map<std::string, std::string> group_frame;
  {
    tt::Table g = ws.Open("GRUPOST", tt::OpenMode::Shared);
    for (g.First(); !g.Eof(); g.Next()) group_frame[g.AsText("ABREV")] = g.AsText("MARCO");
  }
  std::vector<std::string> rooms;
  {
    tt::Table a = ws.Open("AULAT", tt::OpenMode::Shared);
    for (a.First(); !a.Eof(); a.Next()) rooms.push_back(a.AsText("ABREV"));
  }
  std::set<std::string> origins;
  if (ws.Exists("ORIGENES_C")) {
    tt::Table o = ws.Open("ORIGENES_C", tt::OpenMode::Shared);
    for (o.First(); !o.Eof(); o.Next()) origins.insert(o.AsText("C_ORIHOR"));
  }

  std::unordered_set<std::string> busy;  // teachers, groups and group subjects per slot
  std::unordered_map<std::string, size_t> rooms_taken;  // per slot
  std::vector<Lesson> lessons;
  size_t session_number = 0;
  size_t cursor = 0;  // spreads lessons over the week instead of filling Monday first
  tt::Table asig = ws.Open("ASIGT", tt::OpenMode::Shared);
  for (asig.First(); !asig.Eof(); asig.Next()) {
    Lesson base;
    base.prof = asig.AsText("CPROF");
    if (tt::IsBlank(base.prof)) continue;
    base.asig = asig.AsText("CASIG");
    base.tarea = asig.AsText("CTAREA");
    base.codgrupo = asig.AsText("CGRUP");
    std::string origin = asig.AsText("CORIGEN");
    if (origins.count(origin)) base.cconcierto = origin;
    auto frame_it = group_frame.find(base.codgrupo);
    base.marco = frame_it != group_frame.end() ? frame_it->second : "0";
    const std::vector<Slot>& frame_slots = slots[base.marco];
    const bool has_group = !tt::IsBlank(base.codgrupo);
    std::string pattern = asig.AsText("SESIONES");
    for (char digit : pattern) {
      int hours = digit >= '1' && digit <= '9' ? digit - '0' : 1;
      for (int h = 0; h < hours; ++h) {
        Lesson lesson = base;
        ++session_number;
        bool placed = false;
        // First a slot where the group is free; when the week is full, a slot where
        // the group has lessons of other subjects only (split groups, options).
        // The teacher must always be free.
        for (int pass = 0; pass < (has_group ? 2 : 1) && !placed; ++pass) {
          if (session_number % unplaced_every == 0) break;
          for (size_t k = 0; k < frame_slots.size() && !placed; ++k) {
            const Slot& s = frame_slots[(cursor + k) % frame_slots.size()];
            std::string tkey = Key("P" + lesson.prof, lesson.marco, s.dia, s.hora);
            std::string gkey = Key("G" + lesson.codgrupo, lesson.marco, s.dia, s.hora);
            std::string skey =
                Key("S" + lesson.codgrupo + '\x1f' + lesson.asig, lesson.marco, s.dia, s.hora);
            if (busy.count(tkey)) continue;
            if (has_group && (pass == 0 ? busy.count(gkey) : busy.count(skey))) continue;
            busy.insert(tkey);
            if (has_group) busy.insert(gkey), busy.insert(skey);
            // Rooms of a slot are handed out in turn from a place that depends on
            // the slot, so every room is tried once at most.
            size_t& taken = rooms_taken[Key("", lesson.marco, s.dia, s.hora)];
            if (taken < rooms.size()) {
              lesson.aula =
                  rooms[(static_cast<size_t>(s.dia) * 7 + static_cast<size_t>(s.hora) * 3 + taken) %
                        rooms.size()];
              ++taken;
            }
            lesson.dia = s.dia;
            lesson.hora = s.hora;
            placed = true;
            cursor = (cursor + k + 7) % frame_slots.size();
          }
        }
        (placed ? stats.placed : stats.unplaced)++;
        lessons.push_back(std::move(lesson));
      }
    }
  }
  return lessons;
}

void WriteSoluc(const std::filesystem::path& folder, const std::vector<Lesson>& lessons) {
  std::vector<Dbase3Field> fields = {
      {"PROF", 'C', 10},     {"DIA", 'N', 2},   {"HORA", 'N', 3},
      {"MARCO", 'C', 1},     {"ASIG", 'C', 10}, {"TAREA", 'C', 10},
      {"CODGRUPO", 'C', 10}, {"AULA", 'C', 10}, {"CCONCIERTO", 'C', 20}};
  std::vector<std::vector<std::string>> rows;
  rows.reserve(lessons.size());
  for (const Lesson& l : lessons) {
    rows.push_back({l.prof, std::to_string(l.dia), l.dia ? std::to_string(l.hora) : "0", l.marco,
                    l.asig, l.tarea, l.codgrupo, l.aula, l.cconcierto});
  }
  tt::DeleteTableFiles(folder, "SOLUC");
  WriteDbase3(folder / "SOLUC.DBF", fields, rows);
}

}  // namespace standin
