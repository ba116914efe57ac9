// Stand-ins for the data-access components the program uses: a connection
// that opens its file on the first query and keeps it open, a query whose text
// is replaced line by line, and the fields of the row it stands on.
//
// Only the operations the almanac store relies on are given. The query text is
// read as "select * from <table> where <column>='<value>';": the stand-in
// recognises that one shape and hands the value to the file's engine as a bound
// parameter, never as SQL text. The engine behind a connection is chosen by the
// file's first bytes (see backend.h).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirvel::platform {

// Every failure of the data components: a file that cannot be opened, a query
// that cannot run, a field that is not there.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Backend;
struct ResultSet;

// The database connection. `ConnectionString` is set once; the connection is
// opened by the first query that needs it and then stays open. A failed open
// leaves it closed, so the next query tries again.
class TADOConnection {
 public:
  TADOConnection();
  ~TADOConnection();
  TADOConnection(const TADOConnection&) = delete;
  TADOConnection& operator=(const TADOConnection&) = delete;

  std::string ConnectionString;

  bool Connected() const { return backend_ != nullptr; }
  // The file named by the connection string's "data source", with its
  // backslashes turned into this system's separator.
  std::filesystem::path DataSourcePath() const;

  // Opens the connection when it is closed; throws DatabaseError on failure.
  Backend& Open();
  void Close();

 private:
  std::unique_ptr<Backend> backend_;
};

// The lines of a query's text. Every change is reported to its owner, which
// closes its previous result.
class TStrings {
 public:
  explicit TStrings(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  void Clear();
  void Append(const std::string& line);
  // The lines, each followed by a line break.
  std::string Text() const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::function<void()> onChange_;
};

// One column of the row a query stands on.
class TField {
 public:
  TField(std::string name, const std::optional<std::string>* value)
      : name_(std::move(name)), value_(value) {}
  const std::string& FieldName() const { return name_; }
  // The value as text: empty for NULL or when the result has no row.
  std::string AsString() const { return value_ && *value_ ? **value_ : std::string(); }
  bool IsNull() const { return !value_ || !*value_; }

 private:
  std::string name_;
  const std::optional<std::string>* value_;  // null when there is no row
};

// A query on a connection, named like the component it stands for
// ("ADOQuery1"); the name starts its failure messages.
class TADOQuery {
 public:
  TADOQuery(std::string name, TADOConnection& connection);
  ~TADOQuery();
  TADOQuery(const TADOQuery&) = delete;
  TADOQuery& operator=(const TADOQuery&) = delete;

  const std::string& Name() const { return name_; }
  TADOConnection& Connection() const { return connection_; }

  TStrings SQL;

  // Runs the query text, opening the connection if it is closed, and stands on
  // the first row of the result, if there is one.
  void Open();
  void Close();
  bool Active() const { return result_ != nullptr; }
  // True when the open result has no row.
  bool IsEmpty() const;
  // The column `name` (ASCII case ignored) of the current row. Throws
  // DatabaseError "<name>: Field '<column>' not found" when the result has no
  // such column.
  TField FieldByName(std::string_view name) const;

 private:
  std::string name_;
  TADOConnection& connection_;
  std::unique_ptr<ResultSet> result_;
};

}  // namespace mirvel::platform
