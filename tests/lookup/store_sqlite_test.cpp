// The store cases on SQLite almanac files.
#include "store_cases.h"

namespace mirvel::testing {

INSTANTIATE_TEST_SUITE_P(
    Sqlite, StoreCases,
    ::testing::Values(
        FixtureFormat{"Sqlite", [](const std::filesystem::path& file,
                                   const FixtureTable& table) { WriteSqliteFixture(file, table); }},
        FixtureFormat{"SqliteIndexedKey",
                      [](const std::filesystem::path& file, const FixtureTable& table) {
                        WriteSqliteFixture(file, table, GnIndex::plain);
                      }}),
    FormatName);

}  // namespace mirvel::testing
