// The four sorted, case-sensitive lists that carry the subject codes given so far
// from record to record of one export. Made afresh for every export.
#pragma once

#include <set>
#include <string>

namespace tt {

struct SubjectLists {
  std::set<std::string> codigos;         // ListaCodigos
  std::set<std::string> codigos_largos;  // ListaCodigosLargos
  std::set<std::string> nombres;         // ListaNombres (upper-cased a-z only)
  std::set<std::string> codigo_nombre;   // ListaCodigoNombre (long code + name)
};

}  // namespace tt
