// Export steps run on their own: a working folder (tables written directly, or
// staged until Commit), a scripted person, a notice sink and a session, with
// helpers to lay down the tables a step reads and to read back what it wrote.
//
// The Séneca document comes either from memory (Context, Run with a document) or
// from the session's Séneca file (Seneca, then Run without one), as the run loads
// it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/diagnostics.h"
#include "exchange/document.h"
#include "exchange/run_result.h"
#include "exchange/table.h"
#include "exchange/table_layout.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"
#include "export/export_context.h"
#include "export/record_layouts.h"
#include "support/scripted_interlocutor.h"
#include "support/table_text.h"
#include "support/temp_folder.h"
#include "support/xml_builder.h"

namespace tt::testing {

struct CatalogueEntry {
  std::string nombre;  // UTF-8
  std::string cod;
  std::string codlargo;
};

class ExportStepEnv {
 public:
  // A step's result, where it has one (StepEnd), is left to the test to ask for.
  using PlanningStep = void (*)(ExportContext&, const CompactDocument&);

  explicit ExportStepEnv(bool staged = false)
      : tables_(staged ? Workspace::Staged(folder_.path()) : Workspace::Direct(folder_.path())) {}

  // A context over the document `xml` (one line, or indented). It stays valid until
  // the next context or document.
  ExportContext& Context(const XmlBuilder& xml, bool indented = false) {
    seneca_.emplace(Document::Parse(indented ? xml.Indented() : xml.Xml(), "seneca.xml"));
    return Context();
  }
  template <typename Step>
  void Run(Step step, const XmlBuilder& xml) {
    step(Context(xml));
  }

  // Writes the document as the Séneca file of the session and loads it from there.
  void Seneca(const XmlBuilder& xml) {
    session.seneca_file = folder_.Write("seneca.xml", xml.Xml());
    seneca_.emplace(Document::Load(session.seneca_file));
  }
  // Runs over the document given last; an empty one when there was none.
  template <typename Step>
  void Run(Step step) {
    step(Context());
  }
  void RunPlanning(PlanningStep step, const XmlBuilder& plan) {
    const CompactDocument planificacion =
        CompactDocument::Parse(plan.Xml(), "planificacion.xml", planning::KeptPositions());
    step(Context(), planificacion);
  }

  // A new table of `layout` in the working folder holding `rows` (UTF-8 values).
  void WriteTable(const TableLayout& layout, const std::vector<FieldValues>& rows) {
    WriteRows(tables_.Create(layout), rows);
  }

  // Writes SENEMATERIAS.DBF in a folder of its own and points the steps at it.
  void WriteCatalogue(const std::vector<CatalogueEntry>& entries) {
    std::filesystem::create_directories(catalogue_folder());
    std::vector<FieldValues> rows;
    for (const CatalogueEntry& e : entries) {
      rows.push_back({{"NOMBRE", e.nombre}, {"COD", e.cod}, {"CODLARGO", e.codlargo}});
    }
    WriteRows(Table::Create(catalogue_folder(), layouts::SeneMaterias()), rows);
    senematerias = catalogue_folder() / "SENEMATERIAS.DBF";
  }

  // The named fields of every row, in stored order, as UTF-8 text.
  std::vector<std::vector<std::string>> Read(const std::string& table_name,
                                             const std::vector<std::string>& fields) {
    return ReadRowsUtf8(tables_.Open(table_name), fields);
  }

  // One field of every row.
  std::vector<std::string> Column(const std::string& table_name, const std::string& field) {
    std::vector<std::string> column;
    for (const auto& row : Read(table_name, {field})) column.push_back(row[0]);
    return column;
  }

  // "reason: detail" of every notice, in order.
  std::vector<std::string> Notices() const { return NoticeTexts(diagnostics); }

  const TempFolder& folder() const { return folder_; }
  Workspace& tables() { return tables_; }

  ScriptedInterlocutor person;
  Diagnostics diagnostics;
  SessionState session;
  std::filesystem::path senematerias;

 private:
  ExportContext& Context() {
    if (!seneca_) seneca_.emplace(Document::Parse(XmlBuilder().Xml(), "seneca.xml"));
    ctx_.emplace(ExportContext{*seneca_, tables_, person, diagnostics, session, senematerias,
                               folder_.path()});
    return *ctx_;
  }
  std::filesystem::path catalogue_folder() const { return folder_.path() / "programa"; }

  TempFolder folder_;
  Workspace tables_;
  std::optional<Document> seneca_;
  std::optional<ExportContext> ctx_;
};

}  // namespace tt::testing
