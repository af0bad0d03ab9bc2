#include "schoolgen/school_writer.h"

#include <fstream>
#include <stdexcept>

#include "schoolgen/xml_text.h"

namespace tt::schoolgen {
namespace {

using Datos = std::vector<std::pair<std::string, std::string>>;

template <typename T, typename F>
void Section(XmlText& x, const std::string& name, const std::vector<T>& items, F datos_of) {
  x.Open({{"seq", name}, {"registros", std::to_string(items.size())}});
  for (const T& item : items) x.Record(datos_of(item));
  x.Close();
}

void SubjectSection(XmlText& x, const School& s) {
  size_t count = 0;
  for (const Course& c : s.courses) count += c.subjects.size();
  x.Open({{"seq", "MATERIAS"}, {"registros", std::to_string(count)}});
  for (size_t i = 0; i < s.courses.size(); ++i) {
    const Course& c = s.courses[i];
    for (const Subject& m : c.subjects) {
      // Séneca gives key and name in either order; both orders appear.
      if (i % 2 == 0) {
        x.Record({{"X_OFERTAMATRIG", c.key}, {"X_MATERIAOMG", m.key}, {"D_MATERIAC", m.name}});
      } else {
        x.Record({{"X_OFERTAMATRIG", c.key}, {"D_MATERIAC", m.name}, {"X_MATERIAOMG", m.key}});
      }
    }
  }
  x.Close();
}

std::string OriginName(const School& s, const std::string& code) {
  for (const Origin& o : s.origins) {
    if (o.code == code) return o.description;
  }
  return "";
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("No se puede escribir " + file.string());
}

}  // namespace

std::string SenecaXml(const School& s) {
  XmlText x({{"modulo", "HORARIOS"},
             {"tipo", "E"},
             {"autor", "SENECA"},
             {"fecha", "10/09/2026 09:30:00"}});
  x.Open({{"seq", "ANNO_ACADEMICO"}});
  x.Dato("C_ANNO", s.year);
  x.Dato("F_INICIO", s.start);
  x.Dato("F_FIN", s.end);
  x.Close();
  Section(x, "JORNADAS_ESCOLARES", s.frames, [&](const Frame& f) {
    return Datos{
        {"X_JORNADA", f.key}, {"D_JORNADA", f.name}, {"F_INICIO", s.start}, {"F_FIN", s.end}};
  });
  Section(x, "TRAMOS_HORARIOS", s.slots, [](const Slot& t) {
    return Datos{{"X_TRAMO", t.key},
                 {"D_TRAMO", t.description},
                 {"N_INICIO", std::to_string(t.start)},
                 {"N_FIN", std::to_string(t.end)},
                 {"X_JORNADA", t.frame}};
  });
  Section(x, "CURSOS_DEL_CENTRO", s.courses, [](const Course& c) {
    return Datos{{"X_OFERTAMATRIG", c.key}, {"D_OFERTAMATRIG", c.studies}};
  });
  SubjectSection(x, s);
  Section(x, "ACTIVIDADES", s.activities, [](const Activity& a) {
    return Datos{{"L_REGULAR", a.flag}, {"X_ACTIVIDAD", a.key}, {"D_ACTIVIDAD", a.name}};
  });
  Section(x, "EMPLEADOS", s.teachers, [](const Teacher& t) {
    return Datos{
        {"X_EMPLEADO", t.key}, {"F_TOMAPOS", t.taken},      {"D_DEPARTAMENTO", t.department},
        {"T_NOMBRE", t.first}, {"T_APELLIDO1", t.surname1}, {"T_APELLIDO2", t.surname2}};
  });
  Section(x, "DEPENDENCIAS", s.rooms, [](const Room& r) {
    return Datos{{"X_DEPENDENCIA", r.key}, {"D_DEPENDENCIA", r.name}};
  });
  Section(x, "UNIDADES", s.units, [&](const Unit& u) {
    return Datos{
        {"X_UNIDAD", u.key}, {"T_NOMBRE", u.name}, {"X_OFERTAMATRIG", s.courses[u.course].key}};
  });
  Section(x, "ORIGENES", s.origins, [](const Origin& o) {
    return Datos{{"X_CATORIHOR", std::to_string(o.category)},
                 {"C_ORIHOR", o.code},
                 {"D_ORIHOR", o.description}};
  });
  Section(x, "NIVELES", s.levels, [](const Level& l) {
    return Datos{{"X_NIVCONPAGLEG", std::to_string(l.key)},
                 {"C_NIVCON", l.code},
                 {"D_NIVCON", l.description}};
  });
  Section(x, "CURSOS_NIVELES", s.courses, [](const Course& c) {
    return Datos{{"X_OFERTAMATRIG", c.key}, {"X_NIVCONPAGLEG", std::to_string(c.level_key)}};
  });
  Section(x, "AUTORIZACIONES", s.authorisations, [](const Authorisation& a) {
    return Datos{{"X_ORIHORACTETP", std::to_string(a.key)},
                 {"X_ACTIVIDAD", std::to_string(a.activity)},
                 {"X_CATORIHOR", std::to_string(a.category)},
                 {"X_NIVCONPAGLEG", std::to_string(a.level)}};
  });
  return x.Finish();
}

std::string PlanningXml(const School& s) {
  XmlText x({{"modulo", "PLANIFICACION"},
             {"tipo", "E"},
             {"autor", "ULMO"},
             {"fecha", "12/09/2026 18:05:41"}});
  size_t number = 100001;
  for (size_t i = 0; i < s.planning.size(); ++i) {
    const PlanningSection& p = s.planning[i];
    x.Open({{"seq", "PROFESOR_" + std::to_string(i + 1)},
            {"registros", std::to_string(p.duties.size())}});
    x.Dato("X_EMPLEADO", p.key);
    x.Dato("T_NOMBRE", p.name);
    x.Dato("D_PUESTO", p.post);
    x.Dato("T_CORREO", p.email);
    for (const Duty& d : p.duties) {
      int hours = 0;
      for (char c : d.pattern) hours += c - '0';
      x.Record({{"X_ASIGNACION", std::to_string(number++)},
                {"X_MATERIAOMG", d.subject},
                {"X_OFERTAMATRIG", d.offer},
                {"D_MATERIAC", d.name},
                {"X_UNIDAD", d.unit},
                {"X_NIVCONPAGLEG", d.level},
                {"N_HORSEM", std::to_string(hours)},
                {"T_SESIONES", d.pattern},
                {"D_UNIDAD", d.unit_name},
                {"X_DEPENDENCIA", d.room},
                {"C_ORIHOR", d.origin},
                {"D_ORIHOR", OriginName(s, d.origin)},
                {"X_ACTIVIDAD", d.activity}});
    }
    x.Close();
  }
  return x.Finish();
}

std::string LevelsText(const School& s) {
  std::string text = "CLAVE;NIVEL;CURSO\n";
  for (const Course& c : s.courses) text += c.key + ";" + c.nivel + ";" + c.curso + "\n";
  return text;
}

void WriteSchool(const School& school, const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw std::runtime_error("No se puede crear la carpeta " + folder.string());
  WriteFile(folder / "seneca.xml", SenecaXml(school));
  WriteFile(folder / "planificacion.xml", PlanningXml(school));
  WriteFile(folder / "niveles.txt", LevelsText(school));
}

}  // namespace tt::schoolgen
