// Runs the last export steps (slots, catalogues, planning) against a Séneca
// document written to a file, as the frame dialog reads it again from there,
// over a direct or staged working folder. Tables the steps read are laid down
// directly with their layouts.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/cp1252.h"
#include "exchange/diagnostics.h"
#include "exchange/document.h"
#include "exchange/run_result.h"
#include "exchange/table_layout.h"
#include "exchange/workspace.h"
#include "export/export_context.h"
#include "support/scripted_interlocutor.h"
#include "support/table_text.h"
#include "support/temp_folder.h"
#include "support/xml_builder.h"

namespace tt::testing {

class LateStepsFixture {
 public:
  using Row = std::vector<std::pair<std::string, std::string>>;  // field, UTF-8 value
  using Rows = std::vector<std::vector<std::string>>;

  explicit LateStepsFixture(bool staged = false)
      : tables_(staged ? Workspace::Staged(folder_.path()) : Workspace::Direct(folder_.path())) {}

  // Writes the document as the Séneca file of the session and loads it.
  void Seneca(const XmlBuilder& xml) {
    session.fichero_seneca = folder_.Write("seneca.xml", xml.Xml());
    seneca_.emplace(Document::Load(session.fichero_seneca));
  }

  void Run(void (*step)(ExportContext&)) {
    ExportContext ctx = Context();
    step(ctx);
  }
  void RunPlanning(void (*step)(ExportContext&, const Document&), const XmlBuilder& plan) {
    const Document planificacion = Document::Parse(plan.Xml(), "planificacion.xml");
    ExportContext ctx = Context();
    step(ctx, planificacion);
  }

  void WriteTable(const TableLayout& layout, const std::vector<Row>& rows) {
    WriteTable(tables_, layout, rows);
  }
  static void WriteTable(Workspace& tables, const TableLayout& layout,
                         const std::vector<Row>& rows) {
    Table table = tables.Create(layout);
    for (const Row& row : rows) {
      table.Append();
      for (const auto& [field, value] : row) table.SetText(field, Utf8ToCp1252(value));
      table.Post();
    }
    table.Close();
  }

  // The named fields of every row in stored order, UTF-8.
  Rows Read(const std::string& table_name, const std::vector<std::string>& fields) {
    return testing::ReadRowsUtf8(tables_.Open(table_name), fields);
  }

  std::vector<std::string> Notices() const { return testing::NoticeTexts(diagnostics); }

  const TempFolder& folder() const { return folder_; }
  Workspace& tables() { return tables_; }

  ScriptedInterlocutor person;
  Diagnostics diagnostics;
  SessionState session;

 private:
  ExportContext Context() {
    if (!seneca_) seneca_.emplace(Document::Parse(XmlBuilder().Xml(), "seneca.xml"));
    return ExportContext{*seneca_, tables_, person, diagnostics, session, {}};
  }

  TempFolder folder_;
  Workspace tables_;
  std::optional<Document> seneca_;
};

}  // namespace tt::testing
