// tempolix-simulado: plays the timetabling program for demonstrations, tests and
// benchmarks. Reads the working tables and leaves a plausible SOLUC beside them.
// Not part of the product's install.
#include <CLI/CLI.hpp>
#include <iostream>

#include "exchange/error.h"
#include "timetable.h"

int main(int argc, char** argv) {
  CLI::App app{"Simula el programa de horarios: escribe SOLUC a partir de las tablas de trabajo"};
  std::string folder;
  size_t every = 97;
  app.add_option("--ktemp", folder, "Carpeta de trabajo")->required();
  app.add_option("--sin-colocar-cada", every, "Deja sin día una de cada N sesiones")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);
  try {
    standin::PlanStats stats;
    auto lessons = standin::PlanTimetable(folder, stats, every);
    standin::WriteSoluc(folder, lessons);
    std::cout << "SOLUC: " << stats.placed << " sesiones colocadas, " << stats.unplaced
              << " sin colocar\n";
  } catch (const std::exception& e) {
    std::cerr << "Error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
