// A working table: a dBase file loaded in memory with the record semantics the
// steps rely on. Rows stay in stored (append) order; deleted records are not seen.
//
// Record cycle: Append starts a new record at the end; Edit starts changing the
// current one; Post stores it. Append, First, Next, Locate and GoTo first store a
// record being appended or edited if any field was set, and drop it if none was.
//
// Stored records reach the file only through Close. A table destroyed, or moved
// over, without Close drops what was stored since it was opened and leaves its
// file as it was: a run that fails halfway never leaves a half-written table.
//
// Look-ups (Locate, FindFirst, RowsWhere) answer the first matching row in stored
// order in O(1) per call: an index per set of key fields is built on first use and
// kept right across appends and edits. Matching is exact and case-sensitive; on a
// text field trailing blanks of the wanted value do not count (the file pads them),
// and a wanted value longer than the field matches nothing. On a number field the
// values compare as numbers ("007" equals "7", "" matches a blank field); a wanted
// value there that is not a number is a RunError.
//
// A table opened or created with Sync::Later writes its file without waiting for
// the disk; its owner syncs it before relying on it (a staged workspace does so at
// Commit).
//
// While open, an exclusive table holds an OS lock on its file, so another program
// instance cannot open it; opening a table held elsewhere is a RunError.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/dbf_file.h"
#include "exchange/row_list.h"
#include "exchange/table_layout.h"

namespace tt {

class FileLock;
class Table;

enum class OpenMode { Exclusive, Shared };

// A field of one open table, found by name once (Table::Field) for loops that
// read or set it row after row. It stays valid while that table is open, moves
// included; used on any other table, or after Close, it is a RunError.
class FieldRef {
 public:
  FieldRef() = default;

 private:
  friend class Table;
  FieldRef(size_t index, const DbfField* field) : index_(index), field_(field) {}
  size_t index_ = 0;
  const DbfField* field_ = nullptr;
};

class Table {
 public:
  // Opens an existing table file. Throws RunError naming the file when it is
  // missing, damaged, or locked by another program.
  static Table Open(const std::filesystem::path& file, OpenMode mode = OpenMode::Exclusive,
                    Sync sync = Sync::Now);
  // Deletes NAME.DBF and NAME.MDX in `folder` (any letter case), writes a new empty
  // table with the layout as NAME.DBF, and returns it open.
  static Table Create(const std::filesystem::path& folder, const TableLayout& layout,
                      Sync sync = Sync::Now);

  // The table moved from is left closed. Assigning over an open table drops its
  // unwritten records, as destruction does.
  Table(Table&&) noexcept;
  Table& operator=(Table&&) noexcept;
  ~Table();

  // Discards a record still being appended or edited, writes the file when
  // something was stored since it was opened, and closes the table. A file that
  // cannot be written is a RunError naming it; the file then keeps its earlier
  // contents, and the table is closed all the same.
  void Close();
  bool is_open() const { return state_.open; }
  const std::filesystem::path& path() const { return state_.path; }
  std::string name() const;  // file stem in capitals
  const std::vector<DbfField>& fields() const { return state_.fields; }
  bool HasField(std::string_view field) const;
  // The field for the overloads below that take a FieldRef; a RunError when the
  // table lacks it, as for any access by name.
  FieldRef Field(std::string_view field) const;

  // Stored records, whatever the filter.
  size_t RecordCount() const { return state_.rows.size(); }

  // --- Navigation (respects the filter) ----------------------------------
  void First();
  void Next();
  bool Eof() const;
  // Index of the current row in stored order (RecordCount() when at the end).
  size_t position() const { return state_.current; }
  void GoTo(size_t row);

  // --- Record cycle ------------------------------------------------------
  void Append();
  void Edit();
  void Post();
  void Cancel();

  // --- Field access on the current record (or the one being appended/edited) --
  // With no current record (at the end) reading is a RunError; setting needs
  // Append or Edit first.
  // Text: C as stored without trailing blanks; an integer field's decimal text
  // ("" when blank); a floating-point field's shortest decimal text; L "T"/"F"/"".
  std::string AsText(std::string_view field) const;
  std::string AsText(FieldRef field) const;
  // Integer value; 0 when blank. A value that is not a whole number is a RunError.
  long long AsInteger(std::string_view field) const;
  long long AsInteger(FieldRef field) const;
  double AsFloat(std::string_view field) const;
  double AsFloat(FieldRef field) const;
  bool AsBool(std::string_view field) const;
  bool AsBool(FieldRef field) const;
  bool IsBlank(std::string_view field) const;
  bool IsBlank(FieldRef field) const;
  // Setting a text field cuts the value to the width. Setting an integer or
  // floating-point field from text needs a number (an empty text leaves it blank);
  // anything else is a RunError naming table, field and value.
  void SetText(std::string_view field, std::string_view value);
  void SetText(FieldRef field, std::string_view value);
  void SetInteger(std::string_view field, long long value);
  void SetInteger(FieldRef field, long long value);
  void SetFloat(std::string_view field, double value);
  void SetFloat(FieldRef field, double value);
  void SetBool(std::string_view field, bool value);
  void SetBool(FieldRef field, bool value);

  // --- Look-ups ----------------------------------------------------------
  // Makes current the first row whose fields equal the values; `fields` is a list
  // separated by ';' ("DIHO;MARCOXML"). Returns false and keeps the current record
  // when none matches. Ignores the filter.
  bool Locate(std::string_view fields, const std::vector<std::string>& values);
  // The same answer without moving.
  std::optional<size_t> FindFirst(std::string_view fields,
                                  const std::vector<std::string>& values) const;
  // All matching rows, in stored order; the list is valid until the table changes.
  const RowList& RowsWhere(std::string_view fields, const std::vector<std::string>& values) const;
  // Value of a field in any stored row, without moving.
  std::string ValueAt(size_t row, std::string_view field) const;
  std::string ValueAt(size_t row, FieldRef field) const;

  // --- Filter --------------------------------------------------------------
  // Only rows whose field equals the value are seen by First/Next/Eof; moves to
  // the first such row.
  void SetFilter(std::string_view field, std::string_view value);
  void ClearFilter();

 private:
  struct Index;
  Table();
  size_t FieldIndex(std::string_view field) const;
  size_t FieldIndex(FieldRef field) const;
  void RequireOpen() const;
  [[noreturn]] void Fail(const std::string& message, std::string_view field = {},
                         std::string_view value = {}) const;
  std::string_view Current(size_t field) const;
  void Assign(size_t field, std::string value);
  long long IntegerAt(size_t field) const;
  double FloatAt(size_t field) const;
  bool BoolAt(size_t field) const;
  void SetFloatAt(size_t field, double value);
  std::string ValueAtIndex(size_t row, size_t field) const;
  const RowList& FilterRows() const;
  void StorePending();
  Index& IndexFor(std::string_view fields) const;
  void Reindex(size_t row, const std::vector<std::string>* before);

  enum class Cycle { Browse, Edit, Insert };

  // Everything an open table holds, kept together so that a move carries all of it.
  struct State {
    std::filesystem::path path;
    std::unique_ptr<FileLock> lock;
    std::vector<DbfField> fields;
    DbfRows rows;
    size_t current = 0;
    Cycle cycle = Cycle::Browse;
    std::vector<std::string> buffer;
    bool buffer_touched = false;
    bool dirty = false;
    bool open = false;
    Sync sync = Sync::Now;
    std::optional<size_t> filter_field;
    std::string filter_value;
    mutable std::vector<std::unique_ptr<Index>> indexes;
  };
  State state_;
};

}  // namespace tt
