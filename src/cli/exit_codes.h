// Exit statuses of the batch tool; listed in --help. A retired value is never reused.
#pragma once

namespace tt::cli {

enum ExitCode : int {
  kExitOk = 0,      // the job completed ("Proceso finalizado")
  kExitFailed = 1,  // the job did not complete: a file missing, bad data, abandoned
  kExitUsage = 2,   // the command line is wrong
};

}  // namespace tt::cli
