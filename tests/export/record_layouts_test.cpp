#include "export/record_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/document.h"
#include "support/xml_builder.h"

namespace tt {
namespace {

using seneca::Materia;
using testing::Dato;
using testing::XmlBuilder;

// Position 1 and 2 of a MATERIAS record, by the names their datos carry. The
// subjects step and the assignments step settle a record whose two positions
// look alike differently, and no step test tells the two apart.
TEST(MateriaRecord, KeyAndNameFollowTheDatoNamesAndTheTieRule) {
  struct Case {
    const char* label;
    Dato first, second;
    Materia::Tie tie;
    std::string key, name;
  };
  const Dato key_a{"X_MATERIAOMG", "7001"}, key_b{"X_MATERIAOMG", "7002"};
  const Dato name_a{"D_MATERIAC", "Lengua"}, name_b{"D_MATERIAC", "Latín"};
  const std::vector<Case> cases = {
      {"key then name", key_a, name_a, Materia::Tie::SecondWins, "7001", "Lengua"},
      {"key then name", key_a, name_a, Materia::Tie::FirstWins, "7001", "Lengua"},
      {"name then key", name_a, key_a, Materia::Tie::SecondWins, "7001", "Lengua"},
      {"name then key", name_a, key_a, Materia::Tie::FirstWins, "7001", "Lengua"},
      {"two names", name_a, name_b, Materia::Tie::SecondWins, "",
       "Lat\xED"
       "n"},
      {"two names", name_a, name_b, Materia::Tie::FirstWins, "", "Lengua"},
      {"two keys", key_a, key_b, Materia::Tie::SecondWins, "7002", ""},
      {"two keys", key_a, key_b, Materia::Tie::FirstWins, "7001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) +
                 (c.tie == Materia::Tie::SecondWins ? ", second wins" : ", first wins"));
    XmlBuilder xml;
    xml.Section(Materia::kSection).Record({{"X_OFERTAMATRIG", " 1001 "}, c.first, c.second});
    const Document doc = Document::Parse(xml.Xml());
    const Materia m = Materia::Read(doc.Records(Materia::kSection).at(0), c.tie);
    EXPECT_EQ(m.offer, "1001");
    EXPECT_EQ(m.key, c.key);
    EXPECT_EQ(m.name, c.name);
  }
}

}  // namespace
}  // namespace tt
