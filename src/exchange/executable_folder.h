// The folder of the running executable, where SENEMATERIAS.DBF, the help and the
// result file "Tempolix.ini" lie.
#pragma once

#include <filesystem>

namespace tt {

// Falls back to the current folder when the platform cannot tell.
std::filesystem::path ExecutableFolder();

}  // namespace tt
