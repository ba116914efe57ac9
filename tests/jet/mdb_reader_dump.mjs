// Prints what the npm package mdb-reader, a Jet reader independent of libmdb,
// reads from a Jet file: the names of its user tables and, when a table is
// named, its columns and rows in table order.
//
//   node mdb_reader_dump.mjs FILE [TABLE]
//
// Output, one record a line, fields separated by tabs:
//   tables <name>...
//   columns <name>...        (with TABLE)
//   row <value>...           (with TABLE; NULL is \N; \ tab, line breaks escaped)
// A file mdb-reader refuses ends the script with status 1 and its message.
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const escape = (v) =>
  v === null || v === undefined
    ? "\\N"
    : String(v).replace(/\\/g, "\\\\").replace(/\t/g, "\\t").replace(/\n/g, "\\n").replace(/\r/g, "\\r");

const [file, tableName] = process.argv.slice(2);
try {
  const reader = new MDBReader(readFileSync(file));
  const out = [["tables", ...reader.getTableNames()].map(escape).join("\t")];
  if (tableName !== undefined) {
    const table = reader.getTable(tableName);
    const columns = table.getColumnNames();
    out.push(["columns", ...columns].map(escape).join("\t"));
    for (const row of table.getData()) out.push(["row", ...columns.map((c) => row[c])].map(escape).join("\t"));
  }
  process.stdout.write(out.join("\n") + "\n");
} catch (e) {
  process.stderr.write(`mdb-reader: ${file}: ${e && e.message ? e.message : e}\n`);
  process.exit(1);
}
