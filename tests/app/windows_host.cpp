// The timetabling program's side of host mode on Windows: a plain Win32 window
// starts the desktop program with its handle, as the host does, and checks through
// window messages what the program did with it. Screenshots cannot tell: a child
// window of another process does not draw under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The result file as a timetabler's installation has it: the host's own sections
// around ours, a comment, Windows line endings.
constexpr const char* kIniBefore =
    "[Tempolix]\r\nCarpeta=C:\\KTEMP\r\n\r\n[Transformadores]\r\nTransformado=7\r\n"
    "; nota del centro\r\n[Ventana]\r\nAncho=800\r\n";
constexpr const char* kIniAfter =
    "[Tempolix]\r\nCarpeta=C:\\KTEMP\r\n\r\n[Transformadores]\r\nTransformado=0\r\n"
    "; nota del centro\r\n[Ventana]\r\nAncho=800\r\n";

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lets this thread's windows answer the messages the program sends them.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

struct ChildSearch {
  DWORD process;
  HWND found;
};

BOOL CALLBACK TakeChildOf(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ChildSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process) return TRUE;
  search->found = window;
  return FALSE;
}

// The first child window of `host` that belongs to `process`, once it is shown.
HWND WaitForChild(HWND host, DWORD process, HANDLE running) {
  const auto deadline = Clock::now() + std::chrono::seconds(90);
  while (Clock::now() < deadline) {
    Pump();
    ChildSearch search{process, nullptr};
    EnumChildWindows(host, TakeChildOf, reinterpret_cast<LPARAM>(&search));
    // Placed and shown: the program attaches its window before it shows it.
    if (search.found != nullptr && IsWindowVisible(search.found)) return search.found;
    if (WaitForSingleObject(running, 0) == WAIT_OBJECT_0) return nullptr;  // it ended
    Sleep(50);
  }
  return nullptr;
}

struct TopSearch {
  DWORD process;
  HWND skip;
  HWND found;
};

BOOL CALLBACK TakeTopLevelOf(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TopSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || window == search->skip || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The first shown top-level window of `process` (a box of the program), once there.
HWND WaitForBox(DWORD process, HANDLE running) {
  const auto deadline = Clock::now() + std::chrono::seconds(90);
  while (Clock::now() < deadline) {
    Pump();
    TopSearch search{process, nullptr, nullptr};
    EnumWindows(TakeTopLevelOf, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (WaitForSingleObject(running, 0) == WAIT_OBJECT_0) return nullptr;
    Sleep(50);
  }
  return nullptr;
}

// Where `window` stands among the top-level windows, from the top; -1 if nowhere.
int ZPlace(HWND window) {
  int place = 0;
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT), ++place)
    if (w == window) return place;
  return -1;
}

class WindowsHost : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    folder_ = fs::path(temp) / ("tt-anfitrion-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The program writes its result beside its executable: run a copy.
    program_ = folder_ / "TransTesmoraPlanif.exe";
    fs::copy_file(fs::path(TT_APP_EXE), program_);
    std::ofstream(folder_ / "Tempolix.ini", std::ios::binary) << kIniBefore;

    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"TtAnfitrionPrueba";
    RegisterClassW(&type);
    host_ = CreateWindowExW(0, type.lpszClassName, L"Anfitrión de prueba",
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 40, 800, 500, nullptr, nullptr,
                            type.hInstance, nullptr);
    ASSERT_NE(host_, nullptr);
  }

  void TearDown() override {
    if (process_.hProcess != nullptr) {
      if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    if (host_ != nullptr && IsWindow(host_)) DestroyWindow(host_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Starts the program as the host does: "<program> exportar <handle in hex>".
  bool Start(const char* job) {
    std::wostringstream line;
    line << L'"' << program_.wstring() << L"\" " << job << L' ' << std::hex
         << reinterpret_cast<std::uintptr_t>(host_);
    std::wstring command = line.str();
    STARTUPINFOW start{};
    start.cb = sizeof start;
    return CreateProcessW(program_.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder_.c_str(), &start, &process_) != 0;
  }

  fs::path folder_;
  fs::path program_;
  HWND host_ = nullptr;
  PROCESS_INFORMATION process_{};
};

TEST_F(WindowsHost, TheProgramLivesInTheHostWindowAndEndsWithIt) {
  ASSERT_TRUE(Start("exportar")) << "error " << GetLastError();
  const HWND child = WaitForChild(host_, process_.dwProcessId, process_.hProcess);
  ASSERT_NE(child, nullptr) << "no window of the program became a child of the host";
  wchar_t type[128] = L"";
  GetClassNameW(child, type, 128);
  SCOPED_TRACE(fs::path(type).string());

  EXPECT_EQ(GetAncestor(child, GA_PARENT), host_);
  const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD) << std::hex << style;
  EXPECT_FALSE(style & WS_CAPTION) << "no title bar: " << std::hex << style;
  EXPECT_FALSE(style & WS_THICKFRAME) << "no sizing border: " << std::hex << style;
  RECT placed{};
  GetWindowRect(child, &placed);
  POINT corner{placed.left, placed.top};
  ScreenToClient(host_, &corner);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  EXPECT_GT(placed.right - placed.left, 0);
  EXPECT_EQ(WaitForSingleObject(process_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the program waits for the timetabler";

  DestroyWindow(host_);
  host_ = nullptr;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (WaitForSingleObject(process_.hProcess, 100) == WAIT_TIMEOUT && Clock::now() < deadline)
    Pump();
  ASSERT_EQ(WaitForSingleObject(process_.hProcess, 0), static_cast<DWORD>(WAIT_OBJECT_0))
      << "the program did not end with its host window";
  DWORD code = 1;
  GetExitCodeProcess(process_.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(Slurp(folder_ / "Tempolix.ini"), kIniAfter);
}

// The program's boxes belong to the host's window: a click on the host while one
// is up brings the host forward and the box with it, above it, where the
// timetabler still sees it (a box behind the host looks like a program that hangs).
TEST_F(WindowsHost, ABoxStaysAboveTheHostWhenTheHostIsActivated) {
  ASSERT_TRUE(Start("exportar")) << "error " << GetLastError();
  ASSERT_NE(WaitForChild(host_, process_.dwProcessId, process_.hProcess), nullptr);
  // The export's first message.
  const HWND box = WaitForBox(process_.dwProcessId, process_.hProcess);
  ASSERT_NE(box, nullptr) << "the program showed no box";
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (GetWindow(box, GW_OWNER) != host_ && Clock::now() < deadline) {
    Pump();
    Sleep(20);
  }
  EXPECT_EQ(GetWindow(box, GW_OWNER), host_) << "the host's window owns the box";

  // As a click on the host's title does: forward, active, on top.
  SetForegroundWindow(host_);
  SetActiveWindow(host_);
  SetWindowPos(host_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  for (int i = 0; i < 20; ++i) {
    Pump();
    Sleep(25);
  }
  EXPECT_TRUE(IsWindowVisible(box));
  const int box_place = ZPlace(box);
  const int host_place = ZPlace(host_);
  ASSERT_GE(box_place, 0);
  ASSERT_GE(host_place, 0);
  EXPECT_LT(box_place, host_place) << "the box is above the host";
}

// A job killed half way, here while its first message waits for the person,
// leaves "not done" for the host: the result file says so from the job's start.
TEST_F(WindowsHost, AJobKilledHalfWayLeavesZero) {
  ASSERT_TRUE(Start("exportar")) << "error " << GetLastError();
  ASSERT_NE(WaitForChild(host_, process_.dwProcessId, process_.hProcess), nullptr);
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (Slurp(folder_ / "Tempolix.ini") != kIniAfter && Clock::now() < deadline) {
    Pump();
    Sleep(50);
  }
  ASSERT_EQ(WaitForSingleObject(process_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the program waits at its first message";
  TerminateProcess(process_.hProcess, 1);
  WaitForSingleObject(process_.hProcess, 10000);
  EXPECT_EQ(Slurp(folder_ / "Tempolix.ini"), kIniAfter);
}

}  // namespace
