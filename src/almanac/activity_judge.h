// Judging a day's affairs: from the spirits present to the printed 宜 and 忌,
// by 卷十 宜忌 (each forbidding spirit's exceptions and the six grades) and
// the write-up rules of 铺注条例.
#pragma once

#include <string_view>
#include <vector>

#include "almanac/activity.h"
#include "almanac/activity_book.h"
#include "almanac/cycle.h"
#include "almanac/spirit_placement.h"

namespace mirvel::almanac {

// Everything the judgement of a day reads: its spirits, its month branch,
// its stem-branch (百忌日) and whether it lies on or after the principal term
// of its month (霜降后 for 畋猎, 雨水后 for 取鱼).
struct DayContext {
  SpiritSet spirits;
  Branch month;
  StemBranch day;
  bool afterPrincipalTerm = false;
  friend bool operator==(const DayContext&, const DayContext&) = default;
};

// What one forbidding spirit (or day stem/branch, or write-up rule) did.
struct Verdict {
  std::string_view who;  // the spirit's name, or e.g. 寅日
  Outcome outcome;
  Grade grade;            // the grade of the exception that decided, or Grade::none
  ActivitySet forbidden;  // printed as 忌 because of it
  ActivitySet unnoted;    // printed neither way because of it
  std::string_view rule;  // the book's words
};

struct Judgement {
  ActivitySet favoured;            // what the day's spirits favour (卷十一 宜)
  ActivitySet suitable;            // printed under 宜
  ActivitySet avoid;               // printed under 忌
  bool forbidsEverything = false;  // 忌 prints 诸事不宜
  bool freeDay = false;            // 诸事不忌 by the write-up rules' list of days
  // The grade that decided the day: the lowest grade of its meetings, or, where
  // a spirit forbids everything, that spirit's (最下 for the days 卷十 names
  // 诸事皆忌 whatever 德 they meet).
  Grade grade = Grade::none;
  std::string_view decidedBy;     // the spirit whose 诸事皆忌 prevails, if any
  std::vector<Verdict> verdicts;  // in the order of `Spirit`, then the day's taboos and rules
};

Judgement judgeDay(const DayContext& context);

// The spirit whose clauses of 卷十 decide for `s`: the head of the entry that
// names it (大时 for 咸池), or `s` itself.
Spirit ruledBy(Spirit s);

// The affairs the entry of 卷十 that names `s` forbids to it (往亡's for 气往亡).
ActivitySet entryForbids(Spirit s);

// The affair whose 宜 days `a` shares when no spirit favours it (卷十一: 疗目针刺
// 无宜日与疗病同也鼓铸苫盖无宜日与修造同也), or `a` itself.
Activity leadOf(Activity a);

// The spirits that favour an affair: those 卷十一 names, with every other name
// of their entries in 卷十.
SpiritSet favouringSpirits(Activity a);

// The texts of the yi and ji columns: names in the enum's order separated by
// one space, 诸事不宜 where nothing suits or everything is forbidden,
// 诸事不忌 where nothing is forbidden.
std::string suitableText(const Judgement& j);
std::string avoidText(const Judgement& j);

std::string_view nameOf(Grade grade);
std::string_view nameOf(Outcome outcome);

}  // namespace mirvel::almanac
