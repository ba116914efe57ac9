// The day lookup: a date becomes a key, the key a row of the almanac store,
// the row the eleven result boxes of the main window.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "almanac/columns.h"
#include "platform/data/database.h"

namespace mirvel::lookup {

// The eleven columns of a day's row that the program shows (almanac/columns.h).
using almanac::Column;

// The eleven text values of one day's row; NULL and a missing row read as empty text.
struct TDayEntry {
  std::string gn, nn, wuhang, cong, tszf, suici, pzbj, xsyq, jsyq, yi, ji;
  friend bool operator==(const TDayEntry&, const TDayEntry&) = default;
};

// The ten-character key of a day's row, "yyyy-mm-dd", whatever the locale.
std::string DayKey(std::chrono::year_month_day date);

// Builds the connection settings for the almanac file below `programDir`
// (which ends in a directory separator) and sets them on `connection`. Opens nothing.
void ConfigureStore(platform::TADOConnection& connection, std::string_view programDir);

// The first row whose gn equals `key`; eleven empty values when there is none.
// The columns are read in almanac::kReadOrder.
// Throws platform::DatabaseError when the file cannot be opened or a column is missing.
TDayEntry ReadDayEntry(platform::TADOQuery& query, const std::string& key);

// Where the values of a day are shown: one box per column.
class ResultBoxes {
 public:
  virtual ~ResultBoxes() = default;
  virtual void ShowText(Column column, const std::string& text) = 0;
};

// Puts the eleven values into their boxes, each box's whole text replaced, in
// almanac::kShowOrder.
void ShowDayEntry(const TDayEntry& entry, ResultBoxes& boxes);

// Reads the day's entry and shows it; on failure nothing is shown and the failure propagates.
void LookupDay(platform::TADOQuery& query, std::chrono::year_month_day date, ResultBoxes& boxes);

}  // namespace mirvel::lookup
