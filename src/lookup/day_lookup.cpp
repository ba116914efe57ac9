#include "lookup/day_lookup.h"

#include <array>
#include <stdexcept>

namespace mirvel::lookup {
namespace {

// Writes `value` as `width` zero-padded digits; no locale is consulted.
void AppendDigits(std::string& out, unsigned value, int width) {
  std::array<char, 4> digits{};
  for (int i = width - 1; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits.data(), static_cast<std::size_t>(width));
}

constexpr std::string_view kQueryHead = "select * from hdrl where gn='";
constexpr std::string_view kQueryTail = "';";

constexpr std::string_view kSourceHead =
    "provider=microsoft.jet.oledb.4.0;password='';user id=admin;data source=";
constexpr std::string_view kSourceTail =
    ".\\data\\mirvel.dat;persist security info=true;jet oledb:database password=";

}  // namespace

std::string DayKey(std::chrono::year_month_day date) {
  const int year = static_cast<int>(date.year());
  if (!date.ok() || year < 0 || year > 9999)
    throw std::out_of_range(
        "No day key for a date outside the years 0000 to 9999 or not in the calendar");
  std::string key;
  key.reserve(10);
  AppendDigits(key, static_cast<unsigned>(year), 4);
  key += '-';
  AppendDigits(key, static_cast<unsigned>(date.month()), 2);
  key += '-';
  AppendDigits(key, static_cast<unsigned>(date.day()), 2);
  return key;
}

void ConfigureStore(platform::TADOConnection& connection, std::string_view programDir) {
  std::string settings;
  settings.reserve(kSourceHead.size() + programDir.size() + kSourceTail.size());
  settings.append(kSourceHead).append(programDir).append(kSourceTail);
  connection.ConnectionString = std::move(settings);
}

TDayEntry ReadDayEntry(platform::TADOQuery& query, const std::string& key) {
  query.SQL.Clear();
  std::string line;
  line.reserve(kQueryHead.size() + key.size() + kQueryTail.size());
  line.append(kQueryHead).append(key).append(kQueryTail);
  query.SQL.Append(line);
  query.Open();

  // Read in this order, so a missing column's message names the first missing one.
  TDayEntry entry;
  for (const Column column : almanac::kReadOrder)
    almanac::valueOf(entry, column) = query.FieldByName(almanac::keyOf(column)).AsString();
  return entry;
}

void ShowDayEntry(const TDayEntry& entry, ResultBoxes& boxes) {
  for (const Column column : almanac::kShowOrder)
    boxes.ShowText(column, almanac::valueOf(entry, column));
}

void LookupDay(platform::TADOQuery& query, std::chrono::year_month_day date, ResultBoxes& boxes) {
  const TDayEntry entry = ReadDayEntry(query, DayKey(date));
  ShowDayEntry(entry, boxes);
}

}  // namespace mirvel::lookup
