// Decimal numbers kept as text, the way dBase numeric fields store them. Working
// on the digits instead of a double keeps every value of a 20-digit field exact.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tt {

// The shortest form of a plain decimal number ("+007.50" -> "7.5", "-0.000" -> "0"),
// or nullopt when the text (blanks around it allowed) is not one. Accepted:
// an optional sign, digits, an optional point and more digits; at least one digit.
std::optional<std::string> CanonicalNumber(std::string_view text);

// A canonical number rounded half away from zero to `decimals` digits after the
// point, still canonical ("2.34567", 4 -> "2.3457"; "0.00004", 4 -> "0").
std::string RoundNumber(std::string_view canonical, int decimals);

// A canonical number written with exactly `decimals` digits after the point
// ("4", 4 -> "4.0000"), rounding when it has more. nullopt when the result is
// longer than `width`.
std::optional<std::string> FixedNumber(std::string_view canonical, int width, int decimals);

// True when a canonical number has no fractional part.
bool IsWholeNumber(std::string_view canonical);

}  // namespace tt
