#include "exchange/table.h"
#include "support/classic_dbf.h"
#include "support/run_program.h"
#include "support/spanish_locale.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "exchange/error.h"
#include "exchange/path_text.h"

namespace tt {
namespace {

namespace fs = std::filesystem;
using FT = FieldType;

const TableLayout kSlots{"DIASHORAST",
                         {{"DIHO", FT::Text, 2},
                          {"MARCOXML", FT::Text, 10},
                          {"HORADESDE", FT::Text, 5},
                          {"X_NIVCONPAGLEG", FT::Integer},
                          {"HORAS", FT::Float},
                          {"ESTAREA", FT::Logical}}};

class TableTest : public ::testing::Test {
 protected:
  fs::path File() const { return folder_ / "DIASHORAST.DBF"; }

  // A table with the given (DIHO, MARCOXML) rows, closed.
  void Fill(const std::vector<std::pair<std::string, std::string>>& rows) {
    Table t = Table::Create(folder_, kSlots);
    for (const auto& [diho, marco] : rows) {
      t.Append();
      t.SetText("DIHO", diho);
      t.SetText("MARCOXML", marco);
      t.Post();
    }
    t.Close();
  }

  static std::vector<std::string> Column(Table& t, const char* field) {
    std::vector<std::string> values;
    for (t.First(); !t.Eof(); t.Next()) values.push_back(t.AsText(field));
    return values;
  }

  tt::testing::TempFolder temp_;
  const fs::path folder_ = temp_.path();
};

std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& e) {
    return e.message();
  }
  return "(no error)";
}

TEST_F(TableTest, StoredValuesReadBackAfterReopening) {
  Table t = Table::Create(folder_, kSlots);
  t.Append();
  t.SetText("DIHO", "11");
  t.SetInteger("X_NIVCONPAGLEG", -42);
  t.SetFloat("HORAS", 2.5);
  t.SetBool("ESTAREA", true);
  t.Post();
  t.Append();
  t.SetText("MARCOXML",
            "Se\xF1"
            "or");
  t.SetFloat("HORAS", 1.0 / 3);
  t.SetText("X_NIVCONPAGLEG", " 007 ");
  t.Post();
  t.Close();

  Table r = Table::Open(File());
  ASSERT_EQ(r.RecordCount(), 2u);
  r.First();
  EXPECT_EQ(r.AsText("DIHO"), "11");
  EXPECT_EQ(r.AsText("X_NIVCONPAGLEG"), "-42");
  EXPECT_EQ(r.AsInteger("X_NIVCONPAGLEG"), -42);
  EXPECT_EQ(r.AsText("HORAS"), "2.5");
  EXPECT_DOUBLE_EQ(r.AsFloat("HORAS"), 2.5);
  EXPECT_TRUE(r.AsBool("ESTAREA"));
  EXPECT_TRUE(r.IsBlank("MARCOXML"));
  r.Next();
  EXPECT_EQ(r.AsText("MARCOXML"),
            "Se\xF1"
            "or");
  EXPECT_EQ(r.AsText("HORAS"), "0.3333");  // as the field keeps it
  EXPECT_EQ(r.AsText("X_NIVCONPAGLEG"), "7");
  EXPECT_EQ(r.AsText("ESTAREA"), "");
  EXPECT_FALSE(r.AsBool("ESTAREA"));
  EXPECT_EQ(r.AsText("DIHO"), "");
  EXPECT_EQ(r.AsInteger("DIHO"), 0);
  r.Next();
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(r.position(), 2u);
}

// The desktop program runs in the user's locale; what the tables hold must not.
TEST_F(TableTest, NumbersIgnoreASpanishLocale) {
  testing::SpanishLocale spanish;
#ifndef _WIN32
  ASSERT_TRUE(spanish.active()) << "falta es_ES.UTF-8: la genera scripts/install-deps.sh";
#endif
  Table t = Table::Create(folder_, kSlots);
  t.Append();
  t.SetFloat("HORAS", 4.0);
  t.SetFloat("MARCOXML", 2.25);
  t.Post();
  t.Append();
  t.SetText("HORAS", "1.5");
  t.Post();
  t.Close();

  const std::string bytes = testing::ReadFile(File());
  EXPECT_NE(bytes.find(" 4.0000"), std::string::npos);
  EXPECT_NE(bytes.find("2.25 "), std::string::npos);
  EXPECT_EQ(bytes.find(','), std::string::npos);
  Table r = Table::Open(File());
  r.First();
  EXPECT_EQ(r.AsFloat("HORAS"), 4.0);
  EXPECT_EQ(r.AsFloat("MARCOXML"), 2.25);
  r.Next();
  EXPECT_EQ(r.AsFloat("HORAS"), 1.5);
}

TEST_F(TableTest, ALongValueIsCutToTheWidth) {
  Table t = Table::Create(folder_, kSlots);
  t.Append();
  t.SetText("MARCOXML", "ABCDEFGHIJKL");
  EXPECT_EQ(t.AsText("MARCOXML"), "ABCDEFGHIJ");
  t.Post();
  t.Close();
  Table r = Table::Open(File());
  r.First();
  EXPECT_EQ(r.AsText("MARCOXML"), "ABCDEFGHIJ");
}

TEST_F(TableTest, RecordCycleStoresOrDropsThePendingRecord) {
  Table t = Table::Create(folder_, kSlots);
  t.Append();
  t.SetText("DIHO", "A");
  t.Append();  // stores A
  t.SetText("DIHO", "B");
  t.Append();  // stores B
  t.Append();  // nothing set: dropped
  t.First();
  EXPECT_EQ(Column(t, "DIHO"), (std::vector<std::string>{"A", "B"}));

  t.First();
  t.Edit();
  t.SetText("DIHO", "A2");
  t.Next();  // stores the edit
  t.Edit();
  t.SetText("DIHO", "B2");
  t.Cancel();
  t.Append();
  t.Post();  // an explicit post stores even a blank record
  EXPECT_EQ(Column(t, "DIHO"), (std::vector<std::string>{"A2", "B", ""}));

  t.Append();
  t.SetText("DIHO", "Z");
  t.Close();  // discards the record still being appended
  Table r = Table::Open(File());
  EXPECT_EQ(Column(r, "DIHO"), (std::vector<std::string>{"A2", "B", ""}));
}

TEST_F(TableTest, CloseWritesOnlyWhenSomethingWasStored) {
  Fill({{"11", "0"}});
  const auto old_time = fs::last_write_time(File()) - std::chrono::hours(24);
  fs::last_write_time(File(), old_time);
  {
    Table t = Table::Open(File());
    t.Locate("DIHO", {"11"});
    t.Edit();
    t.SetText("DIHO", "11");  // same value
    t.Post();
    t.Append();
    t.Close();
  }
  EXPECT_EQ(fs::last_write_time(File()), old_time);
  Table t = Table::Open(File());
  t.Append();
  t.SetText("DIHO", "12");
  t.Post();
  t.Close();
  EXPECT_NE(fs::last_write_time(File()), old_time);
  EXPECT_EQ(Table::Open(File()).RecordCount(), 2u);
}

// A table that goes away without Close, destroyed or assigned over, after each
// kind of change: the file keeps its bytes and the lock goes with the table.
TEST_F(TableTest, ChangesWithoutCloseNeverReachTheFile) {
  Fill({{"11", "0"}});
  const std::string before = testing::ReadFile(File());
  const std::pair<const char*, std::function<void(Table&)>> changes[] = {
      {"append",
       [](Table& t) {
         t.Append();
         t.SetText("DIHO", "12");
         t.Post();
       }},
      {"edit",
       [](Table& t) {
         t.First();
         t.Edit();
         t.SetText("DIHO", "99");
         t.Post();
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    {
      Table t = Table::Open(File());
      change(t);
    }
    EXPECT_EQ(testing::ReadFile(File()), before);

    Table t = Table::Open(File());
    change(t);
    t = Table::Open(File(), OpenMode::Shared);
    EXPECT_EQ(testing::ReadFile(File()), before);
    t.First();
    EXPECT_EQ(t.AsText("DIHO"), "11");
    EXPECT_EQ(t.RecordCount(), 1u);
    EXPECT_EQ(Table::Open(File()).RecordCount(), 1u);  // the exclusive lock is gone too
  }
}

// The table moved from is closed: closing it must not write its emptied rows.
TEST_F(TableTest, AMovedTableIsWrittenByItsNewOwnerOnly) {
  Fill({{"11", "0"}});
  Table t = Table::Open(File());
  t.Append();
  t.SetText("DIHO", "12");
  t.Post();
  Table moved = std::move(t);
  EXPECT_FALSE(t.is_open());
  t.Close();
  EXPECT_EQ(Table::Open(File(), OpenMode::Shared).RecordCount(), 1u);
  moved.Close();
  Table r = Table::Open(File());
  EXPECT_EQ(Column(r, "DIHO"), (std::vector<std::string>{"11", "12"}));
}

// Failures that hold for any user, the administrator included. The table is
// opened shared, so no handle of this program keeps the file or folder in place.
TEST_F(TableTest, CloseReportsAFileItCannotWrite) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* reason;
  } cases[] = {
      {"folder removed", [&] { fs::remove_all(folder_); }, "no se puede crear en su carpeta"},
      {"file replaced by a folder",
       [&] {
         fs::remove(File());
         fs::create_directory(File());
       },
       "no se puede reemplazar el archivo anterior"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Fill({{"11", "0"}});
    Table t = Table::Open(File(), OpenMode::Shared);
    t.Append();
    t.SetText("DIHO", "12");
    t.Post();
    c.spoil();
    try {
      t.Close();
      ADD_FAILURE() << "Close did not report the failure";
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(),
                std::string("No se puede escribir el archivo DIASHORAST.DBF: ") + c.reason);
      EXPECT_EQ(e.context().file, PathText(File()));
    }
    EXPECT_FALSE(t.is_open());
    EXPECT_NO_THROW(t.Close());
  }
}

TEST_F(TableTest, LocateFindsTheFirstMatchOrKeepsTheCurrentRecord) {
  Fill({{"11", "0"}, {"12", "1"}, {"11", "1"}, {"11", "1"}, {"11", "a"}});
  Table t = Table::Open(File());
  EXPECT_TRUE(t.Locate("DIHO;MARCOXML", {"11", "1"}));
  EXPECT_EQ(t.position(), 2u);
  t.First();
  t.Next();
  EXPECT_FALSE(t.Locate("DIHO;MARCOXML", {"12", "0"}));
  EXPECT_EQ(t.position(), 1u);

  struct Case {
    const char* fields;
    std::vector<std::string> values;
    std::optional<size_t> row;
  } cases[] = {
      {"diho; MarcoXml", {"11", "1"}, 2},                      // field names in any case
      {"MARCOXML", {"A"}, std::nullopt},                       // values are case-sensitive
      {"MARCOXML", {"a   "}, 4},                               // trailing blanks do not count
      {"MARCOXML", {" a"}, std::nullopt},                      // leading ones do
      {"DIHO", {"11X"}, std::nullopt},                         // longer than the width of 2
      {"DIHO", {""}, std::nullopt},       {"HORAS", {""}, 0},  // blank matches blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fields) + " = " + c.values[0]);
    EXPECT_EQ(t.FindFirst(c.fields, c.values), c.row);
  }
  EXPECT_EQ(t.RowsWhere("DIHO", {"11"}).ToVector(), (std::vector<size_t>{0, 2, 3, 4}));
}

TEST_F(TableTest, NumberFieldsCompareAsTheNumbersTheySpell) {
  Table t = Table::Create(folder_, kSlots);
  for (long long n : {5, 7, 7}) {
    t.Append();
    t.SetInteger("X_NIVCONPAGLEG", n);
    t.SetFloat("HORAS", n / 2.0);
  }
  t.Post();
  EXPECT_EQ(t.FindFirst("X_NIVCONPAGLEG", {"007"}), 1u);
  EXPECT_EQ(t.FindFirst("X_NIVCONPAGLEG", {" 7.0 "}), 1u);
  EXPECT_EQ(t.FindFirst("HORAS", {"3.50"}), 1u);
  EXPECT_EQ(t.FindFirst("X_NIVCONPAGLEG", {"8"}), std::nullopt);
  EXPECT_NE(Message([&] { t.FindFirst("X_NIVCONPAGLEG", {"siete"}); }).find("no es un número"),
            std::string::npos);
  EXPECT_NE(Message([&] { t.FindFirst("DIHO;MARCOXML", {"1"}); }).find("necesita 2 valores"),
            std::string::npos);
}

// Appends, key edits and look-ups in a fixed pseudo-random order, each look-up
// checked against a scan of the rows in stored order.
TEST_F(TableTest, IndexedLookupsAgreeWithAScan) {
  Table t = Table::Create(folder_, kSlots);
  std::mt19937 random(20240517);
  auto pick = [&](int n) { return std::to_string(random() % n); };
  const std::vector<std::string> keys[] = {{"DIHO"}, {"DIHO", "MARCOXML"}, {"X_NIVCONPAGLEG"}};
  const char* lists[] = {"DIHO", "DIHO;MARCOXML", "X_NIVCONPAGLEG"};
  for (int step = 0; step < 3000; ++step) {
    const int what = random() % 4;
    if (what == 0 || t.RecordCount() == 0) {
      t.Append();
      t.SetText("DIHO", pick(6));
      t.SetText("MARCOXML", pick(3));
      if (random() % 2) t.SetInteger("X_NIVCONPAGLEG", random() % 5);
      t.Post();
    } else if (what == 1) {
      t.GoTo(random() % t.RecordCount());
      t.Edit();
      t.SetText(random() % 2 ? "DIHO" : "MARCOXML", pick(6));
      if (random() % 3 == 0) t.SetText("X_NIVCONPAGLEG", random() % 2 ? "" : pick(5));
      t.Post();
    } else {
      const size_t k = random() % 3;
      std::vector<std::string> wanted;
      for (const std::string& field : keys[k])
        wanted.push_back(field == "X_NIVCONPAGLEG" ? (random() % 4 ? pick(5) : "") : pick(6));
      std::vector<size_t> scan;
      for (size_t row = 0; row < t.RecordCount(); ++row) {
        bool match = true;
        for (size_t i = 0; i < wanted.size(); ++i)
          match = match && t.ValueAt(row, keys[k][i]) == wanted[i];
        if (match) scan.push_back(row);
      }
      ASSERT_EQ(t.RowsWhere(lists[k], wanted).ToVector(), scan) << "step " << step;
      const size_t before = t.position();
      ASSERT_EQ(t.Locate(lists[k], wanted), !scan.empty());
      ASSERT_EQ(t.position(), scan.empty() ? before : scan.front());
    }
  }
}

// Edited rows keep their values in a shared buffer, compacted from time to time:
// whatever the history, every row reads back as last stored, before and after
// the file is written.
TEST_F(TableTest, RowsEditedOverAndOverReadBackAsLastStored) {
  std::mt19937 random(7);
  std::vector<std::vector<std::string>> model;
  Table t = Table::Create(folder_, kSlots);
  const FieldRef diho = t.Field("DIHO"), marco = t.Field("marcoxml");
  for (int step = 0; step < 4000; ++step) {
    const std::string a = std::to_string(random() % 100);
    const std::string b(random() % 11, static_cast<char>('a' + random() % 26));
    if (model.empty() || random() % 5 == 0) {
      t.Append();
      model.push_back({a, b});
    } else {
      const size_t row = random() % model.size();
      t.GoTo(row);
      t.Edit();
      model[row] = {a, b};
    }
    t.SetText(diho, a);
    t.SetText(marco, b);
    t.Post();
  }
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(t.RecordCount(), model.size());
    for (size_t row = 0; row < model.size(); ++row) {
      ASSERT_EQ(t.ValueAt(row, "DIHO"), model[row][0]) << "row " << row << ", pass " << pass;
      ASSERT_EQ(t.ValueAt(row, "MARCOXML"), model[row][1]) << "row " << row << ", pass " << pass;
    }
    t.Close();
    t = Table::Open(File());
  }
}

// A field found once serves every row of its table, moves included, and is
// refused by any other table and once its own is closed.
TEST_F(TableTest, AFieldFoundOnceServesItsOwnTableOnly) {
  Fill({{"11", "A"}, {"12", "B"}});
  Table t = Table::Open(File());
  const FieldRef marco = t.Field("MarcoXml");
  std::vector<std::string> seen;
  for (t.First(); !t.Eof(); t.Next()) seen.push_back(t.AsText(marco));
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
  Table moved = std::move(t);
  EXPECT_EQ(moved.ValueAt(1, marco), "B");
  moved.GoTo(0);
  moved.Edit();
  moved.SetText(marco, "Z");
  moved.Post();
  EXPECT_EQ(moved.AsText("MARCOXML"), "Z");
  EXPECT_EQ(Message([&] { moved.Field("NADA"); }), "La tabla DIASHORAST no tiene el campo NADA");

  const fs::path other_folder = folder_ / "otra";
  fs::create_directory(other_folder);
  Table other = Table::Create(other_folder, kSlots);
  other.Append();
  const std::string foreign = "Un campo buscado en otra tabla no vale para la tabla DIASHORAST";
  EXPECT_EQ(Message([&] { other.SetText(marco, "X"); }), foreign);
  EXPECT_EQ(Message([&] { other.AsText(FieldRef()); }), foreign);
  moved.Close();
  EXPECT_EQ(Message([&] { moved.AsText(marco); }), "La tabla DIASHORAST no está abierta");
}

TEST_F(TableTest, FilterShowsOnlyMatchingRows) {
  Fill({{"11", "0"}, {"12", "1"}, {"11", "1"}, {"13", "0"}});
  Table t = Table::Open(File());
  t.SetFilter("DIHO", "11");
  EXPECT_EQ(t.position(), 0u);
  EXPECT_EQ(Column(t, "MARCOXML"), (std::vector<std::string>{"0", "1"}));
  t.SetFilter("MARCOXML", "1");
  EXPECT_EQ(t.position(), 1u);
  EXPECT_EQ(Column(t, "DIHO"), (std::vector<std::string>{"12", "11"}));
  t.SetFilter("DIHO", "99");
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecordCount(), 4u);
  t.ClearFilter();
  EXPECT_EQ(Column(t, "DIHO").size(), 4u);
}

TEST_F(TableTest, BadNamesAndValuesAreErrorsNamingTableAndField) {
  Table t = Table::Create(folder_, kSlots);
  try {
    t.SetFilter("NOHAY", "x");
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.message(), "La tabla DIASHORAST no tiene el campo NOHAY");
    EXPECT_EQ(e.context().section, "DIASHORAST");
    EXPECT_EQ(e.context().field, "NOHAY");
  }
  t.Append();
  struct Case {
    const char* field;
    const char* value;
    const char* problem;
  } cases[] = {
      {"X_NIVCONPAGLEG", "abc", "no es un número"},
      {"X_NIVCONPAGLEG", "2.5", "no es un número entero"},
      {"X_NIVCONPAGLEG", "123456789012", "no cabe"},
      {"HORAS", "1e5", "no es un número"},
      {"ESTAREA", "X", "no es un valor lógico"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string message = Message([&] { t.SetText(c.field, c.value); });
    EXPECT_EQ(message.rfind(std::string("El valor del campo ") + c.field +
                                " de la tabla DIASHORAST " + c.problem,
                            0),
              0u)
        << message;
  }
  t.SetText("HORAS", "2.34567");
  EXPECT_EQ(t.AsText("HORAS"), "2.3457");
  t.SetText("X_NIVCONPAGLEG", "");
  EXPECT_EQ(t.AsText("X_NIVCONPAGLEG"), "");
  t.Post();
  EXPECT_NE(Message([&] { t.SetText("DIHO", "1"); }).find("no está en edición"), std::string::npos);
  t.Next();
  EXPECT_NE(Message([&] { t.AsText("DIHO"); }).find("no tiene registro actual"), std::string::npos);
  t.Close();
  EXPECT_NE(Message([&] { t.First(); }).find("no está abierta"), std::string::npos);
}

TEST_F(TableTest, CreateDeletesTheOldTableAndItsIndex) {
  Fill({{"11", "0"}});
  fs::rename(File(), folder_ / "DiasHorasT.dbf");
  std::ofstream(folder_ / "diashorast.mdx") << "index";
  std::ofstream(folder_ / "OTRA.MDX") << "index";
  Table t = Table::Create(folder_, kSlots);
  EXPECT_EQ(t.RecordCount(), 0u);
  EXPECT_EQ(t.path(), File());
  t.Close();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DIASHORAST.DBF", "OTRA.MDX"}));
}

TEST_F(TableTest, AnExclusiveTableCannotBeOpenedTwice) {
  Fill({{"11", "0"}});
  const std::string in_use = "La tabla DIASHORAST está en uso por otro programa";
  {
    Table held = Table::Open(File());
    EXPECT_EQ(Message([&] { Table::Open(File()); }), in_use);
    EXPECT_EQ(Message([&] { Table::Create(folder_, kSlots); }), in_use);
    EXPECT_TRUE(fs::exists(File()));
    Table shared = Table::Open(File(), OpenMode::Shared);
    EXPECT_EQ(shared.RecordCount(), 1u);
    Table moved = std::move(held);
    EXPECT_EQ(Message([&] { Table::Open(File()); }), in_use);
  }
  EXPECT_EQ(Table::Open(File()).RecordCount(), 1u);
}

// Another program, not only another open in this one: the lock is the operating
// system's, held for whichever process has the table.
TEST_F(TableTest, AnotherProcessCannotOpenAHeldTable) {
  Fill({{"11", "0"}});
  const std::vector<std::string> args = {PathText(File())};
  {
    Table held = Table::Open(File());
    EXPECT_EQ(testing::RunProgram(TT_TABLE_OPENER_EXE, args), 1);
  }
  EXPECT_EQ(testing::RunProgram(TT_TABLE_OPENER_EXE, args), 0);
}

TEST_F(TableTest, MissingAndDamagedTablesAreErrors) {
  EXPECT_EQ(Message([&] { Table::Open(folder_ / "NADA.DBF"); }), "No existe la tabla NADA");
  std::ofstream(folder_ / "ROTA.DBF") << "";
  EXPECT_NE(Message([&] { Table::Open(folder_ / "ROTA.DBF"); }).find("está dañada"),
            std::string::npos);
  Fill({{"11", "0"}});
  fs::rename(File(), folder_ / "diashorast.dbf");
  EXPECT_EQ(Table::Open(File()).RecordCount(), 1u);  // found in other letters
}

TEST_F(TableTest, ATableWithFieldsItCannotWriteIsReadOnly) {
  // A FoxPro table with an integer field, as another program leaves it.
  const std::string bytes =
      testing::ClassicDbf(0x30, {{"DIA", 'I', 4}}, {std::string(" \x03\0\0\0", 5)}, 263);
  std::ofstream(folder_ / "SOLUC.DBF", std::ios::binary) << bytes;

  Table t = Table::Open(folder_ / "SOLUC.DBF");
  t.First();
  EXPECT_EQ(t.AsInteger("dia"), 3);
  EXPECT_NE(Message([&] { t.Append(); }).find("solo lectura"), std::string::npos);
}

}  // namespace
}  // namespace tt

// An index's row list keeps stored order whatever the order of the edits, and
// answers "the next listed row" across its inline first row and the rest.
TEST(RowListTest, KeepsStoredOrderThroughEdits) {
  tt::RowList list;
  for (size_t row : {7, 3, 9, 3, 1}) list.Insert(row);
  EXPECT_EQ(list.ToVector(), (std::vector<size_t>{1, 3, 7, 9}));
  list.Erase(1);  // the inline row: the next one takes its place
  list.Erase(8);  // not listed: nothing happens
  list.PushBack(12);
  EXPECT_EQ(list.ToVector(), (std::vector<size_t>{3, 7, 9, 12}));
  const std::vector<std::pair<size_t, size_t>> next = {{0, 0}, {3, 1}, {5, 1}, {9, 3}, {12, 4}};
  for (const auto& [row, position] : next) EXPECT_EQ(list.PositionAfter(row), position) << row;
  for (size_t row : {3, 7, 9, 12}) list.Erase(row);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.begin(), list.end());
}
