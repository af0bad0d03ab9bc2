// An exchange document read as a stream, without a tree: its sections in document
// order, each with its seq, its own datos and its records, and each record with
// the groups nested in it (the activities of a teacher in a document for Séneca),
// of which only the dato positions a reader asks for keep their values; every
// other dato is only counted.
// A large planning document so takes little more memory than the values kept.
//
// It reads what Document reads, value for value: the same sections
// (/SERVICIO/BLOQUE_DATOS/grupo_datos), records (their grupo_datos children) and
// nested groups (the grupo_datos children of a record; deeper ones are not read),
// datos counted among a node's `dato` children only, values as the text content
// of the dato in Windows-1252, whitespace-only text between elements not content.
// Malformed input and a wrong envelope are the same RunErrors, with the same lines
// and texts. A document with a DOCTYPE (whose entities and defaults only a tree
// reads faithfully) is read through Document and then kept in the same compact
// form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/document.h"

namespace tt {

// The dato positions whose values are kept, counted from 0: those of a section's
// own datos, those of its records and those of the groups nested in a record.
struct KeptDatos {
  std::vector<size_t> section;
  std::vector<size_t> record;
  std::vector<size_t> nested;
};

class CompactDocument {
 public:
  // The datos of one section (its own), of one record or of one nested group.
  class Datos {
   public:
    size_t DatoCount() const { return count_; }
    // TextOfDato of the dato at `position`; the empty text when there is no such dato.
    // A position that was not kept is a fault of the caller (std::logic_error).
    std::string DatoText(size_t position) const;
    // As DatoText, without the final trimming of spaces.
    std::string DatoTextAsWritten(size_t position) const;

   private:
    friend class CompactDocument;
    Datos(const CompactDocument& document, const std::vector<size_t>& kept, size_t count,
          size_t first_value)
        : document_(&document), kept_(&kept), count_(count), first_value_(first_value) {}
    const CompactDocument* document_;
    const std::vector<size_t>* kept_;
    size_t count_;
    size_t first_value_;
  };

  // Reads a document as Document::Load does, with the same RunErrors.
  static CompactDocument Load(const std::filesystem::path& file, KeptDatos kept);
  // From memory, for tests; `name` stands for the file in messages.
  static CompactDocument Parse(std::string_view xml, std::string_view name, KeptDatos kept);
  // The same reading taken from a tree: what the stream must agree with.
  static CompactDocument FromDocument(const Document& document, KeptDatos kept);

  CompactDocument(CompactDocument&&) noexcept = default;
  CompactDocument& operator=(CompactDocument&&) noexcept = default;

  const std::filesystem::path& file() const { return file_; }

  size_t SectionCount() const { return sections_.size(); }
  // The seq of a section (Windows-1252); empty when it has none.
  const std::string& Seq(size_t section) const { return sections_.at(section).seq; }
  Datos SectionDatos(size_t section) const;
  size_t RecordCount(size_t section) const { return sections_.at(section).record_count; }
  Datos Record(size_t section, size_t record) const;
  size_t NestedCount(size_t section, size_t record) const;
  Datos Nested(size_t section, size_t record, size_t nested) const;

 private:
  friend class CompactBuilder;

  struct Entry {
    uint32_t dato_count = 0;
    uint32_t first_value = 0;  // index into ends_; kept.size() values follow
  };
  struct Section {
    std::string seq;
    Entry own;
    size_t first_record = 0;
    size_t record_count = 0;
  };

  CompactDocument(std::filesystem::path file, KeptDatos kept)
      : file_(std::move(file)), kept_(std::move(kept)) {}
  std::string_view ValueAt(size_t index) const;
  size_t RecordIndex(size_t section, size_t record) const;

  std::filesystem::path file_;
  KeptDatos kept_;
  std::vector<Section> sections_;
  std::vector<Entry> records_;
  // Where the nested groups of each record begin in nested_; they run to where
  // the next record's begin.
  std::vector<uint32_t> first_nested_;
  std::vector<Entry> nested_;
  // All kept values one after the other; value i ends at ends_[i] and starts where
  // value i-1 ends.
  std::string text_;
  std::vector<uint32_t> ends_;
};

}  // namespace tt
