// The window's behaviour on the widget set this program is built with (Qt on
// Linux, Win32 under wine): layout, tab chain and first focus, menu, today at
// start-up, 查询, failed lookups and their error boxes, the pages opened, and
// the tooltip of a box whose text does not fit. The clock is pinned; the
// almanac files are made with SQLite.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "links/publisher_links.h"
#include "platform/ui/application.h"
#include "platform/ui/clock.h"
#include "window/Form1Layout.h"
#include "window/Unit1.h"
#include "window_driver.h"

namespace fs = std::filesystem;
using namespace std::chrono;
using mirvel::platform::TApplication;
using mirvel::platform::TControlKind;
using mirvel::testing::Driver;

namespace {

const std::vector<std::string> kColumns = {"gn",   "nn",   "wuhang", "cong", "tszf", "suici",
                                           "pzbj", "xsyq", "jsyq",   "yi",   "ji"};
// Each result box with the column it shows.
const std::vector<std::pair<std::string, std::string>> kBoxColumns = {
    {"Editgn", "gn"},     {"Editnn", "nn"},       {"Editwuxing", "wuhang"}, {"Editcong", "cong"},
    {"Edittszf", "tszf"}, {"Editsuici", "suici"}, {"Editpzbj", "pzbj"},     {"Editxsyj", "xsyq"},
    {"Editjsyq", "jsyq"}, {"Edityi", "yi"},       {"Editji", "ji"}};

using Row = std::vector<std::optional<std::string>>;

std::string SampleValue(const std::string& column, const std::string& key) {
  return column == "gn" ? key : column + " " + key + " 值";
}

Row SampleRow(const std::string& key) {
  Row row;
  for (const std::string& column : kColumns) row.emplace_back(SampleValue(column, key));
  return row;
}

void WriteAlmanac(const fs::path& file, const std::vector<std::string>& columns,
                  const std::vector<Row>& rows) {
  fs::create_directories(file.parent_path());
  fs::remove(file);
  sqlite3* db = nullptr;
  if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK)
    throw std::runtime_error("cannot make " + file.string());
  std::string create = "create table hdrl (", insert = "insert into hdrl values (";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    create += (i ? ", " : "") + columns[i] + " text";
    insert += i ? ", ?" : "?";
  }
  sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &statement, nullptr);
  for (const Row& row : rows) {
    sqlite3_reset(statement);
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (row[i])
        sqlite3_bind_text(statement, int(i) + 1, row[i]->c_str(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(statement, int(i) + 1);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error("insert failed");
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

std::string Page(std::string_view path) { return mirvel::links::PageAddress(path); }

constexpr year_month_day kToday = 2011y / February / 10d;

class WindowBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial = 0;
    dir_ = fs::temp_directory_path() /
           ("mirvel-window-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" +
            std::to_string(serial++));
    fs::create_directories(dir_);
    app_ = std::make_unique<TApplication>(Driver().WidgetSet(), (dir_ / "Mirvel.test").string());
    app_->SetShellOpener([this](mirvel::platform::TForm*, std::string_view address) {
      opened_.emplace_back(address);
      return true;
    });
  }
  void TearDown() override {
    Driver().StopWatching();
    app_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path DataFile() const { return dir_ / "data" / "mirvel.dat"; }
  void WriteSampleDays(Row extra = {}) {
    Row nullLunar = SampleRow("2011-02-12");
    nullLunar[1] = std::nullopt;
    std::vector<Row> rows = {SampleRow("2011-02-09"), SampleRow("2011-02-10"),
                             SampleRow("2011-02-11"), nullLunar};
    if (!extra.empty()) rows.push_back(extra);
    WriteAlmanac(DataFile(), kColumns, rows);
  }
  std::unique_ptr<TForm1> MakeForm() { return std::make_unique<TForm1>(*app_, clock_); }
  std::string BoxText(TForm1& form, const std::string& name) {
    return Driver().Text(form.Find<mirvel::platform::TEdit>(name));
  }

  fs::path dir_;
  std::unique_ptr<TApplication> app_;
  std::vector<std::string> opened_;
  // Just before midnight: the key and the selector must still name the same day.
  const mirvel::platform::TFixedClock clock_{local_days{kToday} + 23h + 59min + 59s + 999ms};
};

// Every control of the layout table, as the native window has it.
TEST_F(WindowBehaviour, LayoutOfEveryControl) {
  WriteAlmanac(DataFile(), kColumns, {});
  Driver().WatchErrorBoxes(nullptr);
  const auto form = MakeForm();
  EXPECT_EQ(Driver().ErrorBoxes().size(), 0u);
  EXPECT_EQ(Driver().Title(*form), "Mirvel");
  for (const auto& row : mirvel::window::kForm1Layout) {
    SCOPED_TRACE(std::string(row.Name));
    const mirvel::platform::TControl* control = form->FindControl(row.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Kind(), row.Kind);
    const mirvel::platform::TWinControl& parent =
        row.Parent == "Form1" ? *form : form->Find<mirvel::platform::TWinControl>(row.Parent);
    EXPECT_TRUE(Driver().ParentIs(*control, parent));
    EXPECT_EQ(Driver().Bounds(*control), row.Bounds);
    if (row.Kind == TControlKind::Label || row.Kind == TControlKind::Button ||
        row.Kind == TControlKind::Edit) {
      EXPECT_EQ(Driver().Text(*control), row.Caption);
    }
  }
}

// The window opens with the focus in the date selector; Tab walks the
// selector, 查询, the eleven boxes and 结婚吉日, then comes round again.
TEST_F(WindowBehaviour, TabChainFromTheDateSelector) {
  WriteSampleDays();
  const auto form = MakeForm();
  Driver().Show(*form);
  EXPECT_EQ(Driver().Focused(*form), "DateTimePicker1");
  const std::vector<std::string> expected = {
      "Button1",  "Editgn",   "Editnn",   "Editwuxing", "Editcong", "Edittszf", "Editsuici",
      "Editpzbj", "Editxsyj", "Editjsyq", "Edityi",     "Editji",   "Button2",  "DateTimePicker1"};
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Driver().PressTab(*form, false);
    walked.push_back(Driver().Focused(*form));
  }
  EXPECT_EQ(walked, expected);
  Driver().PressTab(*form, true);
  EXPECT_EQ(Driver().Focused(*form), "Button2");
}

struct SizeCase {
  const char* name;
  int width, height;
  bool scrolls;
  const char* from;  // Tab from this control
  const char* to;    // reaches this one, which comes into view
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class WindowSize : public WindowBehaviour, public ::testing::WithParamInterface<SizeCase> {};

// The controls keep their places whatever the window's size; a window smaller
// than they are scrolls, and Tab brings the control it reaches into view.
TEST_P(WindowSize, ControlsStayAndTheWindowScrolls) {
  const SizeCase& c = GetParam();
  WriteSampleDays();
  const auto form = MakeForm();
  Driver().Show(*form);
  Driver().Resize(*form, c.width, c.height);
  EXPECT_EQ(Driver().Scrollable(*form), c.scrolls);
  for (const char* name : {"Button2", "Panel1", "Editji", "Label12"}) {
    const auto& row =
        *std::find_if(mirvel::window::kForm1Layout.begin(), mirvel::window::kForm1Layout.end(),
                      [&](const auto& r) { return r.Name == name; });
    EXPECT_EQ(Driver().Bounds(*form->FindControl(name)), row.Bounds) << name;
  }
  form->FindControl(c.from)->SetFocus();
  Driver().PressTab(*form, false);
  EXPECT_EQ(Driver().Focused(*form), c.to);
  EXPECT_TRUE(Driver().InView(*form->FindControl(c.to)));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowSize,
    ::testing::Values(SizeCase{"AsLaidOut", 591, 375, false, "Editji", "Button2"},
                      SizeCase{"Larger", 900, 600, false, "Editji", "Button2"},
                      SizeCase{"Narrower", 300, 375, true, "Editji", "Button2"},
                      SizeCase{"Lower", 591, 150, true, "Edityi", "Editji"}),
    [](const auto& test) { return std::string(test.param.name); });

// Three entries on the bar: two one-item popups and a command of its own.
TEST_F(WindowBehaviour, MenuBar) {
  WriteSampleDays();
  const auto form = MakeForm();
  const std::vector<mirvel::testing::NativeMenuEntry> expected = {
      {"免费算命", true, {"八字测算"}}, {"星座运程", true, {"今日运程"}}, {"周公解梦", false, {}}};
  EXPECT_EQ(Driver().Menu(*form), expected);
}

// Start-up shows the clock's day in the selector and the boxes, each box its column.
TEST_F(WindowBehaviour, StartupShowsToday) {
  WriteSampleDays();
  Driver().WatchErrorBoxes(nullptr);
  const auto form = MakeForm();
  EXPECT_EQ(Driver().ErrorBoxes().size(), 0u);
  EXPECT_EQ(Driver().Date(*form->DateTimePicker1), kToday);
  for (const auto& [box, column] : kBoxColumns)
    EXPECT_EQ(BoxText(*form, box), SampleValue(column, "2011-02-10")) << box;
}

struct QueryCase {
  const char* name;
  year_month_day date;
  const char* key;  // of the row shown; null: no row, every box empty
  bool lunarNull;
};

void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

class WindowQuery : public WindowBehaviour, public ::testing::WithParamInterface<QueryCase> {};

// 查询 shows the selector's day, replacing what the boxes held, typed text included.
TEST_P(WindowQuery, ShowsTheChosenDay) {
  const QueryCase& c = GetParam();
  WriteSampleDays();
  Driver().WatchErrorBoxes(nullptr);
  const auto form = MakeForm();
  Driver().Show(*form);
  Driver().Type(*form->Editnn, "typed by the user");
  Driver().PickDate(*form->DateTimePicker1, c.date);
  EXPECT_EQ(BoxText(*form, "Editnn"), SampleValue("nn", "2011-02-10") + "typed by the user");
  Driver().Click(*form->Button1);
  for (const auto& [box, column] : kBoxColumns) {
    std::string expected;
    if (c.key && !(c.lunarNull && column == "nn")) expected = SampleValue(column, c.key);
    EXPECT_EQ(BoxText(*form, box), expected) << box;
  }
  EXPECT_EQ(Driver().Date(*form->DateTimePicker1), c.date);
  EXPECT_EQ(Driver().ErrorBoxes().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Days, WindowQuery,
    ::testing::Values(QueryCase{"DayWithARow", 2011y / February / 11d, "2011-02-11", false},
                      QueryCase{"TheSameDayAgain", kToday, "2011-02-10", false},
                      QueryCase{"LunarDateNull", 2011y / February / 12d, "2011-02-12", true},
                      QueryCase{"DayWithoutARow", 2011y / March / 1d, nullptr, false}),
    [](const auto& test) { return std::string(test.param.name); });

struct FailureCase {
  const char* name;
  std::vector<std::string> columns;  // empty: no almanac file at all
  const char* message;               // the box's text; null: it names the file
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class WindowFailure : public WindowBehaviour, public ::testing::WithParamInterface<FailureCase> {};

// A failing start-up shows its box before the window, which then opens with
// empty boxes and the clock's day; every 查询 fails again with a box of its
// own and leaves the boxes and the selector as they were.
TEST_P(WindowFailure, BoxBeforeTheWindowAndNothingChanged) {
  const FailureCase& c = GetParam();
  if (!c.columns.empty()) {
    Row row;
    for (const std::string& column : c.columns)
      row.emplace_back(column == "gn" ? "2011-02-10" : column);
    WriteAlmanac(DataFile(), c.columns, {row});
  }
  Driver().WatchErrorBoxes(nullptr);
  auto form = MakeForm();
  auto boxes = Driver().ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const mirvel::testing::SeenErrorBox first = boxes[0];
  EXPECT_EQ(first.title, "Mirvel");
  EXPECT_TRUE(first.errorIcon);
  EXPECT_EQ(first.buttons.size(), 1u);
  EXPECT_TRUE(first.modal);
  EXPECT_FALSE(Driver().Visible(*form));
  if (c.message)
    EXPECT_EQ(first.text, c.message);
  else
    EXPECT_TRUE(first.text.find("mirvel.dat") != std::string::npos && first.text.back() == '.')
        << first.text;

  Driver().StopWatching();
  Driver().WatchErrorBoxes(form.get());
  Driver().Show(*form);
  EXPECT_EQ(Driver().Date(*form->DateTimePicker1), kToday);
  for (const auto& [box, column] : kBoxColumns) EXPECT_EQ(BoxText(*form, box), "") << box;
  for (const auto& [box, column] : kBoxColumns)
    form->Find<mirvel::platform::TEdit>(box).SetText("before " + box);
  Driver().PickDate(*form->DateTimePicker1, 2011y / February / 11d);
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    Driver().Click(*form->Button1);
    boxes = Driver().ErrorBoxes();
    ASSERT_EQ(boxes.size(), attempt);
    EXPECT_EQ(boxes.back().text, first.text);
    EXPECT_TRUE(boxes.back().formVisible);
    for (const auto& [box, column] : kBoxColumns) EXPECT_EQ(BoxText(*form, box), "before " + box);
    EXPECT_EQ(Driver().Date(*form->DateTimePicker1), 2011y / February / 11d);
    EXPECT_TRUE(Driver().Visible(*form));
  }
  // Closing still opens the wedding-days page, once.
  Driver().CloseAsUser(*form);
  EXPECT_EQ(opened_, std::vector<std::string>{Page(mirvel::links::WeddingDaysPage)});
}

INSTANTIATE_TEST_SUITE_P(Failures, WindowFailure,
                         ::testing::Values(FailureCase{"NoAlmanacFile", {}, nullptr},
                                           FailureCase{"LastColumnReadMissing",
                                                       {"gn", "nn", "wuhang", "cong", "tszf",
                                                        "suici", "pzbj", "xsyq", "jsyq", "yi"},
                                                       "ADOQuery1: Field 'ji' not found."},
                                           FailureCase{"CongAndYiMissingNamesCong",
                                                       {"gn", "nn", "wuhang", "tszf", "suici",
                                                        "pzbj", "xsyq", "jsyq", "ji"},
                                                       "ADOQuery1: Field 'cong' not found."}),
                         [](const auto& test) { return std::string(test.param.name); });

// The menu commands and 结婚吉日 each open their page once; closing the window
// opens the wedding-days page and the window goes.
TEST_F(WindowBehaviour, PagesOfTheCommandsAndOfClosing) {
  WriteSampleDays();
  const auto form = MakeForm();
  Driver().Show(*form);
  Driver().Choose(*form, *form->N4);
  Driver().Choose(*form, *form->N5);
  Driver().Choose(*form, *form->N3);
  Driver().Click(*form->Button2);
  EXPECT_EQ(opened_, (std::vector<std::string>{
                         Page(mirvel::links::BaziPage), Page(mirvel::links::HoroscopePage),
                         Page(mirvel::links::DreamPage), Page(mirvel::links::WeddingDaysPage)}));
  opened_.clear();
  Driver().CloseAsUser(*form);
  EXPECT_EQ(opened_, std::vector<std::string>{Page(mirvel::links::WeddingDaysPage)});
  EXPECT_FALSE(Driver().Visible(*form));
}

// A box whose text does not fit shows the whole text, wrapped, as its
// tooltip; the tooltip follows the text after each lookup.
TEST_F(WindowBehaviour, TooltipOfALongList) {
  std::string names;
  for (int i = 0; i < 40; ++i) names += (i ? " " : "") + std::string("祭祀") + std::to_string(i);
  Row longDay = SampleRow("2011-02-13");
  longDay[10] = names;  // ji
  WriteSampleDays(longDay);
  const auto form = MakeForm();
  Driver().Show(*form);
  EXPECT_EQ(Driver().Hint(*form->Editji), "");
  Driver().PickDate(*form->DateTimePicker1, 2011y / February / 13d);
  Driver().Click(*form->Button1);
  const std::string hint = Driver().Hint(*form->Editji);
  ASSERT_NE(hint.find('\n'), std::string::npos) << hint;
  std::string unwrapped = hint;
  for (char& c : unwrapped)
    if (c == '\n') c = ' ';
  EXPECT_EQ(unwrapped, names);
  EXPECT_EQ(Driver().Hint(*form->Editgn), "");  // "2011-02-13" fits
  Driver().PickDate(*form->DateTimePicker1, kToday);
  Driver().Click(*form->Button1);
  EXPECT_EQ(Driver().Hint(*form->Editji), "");
}

}  // namespace
