// A plausible timetable for the working tables, as the timetabling program would
// leave it in SOLUC: every session of every assignment with a teacher placed in a
// free slot of its frame, no teacher in two places at once, and a few lessons left
// without a day. A group has two lessons at once only when its week is full, and
// then of different subjects (as split groups and options do); a session that
// finds no slot even so is left without a day.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace standin {

struct Lesson {
  std::string prof, marco, asig, tarea, codgrupo, aula, cconcierto;  // Windows-1252
  int dia = 0;                                                       // 0: not placed
  int hora = 0;
};

struct PlanStats {
  size_t placed = 0;
  size_t unplaced = 0;
};

// Reads DIASHORAST, ASIGT, GRUPOST, AULAT and ORIGENES_C (when present) from the
// working folder. Every `unplaced_every`-th session is left without a day.
std::vector<Lesson> PlanTimetable(const std::filesystem::path& working_folder, PlanStats& stats,
                                  size_t unplaced_every = 97);

// Writes SOLUC.DBF (dBase III) into the working folder.
void WriteSoluc(const std::filesystem::path& working_folder, const std::vector<Lesson>& lessons);

}  // namespace standin
