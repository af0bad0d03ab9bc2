// A Windows program for the test of both editions on one working folder: holds
// a table open as the timetabler does, sharing reading only (no one may write
// it), until a file appears. Under Wine, Linux does not see that share mode.
//   tt_wine_table_holder TABLE SIGNAL_FILE
// Prints "abierta" once the table is open and read; exit code 0 after letting
// go, 1 when the table cannot be opened, 2 for wrong use.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  HANDLE table = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (table == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "no se puede abrir %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  char header[32];
  DWORD read = 0;
  ReadFile(table, header, sizeof header, &read, nullptr);
  std::printf("abierta\n");
  std::fflush(stdout);
  for (int waited = 0; waited < 6000 && GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES;
       ++waited)
    Sleep(50);
  CloseHandle(table);
  return 0;
}
