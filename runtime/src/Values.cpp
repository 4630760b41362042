// Exact integer, decimal and date/time values. Every number is handled as its
// decimal digits; nothing is ever converted to binary floating point.
#include "xmlbind/Values.hpp"

#include <limits>
#include <utility>

#include "xmlbind/Error.hpp"

namespace xmlbind {
namespace {

constexpr size_t kQuotedTextLimit = 64;

bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Strips leading and trailing space, tab, CR and LF.
std::string_view Trim(std::string_view text) noexcept {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool AllDigits(std::string_view text) noexcept {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

std::string_view StripLeadingZeros(std::string_view digits) noexcept {
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  return digits.substr(i);
}

std::string_view StripTrailingZeros(std::string_view digits) noexcept {
  size_t n = digits.size();
  while (n > 0 && digits[n - 1] == '0') --n;
  return digits.substr(0, n);
}

// Compares two digit strings without leading zeros as whole numbers.
int CompareMagnitude(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The offending text in quotes for an error description; a long text is cut
// at a character boundary and marked with "...".
std::string Quote(std::string_view text) {
  std::string out = "'";
  if (text.size() <= kQuotedTextLimit) {
    out.append(text);
  } else {
    size_t cut = kQuotedTextLimit;
    // Do not split a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    out.append(text.substr(0, cut));
    out.append("...");
  }
  out.append("'");
  return out;
}

std::string Int64Text(int64_t value) { return std::to_string(value); }

// ---------------------------------------------------------------------------
// Integers

bool IsIntegerLexical(std::string_view text) noexcept {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && AllDigits(text);
}

struct IntegerParts {
  bool negative;            // sign of a nonzero value
  std::string_view digits;  // magnitude without leading zeros; empty for zero
};

// text is a valid integer lexical form.
IntegerParts SplitInteger(std::string_view text) noexcept {
  bool minus = false;
  if (text[0] == '+' || text[0] == '-') {
    minus = text[0] == '-';
    text.remove_prefix(1);
  }
  std::string_view digits = StripLeadingZeros(text);
  return {minus && !digits.empty(), digits};
}

std::string CheckedInteger(std::string_view lexical) {
  std::string_view text = Trim(lexical);
  if (!IsIntegerLexical(text)) {
    throw Error(errc::InvalidLexical, "IntegerValue", Quote(text) + " is not an integer");
  }
  return std::string(text);
}

// ---------------------------------------------------------------------------
// Decimals

bool IsDecimalLexical(std::string_view text) noexcept {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  return AllDigits(whole) && AllDigits(fraction);
}

struct DecimalParts {
  bool negative;              // sign of a nonzero value
  std::string_view whole;     // integer digits without leading zeros
  std::string_view fraction;  // fraction digits without trailing zeros
  bool IsZero() const noexcept { return whole.empty() && fraction.empty(); }
};

// text is a valid decimal lexical form.
DecimalParts SplitDecimal(std::string_view text) noexcept {
  bool minus = false;
  if (text[0] == '+' || text[0] == '-') {
    minus = text[0] == '-';
    text.remove_prefix(1);
  }
  size_t point = text.find('.');
  DecimalParts parts{};
  parts.whole = StripLeadingZeros(text.substr(0, point));
  if (point != std::string_view::npos) parts.fraction = StripTrailingZeros(text.substr(point + 1));
  parts.negative = minus && !parts.IsZero();
  return parts;
}

std::string CheckedDecimal(std::string_view lexical) {
  std::string_view text = Trim(lexical);
  if (!IsDecimalLexical(text)) {
    throw Error(errc::InvalidLexical, "DecimalValue", Quote(text) + " is not a decimal number");
  }
  return std::string(text);
}

// ---------------------------------------------------------------------------
// Dates and times

const char* KindName(DateTimeKind kind) noexcept {
  switch (kind) {
    case DateTimeKind_Date: return "date";
    case DateTimeKind_DateTime: return "date-time";
    case DateTimeKind_Time: return "time";
  }
  return "date/time";
}

bool IsKnownKind(DateTimeKind kind) noexcept {
  return kind == DateTimeKind_Date || kind == DateTimeKind_DateTime || kind == DateTimeKind_Time;
}

// Leap years follow the Gregorian rule applied to astronomical year numbers:
// there is no year 0 in the lexical form, so "-0001" (1 BC) is astronomical
// year 0, a leap year, and "-0005" is astronomical -4, also a leap year.
bool IsLeapYear(int64_t year) noexcept {
  int64_t astronomical = year < 0 ? year + 1 : year;
  return astronomical % 4 == 0 && (astronomical % 100 != 0 || astronomical % 400 == 0);
}

int DaysInMonth(int64_t year, int month) noexcept {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

// The parsed fields of a date, date-time or time; the fraction points into
// the text that was parsed.
struct DateTimeFields {
  int64_t year = 1900;
  int month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::string_view fraction;
  bool hasZone = false;
  int zoneMinutes = 0;
};

// A left-to-right reader over a lexical form; every step returns false when
// the text does not have the expected shape.
class Reader {
 public:
  explicit Reader(std::string_view text) noexcept : text_(text) {}

  bool AtEnd() const noexcept { return pos_ == text_.size(); }
  bool Peek(char c) const noexcept { return pos_ < text_.size() && text_[pos_] == c; }
  bool Take(char c) noexcept {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }
  // Exactly two digits.
  bool TwoDigits(int& value) noexcept {
    if (text_.size() - pos_ < 2 || !IsDigit(text_[pos_]) || !IsDigit(text_[pos_ + 1])) return false;
    value = (text_[pos_] - '0') * 10 + (text_[pos_ + 1] - '0');
    pos_ += 2;
    return true;
  }
  // One or more digits.
  std::string_view Digits() noexcept {
    size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// -?YYYY-MM-DD: at least four year digits, no leading zero beyond four, no
// year 0000; the year must fit in 64 bits.
bool ReadDate(Reader& in, DateTimeFields& f) noexcept {
  bool negative = in.Take('-');
  std::string_view digits = in.Digits();
  if (digits.size() < 4) return false;
  if (digits.size() > 4 && digits[0] == '0') return false;
  if (StripLeadingZeros(digits).empty()) return false;
  int64_t year = 0;
  for (char c : digits) {
    int d = c - '0';
    if (year > (std::numeric_limits<int64_t>::max() - d) / 10) return false;
    year = year * 10 + d;
  }
  f.year = negative ? -year : year;
  if (!in.Take('-') || !in.TwoDigits(f.month) || !in.Take('-') || !in.TwoDigits(f.day)) return false;
  if (f.month < 1 || f.month > 12) return false;
  return f.day >= 1 && f.day <= DaysInMonth(f.year, f.month);
}

// hh:mm:ss with an optional fraction; 24:00:00 is allowed when the fraction
// is absent or all zeros.
bool ReadTime(Reader& in, DateTimeFields& f) noexcept {
  if (!in.TwoDigits(f.hour) || !in.Take(':') || !in.TwoDigits(f.minute) || !in.Take(':') ||
      !in.TwoDigits(f.second)) {
    return false;
  }
  if (in.Take('.')) {
    f.fraction = in.Digits();
    if (f.fraction.empty()) return false;
  }
  if (f.minute > 59 || f.second > 59) return false;
  if (f.hour == 24) return f.minute == 0 && f.second == 0 && StripLeadingZeros(f.fraction).empty();
  return f.hour <= 23;
}

// Optional zone: Z or (+|-)hh:mm with hh 00-14, mm 00-59, and 14:00 at most.
bool ReadZone(Reader& in, DateTimeFields& f) noexcept {
  if (in.AtEnd()) return true;
  if (in.Take('Z')) {
    f.hasZone = true;
    return true;
  }
  int sign = in.Take('+') ? 1 : (in.Take('-') ? -1 : 0);
  int hours = 0, minutes = 0;
  if (sign == 0 || !in.TwoDigits(hours) || !in.Take(':') || !in.TwoDigits(minutes)) return false;
  if (hours > 14 || minutes > 59 || (hours == 14 && minutes != 0)) return false;
  f.hasZone = true;
  f.zoneMinutes = sign * (hours * 60 + minutes);
  return true;
}

bool ReadDateTime(std::string_view text, DateTimeKind kind, DateTimeFields& f) noexcept {
  Reader in(text);
  switch (kind) {
    case DateTimeKind_Date:
      if (!ReadDate(in, f)) return false;
      break;
    case DateTimeKind_DateTime:
      if (!ReadDate(in, f) || !in.Take('T') || !ReadTime(in, f)) return false;
      break;
    case DateTimeKind_Time:
      if (!ReadTime(in, f)) return false;
      break;
  }
  return ReadZone(in, f) && in.AtEnd();
}

void AppendTwoDigits(std::string& out, int value) {
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

// Year with at least four digits and a '-' when negative.
void AppendYear(std::string& out, int64_t year) {
  // Years are read with at most INT64_MAX as magnitude, so negation is safe.
  if (year < 0) out.push_back('-');
  std::string digits = std::to_string(year < 0 ? -year : year);
  if (digits.size() < 4) out.append(4 - digits.size(), '0');
  out.append(digits);
}

}  // namespace

// ---------------------------------------------------------------------------
// IntegerValue

IntegerValue::IntegerValue() : lexical_("0") {}

IntegerValue::IntegerValue(std::string_view lexical) : lexical_(CheckedInteger(lexical)) {}

IntegerValue::IntegerValue(int64_t value) : lexical_(Int64Text(value)) {}

std::shared_ptr<IntegerValue> IntegerValue::Parse(std::string_view lexical) {
  return std::make_shared<IntegerValue>(lexical);
}

std::shared_ptr<IntegerValue> IntegerValue::From(int64_t value) { return std::make_shared<IntegerValue>(value); }

void IntegerValue::Assign(std::string_view lexical) { lexical_ = CheckedInteger(lexical); }

void IntegerValue::Assign(int64_t value) { lexical_ = Int64Text(value); }

std::string IntegerValue::Canonical() const {
  IntegerParts parts = SplitInteger(lexical_);
  if (parts.digits.empty()) return "0";
  std::string out;
  out.reserve(parts.digits.size() + 1);
  if (parts.negative) out.push_back('-');
  out.append(parts.digits);
  return out;
}

bool IntegerValue::IsNegative() const noexcept { return SplitInteger(lexical_).negative; }

int IntegerValue::Compare(const IntegerValue& other) const noexcept {
  IntegerParts a = SplitInteger(lexical_);
  IntegerParts b = SplitInteger(other.lexical_);
  int signA = a.digits.empty() ? 0 : (a.negative ? -1 : 1);
  int signB = b.digits.empty() ? 0 : (b.negative ? -1 : 1);
  if (signA != signB) return signA < signB ? -1 : 1;
  int magnitude = CompareMagnitude(a.digits, b.digits);
  return signA < 0 ? -magnitude : magnitude;
}

std::optional<int64_t> IntegerValue::ToInt64() const noexcept {
  IntegerParts parts = SplitInteger(lexical_);
  if (parts.digits.size() > 19) return std::nullopt;
  uint64_t magnitude = 0;
  for (char c : parts.digits) magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');  // < 10^19 < 2^64
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (!parts.negative) {
    if (magnitude > kMax) return std::nullopt;
    return static_cast<int64_t>(magnitude);
  }
  if (magnitude > kMax + 1) return std::nullopt;
  if (magnitude == kMax + 1) return std::numeric_limits<int64_t>::min();
  return -static_cast<int64_t>(magnitude);
}

// ---------------------------------------------------------------------------
// DecimalValue

DecimalValue::DecimalValue() : lexical_("0") {}

DecimalValue::DecimalValue(std::string_view lexical) : lexical_(CheckedDecimal(lexical)) {}

DecimalValue::DecimalValue(int64_t value) : lexical_(Int64Text(value)) {}

std::shared_ptr<DecimalValue> DecimalValue::Parse(std::string_view lexical) {
  return std::make_shared<DecimalValue>(lexical);
}

std::shared_ptr<DecimalValue> DecimalValue::From(int64_t value) { return std::make_shared<DecimalValue>(value); }

void DecimalValue::Assign(std::string_view lexical) { lexical_ = CheckedDecimal(lexical); }

void DecimalValue::Assign(int64_t value) { lexical_ = Int64Text(value); }

std::string DecimalValue::Canonical() const {
  DecimalParts parts = SplitDecimal(lexical_);
  if (parts.IsZero()) return "0";
  std::string out;
  out.reserve(parts.whole.size() + parts.fraction.size() + 3);
  if (parts.negative) out.push_back('-');
  if (parts.whole.empty()) {
    out.push_back('0');
  } else {
    out.append(parts.whole);
  }
  if (!parts.fraction.empty()) {
    out.push_back('.');
    out.append(parts.fraction);
  }
  return out;
}

bool DecimalValue::IsNegative() const noexcept { return SplitDecimal(lexical_).negative; }

int DecimalValue::Compare(const DecimalValue& other) const noexcept {
  DecimalParts a = SplitDecimal(lexical_);
  DecimalParts b = SplitDecimal(other.lexical_);
  int signA = a.IsZero() ? 0 : (a.negative ? -1 : 1);
  int signB = b.IsZero() ? 0 : (b.negative ? -1 : 1);
  if (signA != signB) return signA < signB ? -1 : 1;
  int magnitude = CompareMagnitude(a.whole, b.whole);
  if (magnitude == 0) {
    // Without trailing zeros, fraction digits order as plain strings: a
    // shorter fraction that is a prefix of a longer one is the smaller.
    int c = a.fraction.compare(b.fraction);
    magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return signA < 0 ? -magnitude : magnitude;
}

// ---------------------------------------------------------------------------
// DateTimeValue

DateTimeValue::DateTimeValue() : kind_(DateTimeKind_DateTime), lexical_("1900-01-01T00:00:00") {}

DateTimeValue::DateTimeValue(std::string_view lexical, DateTimeKind kind) : kind_(kind) {
  if (!IsKnownKind(kind)) {
    throw Error(errc::InvalidLexical, "DateTimeValue",
                "unknown date/time kind " + std::to_string(static_cast<int32_t>(kind)));
  }
  std::string_view text = Trim(lexical);
  DateTimeFields f;
  if (!ReadDateTime(text, kind, f)) {
    throw Error(errc::InvalidLexical, "DateTimeValue", Quote(text) + " is not a valid " + KindName(kind));
  }
  lexical_.assign(text);
  year_ = f.year;
  month_ = f.month;
  day_ = f.day;
  hour_ = f.hour;
  minute_ = f.minute;
  second_ = f.second;
  fraction_.assign(f.fraction);
  hasZone_ = f.hasZone;
  zoneMinutes_ = f.zoneMinutes;
}

std::shared_ptr<DateTimeValue> DateTimeValue::Parse(std::string_view lexical, DateTimeKind kind) {
  return std::make_shared<DateTimeValue>(lexical, kind);
}

std::shared_ptr<DateTimeValue> DateTimeValue::ParseDate(std::string_view lexical) {
  return Parse(lexical, DateTimeKind_Date);
}

std::shared_ptr<DateTimeValue> DateTimeValue::ParseDateTime(std::string_view lexical) {
  return Parse(lexical, DateTimeKind_DateTime);
}

std::shared_ptr<DateTimeValue> DateTimeValue::ParseTime(std::string_view lexical) {
  return Parse(lexical, DateTimeKind_Time);
}

void DateTimeValue::Assign(std::string_view lexical, DateTimeKind kind) {
  DateTimeValue value(lexical, kind);
  *this = std::move(value);
}

void DateTimeValue::CopyFrom(const DateTimeValue& source, DateTimeKind kind) {
  if (kind == source.kind_) {
    DateTimeValue copy(source);
    *this = std::move(copy);
    return;
  }
  if (!IsKnownKind(kind)) {
    throw Error(errc::InvalidLexical, "DateTimeValue",
                "unknown date/time kind " + std::to_string(static_cast<int32_t>(kind)));
  }
  // Fields the source kind lacks already read as 1900-01-01T00:00:00, so the
  // new form is built straight from the source's fields.
  std::string text;
  text.reserve(32 + source.fraction_.size());
  if (kind != DateTimeKind_Time) {
    AppendYear(text, source.year_);
    text.push_back('-');
    AppendTwoDigits(text, source.month_);
    text.push_back('-');
    AppendTwoDigits(text, source.day_);
  }
  if (kind == DateTimeKind_DateTime) text.push_back('T');
  if (kind != DateTimeKind_Date) {
    AppendTwoDigits(text, source.hour_);
    text.push_back(':');
    AppendTwoDigits(text, source.minute_);
    text.push_back(':');
    AppendTwoDigits(text, source.second_);
    if (!source.fraction_.empty()) {
      text.push_back('.');
      text.append(source.fraction_);
    }
  }
  // The zone is kept as the source wrote it ("Z", "+00:00" or "-00:00" alike):
  // it is the tail of the source's lexical form.
  if (source.hasZone_) {
    const std::string& from = source.lexical_;
    text.append(from.back() == 'Z' ? std::string_view("Z") : std::string_view(from).substr(from.size() - 6));
  }
  DateTimeValue value(text, kind);
  *this = std::move(value);
}

}  // namespace xmlbind
