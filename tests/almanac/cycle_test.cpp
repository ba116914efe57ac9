#include "almanac/cycle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace mirvel::almanac;

TEST(StemBranch, PairsAStemAndABranchOfTheSamePolarityInTheSixtyCycle) {
  std::string names;
  for (int i = 0; i < 60; ++i) {
    StemBranch sb(i);
    EXPECT_EQ(StemBranch::of(sb.stem(), sb.branch()), sb) << i;
  }
  StemBranch geng_yin = StemBranch::of(Stem(6), Branch(2));
  EXPECT_EQ(std::string(geng_yin.stem().name()) + std::string(geng_yin.branch().name()), "庚寅");
  EXPECT_EQ(geng_yin.index(), 26);
}

TEST(Cyclic, WrapsBothWays) {
  EXPECT_EQ(Branch(0).next(-1).name(), "亥");
  EXPECT_EQ(Branch(11).next().name(), "子");
  EXPECT_EQ(Branch(3).stepsTo(Branch(1)), 10);
  EXPECT_EQ(Stem(-1).name(), "癸");
}

TEST(SolarTerm, LongitudesAndMonthBranches) {
  EXPECT_EQ(SolarTerm::springEquinox().longitudeDegrees(), 0);
  EXPECT_EQ(SolarTerm::winterSolstice().longitudeDegrees(), 270);
  EXPECT_EQ(SolarTerm::springBegins().monthBranch().name(), "寅");
  EXPECT_EQ(SolarTerm::minorCold().monthBranch().name(), "丑");
  EXPECT_EQ(SolarTerm(22).name(), "大雪");
  EXPECT_EQ(SolarTerm(22).monthBranch().name(), "子");
  EXPECT_TRUE(SolarTerm(22).sectional());
  EXPECT_TRUE(SolarTerm::winterSolstice().principal());
}

TEST(Element, StemsAndTheOvercomingCycle) {
  EXPECT_EQ(Stem(0).element().name(), "木");
  EXPECT_EQ(Stem(9).element().name(), "水");
  EXPECT_EQ(Element::wood().overcomes().name(), "土");
  EXPECT_EQ(Element::metal().overcomes().name(), "木");
}

TEST(Names, EveryValueOfEachCycleIsFoundByItsName) {
  for (int i = 0; i < Stem::kSize; ++i) EXPECT_EQ(Stem::named(Stem(i).name()), Stem(i));
  for (int i = 0; i < Branch::kSize; ++i) EXPECT_EQ(Branch::named(Branch(i).name()), Branch(i));
  for (int i = 0; i < SolarTerm::kSize; ++i)
    EXPECT_EQ(SolarTerm::named(SolarTerm(i).name()), SolarTerm(i));
  for (int i = 0; i < Element::kSize; ++i) EXPECT_EQ(Element::named(Element(i).name()), Element(i));
  for (int i = 0; i < StemBranch::kSize; ++i) {
    const StemBranch p(i);
    EXPECT_EQ(StemBranch::named(std::string(p.stem().name()) + std::string(p.branch().name())), p);
  }
  static_assert(StemBranch::named("庚寅") == StemBranch(26));
  static_assert(SolarTerm::named("立春") == SolarTerm::springBegins());
}

TEST(Names, ANameOutsideItsCycleIsRefusedNotMissed) {
  const struct {
    const char* what;
    void (*read)();
  } cases[] = {
      {"a branch read as a stem", [] { Stem::named("子"); }},
      {"a stem read as a branch", [] { Branch::named("甲"); }},
      {"a yang stem with a yin branch", [] { StemBranch::named("甲丑"); }},
      {"half a pair", [] { StemBranch::named("甲"); }},
      {"a term misspelt", [] { SolarTerm::named("立春分"); }},
      {"a stem in a run of branches", [] { branchesIn("寅甲"); }},
      {"a stem in a run of stems that is not one", [] { stemsIn("丙丁戌"); }},
      {"an impossible pair in a list", [] { pillarsIn("甲子 乙子"); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.read(), std::invalid_argument) << c.what;
}

TEST(Names, RunsOfNamesReadAsTheBookWritesThem) {
  EXPECT_TRUE(stemsIn("").empty());
  EXPECT_EQ(branchesIn("辰戌丑未"), (BranchSet{Branch::named("辰"), Branch::named("戌"),
                                               Branch::named("丑"), Branch::named("未")}));
  const PillarSet days = pillarsIn("甲子乙丑 己卯");
  EXPECT_TRUE(days.contains(StemBranch::named("乙丑")));
  EXPECT_TRUE(days.contains(StemBranch::named("己卯")));
  EXPECT_FALSE(days.contains(StemBranch::named("丙寅")));
  constexpr auto sequence = branchSequence("午辰子寅");
  EXPECT_EQ(sequence[3], Branch::named("寅"));
}

TEST(Months, TablesRunFromTheFirstMonthTigerToTheTwelfthOx) {
  constexpr ByMonth<int> numbers{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
  EXPECT_EQ(numbers[Branch::named("寅")], 1);
  EXPECT_EQ(numbers[Branch::named("子")], 11);
  EXPECT_EQ(numbers[Branch::named("丑")], 12);
  constexpr BySeason<int> seasons{{1, 2, 3, 4}};
  EXPECT_EQ(seasons[Branch::named("辰")], 1);
  EXPECT_EQ(seasons[Branch::named("巳")], 2);
  EXPECT_EQ(seasons[Branch::named("丑")], 4);
  EXPECT_EQ(SolarTerm::principalOf(Branch::named("寅")).name(), "雨水");
  EXPECT_EQ(SolarTerm::principalOf(Branch::named("戌")).name(), "霜降");
  EXPECT_EQ(SolarTerm::principalOf(Branch::named("丑")).name(), "大寒");
  EXPECT_EQ(kSeasonStarts[2].name(), "立秋");
  EXPECT_EQ(kMidSeasons[3].name(), "冬至");
}
