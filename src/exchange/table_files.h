// Finding a table's files whatever the letter case of their names, and the
// lock that says another program has the table open.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/file_lock.h"

namespace tt {

// Every file in `folder` named NAME.EXTENSION in any letter case, the name in
// capitals first, the rest in name order. None when the folder does not exist.
std::vector<std::filesystem::path> TableFilesIn(const std::filesystem::path& folder,
                                                std::string_view table_name,
                                                std::string_view extension);

// NAME.DBF in `folder`, whatever the letter case of the file's name.
std::optional<std::filesystem::path> FindTableFile(const std::filesystem::path& folder,
                                                   std::string_view table_name);
// Deletes NAME.DBF and NAME.MDX in `folder`, in any letter case; a RunError, with
// nothing deleted, when another program has the table open.
void DeleteTableFiles(const std::filesystem::path& folder, std::string_view table_name);

// The files of the tables in `folder`: NAME.DBF and NAME.MDX in any letter case.
// Only regular files: a folder that happens to bear a table's name is not one.
std::vector<std::filesystem::path> FilesOfTables(const std::filesystem::path& folder,
                                                 const std::set<std::string>& names);

// The lock on a table file, or a RunError "La tabla X está en uso por otro
// programa" when another program holds it.
std::unique_ptr<FileLock> LockTableFile(const std::filesystem::path& file);

// A RunError "La tabla X está en uso por otro programa (programa)" for the first
// of the table files that another process has open, whether or not it locked it:
// Linux renames and deletes a file under a program that holds it, and cannot see
// the share modes of Wine programs. Nothing happens where the system itself
// keeps such files in place (Windows).
void RefuseTablesInUse(const std::vector<std::filesystem::path>& files);

}  // namespace tt
