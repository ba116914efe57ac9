// The data components themselves: reading the query text and the connection
// string, and the life of a query's result.
#include "lookup/day_lookup.h"
#include "platform/data/backend.h"
#include "platform/data/database.h"
#include "store_fixture.h"

namespace mirvel::testing {
namespace {

using platform::DatabaseError;
using platform::ParseSelectWhere;
using platform::SelectWhere;
using platform::TADOConnection;
using platform::TADOQuery;

TEST(QueryText, TheOneShapeIsReadAndAnythingElseRefused) {
  struct Case {
    const char* sql;
    std::optional<SelectWhere> read;
  };
  const Case cases[] = {
      {"select * from hdrl where gn='2011-02-10';", SelectWhere{"hdrl", "gn", "2011-02-10"}},
      {"select * from hdrl where gn='2011-02-10';\n", SelectWhere{"hdrl", "gn", "2011-02-10"}},
      {"  SELECT *\r\nFROM hdrl\tWHERE gn = '2011-02-10'  ",
       SelectWhere{"hdrl", "gn", "2011-02-10"}},
      {"select*from hdrl where gn='';", SelectWhere{"hdrl", "gn", ""}},
      {"select * from hdrl where gn='it''s';", SelectWhere{"hdrl", "gn", "it's"}},
      {"select * from hdrl where gn='a;b -- c';", SelectWhere{"hdrl", "gn", "a;b -- c"}},
      {"select * from hdrl where gn='x' or '1'='1';", std::nullopt},
      {"select * from hdrl where gn='x'; drop table hdrl; --';", std::nullopt},
      {"select * from hdrl where gn='x';;", std::nullopt},
      {"select * from hdrl where gn='unterminated;", std::nullopt},
      {"select * from hdrl where gn=2011;", std::nullopt},
      {"select gn from hdrl where gn='x';", std::nullopt},
      {"select * from hdrl;", std::nullopt},
      {"select * fromhdrl where gn='x';", std::nullopt},
      {"select * from \"hdrl\" where gn='x';", std::nullopt},
      {"delete from hdrl where gn='x';", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSelectWhere(c.sql), c.read) << c.sql;
}

TEST(ConnectionString, TheDataSourceBecomesAPathOfThisSystem) {
  struct Case {
    std::string settings;
    std::filesystem::path file;
  };
  const Case cases[] = {
      {"provider=x;data source=/opt/mirvel/.\\data\\mirvel.dat;persist security info=true",
       "/opt/mirvel/data/mirvel.dat"},
      {"Data Source = /a b/c.dat ;user id=admin", "/a b/c.dat"},
      {"DATA SOURCE='/q/d.dat'", "/q/d.dat"},
      {"data source=rel\\dir\\f.dat", "rel/dir/f.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::DataSourceOf(c.settings), c.file) << c.settings;
  for (const char* none :
       {"", "provider=x;user id=admin", "data source=;user id=admin", "data sources=/x"}) {
    EXPECT_THROW(platform::DataSourceOf(none), DatabaseError) << none;
  }
}

class Components : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteSqliteFixture(
        dir.dataFile(),
        {"hdrl", {"gn", "Nn"}, {{"2011-02-10", "正月初八"}, {"2011-02-11", std::nullopt}}});
    lookup::ConfigureStore(connection, dir.programDir());
  }
  void Select(const std::string& key) {
    query.SQL.Clear();
    query.SQL.Append("select * from hdrl where gn='" + key + "';");
    query.Open();
  }
  TempProgramDir dir;
  TADOConnection connection;
  TADOQuery query{"ADOQuery1", connection};
};

TEST_F(Components, ConfiguringOpensNothingAndTheFirstQueryOpens) {
  EXPECT_FALSE(connection.Connected());
  Select("2011-02-10");
  EXPECT_TRUE(connection.Connected());
  EXPECT_TRUE(query.Active());
}

TEST_F(Components, FieldsReadTheCurrentRowByNameInAnyCase) {
  Select("2011-02-10");
  EXPECT_FALSE(query.IsEmpty());
  EXPECT_EQ(query.FieldByName("nn").AsString(), "正月初八");
  EXPECT_EQ(query.FieldByName("NN").AsString(), "正月初八");
  EXPECT_EQ(query.FieldByName("GN").AsString(), "2011-02-10");
  Select("2011-02-11");
  EXPECT_TRUE(query.FieldByName("nn").IsNull());
  EXPECT_EQ(query.FieldByName("nn").AsString(), "");
  Select("1999-01-01");
  EXPECT_TRUE(query.IsEmpty());
  EXPECT_EQ(query.FieldByName("gn").AsString(), "");
  try {
    query.FieldByName("cong");
    ADD_FAILURE() << "no failure";
  } catch (const DatabaseError& e) {
    EXPECT_STREQ(e.what(), "ADOQuery1: Field 'cong' not found");
  }
}

TEST_F(Components, ChangingTheTextClosesTheResult) {
  EXPECT_THROW(query.FieldByName("gn"), DatabaseError);
  Select("2011-02-10");
  query.SQL.Clear();
  EXPECT_FALSE(query.Active());
  EXPECT_THROW(query.FieldByName("gn"), DatabaseError);
  query.SQL.Append("select * from hdrl where gn='2011-02-10';");
  query.Open();
  query.SQL.Append("-- one more line");
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(query.SQL.Text(), "select * from hdrl where gn='2011-02-10';\n-- one more line\n");
}

TEST_F(Components, AnotherShapeOfQueryFailsNamingTheComponent) {
  TADOQuery other("ADOQuery7", connection);
  other.SQL.Append("update hdrl set nn='x';");
  try {
    other.Open();
    ADD_FAILURE() << "no failure";
  } catch (const DatabaseError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("ADOQuery7: ", 0), 0u) << e.what();
  }
  EXPECT_FALSE(other.Active());
}

}  // namespace
}  // namespace mirvel::testing
