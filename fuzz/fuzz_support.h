// What the fuzz targets share: one scratch folder per process (removed when the
// process ends normally), the bundled sample school, and the batch tool's answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/batch_interlocutor.h"
#include "exchange/run_result.h"

namespace tt::fuzz {

// The process's own folder under the system's temporary folder, created on first
// use; `target` keeps the folders of targets running side by side apart.
const std::filesystem::path& ScratchFolder(std::string_view target);

// Empties `folder` (creating it when missing), keeping the entries named in `keep`.
void ClearFolder(const std::filesystem::path& folder,
                 std::initializer_list<std::string_view> keep = {});

void WriteBytes(const std::filesystem::path& file, const uint8_t* data, size_t size);

// The sample school's files and the subject catalogue built beside the programs.
std::filesystem::path SampleFile(std::string_view name);
std::filesystem::path SubjectCatalogue();

// The answers the batch tool gives for the sample school: its levels file and
// time frames, saved codings taken over.
cli::BatchAnswers SampleAnswers(const std::filesystem::path& seneca,
                                const std::filesystem::path& planificacion);

// A run may fail on a damaged input, but only with its own message: an error that
// escaped as a plain library exception is a fault, and stops the fuzzer.
void RequireNoUnexpectedError(const RunResult& result);

// Discards what the runs print.
std::ostream& Sink();

}  // namespace tt::fuzz
