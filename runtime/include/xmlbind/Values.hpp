// Exact value objects for integer, decimal and date/time members.
//
// A value keeps the lexical text it was made from (after XML Schema's
// whitespace collapse, which integer, decimal and date types always apply),
// so an amount survives every round trip digit for digit and a facet pattern
// is checked against exactly what was given ("012" stays "012"). Numbers are
// compared exactly, digit by digit; no binary floating point is ever used.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace xmlbind {

// An xs:integer: optional sign and one or more digits, of any size.
class IntegerValue {
 public:
  IntegerValue();                                   // "0"
  explicit IntegerValue(std::string_view lexical);  // raises errc::InvalidLexical
  explicit IntegerValue(int64_t value);

  static std::shared_ptr<IntegerValue> Parse(std::string_view lexical);
  static std::shared_ptr<IntegerValue> From(int64_t value);

  // Replace the value; on failure the value stays as it was.
  void Assign(std::string_view lexical);
  void Assign(int64_t value);

  // The text the value was made from, whitespace collapsed: "+012" stays "+012".
  const std::string& Lexical() const noexcept { return lexical_; }
  // The canonical form: no plus sign, no leading zeros, "0" for zero.
  std::string Canonical() const;

  bool IsNegative() const noexcept;
  // -1, 0 or 1: exact numeric comparison.
  int Compare(const IntegerValue& other) const noexcept;
  // The value as a 64-bit integer when it fits.
  std::optional<int64_t> ToInt64() const noexcept;

  friend bool operator==(const IntegerValue& a, const IntegerValue& b) noexcept { return a.Compare(b) == 0; }

 private:
  std::string lexical_;
};

// An xs:decimal: optional sign, digits with an optional fraction, of any size
// and precision.
class DecimalValue {
 public:
  DecimalValue();                                   // "0"
  explicit DecimalValue(std::string_view lexical);  // raises errc::InvalidLexical
  explicit DecimalValue(int64_t value);

  static std::shared_ptr<DecimalValue> Parse(std::string_view lexical);
  static std::shared_ptr<DecimalValue> From(int64_t value);

  void Assign(std::string_view lexical);
  void Assign(int64_t value);

  const std::string& Lexical() const noexcept { return lexical_; }
  // Canonical form: no plus sign, no leading zeros before the point, no
  // trailing zeros after it, no point for a whole number, "0" for zero
  // ("-0.50" gives "-0.5", "007.000" gives "7").
  std::string Canonical() const;

  bool IsNegative() const noexcept;  // false for every form of zero
  int Compare(const DecimalValue& other) const noexcept;

  friend bool operator==(const DecimalValue& a, const DecimalValue& b) noexcept { return a.Compare(b) == 0; }

 private:
  std::string lexical_;
};

// The kind of a DateTimeValue; the numbers are the entry type codes of the
// three kinds.
enum DateTimeKind : int32_t {
  DateTimeKind_Date = 19,
  DateTimeKind_DateTime = 20,
  DateTimeKind_Time = 21,
};

// An xs:date, xs:dateTime or xs:time, with its kind and its lexical form
// (fractional seconds and time zone included).
class DateTimeValue {
 public:
  DateTimeValue();  // the date-time 1900-01-01T00:00:00
  DateTimeValue(std::string_view lexical, DateTimeKind kind);  // raises errc::InvalidLexical

  static std::shared_ptr<DateTimeValue> Parse(std::string_view lexical, DateTimeKind kind);
  static std::shared_ptr<DateTimeValue> ParseDate(std::string_view lexical);
  static std::shared_ptr<DateTimeValue> ParseDateTime(std::string_view lexical);
  static std::shared_ptr<DateTimeValue> ParseTime(std::string_view lexical);

  DateTimeKind ValueKind() const noexcept { return kind_; }
  const std::string& Lexical() const noexcept { return lexical_; }

  // Replace the value with a text of the given kind; on failure nothing changes.
  void Assign(std::string_view lexical, DateTimeKind kind);

  // Take source's value as the given kind. The same kind copies the lexical
  // form exactly. Another kind converts: a date-time gives its date or its
  // time (with its time zone); a date becomes the date-time at 00:00:00; a
  // time becomes the date-time of 1900-01-01 at that time; a date gives the
  // time 00:00:00 and a time gives the date 1900-01-01. Nothing changes when
  // the copy fails.
  void CopyFrom(const DateTimeValue& source, DateTimeKind kind);

  // Fields; those that the kind does not have read as in 1900-01-01T00:00:00.
  int64_t Year() const noexcept { return year_; }
  int Month() const noexcept { return month_; }
  int Day() const noexcept { return day_; }
  int Hour() const noexcept { return hour_; }
  int Minute() const noexcept { return minute_; }
  int Second() const noexcept { return second_; }
  // The digits after the decimal point of the seconds, "" when none.
  const std::string& FractionalSeconds() const noexcept { return fraction_; }
  bool HasTimeZone() const noexcept { return hasZone_; }
  // Offset from UTC in minutes ("Z" is 0); 0 when there is no time zone.
  int TimeZoneMinutes() const noexcept { return zoneMinutes_; }

  friend bool operator==(const DateTimeValue& a, const DateTimeValue& b) noexcept {
    return a.kind_ == b.kind_ && a.lexical_ == b.lexical_;
  }

 private:
  DateTimeKind kind_;
  std::string lexical_;
  int64_t year_ = 1900;
  int month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0;
  std::string fraction_;
  bool hasZone_ = false;
  int zoneMinutes_ = 0;
};

}  // namespace xmlbind
