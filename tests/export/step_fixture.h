// A working folder, a person and a notice sink for running one export step on a
// built document, with helpers to lay down the tables it reads and to read back
// what it wrote.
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

// A row to write: field name and UTF-8 text value.
using FieldValues = std::vector<std::pair<std::string, std::string>>;

class StepFixture {
 public:
  StepFixture() : tables_(Workspace::Direct(folder_.path())) {}

  void Run(void (*step)(ExportContext&), const XmlBuilder& xml) {
    seneca_.emplace(Document::Parse(xml.Xml(), "seneca.xml"));
    ExportContext ctx{*seneca_, tables_, person_, diagnostics_, session_, {}};
    step(ctx);
  }

  void WriteTable(const TableLayout& layout, const std::vector<FieldValues>& rows) {
    Table table = tables_.Create(layout);
    for (const FieldValues& row : rows) {
      table.Append();
      for (const auto& [field, value] : row) table.SetText(field, Utf8ToCp1252(value));
      table.Post();
    }
    table.Close();
  }

  // The named fields of every row, in stored order, as UTF-8 text.
  std::vector<std::vector<std::string>> Read(const std::string& table_name,
                                             const std::vector<std::string>& fields) {
    return testing::ReadRowsUtf8(tables_.Open(table_name), fields);
  }

  // One field of every row.
  std::vector<std::string> Column(const std::string& table_name, const std::string& field) {
    std::vector<std::string> column;
    for (const auto& row : Read(table_name, {field})) column.push_back(row[0]);
    return column;
  }

  // "reason: detail" of every notice, in order.
  std::vector<std::string> Notices() const { return testing::NoticeTexts(diagnostics_); }

  Workspace& tables() { return tables_; }
  const ScriptedInterlocutor& person() const { return person_; }

 private:
  TempFolder folder_;
  Workspace tables_;
  ScriptedInterlocutor person_;
  Diagnostics diagnostics_;
  SessionState session_;
  std::optional<Document> seneca_;
};

}  // namespace tt::testing
