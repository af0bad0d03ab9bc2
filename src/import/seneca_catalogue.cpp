/*
 * Builds the SenecaCatalogue from a loaded Séneca document. The seq attributes of all sections are
 * gathered first, so each KeyList is marked listed even when its section has no usable record.
 * Walk then visits one section per kind, and a lambda for each kind reads the records and adds
 * key-name pairs. Slots and activities also fill the tramos and actividades maps.
 */
#include "import/seneca_catalogue.h"

#include <optional>
#include <string_view>

#include "exchange/seneca_records.h"
#include "exchange/text_helpers.h"
#include "import/import_text.h"

namespace tt {
namespace {

// Shorter records are skipped before any reader sees them.
constexpr size_t kMinDatos = 2;  // as the export skips them

// Calls `take` for every usable record of `section`, and marks `list` as listed
// when the document has the section.
template <typename Take>
void Walk(const Document& seneca, const std::set<std::string>& sections, const char* section,
          KeyList& list, Take take) {
  // Depends only on the section being present, not on how many records pass the filter.
  list.listed = sections.count(section) > 0;
  for (const Element& record : seneca.Records(section)) {
    if (record.DatoCount() < kMinDatos) continue;
    take(record);
  }
}

void Add(KeyList& list, const std::string& key, const std::string& name) {
  // emplace keeps the first name of a repeated key.
  if (!IsBlank(key)) list.names.emplace(key, name);
}

long long Minutes(const std::string& text) {
  const std::optional<long long> value = WholeNumber(text);
  // Tramo times must be plain minutes: "510" gives 510, while "8:30" gives -1.
  return value ? *value : -1;
}

}  // namespace

const std::string& KeyList::Name(const std::string& key) const {
  // A static empty string keeps the returned reference valid for keys not found.
  static const std::string kNone;
  auto it = names.find(key);
  return it == names.end() ? kNone : it->second;
}

SenecaCatalogue SenecaCatalogue::Read(const Document& seneca) {
  std::set<std::string> sections;
  for (const Element& section : seneca.Sections()) sections.insert(section.Attribute("seq"));

  SenecaCatalogue c;
  Walk(seneca, sections, seneca::Materia::kSection, c.subjects, [&](const Element& r) {
    // The tie the assignments step uses: the keys it writes are those compared.
    const seneca::Materia m = seneca::Materia::Read(r, seneca::Materia::Tie::FirstWins);
    Add(c.subjects, m.key, m.name);
  });
  Walk(seneca, sections, seneca::Unidad::kSection, c.units, [&](const Element& r) {
    const seneca::Unidad u = seneca::Unidad::Read(r);
    Add(c.units, u.key, u.name);
  });
  Walk(seneca, sections, seneca::Dependencia::kSection, c.rooms, [&](const Element& r) {
    const seneca::Dependencia d = seneca::Dependencia::Read(r);
    Add(c.rooms, d.key, d.name);
  });
  Walk(seneca, sections, seneca::Curso::kSection, c.offers, [&](const Element& r) {
    const seneca::Curso curso = seneca::Curso::Read(r);
    Add(c.offers, curso.key, curso.studies);
  });
  Walk(seneca, sections, seneca::Tramo::kSection, c.slots, [&](const Element& r) {
    const seneca::Tramo t = seneca::Tramo::Read(r);
    Add(c.slots, t.key, t.description);
    // emplace here too, so the first record of a repeated key gives its frame and times.
    if (!IsBlank(t.key)) c.tramos.emplace(t.key, Tramo{t.frame, Minutes(t.start), Minutes(t.end)});
  });
  Walk(seneca, sections, seneca::Jornada::kSection, c.frames, [&](const Element& r) {
    const seneca::Jornada j = seneca::Jornada::Read(r);
    Add(c.frames, j.key, j.name);
  });
  Walk(seneca, sections, seneca::Actividad::kSection, c.activities, [&](const Element& r) {
    const seneca::Actividad a = seneca::Actividad::Read(r);
    Add(c.activities, a.key, a.name);
    if (!IsBlank(a.key)) {
      // regular is false only when the flag equals kNotRegular; any other value, blank included,
      // counts as regular.
      c.actividades.emplace(a.key,
                            Actividad{a.flag != seneca::Actividad::kNotRegular, a.needs_unit});
    }
  });
  Walk(seneca, sections, seneca::Empleado::kSection, c.employees, [&](const Element& r) {
    const seneca::Empleado e = seneca::Empleado::Read(r);
    // Parts are joined with single spaces even when empty, so a missing part leaves a doubled or
    // trailing space.
    Add(c.employees, e.key, e.name1 + " " + e.name2 + " " + e.name3);
  });
  return c;
}

}  // namespace tt
