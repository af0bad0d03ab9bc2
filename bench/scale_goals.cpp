// tt_scale_goals: the speed and memory goals of the two runs, checked on schools
// that schoolgen makes at several scales, in one invocation.
//
//   tt_scale_goals [--escalas 1,10,100] [--carpeta CARPETA]
//
// Every program runs as a child process, as a user would run it, and its own CPU
// time (user + system) and peak resident memory come from wait4, so that nothing
// of this program or of the other children is counted. xmllint reading the same
// documents is the yardstick for time: it parses them and nothing more.
// Linux only. Exit 0 when everything was measured (whatever the goals say), 1
// when a program fails, 2 for a wrong command line.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kCpuRatioGoal = 2.0;  // the run against xmllint on its documents
constexpr double kPeakInputFactor = 4.0;
constexpr double kPeakAllowanceMiB = 50.0;
constexpr double kGrowthGoal = 11.0;  // ten times the school, at most eleven times the time
constexpr double kMiB = 1024.0 * 1024.0;

constexpr const char* kUsage =
    "Uso: tt_scale_goals [--escalas 1,10,100] [--veces 3] [--carpeta CARPETA]\n"
    "Mide la exportación y la importación de centros de schoolgen a cada escala y\n"
    "comprueba las metas de tiempo y de memoria. Sin --carpeta trabaja en una carpeta\n"
    "temporal que borra al terminar; con ella deja allí los centros y las tablas.\n"
    "Cada programa corre --veces veces: cuenta el menor tiempo de CPU y el mayor pico.\n";

struct Usage {
  double cpu_seconds = 0;
  double peak_mib = 0;
};

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Runs the program with its output going to `log`; its own usage, or a Failure
// when it cannot start or does not end with status 0.
Usage RunChild(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw Failure("No se puede crear un proceso para " + args[0]);
  if (pid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(out);
    }
    execvp(argv[0], argv.data());
    std::fprintf(stderr, "No se puede ejecutar %s\n", argv[0]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) throw Failure("No se puede esperar a " + args[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw Failure(args[0] + " ha fallado" +
                  (WIFEXITED(status) && WEXITSTATUS(status) == 127 ? " (¿está instalado?)" : "") +
                  "; su salida está en " + log.string());
  }
  // ru_maxrss is in KiB on Linux.
  return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
          static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// The same run `times` times: the least CPU time, since the runs do the same work
// and anything more is the machine's other load; the greatest peak of memory.
Usage Repeated(int times, const std::vector<std::string>& args, const fs::path& log) {
  Usage best = RunChild(args, log);
  for (int i = 1; i < times; ++i) {
    const Usage again = RunChild(args, log);
    best.cpu_seconds = std::min(best.cpu_seconds, again.cpu_seconds);
    best.peak_mib = std::max(best.peak_mib, again.peak_mib);
  }
  return best;
}

double FileMiB(const fs::path& file) { return static_cast<double>(fs::file_size(file)) / kMiB; }

// The working tables as the import finds them: every .DBF of the folder.
double TablesMiB(const fs::path& folder) {
  double total = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && extension == ".DBF") total += FileMiB(entry.path());
  }
  return total;
}

struct Measure {
  Usage run;
  Usage xmllint;
  double input_mib = 0;
};

struct ScaleResult {
  std::string scale;
  Measure exportar;
  Measure importar;
};

ScaleResult MeasureScale(const std::string& scale, int times, const fs::path& bin,
                         const fs::path& folder) {
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  const fs::path school = folder / "seneca";
  fs::create_directories(school);
  const std::string seneca = (school / "seneca.xml").string();
  const std::string planificacion = (school / "planificacion.xml").string();
  const std::string ktemp = folder.string();

  RunChild({(bin / "schoolgen").string(), "--escala", scale, "--salida", school.string()},
           folder / "schoolgen.log");
  ScaleResult result{scale, {}, {}};
  result.exportar.run = Repeated(times,
                                 {(bin / "transtesmora").string(), "exportar", "--ktemp", ktemp,
                                  "--seneca", seneca, "--planificacion", planificacion, "--niveles",
                                  (school / "niveles.txt").string(), "--marcos", "8101"},
                                 folder / "export.log");
  result.exportar.xmllint =
      Repeated(times, {"xmllint", "--noout", seneca, planificacion}, folder / "xmllint-export.log");
  result.exportar.input_mib = FileMiB(seneca) + FileMiB(planificacion);

  RunChild({(bin / "tempolix-simulado").string(), "--ktemp", ktemp}, folder / "standin.log");
  result.importar.input_mib = FileMiB(seneca) + TablesMiB(folder);
  result.importar.run = Repeated(
      times, {(bin / "transtesmora").string(), "importar", "--ktemp", ktemp, "--seneca", seneca},
      folder / "import.log");
  // The import's documents are the one it reads and the one it writes: parsing the
  // output is the yardstick for producing it, as parsing the planning document is
  // for the export.
  result.importar.xmllint = Repeated(
      times, {"xmllint", "--noout", seneca, (school / "ResultadoTesmoraseneca.xml").string()},
      folder / "xmllint-import.log");
  return result;
}

// Spanish figures: decimal comma.
std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  for (char& c : out)
    if (c == '.') c = ',';
  return out;
}

std::string Verdict(bool met) { return met ? "sí" : "**NO**"; }

void PrintTable(const std::vector<ScaleResult>& results, std::ostream& out) {
  out << "| escala | ejecución | CPU | CPU de xmllint | proporción (≤ 2) | entrada | pico de "
         "memoria | límite: 4 × entrada + 50 MiB | crecimiento frente a la escala / 10 (≤ 11) "
         "|\n"
         "|---:|---|---:|---:|---:|---:|---:|---:|---:|\n";
  std::map<std::string, const ScaleResult*> by_scale;
  for (const ScaleResult& r : results) by_scale[r.scale] = &r;
  int met = 0, checked = 0;
  auto check = [&](bool ok) {
    ++checked;
    met += ok ? 1 : 0;
    return Verdict(ok);
  };
  for (const ScaleResult& r : results) {
    const ScaleResult* tenth = nullptr;
    try {
      const double scale = std::stod(r.scale);
      for (const ScaleResult& other : results)
        if (std::abs(std::stod(other.scale) * 10 - scale) < 1e-9) tenth = &other;
    } catch (const std::exception&) {
    }
    for (const bool is_export : {true, false}) {
      const Measure& m = is_export ? r.exportar : r.importar;
      const double ratio = m.run.cpu_seconds / std::max(m.xmllint.cpu_seconds, 1e-6);
      const double limit = kPeakInputFactor * m.input_mib + kPeakAllowanceMiB;
      std::string growth = "—";
      if (tenth != nullptr) {
        const Measure& before = is_export ? tenth->exportar : tenth->importar;
        const double g = m.run.cpu_seconds / std::max(before.run.cpu_seconds, 1e-6);
        growth = Number(g, 1) + " " + check(g <= kGrowthGoal);
      }
      out << "| " << r.scale << " | " << (is_export ? "exportar" : "importar") << " | "
          << Number(m.run.cpu_seconds, 3) << " s | " << Number(m.xmllint.cpu_seconds, 3) << " s | "
          << Number(ratio, 2) << " " << check(ratio <= kCpuRatioGoal) << " | "
          << Number(m.input_mib, 1) << " MiB | " << Number(m.run.peak_mib, 0) << " MiB "
          << check(m.run.peak_mib <= limit) << " | " << Number(limit, 0) << " MiB | " << growth
          << " |\n";
    }
  }
  out << "\nMetas cumplidas: " << met << " de " << checked << ".\n";
}

std::vector<std::string> SplitScales(const std::string& text) {
  std::vector<std::string> scales;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    size_t used = 0;
    double value = 0;
    try {
      value = std::stod(item, &used);
    } catch (const std::exception&) {
    }
    if (item.empty() || used != item.size() || !(value > 0 && value <= 100))
      throw std::invalid_argument("La escala \"" + item + "\" no es un número de 0 a 100");
    scales.push_back(item);
  }
  if (scales.empty()) throw std::invalid_argument("Falta la lista de escalas");
  return scales;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> scales = {"1", "10", "100"};
  std::optional<fs::path> kept;
  int times = 3;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if ((arg == "--escalas" || arg == "--carpeta" || arg == "--veces") && i + 1 < argc) {
        const std::string value = argv[++i];
        if (arg == "--escalas") {
          scales = SplitScales(value);
        } else if (arg == "--veces") {
          times = std::atoi(value.c_str());
          if (times < 1 || times > 100) throw std::invalid_argument("--veces: de 1 a 100");
        } else {
          kept = fs::absolute(value);
        }
      } else {
        std::cerr << (arg == "--help" || arg == "-h" ? "" : "Argumento no válido: " + arg + "\n")
                  << kUsage;
        return arg == "--help" || arg == "-h" ? 0 : 2;
      }
    }
  } catch (const std::invalid_argument& error) {
    std::cerr << error.what() << "\n" << kUsage;
    return 2;
  }

  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  fs::path base;
  if (kept) {
    base = *kept;
    fs::create_directories(base);
  } else {
    std::string pattern = (fs::temp_directory_path() / "tt-metas-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::cerr << "No se puede crear una carpeta temporal\n";
      return 1;
    }
    base = pattern;
  }
  int status = 0;
  std::vector<ScaleResult> results;
  try {
    for (const std::string& scale : scales) {
      std::cerr << "Escala " << scale << "...\n";
      results.push_back(MeasureScale(scale, times, bin, base / ("escala-" + scale)));
    }
    PrintTable(results, std::cout);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    status = 1;
  }
  if (!kept) {
    std::error_code ignored;
    if (status == 0) fs::remove_all(base, ignored);
  }
  return status;
}
