// The timetables of a document for Séneca that an earlier import wrote, read back
// to compare them with the new ones. The document is read as a stream, keeping
// only the values compared (a large school's is a hundred megabytes), with the
// project's safe XML reading: an untrusted or damaged file is a RunError, never
// more. Values are taken by their position, as this program writes them.
#pragma once

#include <filesystem>
#include <vector>

#include "import/seneca_timetable.h"
#include "import/text_pool.h"

namespace tt {

// Teacher n of the result holds the n-th teacher group of both sections, its
// activities with the values compared: day, slot, room, unit, subject, times and
// activity of the regular ones; activity and minutes of the others. The texts go
// into `texts`. A RunError when the file cannot be read, is not XML or has
// neither timetable section.
std::vector<TeacherTimetable> ReadPreviousTimetable(const std::filesystem::path& file,
                                                    TextPool& texts);

// "ResultadoTesmora", the Séneca file's name without its extension, ".anterior.xml",
// beside the Séneca file: where the previous document is kept.
std::filesystem::path PreviousPath(const std::filesystem::path& seneca_file);

}  // namespace tt
