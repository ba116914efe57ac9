// Another program working the real mirvel.exe through its standard controls,
// as a screen reader or an automation tool would:
//   window_probe.exe <mirvel.exe> <today's day key> [<file>]
// starts the program, waits for its mapped window "Mirvel", reads today's
// entry, sets the date selector to 2011-02-10 (DTM_SETSYSTEMTIME into the
// program's memory), clicks 查询 (BM_CLICK) and reads that day's row from the
// edit controls, each found by the label before it; then (once <file> exists,
// when one is named: the screenshot has been taken) closes the window and
// waits for the program to end. The rows expected are read from the program's
// data/mirvel.dat with SQLite. Ends with "N passed, M failed".
#include <windows.h>
// <commctrl.h> after <windows.h>.
#include <commctrl.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

int passed = 0, failed = 0;

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr,
                      nullptr);
  return out;
}

std::string Text(HWND window) {
  wchar_t text[4096] = {};
  SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return Utf8(text);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  ++(ok ? passed : failed);
}

void CheckEqual(const std::string& seen, const std::string& expected, const std::string& what) {
  Check(seen == expected, what + " is \"" + seen + "\"" +
                              (seen == expected ? "" : ", expected \"" + expected + "\""));
}

// The eleven values of the day `key` from the almanac file, by column.
std::map<std::string, std::string> ReadRow(const std::string& file, const std::string& key) {
  std::map<std::string, std::string> row;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return row;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "select * from hdrl where gn = ?", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(statement) == SQLITE_ROW)
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      row[sqlite3_column_name(statement, i)] = value ? value : "";
    }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return row;
}

struct Controls {
  HWND picker = nullptr;
  HWND query = nullptr;
  std::map<std::string, HWND> boxes;  // by the text of the label before each
};

// Walks the window's controls in their order: a label names the edit after it.
void Collect(HWND parent, Controls& found) {
  std::string label;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = ClassOf(child);
    if (kind == L"Static") {
      label = Text(child);
    } else if (kind == L"Edit") {
      found.boxes[label] = child;
    } else if (kind == DATETIMEPICK_CLASSW) {
      found.picker = child;
    } else if (kind == L"Button" && Text(child) == "查询") {
      found.query = child;
    } else if (GetWindow(child, GW_CHILD)) {
      Collect(child, found);
    }
  }
}

// The labels of the boxes with the column each shows.
const std::vector<std::pair<std::string, std::string>> kLabels = {
    {"公历：", "gn"},       {"农历：", "nn"},    {"五行：", "wuhang"},   {"冲煞：", "cong"},
    {"胎神占方：", "tszf"}, {"岁次：", "suici"}, {"彭祖百忌：", "pzbj"}, {"凶神宜忌：", "xsyq"},
    {"吉神宜趋：", "jsyq"}, {"宜：", "yi"},      {"忌：", "ji"}};

void CheckDay(const Controls& controls, const std::map<std::string, std::string>& row,
              const std::string& day) {
  Check(row.size() == 11, "the almanac file has a row for " + day);
  for (const auto& [label, column] : kLabels) {
    const auto box = controls.boxes.find(label);
    if (box == controls.boxes.end()) {
      Check(false, "a box after the label " + label);
      continue;
    }
    const auto value = row.find(column);
    CheckEqual(Text(box->second), value == row.end() ? "" : value->second,
               day + ": the box after " + label);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: window_probe <mirvel.exe> <today's key> [<file>]\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const std::string today = Utf8(argv[2]);
  const std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
  const std::string dataFile = Utf8(folder) + "data/mirvel.dat";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &process)) {
    Check(false, "mirvel.exe starts");
    std::printf("%d passed, %d failed\n", passed, failed);
    return 1;
  }
  WaitForInputIdle(process.hProcess, 20000);
  HWND form = nullptr;
  for (int i = 0; i < 400 && !(form && IsWindowVisible(form)); ++i) {
    form = FindWindowW(L"MirvelForm", nullptr);
    Sleep(50);
  }
  Check(form && IsWindowVisible(form), "the window is mapped");
  if (form) {
    CheckEqual(Text(form), "Mirvel", "the window's title");
    Controls controls;
    Collect(form, controls);
    Check(controls.picker && controls.query && controls.boxes.size() == 11,
          "the date selector, 查询 and eleven labelled boxes are there");
    CheckDay(controls, ReadRow(dataFile, today), "today " + today);

    // The date goes into the program's own memory, where the selector reads it.
    SYSTEMTIME date{};
    date.wYear = 2011;
    date.wMonth = 2;
    date.wDay = 10;
    date.wDayOfWeek = 4;
    void* remote = VirtualAllocEx(process.hProcess, nullptr, sizeof date, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    WriteProcessMemory(process.hProcess, remote, &date, sizeof date, nullptr);
    SendMessageW(controls.picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(remote));
    SYSTEMTIME shown{};
    SendMessageW(controls.picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process.hProcess, remote, &shown, sizeof shown, nullptr);
    VirtualFreeEx(process.hProcess, remote, 0, MEM_RELEASE);
    Check(shown.wYear == 2011 && shown.wMonth == 2 && shown.wDay == 10,
          "the date selector holds 2011-02-10");
    SendMessageW(controls.query, BM_CLICK, 0, 0);
    CheckDay(controls, ReadRow(dataFile, "2011-02-10"), "2011-02-10");

    if (argc == 4)
      for (int i = 0; i < 600 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    PostMessageW(form, WM_CLOSE, 0, 0);
  }
  const bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
  Check(ended, "the program ends when its window is closed");
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  Check(ended && status == 0, "its exit status is 0");
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
