#include "export/export_steps.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/export_checks.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Materia;

constexpr size_t kCodeWidth = 10;
constexpr size_t kNameWidth = 80;
// Beyond this a stem has run out of numbered codes (long stems keep only the last
// two digits, so they have about a hundred).
constexpr long kLastNumber = 1'000'000;

struct Codes {
  std::string corto;  // C
  std::string largo;  // CL
};

bool IsPlainCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// The capitals of the name, after its first character when that is not one; a
// single letter becomes the name's start, or its initials when it has blanks.
std::string ShortCodeFromName(const std::string& name) {
  std::string code;
  if (!IsPlainCapital(static_cast<unsigned char>(name.front()))) code = name.substr(0, 1);
  code += SoloMayusculas(name);
  if (code.size() != 1) return code;
  if (name.find(' ') == std::string::npos) return Left(name, 6);
  return name.substr(0, 1) + Iniciales(name);
}

Codes MakeCodes(const Table& catalogue, const std::string& name) {
  Codes codes;
  if (std::optional<size_t> row = catalogue.FindFirst(SENEMATERIAS::NOMBRE, {name})) {
    codes.corto = catalogue.ValueAt(*row, SENEMATERIAS::COD);
    codes.largo = catalogue.ValueAt(*row, SENEMATERIAS::CODLARGO);
  }
  if (IsBlank(codes.corto)) codes.corto = ShortCodeFromName(name);
  if (IsBlank(codes.largo)) {
    codes.largo = codes.corto.size() >= 5 ? codes.corto : Left(name, kCodeWidth);
  }
  codes.corto = Left(codes.corto, kCodeWidth);
  return codes;
}

// Numbered short codes: the stem (the code without its last character) followed
// by 1, 2, 3...; a candidate longer than ten keeps its first eight characters and
// its last two. Codes are never given back, so the first free number of a stem
// only grows: each stem's search goes on from where it last stopped.
class CodeNumbering {
 public:
  explicit CodeNumbering(std::set<std::string>& taken) : taken_(taken) {}

  std::optional<std::string> Unique(const std::string& code) {
    if (!taken_.count(code)) return code;
    const std::string stem = code.substr(0, code.empty() ? 0 : code.size() - 1);
    long& number = next_[stem];
    if (number == 0) number = 1;
    for (; number <= kLastNumber; ++number) {
      std::string candidate = stem + std::to_string(number);
      if (candidate.size() > kCodeWidth) {
        candidate = candidate.substr(0, 8) + candidate.substr(candidate.size() - 2);
      }
      if (!taken_.count(candidate)) return candidate;
    }
    return std::nullopt;
  }

 private:
  std::set<std::string>& taken_;
  std::map<std::string, long> next_;
};

class SubjectWriter {
 public:
  SubjectWriter(ExportContext& ctx, SubjectLists& lists)
      : ctx_(ctx),
        lists_(lists),
        asignomt_(ctx.tables.Create(layouts::AsigNom())),
        asignomt2_(ctx.tables.Create(layouts::AsigNom2())),
        catalogue_(OpenSubjectCatalogue(ctx.senematerias)),
        numbering_(lists.codigos) {}

  void Add(const Element& record, long number) {
    // When both positions look alike, the second one wins.
    const Materia s = Materia::Read(record, Materia::Tie::SecondWins);
    if (IsBlank(s.name)) {
      ctx_.diagnostics.Add(Materia::kSection, "materias sin nombre",
                           "registro " + std::to_string(number));
      return;
    }
    Codes codes = MakeCodes(catalogue_, s.name);
    if (IsRegistered(s.name, codes.largo) && AddOffer(s, codes.largo)) return;
    Register(s.name, codes.largo);
    std::optional<std::string> unique = numbering_.Unique(codes.corto);
    if (!unique) {
      throw RunError(
          "No queda ningún código corto libre para la materia",
          {PathText(ctx_.seneca.file()), Materia::kSection, number, "", Cp1252ToUtf8(s.name)});
    }
    codes.corto = *unique;
    lists_.codigos.insert(codes.corto);
    AppendSubject(codes, s.name);
    AppendOffer(codes.corto, codes.largo, s);
  }

  void Close() {
    ReportRows(ctx_, layouts::AsigNom().name, asignomt_.RecordCount());
    ReportRows(ctx_, layouts::AsigNom2().name, asignomt2_.RecordCount());
    asignomt_.Close();
    asignomt2_.Close();
    catalogue_.Close();
  }

 private:
  bool IsRegistered(const std::string& nombre, const std::string& largo) const {
    return lists_.nombres.count(UpperAscii(nombre)) && lists_.codigos_largos.count(largo) &&
           lists_.codigo_nombre.count(largo + nombre);
  }

  void Register(const std::string& nombre, const std::string& largo) {
    lists_.nombres.insert(UpperAscii(nombre));
    lists_.codigos_largos.insert(largo);
    lists_.codigo_nombre.insert(largo + nombre);
  }

  // A subject seen before: one more offer row with the code of its first row,
  // unless this offer already has it. False when no first row exists: the lists
  // join long code and name without a separator, so another subject's pair can
  // spell the same text; the subject is then new, not dropped.
  bool AddOffer(const Materia& s, const std::string& largo) {
    if (asignomt2_.FindFirst(KeyFields({ASIGNOMT2::MATERIA, ASIGNOMT2::OFERTAMATRI}),
                             {s.key, s.offer}))
      return true;
    std::optional<size_t> first =
        asignomt_.FindFirst(KeyFields({ASIGNOMT::CODLARGO, ASIGNOMT::NOMBRE}),
                            {Left(largo, kCodeWidth), Left(s.name, kNameWidth)});
    if (!first) return false;
    AppendOffer(asignomt_.ValueAt(*first, ASIGNOMT::COD), largo, s);
    return true;
  }

  void AppendSubject(const Codes& codes, const std::string& nombre) {
    asignomt_.Append();
    asignomt_.SetText(ASIGNOMT::COD, codes.corto);
    asignomt_.SetText(ASIGNOMT::CODLARGO, codes.largo);
    asignomt_.SetText(ASIGNOMT::NOMBRE, nombre);
    asignomt_.SetBool(ASIGNOMT::ESTAREA, false);
    asignomt_.Post();
  }

  void AppendOffer(const std::string& corto, const std::string& largo, const Materia& s) {
    asignomt2_.Append();
    asignomt2_.SetText(ASIGNOMT2::COD, corto);
    asignomt2_.SetText(ASIGNOMT2::CODLARGO, largo);
    asignomt2_.SetText(ASIGNOMT2::NOMBRE, s.name);
    asignomt2_.SetText(ASIGNOMT2::MATERIA, s.key);
    asignomt2_.SetText(ASIGNOMT2::OFERTAMATRI, s.offer);
    asignomt2_.SetBool(ASIGNOMT2::ESTAREA, false);
    asignomt2_.Post();
  }

  ExportContext& ctx_;
  SubjectLists& lists_;
  Table asignomt_;
  Table asignomt2_;
  Table catalogue_;
  CodeNumbering numbering_;
};

}  // namespace

void ExportarMaterias(ExportContext& ctx, SubjectLists& lists) {
  SubjectWriter writer(ctx, lists);
  ForEachRecord(ctx, Materia::kSection, 2,
                [&](const Element& record, long number) { writer.Add(record, number); });
  writer.Close();
}

}  // namespace tt
