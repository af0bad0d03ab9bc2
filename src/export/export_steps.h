// The export steps, in the order the run calls them: each later step reads what
// earlier ones wrote. A step creates the tables it writes anew (the planning step
// only completes its two), walks its sections of the Séneca document in document
// order, and notes the records it passes over. Each step is one file of this
// folder, named after it.
#pragma once

#include "exchange/compact_document.h"
#include "exchange/document.h"
#include "export/export_context.h"
#include "export/subject_lists.h"

namespace tt {

// How a step with a dialog ended: the run goes on, or the person left the export
// (Abandoned at a dialog's close box, ForcedExit by the course dialog's button).
enum class StepEnd { Continue, Abandoned, ForcedExit };

// 1. The school year and its first and last day.
//    Reads: the own datos of the first two sections, JORNADAS_ESCOLARES.
//    Writes: PERIODOS.
void ExportarPeriodos(ExportContext& ctx);

// 2. The courses of the school, then the levels-and-courses dialog until every
//    course has a level and a course number, or the person leaves the export.
//    Reads: CURSOS_DEL_CENTRO. Writes: CURSOST (and CURSOST2 through the dialog).
StepEnd ExportarCursos(ExportContext& ctx);

// 3. One row per distinct subject, with a unique short code, and one per subject
//    and course offer; `lists` keeps the codes given.
//    Reads: MATERIAS, SENEMATERIAS. Writes: ASIGNOMT, ASIGNOMT2.
void ExportarMaterias(ExportContext& ctx, SubjectLists& lists);

// 4. The activities, after the subjects; those flagged "N" get "#" before their
//    code. Ends the life of the subject lists: they are emptied.
//    Reads: ACTIVIDADES. Writes: ASIGNOMT (appends).
void ExportarActividades(ExportContext& ctx, SubjectLists& lists);

// 5. One row per member of staff, with a unique abbreviation from the initials.
//    Reads: EMPLEADOS. Writes: PROFT.
void ExportarEmpleados(ExportContext& ctx);

// 6. One row per room or space; its abbreviation is the Séneca key.
//    Reads: DEPENDENCIAS. Writes: AULAT.
void ExportarDependencias(ExportContext& ctx);

// 7. One row per group, abbreviated from its course's level and number.
//    Reads: UNIDADES, CURSOST. Writes: GRUPOST.
void ExportarUnidades(ExportContext& ctx);

// 8. One row per subject and group of its course offer, without a teacher yet.
//    Reads: MATERIAS, GRUPOST, ASIGNOMT. Writes: ASIGT.
void ExportarAsignaciones(ExportContext& ctx);

// 9. The week's slots of the one or two chosen time frames, with the time-frame
//    dialog when the document offers more than one (whose close box may abandon
//    the export).
//    Reads: JORNADAS_ESCOLARES, TRAMOS_HORARIOS. Writes: DIASHORAST.
StepEnd ExportarTramos(ExportContext& ctx);

// 10. The reference catalogues; without hour origins none is written and
//     ORIGENES_C is removed.
//     Reads: ORIGENES, NIVELES, CURSOS_NIVELES, AUTORIZACIONES.
//     Writes: ORIGENES_C, NIVELES_C, CUR_NIV_C, AUTORIZA_C.
void ExportarCatalogos(ExportContext& ctx);

// 11. Gives the assignments their teachers from the planning document, adds the
//     assignments it lacks, and stores the teachers' e-mail.
//     Reads: the planning document, PROFT, ASIGNOMT, ASIGNOMT2, GRUPOST, ASIGT.
//     Writes: PROFT, ASIGT (completes them).
void ExportarPlanificacion(ExportContext& ctx, const CompactDocument& planificacion);

}  // namespace tt
