// The wrapping of a tooltip's text: at spaces, two columns to a Chinese
// character, a word longer than a line broken between characters.
#include <gtest/gtest.h>

#include "platform/ui/text.h"

namespace {

struct WrapCase {
  const char* name;
  const char* text;
  int columns;
  const char* wrapped;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapText, BreaksIntoLinesOfAtMostTheColumns) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(mirvel::platform::WrapText(c.text, c.columns), c.wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapText,
    ::testing::Values(WrapCase{"Fits", "祭祀 祈福", 10, "祭祀 祈福"},
                      WrapCase{"ChineseCountsTwoColumns", "祭祀 祈福 求嗣", 9, "祭祀 祈福\n求嗣"},
                      WrapCase{"AsciiCountsOne", "ab cd ef", 5, "ab cd\nef"},
                      WrapCase{"LongWordBrokenBetweenCharacters", "上册受封上表章", 6,
                               "上册受\n封上表\n章"},
                      WrapCase{"LongWordAfterShortOnes", "ab 上册受封", 4, "ab\n上册\n受封"},
                      WrapCase{"LinesKept", "宜\n忌 祭祀", 20, "宜\n忌 祭祀"},
                      WrapCase{"Empty", "", 10, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextColumns, WideCharactersCountTwo) {
  EXPECT_EQ(mirvel::platform::TextColumns("2011-02-10"), 10);
  EXPECT_EQ(mirvel::platform::TextColumns("农历：初八"), 10);
  EXPECT_EQ(mirvel::platform::TextColumns("冲虎(庚寅)"), 10);
}

}  // namespace
