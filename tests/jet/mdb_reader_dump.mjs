// Prints what the npm package mdb-reader, a Jet reader independent of libmdb,
// reads from Jet files: for each FILE, the names of its user tables and the
// columns and rows of TABLE in table order. One node for many files keeps the
// tests fast.
//
//   node mdb_reader_dump.mjs FILE TABLE [FILE TABLE]...
//
// Output, one record a line, fields separated by tabs:
//   file <n>                 (the n-th FILE, from 0; the records below are of it)
//   error <message>          (mdb-reader refused the file or the table)
//   tables <name>...
//   columns <name>...
//   row <value>...           (NULL is \N; \, tab and line breaks escaped)
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const escape = (v) =>
  v === null || v === undefined
    ? "\\N"
    : String(v).replace(/\\/g, "\\\\").replace(/\t/g, "\\t").replace(/\n/g, "\\n").replace(/\r/g, "\\r");
const line = (fields) => fields.map(escape).join("\t");

const args = process.argv.slice(2);
const out = [];
for (let i = 0; i + 1 < args.length; i += 2) {
  const [file, tableName] = [args[i], args[i + 1]];
  out.push(line(["file", i / 2]));
  try {
    const reader = new MDBReader(readFileSync(file));
    out.push(line(["tables", ...reader.getTableNames()]));
    const table = reader.getTable(tableName);
    const columns = table.getColumnNames();
    out.push(line(["columns", ...columns]));
    for (const row of table.getData()) out.push(line(["row", ...columns.map((c) => row[c])]));
  } catch (e) {
    out.push(line(["error", `mdb-reader: ${file}: ${e && e.message ? e.message : e}`]));
  }
}
process.stdout.write(out.join("\n") + "\n");
