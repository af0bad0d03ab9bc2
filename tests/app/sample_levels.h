// The course dialog answered from a levels file, as the batch tool answers it: for
// the runs a test or the picture tool makes through the core on the sample school.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "export/export_interlocutor.h"
#include "export/levels_file.h"

namespace tt::testing {

inline std::function<CourseDialogEnd(CourseEditor&, bool)> LevelsFrom(
    const std::filesystem::path& file) {
  auto lines = std::make_shared<const std::vector<LevelLine>>(ReadLevelsFile(file));
  return [lines](CourseEditor& editor, bool) {
    ApplyLevels(editor, *lines);
    return editor.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::MissingData;
  };
}

}  // namespace tt::testing
