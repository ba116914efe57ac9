// Prints, for each of the 720 (month branch, day stem-branch) pairs, one day
// of 1900–2100 on which the pair occurs, with the spirits that the reference
// library lunar-javascript gives for it (public interface only):
//   month branch <TAB> day stem-branch <TAB> yyyy-mm-dd <TAB> auspicious <TAB> inauspicious
// The day is taken from the 3rd to the 11th day of its almanac month, away
// from the terms, so that the library's month and ours cannot differ.
import { createRequire } from 'module';

const require = createRequire(import.meta.url);
const { Solar } = require('lunar-javascript');

const found = new Map();
let solar = Solar.fromYmd(1900, 1, 1);
const last = Solar.fromYmd(2100, 12, 31);
while (found.size < 720 && !solar.isAfter(last)) {
  const lunar = solar.getLunar();
  const key = lunar.getMonthZhiExact() + lunar.getDayInGanZhi();
  if (!found.has(key)) {
    const sinceTerm = solar.subtract(lunar.getPrevJie(true).getSolar());
    const toTerm = lunar.getNextJie(true).getSolar().subtract(solar);
    if (sinceTerm >= 2 && sinceTerm <= 10 && toTerm >= 3) {
      found.set(key, [lunar.getMonthZhiExact(), lunar.getDayInGanZhi(), solar.toYmd(),
                      lunar.getDayJiShen().join(' '), lunar.getDayXiongSha().join(' ')].join('\t'));
    }
  }
  solar = solar.next(1);
}
for (const line of found.values()) console.log(line);
