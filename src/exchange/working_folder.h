// Where the working folder is, and the lock by which a run claims it.
#pragma once

#include <filesystem>
#include <string>

namespace tt {

// Held by the run that works in the folder (see Workspace).
inline constexpr const char* kLockFile = "transtesmora.lock";
// The tables the last commit replaced, for a restore.
inline constexpr const char* kPreviousFolder = "transtesmora-anterior";

// C:\KTEMP on Windows; elsewhere $KTEMP when set, else $WINEPREFIX/drive_c/KTEMP
// ($WINEPREFIX defaults to ~/.wine).
std::filesystem::path DefaultWorkingFolder();

// That choice in words, for a help text: "C:\KTEMP" on Windows, the chain of
// variables elsewhere. Spanish, without a leading capital or a final stop.
std::string DefaultWorkingFolderRule();

// The folder itself when it exists; a RunError naming it otherwise (the program
// never creates it).
std::filesystem::path RequireWorkingFolder(const std::filesystem::path& folder);

// "La carpeta de trabajo X está en uso por otra exportación o importación".
std::string FolderBusyText(const std::filesystem::path& folder);

// A RunError (FolderBusyText and the holders' names) when another program keeps
// the folder's lock file open: a run of an earlier version that locks it in a way
// this one cannot see. Any other program opens it only for the moment a refused
// claim takes.
void RefuseLockFileHeld(const std::filesystem::path& folder);

}  // namespace tt
