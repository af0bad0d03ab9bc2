// A second program for the test of both editions on one working folder: claims
// the folder as an export does, with a table in its staging folder, prints
// "reservada" and keeps the claim until a file appears; then lets go, changing
// nothing.
//   tt_folder_claimer FOLDER SIGNAL_FILE
// Exit code 0 after letting go, 1 when the claim was refused (the reason on the
// error stream), 2 for wrong use.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "exchange/error.h"
#include "exchange/path_text.h"
#include "exchange/program_start.h"
#include "exchange/table_layouts.h"
#include "exchange/workspace.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = tt::StartProgram(argc, argv);
  if (args.size() != 2) return 2;
  try {
    tt::Workspace run = tt::Workspace::Staged(tt::PathFromText(args[0]), tt::FolderClaim::Run);
    run.Create(tt::layouts::Periodos()).Close();
    std::cout << "reservada" << std::endl;
    const std::filesystem::path signal = tt::PathFromText(args[1]);
    // Long enough for any test; a claim never outlives a forgotten test by much.
    for (int waited = 0; waited < 6000 && !std::filesystem::exists(signal); ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
  } catch (const tt::RunError& e) {
    std::cerr << e.FullText() << std::endl;
    return 1;
  }
}
