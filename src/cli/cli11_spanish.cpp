#include "cli/cli11_spanish.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <locale>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

namespace tt::cli {
namespace {

// Every English text the library prints in a help: its labels, its group names,
// its type names and the descriptions of the flags it adds itself.
const std::map<std::string, std::string>& SpanishLabels() {
  static const std::map<std::string, std::string> labels = {
      {"Usage", "Uso"},
      {"OPTIONS", "OPCIONES"},
      {"SUBCOMMAND", "ORDEN"},
      {"SUBCOMMANDS", "ÓRDENES"},
      {"Options", "Opciones"},
      {"Positionals", "Argumentos"},
      {"Subcommands", "Órdenes"},
      {"REQUIRED", "OBLIGATORIO"},
      {"Needs", "Necesita"},
      {"Excludes", "Excluye"},
      {"Env", "Variable"},
      {"TEXT", "TEXTO"},
      {"INT", "ENTERO"},
      {"UINT", "NATURAL"},
      {"FLOAT", "NÚMERO"},
      {"BOOLEAN", "SÍ/NO"},
      {"Print this help message and exit", "Muestra esta ayuda y termina"},
      {"Print this help message including all subcommands and exit",
       "Muestra esta ayuda con la de todas las órdenes y termina"},
      {"Display program version information and exit", "Muestra la versión del programa y termina"},
  };
  return labels;
}

class SpanishFormatter : public CLI::Formatter {
 public:
  SpanishFormatter() {
    for (const auto& [english, spanish] : SpanishLabels()) label(english, spanish);
  }

  // Group names are the library's ("Options") unless a command names its own.
  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> opts) const override {
    return Formatter::make_group(get_label(group), is_positional, std::move(opts));
  }

  std::string make_option_desc(const CLI::Option* opt) const override {
    return get_label(opt->get_description());
  }

  std::string make_description(const CLI::App* app) const override {
    std::string text = app->get_description();
    if (app->get_required()) text += " (obligatoria)";
    const size_t min = app->get_require_option_min();
    const size_t max = app->get_require_option_max();
    if (min > 0 && min == max) {
      text += "\n[Se necesitan exactamente " + std::to_string(min) + " de estas opciones]";
    } else if (min > 0 && max > 0) {
      text += "\n[Se necesitan entre " + std::to_string(min) + " y " + std::to_string(max) +
              " de estas opciones]";
    } else if (max > 0) {
      text += "\n[Se admiten como máximo " + std::to_string(max) + " de estas opciones]";
    } else if (min > 0) {
      text += "\n[Se necesitan al menos " + std::to_string(min) + " de estas opciones]";
    }
    return text.empty() ? text : text + "\n";
  }

  // The library's own prints the name of each group of sub-commands as it is.
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override {
    const std::vector<const CLI::App*> subcommands = app->get_subcommands(
        [](const CLI::App* sub) { return !sub->get_name().empty() && !sub->get_group().empty(); });
    std::vector<std::string> groups;
    for (const CLI::App* sub : subcommands) {
      if (std::find(groups.begin(), groups.end(), sub->get_group()) == groups.end()) {
        groups.push_back(sub->get_group());
      }
    }
    std::ostringstream out;
    for (const std::string& group : groups) {
      out << "\n" << get_label(group) << ":\n";
      for (const CLI::App* sub : subcommands) {
        if (sub->get_group() != group) continue;
        if (mode == CLI::AppFormatMode::All) {
          out << sub->help(sub->get_name(), CLI::AppFormatMode::Sub) << "\n";
        } else {
          out << make_subcommand(sub);
        }
      }
    }
    return out.str();
  }
};

// The classic locale, so that \S and \d mean the same bytes whatever the
// program's global locale says of the UTF-8 bytes of a path.
bool Matches(const std::string& text, const char* pattern, std::smatch& match) {
  std::regex expression;
  expression.imbue(std::locale::classic());
  expression.assign(pattern);
  return std::regex_match(text, match, expression);
}

bool IsOption(const std::string& name) { return name.rfind('-', 0) == 0; }

// "la opción --x" or, for a positional argument, "el argumento x".
std::string Named(const std::string& name) {
  return (IsOption(name) ? "la opción " : "el argumento ") + name;
}

// The same at the start of a sentence.
std::string NamedFirst(const std::string& name) {
  return (IsOption(name) ? "La opción " : "El argumento ") + name;
}

std::string Values(const std::string& count) {
  return count + (count == "1" ? " valor" : " valores");
}

std::string RequiredText(const std::string& text) {
  std::smatch m;
  if (text == "A subcommand is required") return "Falta la orden";
  if (Matches(text, R"((?:Exactly|At least) 1 option from \[(.*)\] is required)", m)) {
    return "Falta una de estas opciones: " + std::string(m[1]);
  }
  if (Matches(text, R"((\S+) is required)", m)) {
    return (IsOption(m[1]) ? "Falta la opción obligatoria " : "Falta el argumento obligatorio ") +
           std::string(m[1]);
  }
  return "Falta algo obligatorio en la línea de órdenes";
}

std::string ExtrasText(const std::string& text, const CLI::App& app) {
  // The error's own list comes out in reverse order for arguments given as a
  // vector: the parser's is the one in command-line order.
  const std::vector<std::string> extras = app.remaining(true);
  std::string list;
  for (const std::string& extra : extras) list += (list.empty() ? "" : " ") + extra;
  bool several = extras.size() > 1;
  std::smatch m;
  if (list.empty() &&
      Matches(text, R"(The following (arguments?) (?:was|were) not expected: (.*))", m)) {
    several = m[1] == "arguments";
    list = m[2];
  }
  if (list.empty()) return "Hay argumentos que no se esperaban";
  return (several ? "Argumentos no reconocidos: " : "Argumento no reconocido: ") + list;
}

std::string MismatchText(const std::string& text) {
  std::smatch m;
  if (Matches(text, R"((\S+): (\d+) required \S+ missing)", m)) {
    return NamedFirst(m[1]) + (m[2] == "1" ? " necesita un valor" : " necesita " + Values(m[2]));
  }
  if (Matches(text, R"((\S+): At Most (\d+) required but received (\d+))", m)) {
    return NamedFirst(m[1]) + " admite como máximo " + Values(m[2]) + " y ha recibido " +
           std::string(m[3]);
  }
  if (Matches(text, R"((\S+): At least (\d+) required but received (\d+))", m)) {
    return NamedFirst(m[1]) + " necesita al menos " + Values(m[2]) + " y ha recibido " +
           std::string(m[3]);
  }
  if (Matches(text, R"(Expected (exactly|at least) (\d+) arguments to (\S+), got (\d+))", m)) {
    return NamedFirst(m[3]) + " necesita " + (m[1] == "exactly" ? "" : "al menos ") + Values(m[2]) +
           " y ha recibido " + std::string(m[4]);
  }
  if (Matches(text, R"((\S+) was given a disallowed flag override)", m)) {
    return NamedFirst(m[1]) + " no admite un valor";
  }
  return "Una opción ha recibido un número de valores incorrecto";
}

std::string ConversionText(const std::string& text) {
  std::smatch m;
  if (Matches(text, R"(Could not convert: (\S+) = (.*))", m)) {
    return "El valor \"" + std::string(m[2]) + "\" no es válido para " + Named(m[1]);
  }
  if (Matches(text, R"(The value (.*) is not an allowed value for (\S+))", m)) {
    return "El valor \"" + std::string(m[1]) + "\" no es válido para " + Named(m[2]);
  }
  if (Matches(text, R"((\S+): too many inputs for a flag)", m)) {
    return NamedFirst(m[1]) + " no admite un valor";
  }
  if (Matches(text, R"((\S+): Should be true/false or a number)", m)) {
    return NamedFirst(m[1]) + " solo admite true, false o un número";
  }
  return "Un valor de la línea de órdenes no es válido";
}

}  // namespace

void SpeakSpanish(CLI::App& app) { app.formatter(std::make_shared<SpanishFormatter>()); }

std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& app) {
  const std::string text = error.what();
  std::smatch m;
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) return RequiredText(text);
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) return ExtrasText(text, app);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) return MismatchText(text);
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) return ConversionText(text);
  if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr &&
      Matches(text, R"((\S+) excludes (\S+))", m)) {
    return "Las opciones " + std::string(m[1]) + " y " + std::string(m[2]) +
           " no pueden darse juntas";
  }
  if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr &&
      Matches(text, R"((\S+) requires (\S+))", m)) {
    return NamedFirst(m[1]) + " necesita también " + Named(m[2]);
  }
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr &&
      Matches(text, R"((\S+): .*)", m)) {
    return "El valor dado a " + Named(m[1]) + " no es válido";
  }
  return "La línea de órdenes es incorrecta";
}

}  // namespace tt::cli
