// The report of a run, written for the people who prepare the timetable: which
// documents were read, what they hold, the rows each table received, every record
// passed over and why (none left out), the run's own checks, and how it ended.
// Each run that got past the check of the working folder saves it there as
// kReportFile, replacing the previous one; the front ends show or print it.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/run_result.h"

namespace tt {

inline constexpr const char* kReportFile = "transtesmora-informe.txt";

enum class ReportKind { Export, DryRun, Import };

class RunReport {
 public:
  // The report's date and time are those of its making: the start of the run.
  explicit RunReport(ReportKind kind);

  ReportKind kind() const { return kind_; }
  // A document the run read ("Séneca", its path).
  void AddDocument(std::string label, const std::filesystem::path& file);
  // A line about what the documents hold, shown before the counts.
  void AddLine(std::string line);
  // A part of its own, such as the check of the timetable; shown after the notices.
  void AddPart(std::string title, std::vector<std::string> lines);
  // Why a run that ended as Stopped did so.
  void SetStopReason(std::string reason);

  // The whole text (UTF-8, lines ended by "\n") for a run that ended with `result`.
  std::string Text(const RunResult& result) const;

 private:
  struct Part {
    std::string title;
    std::vector<std::string> lines;
  };
  ReportKind kind_;
  std::tm made_;
  std::vector<std::string> documents_;
  std::vector<std::string> lines_;
  std::vector<Part> parts_;
  std::string stop_reason_;
};

// Puts the report's text in result.report and saves it as kReportFile in `folder`,
// replacing the file whole. result.report_file names the file when saved and
// stays empty when it could not be: the run's outcome does not change.
void SaveReport(const RunReport& report, const std::filesystem::path& folder, RunResult& result);

class Workspace;
// What claiming the working folder did, for the report's part "Carpeta de
// trabajo": the leftovers of killed runs it put right (also kept in
// result.repairs), and a folder read without its lock.
void ReportFolderClaim(const Workspace& workspace, RunReport& report, RunResult& result);

// "No se ha cambiado nada en la carpeta de trabajo.", or what else there is to
// say after a dry run that put something right first.
std::string NothingChangedText(const RunResult& result);

// What a front end says of the report file: where it was saved, or that it could
// not be. Empty when the run made no report.
std::string ReportFileNotice(const RunResult& result);

// "3.800": a count with the thousands separated by points, as Spanish writes them.
std::string CountText(size_t n);

}  // namespace tt
