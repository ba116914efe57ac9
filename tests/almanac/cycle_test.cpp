#include "almanac/cycle.h"

#include <gtest/gtest.h>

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
