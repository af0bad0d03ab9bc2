// schoolgen: writes an invented school of any size for benchmarks.
//
//   schoolgen --escala N --salida CARPETA
//
// N is a decimal number in (0, 100]: 1 is a large school (160 teachers, 60 groups,
// about 4,000 weekly lessons). Exit 0 on success, 1 when the files cannot be
// written, 2 for a wrong command line.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/path_text.h"
#include "exchange/program_start.h"
#include "schoolgen/school_builder.h"
#include "schoolgen/school_writer.h"

namespace {

constexpr const char* kUsage =
    "Uso: schoolgen --escala N --salida CARPETA\n"
    "Escribe CARPETA/seneca.xml, CARPETA/planificacion.xml y CARPETA/niveles.txt\n"
    "para un centro N veces uno grande (N=1: 160 profesores, 60 grupos).\n";

bool ParseScale(const std::string& text, double& scale) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, scale);
  return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = tt::StartProgram(argc, argv);
  std::string scale_text, folder;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if ((arg == "--escala" || arg == "--salida") && i + 1 < args.size()) {
      (arg == "--escala" ? scale_text : folder) = args[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "Argumento no reconocido: " << arg << "\n" << kUsage;
      return 2;
    }
  }
  double scale = 0;
  if (scale_text.empty() || folder.empty() || !ParseScale(scale_text, scale)) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    const tt::schoolgen::School school = tt::schoolgen::BuildSchool(scale);
    tt::schoolgen::WriteSchool(school, tt::PathFromText(folder));
    std::cout << "Centro escrito en " << folder << ": " << school.teachers.size() << " profesores, "
              << school.units.size() << " grupos, " << tt::schoolgen::WeeklyLessons(school)
              << " sesiones semanales\n";
    return 0;
  } catch (const std::invalid_argument& e) {
    std::cerr << "Error: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "Error: " << e.what() << "\n";
    return 1;
  }
}
