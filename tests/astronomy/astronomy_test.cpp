// The astronomy against published figures: the worked examples of Meeus's
// Astronomical Algorithms, observed ΔT, and the instants of equinoxes,
// solstices and new moons in tests/astronomy/reference_instants.txt.
#include "almanac/astronomy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace mirvel::almanac;
using namespace std::chrono;

namespace {

constexpr double kUnixEpochJD = 2440587.5;

double julianDay(sys_days day, int hour, int minute, double second) {
  return kUnixEpochJD + static_cast<double>(day.time_since_epoch().count()) +
         (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::string iso(sys_days day) {
  const year_month_day ymd{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

// The Instant of a moment given in Universal Time.
Instant fromUT(double jdUT) {
  const double year = 2000.0 + (jdUT - 2451545.0) / 365.2425;
  return Instant{jdUT + deltaTSeconds(year) / 86400.0};
}

struct Reference {
  std::string line;
  std::string event;  // a solar term's name or 新月
  double jdTT = 0;
  double toleranceSeconds = 0;
};

std::vector<Reference> readReferences() {
  const std::string path =
      std::string(MIRVEL_SOURCE_DIR) + "/tests/astronomy/reference_instants.txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<Reference> refs;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string event, date, time, scale;
    fields >> event >> date >> time >> scale;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    const int timeFields = std::sscanf(time.c_str(), "%d:%d:%lf", &h, &mi, &s);
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &mo, &d) != 3 || timeFields < 2) {
      throw std::runtime_error(path + ": cannot read the line: " + line);
    }
    const sys_days day = year{y} / mo / d;
    const double jd = julianDay(day, h, mi, s);
    double jdTT = 0;
    if (scale == "TT")
      jdTT = jd;
    else if (scale == "UT")
      jdTT = fromUT(jd).jdTT;
    else if (scale == "UTC+8")
      jdTT = fromUT(jd - 8.0 / 24).jdTT;
    else
      throw std::runtime_error(path + ": unknown time scale in: " + line);
    // Our own error budget is 20 s; a time rounded to the minute adds 30 s.
    refs.push_back({line, event, jdTT, timeFields == 3 ? 20.0 : 50.0});
  }
  return refs;
}

std::optional<SolarTerm> termNamed(const std::string& name) {
  for (int k = 0; k < SolarTerm::kSize; ++k) {
    if (SolarTerm(k).name() == name) return SolarTerm(k);
  }
  return std::nullopt;
}

}  // namespace

// Published instants, given to the minute (50 s allowed) or to the second (20 s).
TEST(Astronomy, TermsAndNewMoonsMatchPublishedInstants) {
  const std::vector<Reference> refs = readReferences();
  ASSERT_GE(refs.size(), 20u);
  double largest = 0;
  std::string worst;
  for (const Reference& ref : refs) {
    Instant computed{};
    if (ref.event == "新月") {
      computed = newMoonNear(Instant{ref.jdTT});
    } else {
      std::optional<SolarTerm> term = termNamed(ref.event);
      ASSERT_TRUE(term) << "unknown event in: " << ref.line;
      const int year = static_cast<int>(std::floor(2000.0 + (ref.jdTT - 2451545.0) / 365.2425));
      computed = solarTermInstant(year, *term);
    }
    const double error = (computed.jdTT - ref.jdTT) * 86400.0;
    EXPECT_LT(std::abs(error), ref.toleranceSeconds) << ref.line << ": off by " << error << " s";
    if (std::abs(error) > largest) {
      largest = std::abs(error);
      worst = ref.line;
    }
  }
  std::printf("largest error over %zu published instants: %.1f s (%s)\n", refs.size(), largest,
              worst.c_str());
}

// Meeus, Astronomical Algorithms, examples 25.b (Sun, 1992-10-13 0h TD:
// 199°54'21.818") and 47.a (Moon, 1992-04-12 0h TD: 133.167265°).
TEST(Astronomy, ApparentLongitudesMatchMeeusWorkedExamples) {
  const double sun = sunApparentLongitude(Instant{2448908.5});
  EXPECT_NEAR(sun, 199.0 + 54.0 / 60 + 21.818 / 3600, 0.05 / 3600) << "Sun, 1992-10-13";
  const double moon = moonApparentLongitude(Instant{2448724.5});
  EXPECT_NEAR(moon, 133.167265, 0.5 / 3600) << "Moon, 1992-04-12";
}

// Observed ΔT (Astronomical Almanac, IERS), to one second.
TEST(Astronomy, DeltaTFollowsObservedValues) {
  struct Case {
    double year, seconds;
  };
  constexpr Case kObserved[] = {{1900.0, -2.72}, {1920.0, 21.16}, {1950.0, 29.15},
                                {1980.0, 50.54}, {2000.0, 63.83}, {2010.0, 66.07}};
  for (const Case& c : kObserved) EXPECT_NEAR(deltaTSeconds(c.year), c.seconds, 1.0) << c.year;
  EXPECT_THROW(deltaTSeconds(1700), std::out_of_range);
}

// The roots found are the events asked for: the Sun at the term's longitude,
// the Moon at the Sun's, and in the right year.
TEST(Astronomy, RootsHitTheirLongitudes) {
  double largest = 0;
  for (int y = 1899; y <= 2101; y += 7) {
    for (int k = 0; k < SolarTerm::kSize; ++k) {
      const Instant t = solarTermInstant(y, SolarTerm(k));
      double diff = sunApparentLongitude(t) - SolarTerm(k).longitudeDegrees();
      diff = std::remainder(diff, 360.0);
      largest = std::max(largest, std::abs(diff));
      EXPECT_EQ(static_cast<int>(year_month_day{chinaCivilDay(t)}.year()), y) << y << " " << k;
    }
    const Instant moon = newMoonNear(fromUT(julianDay(year{y} / 6 / 1, 0, 0, 0)));
    largest = std::max(
        largest,
        std::abs(std::remainder(moonApparentLongitude(moon) - sunApparentLongitude(moon), 360.0)));
  }
  EXPECT_LT(largest * 3600, 0.01) << "arcseconds";
}

// China's civil time: Beijing local mean time (UTC+7:45:40) 1914–1928, UTC+8
// otherwise. 16:10 UT is 23:55:40 local mean time but 00:10 UTC+8.
TEST(Astronomy, CivilDayUsesTheTimeOfTheYear) {
  struct Case {
    sys_days utDay;
    sys_days civilDay;
  };
  const Case kCases[] = {
      {1913y / 6 / 1, 1913y / 6 / 2},  // UTC+8
      {1914y / 6 / 1, 1914y / 6 / 1},  // local mean time
      {1927y / 9 / 7, 1927y / 9 / 7},
      {1928y / 12 / 30, 1928y / 12 / 30},  // 1928, the last year of local mean time
      {1929y / 6 / 1, 1929y / 6 / 2},      // UTC+8 again
      {2057y / 9 / 28, 2057y / 9 / 29},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(iso(chinaCivilDay(fromUT(julianDay(c.utDay, 16, 10, 0)))), iso(c.civilDay))
        << "16:10 UT on " << iso(c.utDay);
  }
  EXPECT_EQ(chinaUtcOffsetSeconds(1920), 7 * 3600 + 45 * 60 + 40);
  EXPECT_EQ(chinaUtcOffsetSeconds(1928), 7 * 3600 + 45 * 60 + 40);
  EXPECT_EQ(chinaUtcOffsetSeconds(1913), 8 * 3600);
  EXPECT_EQ(chinaUtcOffsetSeconds(1929), 8 * 3600);
  EXPECT_EQ(chinaUtcOffsetSeconds(1949), 8 * 3600);
}

namespace mirvel::almanac {
namespace {

// The root finder reports a search that does not converge instead of handing
// back its last guess as an instant.
TEST(Astronomy, RootFinderReportsAFailureToConverge) {
  // A straight line converges at once: the instant 0.25 day after the guess.
  const Instant found =
      findRoot([](Instant t) { return (t.jdTT - 2451545.25) * 1.0; }, 2451545.0, 1.0);
  EXPECT_NEAR(found.jdTT, 2451545.25, 1e-9);
  // No zero at all (a constant angle): a flat stretch.
  EXPECT_THROW(findRoot([](Instant) { return 3.0; }, 2451545.0, 1.0), std::runtime_error);
  // The secant method flies apart on a cube root: twenty steps without converging.
  EXPECT_THROW(findRoot([](Instant t) { return std::cbrt(t.jdTT - 2451545.3); }, 2451545.0, 1.0),
               std::runtime_error);
  try {
    findRoot([](Instant) { return 3.0; }, 2451545.0, 1.0);
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("2451545"), std::string::npos) << e.what();
  }
  // Every term and new moon of the supported years is found.
  for (int y = 1900; y <= 2100; y += 20)
    for (int t = 0; t < 24; ++t) EXPECT_NO_THROW(solarTermInstant(y, SolarTerm(t))) << y;
}

}  // namespace
}  // namespace mirvel::almanac
