/*
 * Checks the levels and courses as typed and adds one warning for each kind of problem found:
 * levels whose first five characters clash after case folding, values that Windows-1252 would
 * alter, and values with small letters. OtherSchoolWarning builds a fourth warning from recovered
 * codings whose study name changed. Each warning carries its rows and a text naming course keys.
 * UpperCaseCoding walks the UTF-8 by hand, capitalising one- and two-byte characters and copying
 * every other byte through.
 */
#include "export/coding_warnings.h"

#include <algorithm>
#include <map>

#include "exchange/cp1252.h"
#include "exchange/text_helpers.h"

namespace tt {
namespace {

constexpr size_t kLevelStart = 5;  // the characters of a level that name its groups
constexpr size_t kNamedCourses = 6;

// The capital of a code point, or the code point itself.
uint32_t Capital(uint32_t c) {
  // Small a-z and à to þ lie 0x20 above their capitals, so é U+00E9 becomes É U+00C9; ÷ at 0xF7
  // and ß at 0xDF (below the range) stay as they are.
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // The other small letters of Windows-1252 have capitals elsewhere: š and ž one code point below,
  // œ and ÿ further off.
  switch (c) {
    case 0x0161:  // š
    case 0x017E:  // ž
      return c - 1;
    case 0x0153:  // œ
      return 0x0152;
    case 0x00FF:  // ÿ
      return 0x0178;
    default:
      return c;
  }
}

// Values come from Capital of a decoded character, which is always below U+0800, so
// UpperCaseCoding only ever takes the one- and two-byte branches.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The one or two byte sequence at `i` (every capital the function knows of is
// below U+0800), with its length; 0 as length for anything else.
std::pair<uint32_t, size_t> Decode(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {b, 1};
  // A 110xxxxx lead byte followed by a 10xxxxxx byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, é.
  if ((b & 0xE0) == 0xC0 && i + 1 < s.size() &&
      (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
    return {((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu), 2};
  }
  // Longer sequences, stray continuation bytes and a lead byte at the very end get length 0 and
  // pass through unchanged.
  return {0, 0};
}

bool Storable(const std::string& utf8) {
  const std::string stored = Utf8ToCp1252(utf8);
  // A value is storable when converting adds no "?": the counts before and after must match, so
  // question marks that were typed are not taken for lost characters.
  return std::count(stored.begin(), stored.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

std::string Quoted(const std::string& text) { return "«" + text + "»"; }

// "los cursos 6101, 6102 y 6103", at most a few of them named.
std::string CourseKeys(const std::vector<CourseRow>& typed, const std::vector<size_t>& rows) {
  std::string text = rows.size() == 1 ? "el curso " : "los cursos ";
  // At most six keys are named, joined by commas when some are left out: nine rows give six keys,
  // then " y 3 más".
  const size_t named = std::min(rows.size(), kNamedCourses);
  for (size_t i = 0; i < named; ++i) {
    if (i > 0) text += i + 1 == rows.size() ? " y " : ", ";
    text += AllTrim(typed[rows[i]].clave);
  }
  if (rows.size() > named) text += " y " + std::to_string(rows.size() - named) + " más";
  return text;
}

void SharedLevelStart(const std::vector<CourseRow>& typed, std::vector<CodingWarning>& out) {
  // Folded start of a level -> its different spellings and their rows.
  std::map<std::string, std::map<std::string, std::vector<size_t>>> starts;
  std::vector<std::string> order;
  for (size_t row = 0; row < typed.size(); ++row) {
    const std::string level = RTrim(typed[row].nivel);
    if (IsBlank(level)) continue;
    // The five characters are cut from the Windows-1252 form the table stores, so a two-byte UTF-8
    // letter counts as one character.
    const std::string start = FoldCase(Left(Utf8ToCp1252(level), kLevelStart));
    // order keeps first appearance, so clashes are listed in row order while the inner map sorts
    // their spellings.
    if (!starts.count(start)) order.push_back(start);
    starts[start][level].push_back(row);
  }
  std::vector<std::string> clashes;
  std::vector<size_t> rows;
  for (const std::string& start : order) {
    const auto& spellings = starts[start];
    // One spelling, even on many rows, is no clash.
    if (spellings.size() < 2) continue;
    std::string names;
    for (const auto& [level, level_rows] : spellings) {
      names += (names.empty() ? "" : " y ") + Quoted(level);
      rows.insert(rows.end(), level_rows.begin(), level_rows.end());
    }
    clashes.push_back(names);
  }
  if (clashes.empty()) return;
  // Rows arrive grouped by clash; sorting puts them back in table order.
  std::sort(rows.begin(), rows.end());
  // The levels are in view in the grid: naming them says enough.
  std::string text = "Niveles que coinciden en sus 5 primeros caracteres: ";
  for (size_t i = 0; i < clashes.size(); ++i) text += (i ? "; " : "") + clashes[i];
  text += ". Sus grupos compartirían abreviaturas.";
  out.push_back({CodingWarning::Kind::SharedLevelStart, text, rows});
}

void Unstorable(const std::vector<CourseRow>& typed, std::vector<CodingWarning>& out) {
  std::vector<size_t> rows;
  std::string examples;
  for (size_t row = 0; row < typed.size(); ++row) {
    bool bad = false;
    for (const std::string* value : {&typed[row].nivel, &typed[row].curso}) {
      if (Storable(*value)) continue;
      // Only the first three bad rows give an example, each its first bad value, the level before
      // the course.
      if (rows.size() < 3 && !bad) {
        examples += (examples.empty() ? "" : ", ") + Quoted(*value) + " se guardará como " +
                    Quoted(Cp1252ToUtf8(Utf8ToCp1252(*value)));
      }
      bad = true;
    }
    if (bad) rows.push_back(row);
  }
  if (rows.empty()) return;
  out.push_back({CodingWarning::Kind::Unstorable,
                 "Caracteres que las tablas no pueden guardar, en " + CourseKeys(typed, rows) +
                     ": " + examples + ".",
                 rows});
}

void LowerCase(const std::vector<CourseRow>& typed, std::vector<CodingWarning>& out) {
  std::vector<size_t> rows;
  for (size_t row = 0; row < typed.size(); ++row) {
    if (UpperCaseCoding(typed[row].nivel) != typed[row].nivel ||
        UpperCaseCoding(typed[row].curso) != typed[row].curso) {
      rows.push_back(row);
    }
  }
  if (rows.empty()) return;
  out.push_back({CodingWarning::Kind::LowerCase,
                 "Minúsculas en " + CourseKeys(typed, rows) +
                     ": las abreviaturas de sus grupos saldrían en minúsculas.",
                 rows});
}

}  // namespace

CodingWarning OtherSchoolWarning(const std::vector<CourseRow>& courses,
                                 const std::vector<std::pair<size_t, std::string>>& saved_names) {
  constexpr size_t kNamedExamples = 3;
  CodingWarning warning{CodingWarning::Kind::OtherSchool, {}, {}};
  std::string keys, examples;
  for (const auto& [row, saved] : saved_names) {
    warning.rows.push_back(row);
    const std::string key = AllTrim(courses[row].clave);
    keys += (keys.empty() ? "" : ", ") + key;
    // rows already counts this course, so the first three get an example, and "..." marks that the
    // rest were left out.
    if (warning.rows.size() <= kNamedExamples) {
      examples += (examples.empty() ? "" : "; ") + key + " se guardó como " +
                  Quoted(AllTrim(saved)) + " y ahora es " + Quoted(AllTrim(courses[row].estud));
    }
  }
  if (warning.rows.size() > kNamedExamples) examples += "...";
  warning.text = "Niveles guardados de otro curso o centro en " +
                 std::string(warning.rows.size() == 1 ? "el curso " : "los cursos ") + keys +
                 ": el nombre de sus estudios no es el que tenían al guardarlos (" + examples +
                 "). Compruebe sus niveles.";
  return warning;
}

std::string UpperCaseCoding(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto [code, length] = Decode(utf8, i);
    if (length == 0) {
      out += utf8[i++];
      continue;
    }
    AppendUtf8(out, Capital(code));
    i += length;
  }
  return out;
}

// The order of the calls fixes the order of the warnings: shared start, unstorable characters,
// small letters.
std::vector<CodingWarning> CodingWarnings(const std::vector<CourseRow>& typed) {
  std::vector<CodingWarning> warnings;
  SharedLevelStart(typed, warnings);
  Unstorable(typed, warnings);
  LowerCase(typed, warnings);
  return warnings;
}

}  // namespace tt
