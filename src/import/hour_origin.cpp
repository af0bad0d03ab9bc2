/*
 * Reads AUTORIZA_C once into a map keyed by numeric activity, category and level, then answers
 * each lesson's query by turning its origin code into a category through ORIGENES_C and looking
 * the three numbers up. The constructor runs once and For runs per lesson. For reads `origenes_`
 * on every call, so that table must outlive this object.
 */
#include "import/hour_origin.h"

#include "exchange/cp1252.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {
namespace {

// The problem with one key part, or empty when it is a whole number.
std::string Problem(const char* what, std::string_view text) {
  // A blank part is reported as empty rather than quoted, so the message never shows an empty pair
  // of quotes.
  if (IsBlank(text)) return std::string(what) + " vacío";
  return std::string(what) + " \"" + Cp1252ToUtf8(text) + "\" no es un número entero";
}

}  // namespace

HourOrigins::HourOrigins(const Table& origenes, const Table& autoriza) : origenes_(&origenes) {
  for (size_t row = 0; row < autoriza.RecordCount(); ++row) {
    std::optional<long long> activity = WholeNumber(autoriza.ValueAt(row, AUTORIZA_C::X_ACTIVIDAD));
    std::optional<long long> category = WholeNumber(autoriza.ValueAt(row, AUTORIZA_C::X_CATORIHOR));
    std::optional<long long> level = WholeNumber(autoriza.ValueAt(row, AUTORIZA_C::X_NIVCONPAGLEG));
    // Rows whose key parts are not whole numbers are skipped. A lesson's key can never be built
    // from such parts, so these rows could never match.
    if (!activity || !category || !level) continue;  // a blank key matches no lesson
    const std::string value = autoriza.ValueAt(row, AUTORIZA_C::X_ORIHORACTETP);
    std::optional<long long> number = WholeNumber(value);
    // try_emplace keeps the first row seen for a key and ignores later duplicates. A numeric value
    // is stored normalised: "007" is stored as "7". Other text is kept as it is.
    authorisations_.try_emplace({*activity, *category, *level},
                                number ? std::to_string(*number) : value);
  }
}

Authorisation HourOrigins::For(std::string_view cconcierto, std::string_view activity,
                               std::string_view level) const {
  Authorisation result;
  if (IsBlank(cconcierto)) return result;
  std::optional<size_t> origin =
      origenes_->FindFirst(ORIGENES_C::C_ORIHOR, {std::string(cconcierto)});
  if (!origin) return result;
  const std::string category = origenes_->ValueAt(*origin, ORIGENES_C::X_CATORIHOR);
  if (IsBlank(category)) return result;
  // `write` is set before the number checks, so a lesson with a problem still gets X_ORIHORACTETP,
  // with the default single blank.
  result.write = true;

  std::optional<long long> a = WholeNumber(activity);
  std::optional<long long> c = WholeNumber(category);
  std::optional<long long> n = WholeNumber(level);
  // Only the first part that fails is reported, in the order activity, category, level.
  if (!a)
    result.problem = Problem("actividad", activity);
  else if (!c)
    result.problem = Problem("categoría", category);
  else if (!n)
    result.problem = Problem("nivel", level);
  if (!result.problem.empty()) return result;

  auto found = authorisations_.find({*a, *c, *n});
  // When the key is not found, `value` keeps its default single blank.
  if (found != authorisations_.end()) result.value = found->second;
  return result;
}

}  // namespace tt
