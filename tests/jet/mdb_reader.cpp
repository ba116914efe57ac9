#include "mdb_reader.h"

#include <stdexcept>

#include "command_output.h"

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
    if (c == '\t')
      fields.emplace_back();
    else
      fields.back() += c;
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

std::vector<ReferenceReadOrError> ReadAllWithMdbReader(
    const std::vector<std::pair<std::filesystem::path, std::string>>& files) {
  const std::filesystem::path script = MIRVEL_MDB_READER_DUMP;
  if (!std::filesystem::exists(script.parent_path() / "node_modules" / "mdb-reader"))
    throw std::runtime_error("mdb-reader is not installed: run `npm ci` in " +
                             script.parent_path().string());
  std::string command = ShellQuote(MIRVEL_NODE) + " " + ShellQuote(script.string());
  for (const auto& [file, table] : files)
    command += " " + ShellQuote(file.string()) + " " + ShellQuote(table);
  command += " 2>&1";

  const CommandResult result = runCommand(command);
  if (!result.started) throw std::runtime_error("cannot run " + command);
  const std::string& output = result.output;
  if (result.status != 0) throw std::runtime_error(output.empty() ? "mdb-reader failed" : output);

  std::vector<ReferenceReadOrError> reads;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const auto fields = SplitTabs(output.substr(start, end - start));
    start = end + 1;
    std::vector<std::optional<std::string>> values;
    for (std::size_t i = 1; i < fields.size(); ++i) values.push_back(Unescape(fields[i]));
    if (fields[0] == "file") {
      reads.emplace_back();
      continue;
    }
    if (reads.empty())
      throw std::runtime_error("mdb-reader printed before naming a file: " + output);
    ReferenceReadOrError& current = reads.back();
    if (fields[0] == "tables" || fields[0] == "columns") {
      auto& names = fields[0] == "tables" ? current.read.tables : current.read.columns;
      for (const auto& v : values) names.push_back(v.value_or(""));
    } else if (fields[0] == "row") {
      current.read.rows.push_back(std::move(values));
    } else if (fields[0] == "error") {
      current.error = values.empty() ? "mdb-reader failed" : values[0].value_or("");
    } else {
      throw std::runtime_error("mdb-reader printed an unexpected line: " + fields[0]);
    }
  }
  if (reads.size() != files.size())
    throw std::runtime_error("mdb-reader read fewer files than asked: " + output);
  return reads;
}

ReferenceRead ReadWithMdbReader(const std::filesystem::path& file, const std::string& table) {
  auto reads = ReadAllWithMdbReader({{file, table}});
  if (!reads[0].error.empty()) throw std::runtime_error(reads[0].error);
  return std::move(reads[0].read);
}

}  // namespace mirvel::testing
