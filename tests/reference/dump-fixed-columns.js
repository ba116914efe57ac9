// Prints, for every day of the Gregorian years FROM..TO (default 1900..2100),
// the seven fixed almanac columns as an established almanac library gives them
// (lunar-javascript, pinned in package.json), in Mirvel's formats, one TSV row
// a day: gn nn wuhang cong tszf suici pzbj. Only the library's public methods
// are used. Run `npm ci` in this folder first.
'use strict';

let Solar;
try {
  ({ Solar } = require('lunar-javascript'));
} catch (error) {
  process.stderr.write(
    `dump-fixed-columns: lunar-javascript is not installed in ${__dirname}/node_modules; ` +
      `run "npm ci --prefix ${__dirname}" (scripts/test does)\n`);
  process.exit(3);
}

const from = Number(process.argv[2] || 1900);
const to = Number(process.argv[3] || 2100);
const pad = (n) => String(n).padStart(2, '0');

const lines = [];
for (let date = new Date(Date.UTC(from, 0, 1)); date.getUTCFullYear() <= to; date.setUTCDate(date.getUTCDate() + 1)) {
  const y = date.getUTCFullYear();
  const m = date.getUTCMonth() + 1;
  const d = date.getUTCDate();
  const lunar = Solar.fromYmd(y, m, d).getLunar();
  lines.push([
    `${y}-${pad(m)}-${pad(d)}`,
    `${lunar.getYearInChinese()}年${lunar.getMonthInChinese()}月${lunar.getDayInChinese()}`,
    `${lunar.getDayNaYin()} ${lunar.getZhiXing()}执位`,
    `冲${lunar.getDayChongShengXiao()}(${lunar.getDayChongGan()}${lunar.getDayChong()})煞${lunar.getDaySha()}`,
    lunar.getDayPositionTai(),
    `${lunar.getYearInGanZhiByLiChun()}年 ${lunar.getMonthInGanZhi()}月 ${lunar.getDayInGanZhi()}日`,
    `${lunar.getPengZuGan()} ${lunar.getPengZuZhi()}`,
  ].join('\t'));
  if (lines.length >= 4096) {
    process.stdout.write(lines.join('\n') + '\n');
    lines.length = 0;
  }
}
if (lines.length) process.stdout.write(lines.join('\n') + '\n');
