// Text helpers on 8-bit Windows-1252 text. Only the space (code 32) counts as a
// space; tabs, line breaks and the no-break space are ordinary characters. All
// functions are pure and accept the empty text. Characters are counted from 1
// where a count is given, as the timetabling side expects.
#pragma once

#include <string>
#include <string_view>

namespace tt {

std::string AllTrim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);
// The first n characters; none when n <= 0, the whole text when n >= its length.
std::string Left(std::string_view text, long n);
// The last n characters; none when n <= 0, the whole text when n >= its length.
std::string Right(std::string_view text, long n);
// The plain capitals A to Z of the text, in order (accented capitals are dropped).
std::string SoloMayusculas(std::string_view text);
// Each character that follows a space, in order.
std::string Iniciales(std::string_view text);

// True when the text is empty after AllTrim.
bool IsBlank(std::string_view text);
// Upper-cases only the letters a to z; every other byte stays as it is.
std::string UpperAscii(std::string_view text);
// Case-insensitive equality for abbreviations: a-z/A-Z and the Latin-1 letters
// (à-þ against À-Þ, except the signs ÷ and ×), as a Spanish locale compares them.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Lower-case form under the same rule, usable as a key for case-insensitive sets.
std::string FoldCase(std::string_view text);

}  // namespace tt
