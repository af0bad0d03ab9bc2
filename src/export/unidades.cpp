/*
 * Fills GRUPOST with one row per Unidad record of the Séneca document, in document order. Each
 * group's offer key finds its course in CURSOST through GroupCourseRow, and that course's level
 * and number go to one GroupNamer shared by all records, which hands out the next abbreviation. A
 * group of an unknown course is noted and still written, with empty number and description.
 * CURSOST is only read, and both tables are closed before the row count is reported.
 */
#include "export/export_steps.h"

#include <optional>
#include <string>

#include "exchange/cp1252.h"
#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/table_layouts.h"
#include "exchange/text_helpers.h"
#include "export/group_abbreviations.h"
#include "export/record_layouts.h"

namespace tt {
namespace {

using seneca::Unidad;

struct Course {
  std::string nivel;
  std::string curso;
  std::string estud;
};

// The course of the group as the course dialog left it; nullopt when unknown.
std::optional<Course> FindCourse(const Table& cursos, const std::string& course_key) {
  std::optional<size_t> row = GroupCourseRow(cursos, course_key);
  if (!row) return std::nullopt;
  return Course{cursos.ValueAt(*row, CURSOST::NIVEL), cursos.ValueAt(*row, CURSOST::CURSO),
                cursos.ValueAt(*row, CURSOST::ESTUD)};
}

// Running out of letters for a level and number stops the export; the error names the record
// number and group key, and the message shows the level's first 5 characters and the course's
// first.
std::string GroupAbbreviation(GroupNamer& namer, const Course& course, const ExportContext& ctx,
                              long number, const std::string& group_key) {
  std::optional<std::string> abbreviation = namer.Next(course.nivel, course.curso);
  if (!abbreviation) {
    throw RunError("No quedan letras para más grupos de " +
                       Cp1252ToUtf8(Left(course.nivel, 5) + Left(course.curso, 1)),
                   {PathText(ctx.seneca.file()), Unidad::kSection, number,
                    std::to_string(Unidad::kKey), Cp1252ToUtf8(group_key)});
  }
  return *abbreviation;
}

}  // namespace

void ExportarUnidades(ExportContext& ctx) {
  Table grupos = ctx.tables.Create(layouts::Grupos());
  Table cursos = ctx.tables.Open(layouts::Cursos().name);
  GroupNamer namer;
  // Kept by hand because the report comes after grupos is closed.
  size_t rows = 0;
  ForEachRecord(ctx, Unidad::kSection, Unidad::kMinDatos, [&](const Element& record, long number) {
    const Unidad unidad = Unidad::Read(record);
    const std::string& group_key = unidad.key;
    const std::string& course_key = unidad.offer;
    std::optional<Course> found = FindCourse(cursos, course_key);
    if (!found) {
      // Still a row: the group is named A, B ... under level "NIV".
      ctx.diagnostics.Add(
          Unidad::kSection, "grupo de un curso desconocido",
          "unidad " + Cp1252ToUtf8(group_key) + ", curso " + Cp1252ToUtf8(course_key));
    }
    // An unknown course becomes empty level and number, so the namer is asked for those like any
    // other pair.
    const Course course = found.value_or(Course{});
    const std::string abbreviation = GroupAbbreviation(namer, course, ctx, number, group_key);

    grupos.Append();
    grupos.SetText(GRUPOST::ABREV, abbreviation);
    grupos.SetText(GRUPOST::NIVEL, course.nivel.empty() ? "NIV" : course.nivel);
    grupos.SetText(GRUPOST::CURSO, course.curso);
    // The group letter is taken as the abbreviation's last character.
    grupos.SetText(GRUPOST::GRUPO, abbreviation.substr(abbreviation.size() - 1));
    grupos.SetText(GRUPOST::CLAVE, group_key);
    grupos.SetText(GRUPOST::CLAVECURSO, course_key);
    grupos.SetText(GRUPOST::DESCRIP, course.estud);
    grupos.SetText(GRUPOST::MARCO, "0");
    grupos.Post();
    ++rows;
  });
  grupos.Close();
  cursos.Close();
  ReportRows(ctx, layouts::Grupos().name, rows);
}

}  // namespace tt
