#include "platform/data/database.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <stdexcept>

#include "platform/data/backend.h"

namespace mirvel::platform {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A cursor over query text, for the one statement shape the stand-in reads.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }
  bool AtEnd() {
    SkipSpace();
    return pos_ == text_.size();
  }
  // A keyword or punctuation, ASCII case ignored; a keyword must not run on
  // into a name.
  bool Take(std::string_view word) {
    SkipSpace();
    if (text_.size() - pos_ < word.size() ||
        !EqualsIgnoringCase(text_.substr(pos_, word.size()), word))
      return false;
    const std::size_t end = pos_ + word.size();
    if (IsNameChar(word.back()) && end < text_.size() && IsNameChar(text_[end])) return false;
    pos_ = end;
    return true;
  }
  std::optional<std::string> Name() {
    SkipSpace();
    const std::size_t start = pos_;
    if (pos_ >= text_.size() || !IsNameStart(text_[pos_])) return std::nullopt;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }
  // A quoted text; '' stands for one quote.
  std::optional<std::string> Literal() {
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '\'') return std::nullopt;
    std::string value;
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != '\'') {
        value += text_[pos_];
      } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
        value += '\'';
        ++pos_;
      } else {
        ++pos_;
        return value;
      }
    }
    return std::nullopt;  // unterminated
  }

 private:
  static bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
  }
  static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// What a reader's running out of memory tells the user: a file can claim any
// size for its tables, and a damaged one makes a reader ask for more memory
// than there is. std::length_error is the same failure of a size too large.
[[noreturn]] void OutOfMemory(const std::string& prefix, const std::filesystem::path& file) {
  throw DatabaseError(prefix + "the almanac file \"" + DisplayPath(file) +
                      "\" needs more memory than there is to read; it is probably damaged.");
}

}  // namespace

std::optional<SelectWhere> ParseSelectWhere(std::string_view sql) {
  Scanner s(sql);
  SelectWhere q;
  if (!s.Take("select") || !s.Take("*") || !s.Take("from")) return std::nullopt;
  auto table = s.Name();
  if (!table || !s.Take("where")) return std::nullopt;
  auto column = s.Name();
  if (!column || !s.Take("=")) return std::nullopt;
  auto value = s.Literal();
  if (!value) return std::nullopt;
  s.Take(";");
  if (!s.AtEnd()) return std::nullopt;
  return SelectWhere{std::move(*table), std::move(*column), std::move(*value)};
}

std::filesystem::path DataSourceOf(std::string_view connectionString) {
  std::string_view rest = connectionString;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string_view part = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos ||
        !EqualsIgnoringCase(Trim(part.substr(0, eq)), "data source"))
      continue;
    std::string value(Trim(part.substr(eq + 1)));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (value.empty()) break;
#ifndef _WIN32
    std::replace(value.begin(), value.end(), '\\', '/');
#endif
    return PathFromUtf8(value).lexically_normal();
  }
  throw DatabaseError("The connection string names no data source (no \"data source=\" setting).");
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string DisplayPath(const std::filesystem::path& file) { return Utf8(file); }

// --- TADOConnection --------------------------------------------------------

TADOConnection::TADOConnection() = default;
TADOConnection::~TADOConnection() = default;

std::filesystem::path TADOConnection::DataSourcePath() const {
  return DataSourceOf(ConnectionString);
}

Backend& TADOConnection::Open() {
  if (!backend_) {
    const std::filesystem::path file = DataSourcePath();
    try {
      backend_ = OpenBackend(file);
    } catch (const std::bad_alloc&) {
      OutOfMemory("Cannot open ", file);
    } catch (const std::length_error&) {
      OutOfMemory("Cannot open ", file);
    }
  }
  return *backend_;
}

void TADOConnection::Close() { backend_.reset(); }

// --- TStrings --------------------------------------------------------------

void TStrings::Clear() {
  lines_.clear();
  if (onChange_) onChange_();
}

void TStrings::Append(const std::string& line) {
  lines_.push_back(line);
  if (onChange_) onChange_();
}

std::string TStrings::Text() const {
  std::string text;
  for (const auto& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

// --- TADOQuery -------------------------------------------------------------

TADOQuery::TADOQuery(std::string name, TADOConnection& connection)
    : SQL([this] { Close(); }), name_(std::move(name)), connection_(connection) {}

TADOQuery::~TADOQuery() = default;

void TADOQuery::Open() {
  Close();
  const std::string text = SQL.Text();
  const auto query = ParseSelectWhere(text);
  if (!query)
    throw DatabaseError(
        name_ + ": cannot run the query \"" + std::string(Trim(text)) +
        "\": only \"select * from <table> where <column>='<value>';\" is supported.");
  Backend& backend = connection_.Open();
  try {
    result_ = std::make_unique<ResultSet>(backend.Select(*query));
  } catch (const std::bad_alloc&) {
    OutOfMemory(name_ + ": cannot read ", connection_.DataSourcePath());
  } catch (const std::length_error&) {
    OutOfMemory(name_ + ": cannot read ", connection_.DataSourcePath());
  }
}

void TADOQuery::Close() { result_.reset(); }

bool TADOQuery::IsEmpty() const { return !result_ || !result_->row; }

TField TADOQuery::FieldByName(std::string_view name) const {
  if (!result_) throw DatabaseError(name_ + ": Cannot perform this operation on a closed dataset");
  const auto& columns = result_->columns;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (EqualsIgnoringCase(columns[i], name))
      return TField(columns[i], result_->row ? &(*result_->row)[i] : nullptr);
  }
  throw DatabaseError(name_ + ": Field '" + std::string(name) + "' not found");
}

}  // namespace mirvel::platform
