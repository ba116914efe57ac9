// Prints, for every day from argv[2] to argv[3] (yyyy-mm-dd), the activities
// the reference library lunar-javascript gives it (public interface only:
// Lunar.getDayYi() and Lunar.getDayJi()):
//   yyyy-mm-dd <TAB> yi names <TAB> ji names
import { createRequire } from 'module';

const require = createRequire(import.meta.url);
const { Solar } = require('lunar-javascript');

const [from, to] = process.argv.slice(2).map((text) => text.split('-').map(Number));
let solar = Solar.fromYmd(from[0], from[1], from[2]);
const last = Solar.fromYmd(to[0], to[1], to[2]);
const out = [];
while (!solar.isAfter(last)) {
  const lunar = solar.getLunar();
  out.push([solar.toYmd(), lunar.getDayYi().join(' '), lunar.getDayJi().join(' ')].join('\t'));
  solar = solar.next(1);
}
process.stdout.write(out.join('\n') + '\n');
