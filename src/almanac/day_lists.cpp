#include "almanac/day_lists.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "almanac/activity_judge.h"
#include "almanac/pillars.h"
#include "almanac/spirit_placement.h"

namespace mirvel::almanac {

namespace {

// The months that ask whether their principal term has passed: 戌 (霜降) and 寅 (雨水).
constexpr BranchSet kMonthsAskingPrincipalTerm = branchesIn("戌寅");

DayContext contextOf(Day day, const DayFacts& facts) {
  // Only the months of 霜降 (戌) and 雨水 (寅) ask whether their principal
  // term has passed; both lie within one Gregorian year.
  bool afterPrincipal = false;
  if (kMonthsAskingPrincipalTerm.contains(facts.month)) {
    const int year = static_cast<int>(std::chrono::year_month_day{day}.year());
    afterPrincipal = day >= termDay(year, SolarTerm::principalOf(facts.month));
  }
  return {spiritsOn(facts), facts.month, facts.day, afterPrincipal};
}

// The lists follow from what the judgement reads alone, and the 73,414 days
// of 1900–2100 hold under 9,000 distinct such inputs: each is judged and
// formatted once per thread, kept by (month branch, day stem-branch, season)
// with the few spirit sets the date-dependent spirits make of that cell.
struct Judged {
  std::array<std::uint64_t, SpiritSet::kWords> spirits;
  DayLists lists;
};

}  // namespace

DayLists dayLists(Day day) {
  const DayFacts facts = factsOf(day);
  const DayContext context = contextOf(day, facts);
  const auto spirits = context.spirits.words();
  // By month branch, day stem-branch, and whether the month's principal term has come.
  using Cells = ByCycle<Branch, ByCycle<StemBranch, std::array<std::vector<Judged>, 2>>>;
  thread_local const std::unique_ptr<Cells> cells = std::make_unique<Cells>();
  std::vector<Judged>& cell =
      (*cells)[context.month][context.day][context.afterPrincipalTerm ? 1 : 0];
  for (const Judged& known : cell)
    if (known.spirits == spirits) return known.lists;
  const Judgement j = judgeDay(context);
  cell.push_back({spirits, DayLists{spiritNames(context.spirits, Nature::inauspicious),
                                    spiritNames(context.spirits, Nature::auspicious),
                                    suitableText(j), avoidText(j)}});
  return cell.back().lists;
}

std::string explainDay(Day day) {
  const DayFacts facts = factsOf(day);
  const DayContext context = contextOf(day, facts);
  const Judgement j = judgeDay(context);
  std::string out;
  const std::chrono::year_month_day ymd{day};
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  // Whether the month's principal term (中气) has come; the judgement asks only
  // in the months of 霜降 and 雨水, the explanation tells it for every month.
  // The 子 month of the first days of 1900 began in December 1899, 冬至 passed.
  const AlmanacMonth month = almanacMonthOf(day);
  const int startYear = static_cast<int>(std::chrono::year_month_day{month.start}.year());
  const bool afterPrincipal =
      startYear < kFirstYear || day >= termDay(startYear, SolarTerm(month.term.index() + 1));
  out += std::string(date) + "  " + std::string(context.day.stem().name()) +
         std::string(context.day.branch().name()) + "日  " + std::string(context.month.name()) +
         "月" + (afterPrincipal ? "（中气后）" : "（中气前）") + "\n";
  out += "吉神: " + spiritNames(context.spirits, Nature::auspicious) + "\n";
  out += "凶神: " + spiritNames(context.spirits, Nature::inauspicious) + "\n";
  std::string unlisted;
  context.spirits.forEach([&](Spirit s) {
    if (infoOf(s).listed) return;
    if (!unlisted.empty()) unlisted += ' ';
    unlisted += infoOf(s).name;
  });
  out += "日值: " + unlisted + "\n";
  out += "等第: " + std::string(nameOf(j.grade));
  if (!j.decidedBy.empty()) out += "（" + std::string(j.decidedBy) + " 诸事皆忌）";
  out += "\n";
  out += "所忌之神 (卷十 宜忌):\n";
  for (const Verdict& v : j.verdicts) {
    out += "  " + std::string(v.who) + ": " + std::string(nameOf(v.outcome));
    if (v.grade != Grade::none) out += " [" + std::string(nameOf(v.grade)) + "]";
    out += " — " + std::string(v.rule) + "\n";
    if (!v.forbidden.empty()) out += "      忌 " + formatActivities(v.forbidden) + "\n";
    if (!v.unnoted.empty()) out += "      不注 " + formatActivities(v.unnoted) + "\n";
  }
  out += "各事 (卷十一 用事):\n";
  const SpiritSet& mask = context.spirits;
  for (int i = 0; i < kActivityCount; ++i) {
    const auto a = static_cast<Activity>(i);
    if (!j.favoured.contains(a) && !j.avoid.contains(a)) continue;
    std::string favour;
    (favouringSpirits(a) & mask).forEach([&](Spirit s) {
      favour += favour.empty() ? "" : " ";
      favour += infoOf(s).name;
    });
    if (favour.empty() && leadOf(a) != a) favour = "与" + std::string(nameOf(leadOf(a))) + "同";
    std::string against;
    for (const Verdict& v : j.verdicts) {
      if (!v.forbidden.contains(a)) continue;
      against += against.empty() ? "" : " ";
      against += v.who;
    }
    const char* result = j.suitable.contains(a) ? "宜" : j.avoid.contains(a) ? "忌" : "不注";
    out += "  " + std::string(nameOf(a)) + ": 宜[" + favour + "] 忌[" + against + "] → " + result +
           "\n";
  }
  out += "宜: " + suitableText(j) + "\n";
  out += "忌: " + avoidText(j) + "\n";
  return out;
}

}  // namespace mirvel::almanac
