// The small text conversions of the import: the clean-up of activity codes, whole
// numbers written as text, and clock times written as hh:mm. All are pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tt {

// A code whose first character is "#" loses that one character; any other text is
// returned unchanged ("##7" -> "#7").
std::string QuitarAlmohadilla(std::string_view code);

// The whole number a text spells: blanks around it, a sign and a fractional part
// of zeros are allowed ("007", " 7 ", "7.0"). nullopt for the empty text, for
// anything else, and for a number that does not fit in 64 bits.
std::optional<long long> WholeNumber(std::string_view text);

// Minutes after midnight of a time written hh:mm. A text shorter than 5
// characters gets one "0" in front ("8:30" -> "08:30", "" -> "0"); then the
// first two characters are the hours and the last two the minutes. nullopt when
// either pair is not a whole number ("08:3x").
std::optional<long long> MinutesOfTime(std::string_view time);

}  // namespace tt
