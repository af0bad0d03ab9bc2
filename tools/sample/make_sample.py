#!/usr/bin/env python3
"""Writes the bundled sample school: data/sample/seneca.xml, planificacion.xml and
niveles.txt.

The school is invented (names are combinations of common Spanish names, e-mail
addresses use the reserved domain ejemplo.es). The output is deterministic: running
the script again gives the same bytes. Standard library only.

    python3 tools/sample/make_sample.py [CARPETA]   (default: data/sample)
"""

import os
import sys
from xml.sax.saxutils import escape, quoteattr

YEAR, START, END = "2026", "15/09/2026", "22/06/2027"

# Time frames: (key, name); both span the whole school year.
FRAMES = [("8101", "Jornada de mañana"), ("8102", "Jornada de tarde")]

# Slots per frame: (start, end) in minutes after midnight, and a name for a break.
MORNING = [(495, 555), (555, 615), (615, 675), (675, 705, "Recreo"), (705, 765),
           (765, 825), (825, 885)]
AFTERNOON = [(960, 1020), (1020, 1080), (1080, 1140), (1140, 1170, "Recreo"),
             (1170, 1230), (1230, 1290)]

# Levels of the reference catalogue: (key, code, description).
LEVELS = [(31, "ESO", "Educación Secundaria Obligatoria"),
          (32, "BACH", "Bachillerato"),
          (33, "CFGB", "Ciclos Formativos de Grado Básico"),
          (34, "CFGM", "Ciclos Formativos de Grado Medio"),
          (35, "CFGS", "Ciclos Formativos de Grado Superior")]
LEVEL_KEY = {code: key for key, code, _ in LEVELS}

# Origins of teaching hours: (category key, code, description).
ORIGINS = [(1, "01", "Horas lectivas de la plantilla de funcionamiento"),
           (2, "02", "Plan de Compensación Educativa"),
           (3, "03", "Programa de Refuerzo, Orientación y Apoyo (PROA)"),
           (4, "04", "Plan de Plurilingüismo"),
           (5, "05", "Formación Profesional Dual")]
ORIGIN_NAME = {code: desc for _, code, desc in ORIGINS}
ORIGIN_CATEGORY = {code: cat for cat, code, _ in ORIGINS}

# Activities: (flag, key, name). "N" marks the non-regular ones.
ACTIVITIES = [("S", "1", "Docencia"),
              ("S", "21", "Tutoría lectiva"),
              ("S", "25", "Programa de refuerzo de materias instrumentales"),
              ("N", "7", "Guardia"),
              ("N", "8", "Guardia de recreo"),
              ("N", "11", "Reunión de departamento"),
              ("N", "12", "Reunión de equipo educativo"),
              ("N", "15", "Tutoría de atención a las familias"),
              ("N", "18", "Reunión del equipo técnico de coordinación pedagógica"),
              ("N", "30", "Jefatura de departamento"),
              ("N", "51", "Servicio de biblioteca"),
              ("S", "60", "Coordinación del programa bilingüe")]
ACTIVITY_NAME = {key: name for _, key, name in ACTIVITIES}
# Activities that Séneca wants given with a unit.
NEEDS_UNIT = ("1", "21", "25")

# Authorised combinations: (key, activity, origin category, level code).
AUTHORISATIONS = (
    [(9101 + i, 1, 1, code) for i, (_, code, _) in enumerate(LEVELS)]
    + [(9106, 1, 2, "ESO"), (9107, 1, 4, "ESO"), (9108, 1, 4, "BACH"),
       (9109, 1, 5, "CFGM"), (9110, 1, 5, "CFGS"), (9111, 21, 1, "ESO"),
       (9112, 21, 1, "CFGB")])

# Subjects a course offers: (name, weekly hours, session pattern or None for one-hour
# sessions, department). Department None: whoever has the lightest load.
LCL, MAT, ING, FRA = ("Lengua Castellana y Literatura", "Matemáticas", "Inglés",
                      "Francés")
GEH, BYG, FYQ, EF = ("Geografía e Historia", "Biología y Geología", "Física y Química",
                     "Educación Física")
MUS, DIB, TEC, FIL = "Música", "Dibujo", "Tecnología", "Filosofía"
CLA, ECO, REL, INF = "Cultura Clásica", "Economía", "Religión", "Informática"
ADM, FOL, ORI = "Administración de Empresas", "Formación y Orientación Laboral", "Orientación"

ESO1 = [("Lengua Castellana y Literatura", 4, None, LCL), ("Matemáticas", 4, None, MAT),
        ("Primera Lengua Extranjera (Inglés)", 4, None, ING),
        ("Geografía e Historia", 3, None, GEH), ("Biología y Geología", 3, None, BYG),
        ("Educación Física", 2, None, EF), ("Música", 2, None, MUS),
        ("Educación Plástica, Visual y Audiovisual", 2, None, DIB),
        ("Segunda Lengua Extranjera (Francés)", 2, None, FRA), ("Religión", 1, None, REL),
        ("Atención Educativa", 1, None, None)]
ESO2 = [("Lengua Castellana y Literatura", 4, None, LCL), ("Matemáticas", 4, None, MAT),
        ("Primera Lengua Extranjera (Inglés)", 4, None, ING),
        ("Geografía e Historia", 3, None, GEH), ("Física y Química", 3, None, FYQ),
        ("Educación Física", 2, None, EF), ("Música", 2, None, MUS),
        ("Educación Plástica, Visual y Audiovisual", 2, None, DIB),
        ("Segunda Lengua Extranjera (Francés)", 2, None, FRA),
        ("Computación y Robótica", 2, None, TEC), ("Religión", 1, None, REL),
        ("Atención Educativa", 1, None, None)]
ESO3 = [("Lengua Castellana y Literatura", 4, None, LCL), ("Matemáticas", 4, None, MAT),
        ("Primera Lengua Extranjera (Inglés)", 4, None, ING),
        ("Geografía e Historia", 3, None, GEH), ("Biología y Geología", 2, None, BYG),
        ("Física y Química", 2, None, FYQ), ("Educación Física", 2, None, EF),
        ("Tecnología y Digitalización", 3, None, TEC),
        ("Educación en Valores Cívicos y Éticos", 1, None, FIL),
        ("Segunda Lengua Extranjera (Francés)", 2, None, FRA), ("Religión", 1, None, REL),
        ("Atención Educativa", 1, None, None),
        ("Taller de Lectura y Escritura Creativa", 1, None, LCL)]
ESO4 = [("Lengua Castellana y Literatura", 4, None, LCL), ("Matemáticas B", 4, None, MAT),
        ("Primera Lengua Extranjera (Inglés)", 4, None, ING),
        ("Geografía e Historia", 3, None, GEH), ("Educación Física", 2, None, EF),
        ("Biología y Geología", 3, None, BYG), ("Física y Química", 3, None, FYQ),
        ("Digitalización", 3, None, TEC),
        ("Segunda Lengua Extranjera (Francés)", 2, None, FRA), ("Religión", 1, None, REL),
        ("Atención Educativa", 1, None, None)]
BCT1 = [("Lengua Castellana y Literatura I", 3, None, LCL),
        ("Primera Lengua Extranjera (Inglés) I", 3, None, ING), ("Filosofía", 3, None, FIL),
        ("Educación Física", 2, None, EF), ("Matemáticas I", 4, None, MAT),
        ("Física y Química", 4, None, FYQ),
        ("Biología, Geología y Ciencias Ambientales", 4, None, BYG),
        ("Dibujo Técnico I", 4, None, DIB), ("Religión", 1, None, REL)]
BCT2 = [("Lengua Castellana y Literatura II", 3, None, LCL),
        ("Primera Lengua Extranjera (Inglés) II", 3, None, ING),
        ("Historia de España", 3, None, GEH), ("Historia de la Filosofía", 3, None, FIL),
        ("Matemáticas II", 4, None, MAT), ("Física", 4, None, FYQ),
        ("Química", 4, None, FYQ), ("Biología", 4, None, BYG), ("Religión", 1, None, REL)]
BHCS1 = [("Lengua Castellana y Literatura I", 3, None, LCL),
         ("Primera Lengua Extranjera (Inglés) I", 3, None, ING), ("Filosofía", 3, None, FIL),
         ("Educación Física", 2, None, EF),
         ("Matemáticas Aplicadas a las Ciencias Sociales I", 4, None, MAT),
         ("Latín I", 4, None, CLA), ("Economía", 4, None, ECO),
         ("Historia del Mundo Contemporáneo", 4, None, GEH),
         ("Patrimonio Cultural y Artístico de Andalucía", 2, None, GEH),
         ("Religión", 1, None, REL)]
BHCS2 = [("Lengua Castellana y Literatura II", 3, None, LCL),
         ("Primera Lengua Extranjera (Inglés) II", 3, None, ING),
         ("Historia de España", 3, None, GEH), ("Historia de la Filosofía", 3, None, FIL),
         ("Matemáticas Aplicadas a las Ciencias Sociales II", 4, None, MAT),
         ("Latín II", 4, None, CLA), ("Geografía", 4, None, GEH),
         ("Historia del Arte", 4, None, GEH), ("Religión", 1, None, REL)]
BGEN1 = [("Lengua Castellana y Literatura I", 3, None, LCL),
         ("Matemáticas Generales", 4, None, MAT), ("Ciencias Generales", 4, None, BYG),
         ("Filosofía", 3, None, FIL)]
SMR1 = [("Montaje y Mantenimiento de Equipos", 7, "2221", INF),
        ("Sistemas Operativos Monopuesto", 5, "221", INF),
        ("Aplicaciones Ofimáticas", 8, "2222", INF), ("Redes Locales", 7, "2221", INF),
        ("Formación y Orientación Laboral", 3, None, FOL)]
SMR2 = [("Sistemas Operativos en Red", 7, "2221", INF),
        ("Seguridad Informática", 5, "221", INF), ("Servicios en Red", 7, "2221", INF),
        ("Aplicaciones Web", 4, "22", INF),
        ("Empresa e Iniciativa Emprendedora", 4, None, FOL),
        ("Horas de Libre Configuración (Programación en Python)", 3, "21", INF)]
AYF1 = [("Gestión de la Documentación Jurídica y Empresarial", 3, None, ADM),
        ("Recursos Humanos y Responsabilidad Social Corporativa", 3, None, ADM),
        ("Ofimática y Proceso de la Información", 7, "2221", ADM),
        ("Proceso Integral de la Actividad Comercial", 5, "221", ADM),
        ("Comunicación y Atención al Cliente", 5, "221", ADM),
        ("Inglés", 4, "22", ING), ("Formación y Orientación Laboral", 3, None, FOL)]
AYF2 = [("Gestión de Recursos Humanos", 4, "22", ADM), ("Gestión Financiera", 5, "221", ADM),
        ("Contabilidad y Fiscalidad", 5, "221", ADM),
        ("Gestión Logística y Comercial", 3, "21", ADM),
        ("Simulación Empresarial", 6, "222", ADM),
        ("Empresa e Iniciativa Emprendedora", 4, None, FOL),
        ("Horas de Libre Configuración", 3, "21", ADM)]
FPB1 = [("Ciencias Aplicadas I", 5, None, BYG),
        ("Comunicación y Ciencias Sociales I", 5, None, LCL),
        ("Tratamiento Informático de Datos", 6, "222", ADM),
        ("Técnicas Administrativas Básicas", 6, "222", ADM)]
FPB2 = [("Ciencias Aplicadas II", 5, None, BYG),
        ("Comunicación y Ciencias Sociales II", 5, None, LCL),
        ("Archivo y Comunicación", 5, "221", ADM), ("Atención al Cliente", 3, "21", ADM),
        ("Preparación de Pedidos y Venta de Productos", 4, "22", ADM)]

# Courses: (offer key, studies, level code, niveles.txt level and course, unit letters,
# subjects). Three courses are offered but have no group this year.
COURSES = [
    ("6101", "1º de Educación Secundaria Obligatoria", "ESO", "ESO", "1", "ABC", ESO1),
    ("6102", "2º de Educación Secundaria Obligatoria", "ESO", "ESO", "2", "ABC", ESO2),
    ("6103", "3º de Educación Secundaria Obligatoria", "ESO", "ESO", "3", "AB", ESO3),
    ("6104", "4º de Educación Secundaria Obligatoria", "ESO", "ESO", "4", "AB", ESO4),
    ("6111", "1º de Bachillerato (Ciencias y Tecnología)", "BACH", "BCT", "1", "AB", BCT1),
    ("6112", "2º de Bachillerato (Ciencias y Tecnología)", "BACH", "BCT", "2", "AB", BCT2),
    ("6113", "1º de Bachillerato (Humanidades y Ciencias Sociales)", "BACH", "BHCS", "1",
     "A", BHCS1),
    ("6114", "2º de Bachillerato (Humanidades y Ciencias Sociales)", "BACH", "BHCS", "2",
     "A", BHCS2),
    ("6115", "1º de Bachillerato (General)", "BACH", "BGEN", "1", "", BGEN1),
    ("6121", "1º F.P.I.G.M. (Sistemas Microinformáticos y Redes)", "CFGM", "SMR", "1", "A",
     SMR1),
    ("6122", "2º F.P.I.G.M. (Sistemas Microinformáticos y Redes)", "CFGM", "SMR", "2", "A",
     SMR2),
    ("6131", "1º F.P.I.G.S. (Administración y Finanzas)", "CFGS", "AYF", "1", "A", AYF1),
    ("6132", "2º F.P.I.G.S. (Administración y Finanzas)", "CFGS", "AYF", "2", "A", AYF2),
    ("6141", "1º C.F.G.B. (Servicios Administrativos)", "CFGB", "FPB", "1", "", FPB1),
    ("6142", "2º C.F.G.B. (Servicios Administrativos)", "CFGB", "FPB", "2", "", FPB2),
]
UNIT_SHORT = {"6101": "1º ESO", "6102": "2º ESO", "6103": "3º ESO", "6104": "4º ESO",
              "6111": "1º BACH-CT", "6112": "2º BACH-CT", "6113": "1º BACH-HCS",
              "6114": "2º BACH-HCS", "6121": "1º SMR", "6122": "2º SMR", "6131": "1º AYF",
              "6132": "2º AYF"}

# Staff: (first name, surname 1, surname 2, department). Three share the initials AGL;
# one has no second surname.
STAFF = [
    ("María José", "Romero", "Sánchez", LCL), ("Francisco Javier", "Ortega", "Delgado", LCL),
    ("Lucía", "Navarro", "Cabello", LCL), ("Rafael", "Medina", "Quesada", LCL),
    ("Begoña", "Muñoz", "Ibáñez", LCL),
    ("Andrés", "Galán", "Luque", MAT), ("Pilar", "Castro", "Villalba", MAT),
    ("José Manuel", "Herrera", "Aguilar", MAT), ("Inmaculada", "Benítez", "Rojas", MAT),
    ("Sergio", "Fuentes", "Cordero", MAT),
    ("Alicia", "Guerrero", "Lozano", ING), ("David", "Moreno", "Espinosa", ING),
    ("Rocío", "Santiago", "Prieto", ING), ("Elena", "Vidal", "Carmona", ING),
    ("Hugo", "Lambert", "", FRA), ("Nuria", "Pastor", "Gallardo", FRA),
    ("Manuel", "Jiménez", "Torres", GEH), ("Cristina", "Ramos", "Bermúdez", GEH),
    ("Antonio", "Reyes", "Salas", GEH), ("Laura", "Serrano", "Montes", GEH),
    ("Teresa", "Domínguez", "Vega", BYG), ("Íñigo", "Peña", "Castaño", BYG),
    ("Javier", "León", "Marín", FYQ), ("Silvia", "Cabrera", "Nieto", FYQ),
    ("Álvaro", "Iglesias", "Parra", FYQ),
    ("Marta", "Caballero", "Soto", EF), ("Pablo", "Rubio", "Osuna", EF),
    ("Amparo", "Gómez", "Lorente", MUS),
    ("Irene", "Vargas", "Aranda", DIB), ("Jorge", "Mora", "Campos", DIB),
    ("Raúl", "Sáez", "Bravo", TEC),
    ("Ángela", "Crespo", "Ferrer", FIL), ("Tomás", "Lorenzo", "Robles", FIL),
    ("Eva", "Márquez", "Toledo", CLA),
    ("Luis", "Pascual", "Herrero", ECO),
    ("Rosario", "Blanco", "Garrido", REL),
    ("Mercedes", "Arias", "Calvo", ORI),
    ("Daniel", "Gil", "Montero", INF), ("Fernando", "Sanz", "Rivas", INF),
    ("Patricia", "Lara", "Ortiz", INF), ("Alejandro", "Núñez", "Soler", INF),
    ("Isabel", "Carrasco", "Durán", ADM), ("Miguel Ángel", "Suárez", "Lucena", ADM),
    ("Sonia", "Morales", "Guzmán", ADM),
    ("Ricardo", "Esteban", "Pardo", FOL),
]
ON_LEAVE = 36  # Mercedes Arias Calvo: in Séneca, without a section in the planning
# Teachers the planning knows and Séneca does not yet: (key, name, post, insert after
# planning section n, duties).
NEWCOMERS = [("59901", "Rey Fernández, Gloria", "Profesorado de Enseñanza Secundaria - "
              "Orientación Educativa", 20, "sustituta"),
             ("59902", "Delgado Pino, Óscar", "Profesorado de Enseñanza Secundaria - "
              "Geografía e Historia", None, "nuevo")]

ROOMS = ([f"Aula {floor}.{n:02d}" for floor, count in ((1, 8), (2, 6))
          for n in range(1, count + 1)]
         + ["Laboratorio de Biología y Geología", "Laboratorio de Física y Química",
            "Aula de Música", "Aula de Plástica y Dibujo", "Taller de Tecnología",
            "Aula de Informática 1", "Aula de Informática 2",
            "Taller de Sistemas Microinformáticos", "Aula de Administración 1",
            "Aula de Administración 2", "Gimnasio", "Pista polideportiva", "Biblioteca",
            "Salón de Actos", "Aula de Apoyo a la Integración", "Sala de Profesorado"])
ROOM_KEY = {name: str(4001 + i) for i, name in enumerate(ROOMS)}
DEPARTMENT_ROOM = {MUS: "Aula de Música", DIB: "Aula de Plástica y Dibujo",
                   EF: "Gimnasio", TEC: "Taller de Tecnología",
                   INF: "Taller de Sistemas Microinformáticos",
                   ADM: "Aula de Administración 1"}

POSTS = {INF: "Profesorado Técnico de Formación Profesional - Sistemas y Aplicaciones "
              "Informáticas",
         ADM: "Profesorado de Enseñanza Secundaria - Administración de Empresas",
         REL: "Profesorado de Religión"}


# --- The school as data ---------------------------------------------------------

def teacher_key(i):
    return str(50001 + i)


def subject_key(offer, index):
    return f"{offer}{index + 1:02d}"


def units():
    """(unit key, unit name, offer key, course) for every group, in document order."""
    result, n = [], 0
    for course in COURSES:
        for letter in course[5]:
            result.append((str(71001 + n), f"{UNIT_SHORT[course[0]]} {letter}", course[0],
                           course))
            n += 1
    return result


def pattern_of(hours, pattern):
    pattern = pattern or "1" * hours
    assert sum(int(c) for c in pattern) == hours, (hours, pattern)
    return pattern


class Planner:
    """Gives every subject of every group a teacher of its department, keeping a
    subject of a course with one teacher while the load allows and otherwise taking
    the least loaded teacher (first in staff order on a tie)."""

    def __init__(self):
        self.load = [0] * len(STAFF)
        self.items = {i: [] for i in range(len(STAFF))}
        self.teaches = set()

    def pick(self, department, course_subject, hours):
        pool = [i for i, t in enumerate(STAFF) if i != ON_LEAVE and
                (department is None or t[3] == department)]
        if department is None:  # lightest load in the whole staff
            pool = [i for i in pool if STAFF[i][3] not in (INF, ADM)]

        def rank(i):
            keeps = (i, course_subject) in self.teaches and self.load[i] + hours <= 20
            return (0 if keeps else 1, self.load[i], i)
        return min(pool, key=rank)

    def give(self, teacher, item, hours, course_subject=None):
        self.load[teacher] += hours
        self.items[teacher].append(item)
        if course_subject:
            self.teaches.add((teacher, course_subject))


def origin_for(course, unit_name, subject):
    level = course[2]
    if level == "ESO" and unit_name.endswith(" A") and course[0] in ("6101", "6102") and \
            subject in ("Primera Lengua Extranjera (Inglés)", "Geografía e Historia",
                        "Biología y Geología", "Física y Química"):
        return "04"  # bilingual line
    if unit_name == "1º ESO C" and subject in ("Lengua Castellana y Literatura",
                                               "Matemáticas"):
        return "02"  # compensatory plan
    if unit_name == "3º ESO B" and subject == "Taller de Lectura y Escritura Creativa":
        return "03"  # no authorisation exists for it: the import leaves it blank
    if course[0] == "6132" and subject == "Simulación Empresarial":
        return "05"
    return "01"


def teaching_item(course, unit, index, pattern, origin, room):
    name, hours = course[6][index][0], sum(int(c) for c in pattern)
    return {"materia": subject_key(course[0], index), "oferta": course[0], "nombre": name,
            "unidad": unit[0], "nivel": str(LEVEL_KEY[course[2]]), "horas": hours,
            "sesiones": pattern, "nombre_unidad": unit[1], "aula": room,
            "origen": origin, "actividad": "1"}


def activity_item(key, pattern, unit=None, origin=""):
    hours = sum(int(c) for c in pattern)
    course = unit[3] if unit else None
    return {"materia": "", "oferta": course[0] if course else "",
            "nombre": ACTIVITY_NAME[key], "unidad": unit[0] if unit else "",
            "nivel": str(LEVEL_KEY[course[2]]) if course else "", "horas": hours,
            "sesiones": pattern, "nombre_unidad": unit[1] if unit else "", "aula": "",
            "origen": origin, "actividad": key}


def plan():
    planner = Planner()
    unit_list = units()
    hours_in_unit = {}
    for unit in unit_list:
        course = unit[3]
        for index, (name, hours, pattern, department) in enumerate(course[6]):
            if course[0] == "6104" and name == "Atención Educativa":
                continue  # taught by a newcomer Séneca does not know yet
            teacher = planner.pick(department, (course[0], name), hours)
            room = ROOM_KEY.get(DEPARTMENT_ROOM.get(department, ""), "")
            item = teaching_item(course, unit, index, pattern_of(hours, pattern),
                                 origin_for(course, unit[1], name), room)
            planner.give(teacher, item, hours, (course[0], name))
            hours_in_unit[(teacher, unit[0])] = hours_in_unit.get((teacher, unit[0]), 0) + hours

    by_key = {u[0]: u for u in unit_list}
    # A second English teacher shares 1º ESO A (bilingual split): a second row.
    eso1a = by_key["71001"]
    planner.give(13, teaching_item(eso1a[3], eso1a, 2, "11", "04", ""), 2)
    # 1º BACH-CT B is a mixed group: its humanities pupils take a subject of the
    # humanities course in their own unit.
    bct1b = by_key["71012"]
    bhcs1 = next(c for c in COURSES if c[0] == "6113")
    planner.give(19, teaching_item(bhcs1, bct1b, 8, "11", "01", ""), 2)

    # Tutors: in every ESO unit the teacher with most hours there, one unit each.
    tutors = set()
    for unit in unit_list:
        if unit[3][2] != "ESO":
            continue
        candidates = [(h, -t) for (t, u), h in hours_in_unit.items()
                      if u == unit[0] and t not in tutors]
        teacher = -max(candidates)[1]
        tutors.add(teacher)
        planner.give(teacher, activity_item("21", "1", unit, "01"), 1)
        planner.give(teacher, activity_item("15", "1"), 1)
    # Non-regular duties of everybody with a section.
    heads = {}
    for i, t in enumerate(STAFF):
        heads.setdefault(t[3], i)
    for i in range(len(STAFF)):
        if i == ON_LEAVE:
            continue
        planner.give(i, activity_item("7", "111" if planner.load[i] < 18 else "11"), 0)
        planner.give(i, activity_item("11", "1"), 0)
        if heads[STAFF[i][3]] == i:
            planner.give(i, activity_item("30", "11"), 0)
    # Without an hour origin: the import writes no authorisation for it.
    planner.give(11, activity_item("60", "1", by_key["71001"]), 1)
    return planner.items


# --- Writing ---------------------------------------------------------------------

class Xml:
    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="UTF-8"?>']
        self.depth = 0

    def open(self, tag, **attributes):
        attrs = "".join(f" {k}={quoteattr(v)}" for k, v in attributes.items())
        self.lines.append("  " * self.depth + f"<{tag}{attrs}>")
        self.depth += 1

    def close(self, tag):
        self.depth -= 1
        self.lines.append("  " * self.depth + f"</{tag}>")

    def dato(self, name, value):
        self.lines.append("  " * self.depth +
                          f'<dato nombre_dato="{name}">{escape(str(value))}</dato>')

    def record(self, fields):
        self.open("grupo_datos")
        for name, value in fields:
            self.dato(name, value)
        self.close("grupo_datos")

    def section(self, seq, records):
        self.open("grupo_datos", seq=seq, registros=str(len(records)))
        for fields in records:
            self.record(fields)
        self.close("grupo_datos")

    def text(self):
        return "\n".join(self.lines) + "\n"


def hhmm(minutes):
    return f"{minutes // 60:02d}:{minutes % 60:02d}"


def slot_records():
    records = []
    for (frame, _), slots in zip(FRAMES, (MORNING, AFTERNOON)):
        for n, slot in enumerate(slots):
            start, end = slot[0], slot[1]
            # DIASHORAST keeps 15 characters of a description.
            description = slot[2] if len(slot) > 2 else f"{hhmm(start)} - {hhmm(end)}"
            records.append([("X_TRAMO", f"{frame}{n + 1}"), ("D_TRAMO", description),
                            ("N_INICIO", start), ("N_FIN", end), ("X_JORNADA", frame)])
    return records


def subject_records():
    records = []
    for n, course in enumerate(COURSES):
        for index, subject in enumerate(course[6]):
            key = ("X_MATERIAOMG", subject_key(course[0], index))
            name = ("D_MATERIAC", subject[0])
            # Séneca writes key and name in either order; both appear.
            pair = [key, name] if n % 2 == 0 else [name, key]
            records.append([("X_OFERTAMATRIG", course[0])] + pair)
    return records


def employee_records():
    records = []
    for i, (first, surname1, surname2, department) in enumerate(STAFF):
        taken = f"01/09/{2004 + (i * 7) % 21}"
        records.append([("X_EMPLEADO", teacher_key(i)), ("F_TOMAPOS", taken),
                        ("D_DEPARTAMENTO", department), ("T_NOMBRE", first),
                        ("T_APELLIDO1", surname1), ("T_APELLIDO2", surname2)])
    return records


def seneca_document():
    x = Xml()
    x.open("SERVICIO", modulo="HORARIOS", tipo="E", autor="SENECA",
           fecha="10/09/2026 09:30:00")
    x.open("BLOQUE_DATOS")
    x.open("grupo_datos", seq="ANNO_ACADEMICO")
    x.dato("C_ANNO", YEAR)
    x.dato("F_INICIO", START)
    x.dato("F_FIN", END)
    x.close("grupo_datos")
    x.section("JORNADAS_ESCOLARES", [[("X_JORNADA", k), ("D_JORNADA", name),
                                      ("F_INICIO", START), ("F_FIN", END)]
                                     for k, name in FRAMES])
    x.section("TRAMOS_HORARIOS", slot_records())
    x.section("CURSOS_DEL_CENTRO", [[("X_OFERTAMATRIG", c[0]), ("D_OFERTAMATRIG", c[1])]
                                    for c in COURSES])
    x.section("MATERIAS", subject_records())
    x.section("ACTIVIDADES", [[("L_REGULAR", flag), ("X_ACTIVIDAD", key),
                               ("D_ACTIVIDAD", name),
                               ("L_REQUNIDAD", "S" if key in NEEDS_UNIT else "N")]
                              for flag, key, name in ACTIVITIES])
    x.section("EMPLEADOS", employee_records())
    x.section("DEPENDENCIAS", [[("X_DEPENDENCIA", ROOM_KEY[r]), ("D_DEPENDENCIA", r)]
                               for r in ROOMS])
    x.section("UNIDADES", [[("X_UNIDAD", key), ("T_NOMBRE", name), ("X_OFERTAMATRIG", offer)]
                           for key, name, offer, _ in units()])
    x.section("ORIGENES", [[("X_CATORIHOR", cat), ("C_ORIHOR", code), ("D_ORIHOR", desc)]
                           for cat, code, desc in ORIGINS])
    x.section("NIVELES", [[("X_NIVCONPAGLEG", key), ("C_NIVCON", code), ("D_NIVCON", desc)]
                          for key, code, desc in LEVELS])
    x.section("CURSOS_NIVELES", [[("X_OFERTAMATRIG", c[0]),
                                  ("X_NIVCONPAGLEG", LEVEL_KEY[c[2]])] for c in COURSES])
    x.section("AUTORIZACIONES", [[("X_ORIHORACTETP", key), ("X_ACTIVIDAD", act),
                                  ("X_CATORIHOR", cat), ("X_NIVCONPAGLEG", LEVEL_KEY[lvl])]
                                 for key, act, cat, lvl in AUTHORISATIONS])
    x.close("BLOQUE_DATOS")
    x.close("SERVICIO")
    return x.text()


def ascii_fold(text):
    table = str.maketrans("áéíóúüñÁÉÍÓÚÜÑ", "aeiouunAEIOUUN")
    return text.translate(table).lower().replace(" ", "")


def assignment_fields(number, item):
    return [("X_ASIGNACION", number), ("X_MATERIAOMG", item["materia"]),
            ("X_OFERTAMATRIG", item["oferta"]), ("D_MATERIAC", item["nombre"]),
            ("X_UNIDAD", item["unidad"]), ("X_NIVCONPAGLEG", item["nivel"]),
            ("N_HORSEM", item["horas"]), ("T_SESIONES", item["sesiones"]),
            ("D_UNIDAD", item["nombre_unidad"]), ("X_DEPENDENCIA", item["aula"]),
            ("C_ORIHOR", item["origen"]), ("D_ORIHOR", ORIGIN_NAME.get(item["origen"], "")),
            ("X_ACTIVIDAD", item["actividad"])]


def planning_sections(items):
    """(key, name, post, e-mail, items) per planning section, in document order."""
    sections = []
    for i, (first, s1, s2, department) in enumerate(STAFF):
        if i == ON_LEAVE:
            continue
        name = f"{s1} {s2}".strip() + f", {first}"
        email = f"{ascii_fold(first.split()[0])}.{ascii_fold(s1)}@ejemplo.es"
        post = POSTS.get(department, f"Profesorado de Enseñanza Secundaria - {department}")
        sections.append((teacher_key(i), name, post, email, items[i]))
    for key, name, post, after, duty in NEWCOMERS:
        first = name.split(", ")[1]
        email = f"{ascii_fold(first)}.{ascii_fold(name.split()[0])}@ejemplo.es"
        if duty == "sustituta":
            duties = [activity_item("7", "111"), activity_item("11", "1")]
        else:
            eso4 = [u for u in units() if u[2] == "6104"]
            course = eso4[0][3]
            index = [s[0] for s in course[6]].index("Atención Educativa")
            duties = [teaching_item(course, u, index, "1", "01", "") for u in eso4]
        section = (key, name, post, email, duties)
        if after is None:
            sections.append(section)
        else:
            sections.insert(after, section)
    return sections


def planning_document():
    x = Xml()
    x.open("SERVICIO", modulo="PLANIFICACION", tipo="E", autor="ULMO",
           fecha="12/09/2026 18:05:41")
    x.open("BLOQUE_DATOS")
    number = 100001
    for n, (key, name, post, email, items) in enumerate(planning_sections(plan()), start=1):
        x.open("grupo_datos", seq=f"PROFESOR_{n}", registros=str(len(items)))
        x.dato("X_EMPLEADO", key)
        x.dato("T_NOMBRE", name)
        x.dato("D_PUESTO", post)
        x.dato("T_CORREO", email)
        for item in items:
            x.record(assignment_fields(number, item))
            number += 1
        x.close("grupo_datos")
    x.close("BLOQUE_DATOS")
    x.close("SERVICIO")
    return x.text()


def levels_file():
    lines = ["CLAVE;NIVEL;CURSO"]
    lines += [f"{c[0]};{c[3]};{c[4]}" for c in COURSES]
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data",
                                                                 "sample")
    os.makedirs(folder, exist_ok=True)
    for name, text in (("seneca.xml", seneca_document()),
                       ("planificacion.xml", planning_document()),
                       ("niveles.txt", levels_file())):
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as out:
            out.write(text)


if __name__ == "__main__":
    main()
