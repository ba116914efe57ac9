#include "mdb_reader.h"

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace mirvel::testing {
namespace {

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

std::optional<std::string> Unescape(const std::string& field) {
  if (field == "\\N") return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

}  // namespace

ReferenceRead ReadWithMdbReader(const std::filesystem::path& file, const std::optional<std::string>& table) {
  const std::filesystem::path script = MIRVEL_MDB_READER_DUMP;
  if (!std::filesystem::exists(script.parent_path() / "node_modules" / "mdb-reader"))
    throw std::runtime_error("mdb-reader is not installed: run `npm ci` in " + script.parent_path().string());
  std::string command = ShellQuote(MIRVEL_NODE) + " " + ShellQuote(script.string()) + " " + ShellQuote(file.string());
  if (table) command += " " + ShellQuote(*table);
  command += " 2>&1";

  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[65536];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, got);
  const int status = pclose(pipe.release());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(output.empty() ? "mdb-reader failed" : output);

  ReferenceRead read;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const auto fields = SplitTabs(output.substr(start, end - start));
    start = end + 1;
    std::vector<std::optional<std::string>> values;
    for (std::size_t i = 1; i < fields.size(); ++i) values.push_back(Unescape(fields[i]));
    if (fields[0] == "tables" || fields[0] == "columns") {
      auto& names = fields[0] == "tables" ? read.tables : read.columns;
      for (const auto& v : values) names.push_back(v.value_or(""));
    } else if (fields[0] == "row") {
      read.rows.push_back(std::move(values));
    } else {
      throw std::runtime_error("mdb-reader printed an unexpected line: " + fields[0]);
    }
  }
  return read;
}

}  // namespace mirvel::testing
