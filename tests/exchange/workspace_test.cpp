#include "exchange/workspace.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "exchange/atomic_file.h"
#include "exchange/error.h"
#include "exchange/table_files.h"
#include "support/environment.h"
#include "support/open_elsewhere.h"
#include "support/without_root.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace tt {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;  // relative name -> bytes

const TableLayout kPeriodos{"PERIODOS", {{"CURSOANNO", FieldType::Text, 4}}};
const TableLayout kCursos{"CURSOST", {{"ABREV", FieldType::Text, 3}}};

class WorkspaceTest : public ::testing::Test {
 protected:
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  // Every file and folder below the working folder, with its bytes.
  Snapshot Take() const { return TakeIn(folder_, {}); }

  // The same for any folder, leaving out what lies below the `skipped` entries.
  static Snapshot TakeIn(const fs::path& folder, const std::set<std::string>& skipped) {
    Snapshot s;
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& entry = *it;
      const std::string name = fs::relative(entry.path(), folder).generic_string();
      if (skipped.count(name) != 0) {
        it.disable_recursion_pending();
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      s[name] =
          entry.is_directory() ? "<folder>" : std::string(std::istreambuf_iterator<char>(in), {});
    }
    return s;
  }

  // The tables as they are, and what the previous set holds, apart.
  std::pair<Snapshot, Snapshot> TakeTablesAndPrevious() const {
    Snapshot tables, previous;
    const std::string prefix = std::string(kPreviousFolder) + "/";
    for (auto& [name, bytes] : Take()) {
      if (name.rfind(prefix, 0) == 0)
        previous[name.substr(prefix.size())] = bytes;
      else if (name != kPreviousFolder)
        tables[name] = bytes;
    }
    return {tables, previous};
  }

  Snapshot TakeOutsideStaging() const {
    Snapshot s = Take();
    std::erase_if(s, [](const auto& entry) { return entry.first.rfind(".transtesmora-", 0) == 0; });
    return s;
  }

  // A working folder from an earlier run: PERIODOS with its index, CURSOST in
  // small letters, AULAT, and a file that is no table.
  void EarlierRun() { EarlierRunIn(folder_); }
  static void EarlierRunIn(const fs::path& folder) {
    Workspace direct = Workspace::Direct(folder);
    for (const TableLayout* layout : {&kPeriodos, &kCursos}) {
      Table t = direct.Create(*layout);
      t.Append();
      t.SetText(layout->fields[0].name, "OLD");
      t.Post();
      t.Close();
    }
    direct.Create({"AULAT", {{"ABREV", FieldType::Text, 3}}});
    // Through another name: a folder that ignores letter case may keep the old
    // spelling when only the case changes.
    fs::rename(folder / "CURSOST.DBF", folder / "cursost.tmp");
    fs::rename(folder / "cursost.tmp", folder / "cursost.dbf");
    std::ofstream(folder / "PERIODOS.MDX", std::ios::binary) << "index";
    std::ofstream(folder / "notas.txt", std::ios::binary) << "no table";
  }

  // What a run stages: PERIODOS and CURSOST rebuilt, AULAT removed.
  static void StagedRun(Workspace& w) {
    Table p = w.Create(kPeriodos);
    p.Append();
    p.SetText("CURSOANNO", "2024");
    p.Post();
    p.Close();
    w.Create(kCursos);
    w.Remove("AULAT");
  }

  static std::string FirstValue(Workspace& w, const char* table, const char* field) {
    Table t = w.Open(table);
    t.First();
    return t.Eof() ? "(empty)" : t.AsText(field);
  }

  tt::testing::TempFolder temp_;
  const fs::path folder_ = temp_.path();
};

#ifndef _WIN32
using tt::testing::Environment;

TEST(WorkingFolderTest, DefaultFollowsTheEnvironment) {
  struct Case {
    const char* ktemp;
    const char* wineprefix;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"/datos/ktemp", "/w", "/h", "/datos/ktemp"},
      {nullptr, "/w", "/h", "/w/drive_c/KTEMP"},
      {"", "", "/h", "/h/.wine/drive_c/KTEMP"},
      {nullptr, nullptr, "/home/ana", "/home/ana/.wine/drive_c/KTEMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    Environment env;
    env.Set("KTEMP", c.ktemp);
    env.Set("WINEPREFIX", c.wineprefix);
    env.Set("HOME", c.home);
    EXPECT_EQ(DefaultWorkingFolder(), c.expected);
  }
}
#else
TEST(WorkingFolderTest, DefaultIsKtempOnDriveC) {
  EXPECT_EQ(DefaultWorkingFolder(), fs::path("C:\\KTEMP"));
}
#endif

TEST_F(WorkspaceTest, AMissingWorkingFolderIsAnErrorAndIsNotCreated) {
  const fs::path missing = folder_ / "KTEMP";
  Put("fichero", "x");
  for (const fs::path& folder : {missing, folder_ / "fichero"}) {
    try {
      RequireWorkingFolder(folder);
      ADD_FAILURE() << folder;
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), "No existe la carpeta de trabajo " + folder.string());
    }
  }
  EXPECT_THROW(Workspace::Direct(missing), RunError);
  EXPECT_THROW(Workspace::Staged(missing), RunError);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(RequireWorkingFolder(folder_), folder_);
}

TEST_F(WorkspaceTest, TableFilesAreFoundInAnyLetterCase) {
  Put("soluc.dbf", "a");
  Put("Cursost.DBF", "b");
  Put("CURSOST.dbf.bak", "c");
  EXPECT_EQ(FindTableFile(folder_, "SOLUC"), folder_ / "soluc.dbf");
  EXPECT_EQ(FindTableFile(folder_, "Soluc"), folder_ / "soluc.dbf");
  EXPECT_EQ(FindTableFile(folder_, "CursosT"), folder_ / "Cursost.DBF");
  EXPECT_EQ(FindTableFile(folder_, "PROFT"), std::nullopt);
  EXPECT_EQ(FindTableFile(folder_ / "no", "SOLUC"), std::nullopt);
  Put("SOLUC.DBF", "d");  // two spellings side by side: the capitals win
  if (!fs::equivalent(folder_ / "soluc.dbf", folder_ / "SOLUC.DBF")) {
    EXPECT_EQ(FindTableFile(folder_, "soluc"), folder_ / "SOLUC.DBF");
  }
  DeleteTableFiles(folder_, "soluc");
  EXPECT_EQ(FindTableFile(folder_, "SOLUC"), std::nullopt);
}

TEST_F(WorkspaceTest, ADirectWorkspaceWorksOnTheFolderItself) {
  EarlierRun();
  Workspace w = Workspace::Direct(folder_);
  EXPECT_EQ(FirstValue(w, "CursosT", "ABREV"), "OLD");  // found as cursost.dbf
  w.Create(kPeriodos).Close();
  EXPECT_TRUE(fs::exists(folder_ / "PERIODOS.DBF"));
  EXPECT_FALSE(fs::exists(folder_ / "PERIODOS.MDX"));
  w.Remove("aulat");
  EXPECT_FALSE(w.Exists("AULAT"));
  try {
    w.Open("AULAT");
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.message(), "No existe la tabla AULAT");
  }
}

TEST_F(WorkspaceTest, CommitPutsTheStagedTablesInPlace) {
  EarlierRun();
  const Snapshot before = Take();
  {
    Workspace w = Workspace::Staged(folder_);
    StagedRun(w);
    // Later steps of the run read what earlier ones wrote; the folder is untouched.
    EXPECT_EQ(FirstValue(w, "PERIODOS", "CURSOANNO"), "2024");
    EXPECT_EQ(FirstValue(w, "cursost", "ABREV"), "(empty)");
    EXPECT_FALSE(w.Exists("AULAT"));
    EXPECT_NE(w.PathOf("PERIODOS")->parent_path(), folder_);
    EXPECT_EQ(TakeOutsideStaging(), before);

    w.Commit();
  }
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Take())
    if (name.rfind(kPreviousFolder, 0) != 0) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"CURSOST.DBF", "PERIODOS.DBF", "notas.txt"}));
  Workspace after = Workspace::Direct(folder_);
  EXPECT_EQ(FirstValue(after, "PERIODOS", "CURSOANNO"), "2024");
  EXPECT_EQ(FirstValue(after, "CURSOST", "ABREV"), "(empty)");
}

TEST_F(WorkspaceTest, DiscardLeavesTheFolderExactlyAsItWas) {
  EarlierRun();
  const Snapshot before = Take();
  {
    Workspace w = Workspace::Staged(folder_);
    StagedRun(w);
    w.Discard();
    EXPECT_EQ(Take(), before);
  }
  {
    Workspace w = Workspace::Staged(folder_);
    StagedRun(w);
    Workspace moved = std::move(w);
  }  // destroyed without Commit
  EXPECT_EQ(Take(), before);
}

// A run that must leave even CURSOST2 alone works on a copy: the table as the
// folder holds it, whatever the letter case of its name, gone with the staging.
TEST_F(WorkspaceTest, AScratchCopyChangesNothingAndGoesWithTheStaging) {
  EarlierRun();
  const Snapshot before = Take();
  fs::path copies;
  {
    Workspace w = Workspace::Staged(folder_);
    copies = w.CopyToScratch("CURSOST");
    EXPECT_EQ(w.CopyToScratch("NINGUNA"), copies);
    EXPECT_EQ(TakeIn(copies, {}), (Snapshot{{"cursost.dbf", before.at("cursost.dbf")}}));
    Table copy = Table::Open(copies / "cursost.dbf");
    copy.Append();
    copy.SetText("ABREV", "NEW");
    copy.Post();
    copy.Close();
    EXPECT_EQ(TakeOutsideStaging(), before);
  }
  EXPECT_FALSE(fs::exists(copies));
  EXPECT_EQ(Take(), before);
}

TEST_F(WorkspaceTest, ATableHeldElsewhereStopsTheRunBeforeAnythingMoves) {
  EarlierRun();
  const Snapshot before = Take();
  const std::string in_use = "La tabla AULAT está en uso por otro programa";
  Workspace w = Workspace::Staged(folder_);
  {
    Table held = Table::Open(folder_ / "AULAT.DBF");
    try {
      w.Create({"AULAT", {{"X", FieldType::Text, 1}}});
      FAIL();
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), in_use);
    }
    StagedRun(w);
    try {
      w.Commit();
      FAIL();
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), in_use);
    }
    EXPECT_EQ(TakeOutsideStaging(), before);
  }
  w.Commit();
  EXPECT_FALSE(fs::exists(folder_ / "AULAT.DBF"));
  EXPECT_TRUE(fs::exists(folder_ / "PERIODOS.DBF"));
}

TEST_F(WorkspaceTest, AStagedTableStillOpenIsNotMoved) {
  Workspace w = Workspace::Staged(folder_);
  Table open = w.Create(kPeriodos);
  EXPECT_THROW(w.Commit(), RunError);
  open.Close();
  w.Commit();
  EXPECT_TRUE(fs::exists(folder_ / "PERIODOS.DBF"));
}

TEST_F(WorkspaceTest, ARunClaimsTheFolderUntilItEnds) {
  EarlierRun();
  fs::create_directory(folder_ / ".transtesmora-vivo1");
  const std::string busy = "La carpeta de trabajo " + folder_.string() +
                           " está en uso por otra exportación o importación";
  {
    Workspace first = Workspace::Staged(folder_, FolderClaim::Run);
    StagedRun(first);  // its staging folder must survive the refused claims below
    const Snapshot during = Take();
    for (bool staged : {false, true}) {
      try {
        staged ? Workspace::Staged(folder_, FolderClaim::Run)
               : Workspace::Direct(folder_, FolderClaim::Run);
        ADD_FAILURE() << "a second run got the folder";
      } catch (const RunError& e) {
        EXPECT_EQ(e.message(), busy);
      }
    }
    EXPECT_THROW(RestorePreviousTables(folder_), RunError);
    EXPECT_EQ(Take(), during);
    first.Commit();
  }
  // Released with the workspace; the lock file is never taken for a table.
  Workspace next = Workspace::Direct(folder_, FolderClaim::Run);
  EXPECT_TRUE(fs::exists(folder_ / kLockFile));
}

#ifndef _WIN32
// The claim is the lock, not the lock file: a run killed with the folder claimed
// does not keep the next one out.
TEST_F(WorkspaceTest, TheClaimOfAKilledRunDiesWithIt) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const Workspace run = Workspace::Direct(folder_, FolderClaim::Run);
    const char done = 1;
    if (write(ready[1], &done, 1) == 1) pause();
    _exit(1);
  }
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  EXPECT_THROW(Workspace::Staged(folder_, FolderClaim::Run), RunError);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(fs::exists(folder_ / kLockFile));
  EXPECT_NO_THROW(Workspace::Staged(folder_, FolderClaim::Run));
}
#endif

TEST_F(WorkspaceTest, AClaimRemovesTheStagingFoldersOfKilledRuns) {
  EarlierRun();
  const Snapshot before = Take();
  for (const char* leftover : {".transtesmora-ab12cd", ".transtesmora-zz99zz"}) {
    fs::create_directories(folder_ / leftover / "sub");
    Put(std::string(leftover) + "/GRUPOST.DBF", "half written");
  }
  Put(".transtesmora-fichero", "not a staging folder");
  Workspace::Direct(folder_);  // no claim, no cleaning
  EXPECT_TRUE(fs::exists(folder_ / ".transtesmora-ab12cd"));

  Workspace run = Workspace::Direct(folder_, FolderClaim::Run);
  Snapshot after = Take();
  after.erase(kLockFile);
  EXPECT_EQ(after.extract(".transtesmora-fichero").mapped(), "not a staging folder");
  EXPECT_EQ(after, before);
}

TEST_F(WorkspaceTest, ACommitThatCannotPlaceOneTableChangesNothing) {
  EarlierRun();
  fs::create_directories(folder_ / "GRUPOST.DBF" / "dentro");
  fs::create_directory(folder_ / kPreviousFolder);
  Put(std::string(kPreviousFolder) + "/tablas.txt", "AULAT\n");
  Put(std::string(kPreviousFolder) + "/AULAT.DBF", "older");
  const Snapshot before = Take();
  {
    Workspace w = Workspace::Staged(folder_);
    StagedRun(w);  // the old tables go aside and CURSOST comes in before GRUPOST fails
    w.Create({"GRUPOST", {{"ABREV", FieldType::Text, 3}}}).Close();
    try {
      w.Commit();
      FAIL();
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), "No se puede colocar la tabla GRUPOST en la carpeta de trabajo");
      // The table as the person knows it, never a path inside the staging folder.
      EXPECT_EQ(e.context().file, (folder_ / "GRUPOST.DBF").string());
    }
    EXPECT_EQ(TakeOutsideStaging(), before);
  }
  EXPECT_EQ(Take(), before);
}

// A run killed in the middle of a commit leaves its staging folder part way: the
// old files aside (with the list of their tables), perhaps some new ones in place,
// perhaps the previous set moved out. The next run puts the folder back as it was
// before that commit instead of throwing the old tables away with the leftover.
TEST_F(WorkspaceTest, AClaimUndoesACommitThatWasKilledHalfWay) {
  struct Case {
    const char* name;
    bool previous_moved_out;
    std::vector<std::string> aside;  // old files already moved aside
    std::vector<std::string> in;     // new files already in place (the marker is written)
  };
  const std::vector<std::string> kAllOld = {"AULAT.DBF", "PERIODOS.DBF", "PERIODOS.MDX",
                                            "cursost.dbf"};
  const Case cases[] = {
      {"before anything moved", false, {}, {}},
      {"after the previous set moved out", true, {}, {}},
      {"while the old files went aside", true, {"AULAT.DBF", "PERIODOS.DBF"}, {}},
      {"while the new files came in", true, kAllOld, {"PERIODOS.DBF"}},
      {"before the old files became the previous set",
       true,
       kAllOld,
       {"CURSOST.DBF", "PERIODOS.DBF"}},
  };
  // The list of the change, as this version writes it and as earlier ones did.
  for (const char* list : {"AULAT sustituida\nCURSOST sustituida\nPERIODOS sustituida\n",
                           "AULAT\nCURSOST\nPERIODOS\n"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + list);
      tt::testing::TempFolder temp;
      const fs::path folder = temp.path();
      EarlierRunIn(folder);
      fs::create_directory(folder / kPreviousFolder);
      std::ofstream(folder / kPreviousFolder / "PROFT.DBF") << "older";
      std::ofstream(folder / kPreviousFolder / "tablas.txt") << "PROFT\n";
      const fs::path staging = folder / ".transtesmora-k1ll3d";
      fs::create_directories(staging / "aside");
      std::ofstream(staging / "aside" / "tablas.txt") << list;
      std::ofstream(staging / "CURSOST.DBF") << "new";
      std::ofstream(staging / "PERIODOS.DBF") << "new";
      const Snapshot before = TakeIn(folder, {".transtesmora-k1ll3d"});

      if (c.previous_moved_out) fs::rename(folder / kPreviousFolder, staging / "replaced");
      for (const std::string& name : c.aside) fs::rename(folder / name, staging / "aside" / name);
      if (!c.in.empty()) std::ofstream(staging / "entering") << "";
      for (const std::string& name : c.in) fs::rename(staging / name, folder / name);

      Workspace run = Workspace::Direct(folder, FolderClaim::Run);
      Snapshot after = TakeIn(folder, {});
      after.erase(kLockFile);
      EXPECT_EQ(after, before);
      // What the claim put right is said, for the run's report.
      ASSERT_FALSE(run.repairs().empty());
      EXPECT_EQ(run.repairs().back(),
                "Se ha quitado la carpeta provisional .transtesmora-k1ll3d, que dejó un trabajo "
                "interrumpido.");
      if (!c.aside.empty()) {
        EXPECT_EQ(run.repairs().front().rfind("Se ha deshecho el cambio de tablas", 0), 0u)
            << run.repairs().front();
      }
    }
}

// A killed change whose list cannot be read cannot be undone safely: its staging
// folder stays, with the old files in it, and the claim says so.
TEST_F(WorkspaceTest, AKilledChangeWithADamagedListIsLeftForAPerson) {
  EarlierRun();
  const fs::path staging = folder_ / ".transtesmora-d4mag3";
  fs::create_directories(staging / "aside");
  fs::rename(folder_ / "AULAT.DBF", staging / "aside" / "AULAT.DBF");
  std::ofstream(staging / "aside" / "tablas.txt") << "SOLUC sustituida\n";
  std::ofstream(staging / "entering") << "";
  const Snapshot before = Take();
  Workspace run = Workspace::Direct(folder_, FolderClaim::Run);
  Snapshot after = Take();
  after.erase(kLockFile);
  EXPECT_EQ(after, before);
  ASSERT_EQ(run.repairs().size(), 1u);
  EXPECT_EQ(run.repairs()[0].rfind("Queda la carpeta provisional .transtesmora-d4mag3 de un "
                                   "trabajo interrumpido, que no se puede deshacer (",
                                   0),
            0u)
      << run.repairs()[0];
}

// Only a staging folder that no live run owns is a leftover: a run that shares no
// folder lock with this one (it did not claim the folder, or an edition that
// cannot see this lock) keeps its own.
TEST_F(WorkspaceTest, AClaimLeavesTheStagingFolderOfALiveRun) {
  EarlierRun();
  Workspace live = Workspace::Staged(folder_);
  StagedRun(live);
  const fs::path staging = live.PathOf("PERIODOS")->parent_path();
  {
    Workspace run = Workspace::Direct(folder_, FolderClaim::Run);
    EXPECT_TRUE(run.repairs().empty());
  }
  EXPECT_TRUE(fs::exists(staging / "PERIODOS.DBF"));
  live.Commit();
  EXPECT_EQ(FirstValue(live, "PERIODOS", "CURSOANNO"), "2024");
}

// Writers put their bytes in ".NAME.<digits>.tmp" beside the file first; a killed
// one leaves it behind. The report's and the tables' go with the next claim; a
// live writer's, and what is no temporary of ours, stay.
TEST_F(WorkspaceTest, AClaimRemovesTheTemporariesOfKilledWriters) {
  EarlierRun();
  Put(".transtesmora-informe.txt.123.tmp", "half a report");
  Put(".CURSOST2.DBF.4567.tmp", "half a table");
  Put(".notas.txt.1.tmp", "not ours");
  Put(".PROFT.DBF.x1.tmp", "not a temporary");
  AtomicFileWriter live(folder_ / "PROFT.DBF");
  live.Append("being written");
  std::vector<std::string> temporaries;
  for (const auto& [name, bytes] : Take())
    if (name.ends_with(".tmp")) temporaries.push_back(name);
  ASSERT_EQ(temporaries.size(), 5u);

  Workspace run = Workspace::Direct(folder_, FolderClaim::Run);
  std::vector<std::string> left;
  for (const auto& [name, bytes] : Take())
    if (name.ends_with(".tmp")) left.push_back(name);
  EXPECT_EQ(left.size(), 3u);
  EXPECT_FALSE(fs::exists(folder_ / ".transtesmora-informe.txt.123.tmp"));
  EXPECT_FALSE(fs::exists(folder_ / ".CURSOST2.DBF.4567.tmp"));
  EXPECT_EQ(run.repairs(),
            (std::vector<std::string>{
                "Se ha quitado el archivo provisional .CURSOST2.DBF.4567.tmp, que dejó un "
                "trabajo interrumpido.",
                "Se ha quitado el archivo provisional .transtesmora-informe.txt.123.tmp, que "
                "dejó un trabajo interrumpido."}));
}

TEST_F(WorkspaceTest, TheReplacedTablesAreKeptAndCanBeRestoredBackAndForth) {
  EarlierRun();
  try {
    RestorePreviousTables(folder_);
    FAIL();
  } catch (const RunError& e) {
    EXPECT_EQ(e.message(), "No hay tablas anteriores que restaurar en la carpeta de trabajo " +
                               folder_.string());
  }
  auto [old_tables, nothing] = TakeTablesAndPrevious();
  EXPECT_TRUE(nothing.empty());
  {
    Workspace w = Workspace::Staged(folder_, FolderClaim::Run);
    StagedRun(w);
    w.Create({"DIASHORAST", {{"X", FieldType::Text, 1}}}).Close();  // a table the folder lacked
    w.Commit();
  }
  auto [new_tables, previous] = TakeTablesAndPrevious();
  EXPECT_EQ(previous, (Snapshot{{"AULAT.DBF", old_tables["AULAT.DBF"]},
                                {"PERIODOS.DBF", old_tables["PERIODOS.DBF"]},
                                {"PERIODOS.MDX", "index"},
                                {"cursost.dbf", old_tables["cursost.dbf"]},
                                {"tablas.txt",
                                 "AULAT sustituida\nCURSOST sustituida\nPERIODOS sustituida\n"
                                 "DIASHORAST añadida\n"}}));

  RestoredTables first = RestorePreviousTables(folder_);
  EXPECT_EQ(first.restored, (std::vector<std::string>{"AULAT", "CURSOST", "PERIODOS"}));
  EXPECT_EQ(first.removed, (std::vector<std::string>{"DIASHORAST"}));
  auto [restored, kept] = TakeTablesAndPrevious();
  EXPECT_EQ(restored, old_tables);  // DIASHORAST, which the commit added, is set aside
  EXPECT_TRUE(kept.count("DIASHORAST.DBF"));
  EXPECT_EQ(kept["tablas.txt"],
            "CURSOST sustituida\nDIASHORAST sustituida\nPERIODOS sustituida\nAULAT añadida\n");

  RestoredTables second = RestorePreviousTables(folder_);
  EXPECT_EQ(second.restored, (std::vector<std::string>{"CURSOST", "DIASHORAST", "PERIODOS"}));
  EXPECT_EQ(second.removed, (std::vector<std::string>{"AULAT"}));
  EXPECT_EQ(TakeTablesAndPrevious(), std::make_pair(new_tables, previous));
}

// The previous set is what its folder holds; the list only says which tables the
// export added. A list or a set that does not fit stops the restore before
// anything moves, and nothing is lost.
TEST_F(WorkspaceTest, ARestoreTrustsNothingItsListSays) {
  const std::string anterior = std::string(kPreviousFolder) + "/";
  const std::string all_replaced =
      "AULAT sustituida\nCURSOST sustituida\nPERIODOS sustituida\nDIASHORAST añadida\n";
  struct Case {
    const char* name;
    std::string list;                  // the list's bytes; nullptr-like "-" for no list at all
    std::vector<std::string> removed;  // files taken out of the previous set
    std::vector<std::pair<std::string, std::string>> added;  // files put into it
    const char* message;                                     // how the message starts
  };
  const Case cases[] = {
      {"random bytes",
       std::string("\x8f\x01PK\0\xff\xfe garbage\n", 16),
       {},
       {},
       "La lista de tablas "},
      {"a line of another form", "AULAT sustituida\nrm -rf /\n", {}, {}, "La lista de tablas "},
      {"one name, the others unlisted", "AULAT sustituida\n", {}, {}, "La carpeta "},
      {"an unknown name", all_replaced + "CONTABILIDAD añadida\n", {}, {}, "La lista de tablas "},
      {"SOLUC", all_replaced + "SOLUC añadida\n", {}, {}, "La lista de tablas "},
      {"a name twice", all_replaced + "AULAT añadida\n", {}, {}, "La lista de tablas "},
      {"a table missing from the set", all_replaced, {"AULAT.DBF"}, {}, "Falta la tabla AULAT"},
      {"an added table that is in the set",
       all_replaced,
       {},
       {{"DIASHORAST.DBF", "older"}},
       "La carpeta "},
      {"a file that is no table", all_replaced, {}, {{"SOLUC.DBF", "timetable"}}, "La carpeta "},
      {"no list", "-", {}, {}, "Falta la lista de tablas"},
      {"an earlier version's list naming one table", "AULAT\n", {}, {}, "La carpeta "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::testing::TempFolder temp;
    const fs::path folder = temp.path();
    EarlierRunIn(folder);
    {
      Workspace w = Workspace::Staged(folder, FolderClaim::Run);
      StagedRun(w);
      w.Create({"DIASHORAST", {{"X", FieldType::Text, 1}}}).Close();
      w.Commit();
    }
    const fs::path list = folder / kPreviousFolder / "tablas.txt";
    if (c.list == "-")
      fs::remove(list);
    else
      std::ofstream(list, std::ios::binary) << c.list;
    for (const std::string& file : c.removed) fs::remove(folder / kPreviousFolder / file);
    for (const auto& [file, bytes] : c.added)
      std::ofstream(folder / kPreviousFolder / file, std::ios::binary) << bytes;
    const Snapshot before = TakeIn(folder, {});
    try {
      RestorePreviousTables(folder);
      ADD_FAILURE() << "restored";
    } catch (const RunError& e) {
      EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << e.message();
      EXPECT_TRUE(e.message().ends_with("No se ha cambiado nada en la carpeta de trabajo."))
          << e.message();
    }
    Snapshot after = TakeIn(folder, {});
    after.erase(kLockFile);
    Snapshot expected = before;
    expected.erase(kLockFile);
    EXPECT_EQ(after, expected);
  }
}

// Lists written before the list said which tables were added name every table of
// the change: those without files in the set were added.
TEST_F(WorkspaceTest, AnEarlierVersionsListStillRestores) {
  EarlierRun();
  auto [old_tables, nothing] = TakeTablesAndPrevious();
  {
    Workspace w = Workspace::Staged(folder_, FolderClaim::Run);
    StagedRun(w);
    w.Create({"DIASHORAST", {{"X", FieldType::Text, 1}}}).Close();
    w.Commit();
  }
  Put(std::string(kPreviousFolder) + "/tablas.txt",
      "AULAT\r\nCURSOST\r\nPERIODOS\r\nDIASHORAST\r\n");
  const RestoredTables restored = RestorePreviousTables(folder_);
  EXPECT_EQ(restored.restored, (std::vector<std::string>{"AULAT", "CURSOST", "PERIODOS"}));
  EXPECT_EQ(restored.removed, (std::vector<std::string>{"DIASHORAST"}));
  Snapshot tables = TakeTablesAndPrevious().first;
  tables.erase(kLockFile);
  EXPECT_EQ(tables, old_tables);
}

#ifndef _WIN32
// A program that has a table open without any lock of ours (a Wine program, whose
// share modes Linux does not see, or any other) keeps the change out: the folder
// stays as it was and the message names the table and the program.
TEST_F(WorkspaceTest, ATableOpenInAnotherProgramIsNeverReplaced) {
  EarlierRun();
  {
    Workspace w = Workspace::Staged(folder_, FolderClaim::Run);
    StagedRun(w);
    w.Commit();
  }
  const std::string in_use = "La tabla PERIODOS está en uso por otro programa (sleep)";
  for (const char* held : {"PERIODOS.DBF", "PERIODOS.MDX"}) {
    SCOPED_TRACE(held);
    if (!fs::exists(folder_ / held)) Put(held, "index");
    const Snapshot start = Take();
    tt::testing::OpenElsewhere other(folder_ / held);
    ASSERT_TRUE(other.ok());
    try {
      Workspace w = Workspace::Staged(folder_, FolderClaim::Run);
      StagedRun(w);
      ADD_FAILURE() << "the run got as far as its commit";
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), in_use);
    }
    try {
      RestorePreviousTables(folder_);
      ADD_FAILURE() << "restored";
    } catch (const RunError& e) {
      EXPECT_EQ(e.message(), in_use);
    }
    EXPECT_EQ(Take(), start);
  }
}

// The lock file of a folder is ours alone: a pipe, a link or a folder in its place
// is refused at once, and nothing is created through a link.
TEST_F(WorkspaceTest, ALockFileThatIsNoPlainFileIsRefused) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& lock, const fs::path& outside);
  };
  const Case cases[] = {
      {"pipe", [](const fs::path& lock, const fs::path&) { mkfifo(lock.c_str(), 0644); }},
      {"dangling link",
       [](const fs::path& lock, const fs::path& outside) {
         fs::create_symlink(outside / "creado", lock);
       }},
      {"link to a file",
       [](const fs::path& lock, const fs::path& outside) {
         std::ofstream(outside / "creado") << "x";
         fs::create_symlink(outside / "creado", lock);
       }},
      {"folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::testing::TempFolder temp, outside;
    c.make(temp / kLockFile, outside.path());
    const Snapshot before = TakeIn(outside.path(), {});
    for (FolderClaim claim : {FolderClaim::Run, FolderClaim::Reading}) {
      try {
        Workspace::Direct(temp.path(), claim);
        ADD_FAILURE() << "claimed";
      } catch (const RunError& e) {
        EXPECT_EQ(e.message(),
                  "No se puede abrir el archivo transtesmora.lock: no es un archivo normal "
                  "(bórrelo o cámbielo de nombre)");
      }
    }
    EXPECT_EQ(TakeIn(outside.path(), {}), before);
  }
}

// A folder that cannot be written cannot hold the lock: a run that writes there
// stops saying why, one that only reads goes on without it.
TEST_F(WorkspaceTest, AReadOnlyFolderIsReadWithoutTheLock) {
  EarlierRun();
  fs::permissions(folder_,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::optional<std::string> seen = tt::testing::RunWithoutRoot([&] {
    std::string text;
    try {
      Workspace::Staged(folder_, FolderClaim::Run);
      text += "run claimed\n";
    } catch (const RunError& e) {
      text += e.message() + "\n";
    }
    const Workspace reading = Workspace::Direct(folder_, FolderClaim::Reading);
    text += reading.unlocked() ? "reading unlocked\n" : "reading locked\n";
    return text;
  });
  fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(*seen, "No se puede escribir en la carpeta de trabajo " + folder_.string() +
                       ": hace falta para reservarla (transtesmora.lock)\nreading unlocked\n");
  EXPECT_FALSE(fs::exists(folder_ / kLockFile));
  const Workspace writable = Workspace::Direct(folder_, FolderClaim::Reading);
  EXPECT_FALSE(writable.unlocked());
}

// A run of an earlier version, which locks the folder in a way this one does not
// see, still has the lock file open the whole time: that keeps a run out too.
TEST_F(WorkspaceTest, ALockFileKeptOpenElsewhereKeepsARunOut) {
  { Workspace::Direct(folder_, FolderClaim::Run); }
  tt::testing::OpenElsewhere earlier(folder_ / kLockFile);
  ASSERT_TRUE(earlier.ok());
  try {
    Workspace::Staged(folder_, FolderClaim::Run);
    FAIL() << "claimed";
  } catch (const RunError& e) {
    EXPECT_EQ(e.message(), "La carpeta de trabajo " + folder_.string() +
                               " está en uso por otra exportación o importación (sleep)");
  }
}
#endif

}  // namespace
}  // namespace tt
