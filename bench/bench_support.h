// What the benchmarks share: a scratch folder, and the person at the screen of a
// generated school (its two documents, the levels of its levels file, the first
// two time frames offered).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "export/export_interlocutor.h"
#include "export/levels_file.h"

namespace tt::bench {

// A folder of its own under the temporary folder, removed with its contents.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::random_device rd;
    do {
      path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Answers for a school written by the generator into `school` (seneca.xml,
// planificacion.xml, niveles.txt). Saved codings are thrown away.
class GeneratedSchoolPerson : public ExportInterlocutor {
 public:
  explicit GeneratedSchoolPerson(std::filesystem::path school) : school_(std::move(school)) {}

  void Message(const std::string&) override {}
  bool Confirm(const std::string&, const std::string&) override { return false; }
  std::optional<std::filesystem::path> ChooseFile(DocumentKind kind) override {
    return school_ / (kind == DocumentKind::Seneca ? "seneca.xml" : "planificacion.xml");
  }
  CourseDialogEnd EditCourses(CourseEditor& editor, bool) override {
    if (editor.HasSavedCodings()) editor.DeclineSavedCodings();
    std::map<std::string, size_t> row_of;
    for (size_t i = 0; i < editor.RowCount(); ++i) row_of.emplace(editor.Row(i).clave, i);
    for (const LevelLine& line : ReadLevelsFile(school_ / "niveles.txt")) {
      auto it = row_of.find(line.clave);
      if (it == row_of.end()) continue;
      editor.SetNivel(it->second, line.nivel);
      editor.SetCurso(it->second, line.curso);
    }
    return editor.ConfirmComplete() ? CourseDialogEnd::Ok : CourseDialogEnd::ForcedExit;
  }
  std::optional<std::vector<size_t>> ChooseFrames(const std::vector<TimeFrame>& frames) override {
    return frames.size() >= 2 ? std::vector<size_t>{0, 1} : std::vector<size_t>{0};
  }

 private:
  std::filesystem::path school_;
};

}  // namespace tt::bench
