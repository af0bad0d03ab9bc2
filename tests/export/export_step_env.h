// One export step run on its own: a working folder (tables written directly),
// a scripted person, a notice sink and a session, with helpers to read back what
// the step wrote. The document comes from an XmlBuilder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange/cp1252.h"
#include "exchange/diagnostics.h"
#include "exchange/document.h"
#include "exchange/run_result.h"
#include "exchange/table.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"
#include "export/export_context.h"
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
  ExportStepEnv() : tables_(Workspace::Direct(folder_.path())) {}

  // A context over the document `xml` (one line, or indented).
  ExportContext& Context(const XmlBuilder& xml, bool indented = false) {
    seneca_.emplace(Document::Parse(indented ? xml.Indented() : xml.Xml(), "seneca.xml"));
    ctx_.emplace(ExportContext{*seneca_, tables_, person, diagnostics, session, senematerias});
    return *ctx_;
  }

  // Writes SENEMATERIAS.DBF in a folder of its own and points the steps at it.
  void WriteCatalogue(const std::vector<CatalogueEntry>& entries) {
    std::filesystem::create_directories(catalogue_folder());
    Table table = Table::Create(catalogue_folder(), layouts::SeneMaterias());
    for (const CatalogueEntry& e : entries) {
      table.Append();
      table.SetText("NOMBRE", Utf8ToCp1252(e.nombre));
      table.SetText("COD", Utf8ToCp1252(e.cod));
      table.SetText("CODLARGO", Utf8ToCp1252(e.codlargo));
      table.Post();
    }
    table.Close();
    senematerias = catalogue_folder() / "SENEMATERIAS.DBF";
  }

  // The named fields of every row, in stored order, as UTF-8 text.
  std::vector<std::vector<std::string>> Read(const std::string& table_name,
                                             const std::vector<std::string>& fields) {
    return testing::ReadRowsUtf8(tables_.Open(table_name), fields);
  }

  // "reason: detail" of every notice, in order.
  std::vector<std::string> Notices() const { return testing::NoticeTexts(diagnostics); }

  const std::filesystem::path& folder() const { return folder_.path(); }
  Workspace& tables() { return tables_; }

  ScriptedInterlocutor person;
  Diagnostics diagnostics;
  SessionState session;
  std::filesystem::path senematerias;

 private:
  std::filesystem::path catalogue_folder() const { return folder_.path() / "programa"; }

  TempFolder folder_;
  Workspace tables_;
  std::optional<Document> seneca_;
  std::optional<ExportContext> ctx_;
};

}  // namespace tt::testing
