/*
 * Tests three xmlbind value types that are built from text: IntegerValue, DecimalValue and
 * DateTimeValue. Bad text makes the constructor, Assign and the static Parse throw an Error whose
 * number is errc::InvalidLexical and whose source is the type name. A failed Assign must leave the
 * old value unchanged. Each value keeps its trimmed input as lexical text and derives a canonical
 * form, and integer and decimal values compare exactly, even with far more digits than 64 bits
 * hold. DateTimeValue also converts between date, date-time and time through CopyFrom, with fields
 * the source lacks taken from the default value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "xmlbind/Error.hpp"
#include "xmlbind/Values.hpp"

using xmlbind::DateTimeKind;
using xmlbind::DateTimeKind_Date;
using xmlbind::DateTimeKind_DateTime;
using xmlbind::DateTimeKind_Time;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
using xmlbind::Error;
using xmlbind::IntegerValue;
namespace errc = xmlbind::errc;

namespace {

// Edge values for ToInt64 and for the int64 constructors, From and Assign.
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// Runs f, which must raise an Error, and returns that error.
template <class F>
Error Raised(F f) {
  // Returns the caught Error by value, so the caller can check its number, source and description
  // after the lambda's locals are gone.
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  // Reached only if f returned normally. The failure is recorded without stopping the test, and
  // the Error built from zero and empty strings makes the caller's own checks on it fail as well.
  ADD_FAILURE() << "no Error was raised";
  return Error(0, "", "");
}

// Gives the word each description uses for a kind; "?" covers values outside the three
// enumerators, which the switch does not handle.
const char* KindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind_Date: return "date";
    case DateTimeKind_DateTime: return "date-time";
    case DateTimeKind_Time: return "time";
  }
  return "?";
}

// ---------------------------------------------------------------------------
// IntegerValue

TEST(IntegerValue, DefaultIsZero) {
  IntegerValue v;
  EXPECT_EQ(v.Lexical(), "0");
  EXPECT_EQ(v.Canonical(), "0");
  EXPECT_FALSE(v.IsNegative());
  EXPECT_EQ(v.ToInt64(), 0);
}

// Lexical keeps the sign and leading zeros and only trims XML white space. Canonical drops a plus
// sign, leading zeros and the sign of zero. So "-00100" gives "-100", and "-0" gives "0" with
// IsNegative false.
TEST(IntegerValue, ValidFormsKeepLexicalAndGiveCanonical) {
  struct Case {
    const char* input;
    const char* lexical;
    const char* canonical;
    bool negative;
  };
  const Case cases[] = {
      {"0", "0", "0", false},
      {"-0", "-0", "0", false},
      {"+0000", "+0000", "0", false},
      {"+012", "+012", "12", false},
      {"0012", "0012", "12", false},
      {"-00100", "-00100", "-100", true},
      {"7", "7", "7", false},
      {" \t\r\n-42\n\r\t ", "-42", "-42", true},
      {"\n100\n", "100", "100", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    IntegerValue v(c.input);
    EXPECT_EQ(v.Lexical(), c.lexical);
    EXPECT_EQ(v.Canonical(), c.canonical);
    EXPECT_EQ(v.IsNegative(), c.negative);
    // Parse accepts the same text as the constructor and must return a non-null pointer holding
    // the same lexical text.
    auto parsed = IntegerValue::Parse(c.input);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->Lexical(), c.lexical);
  }
}

TEST(IntegerValue, InvalidFormsRaiseInvalidLexical) {
  // Refused forms include an empty or all-space string, a lone sign, a fraction, an exponent and a
  // digit separator. Vertical tab and form feed are refused too: they are not XML white space, so
  // they are not trimmed and remain as bad characters. Non-ASCII digits are refused as well. The
  // std::string built with length 2 keeps its NUL.
  const std::string cases[] = {
      "",        " \t\r\n", "+",       "-",      "--1",          "+-1",      "1.0",    "1.",
      ".1",      "1e3",     "1 000",   "1_000",  "12a",          "0x10",     "1+",     "- 1",
      "\v1",     "1\f",     "\xC2\xA0" "1",      "\xEF\xBC\x91",      "١٢",
      std::string("1\0", 2), "∞",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Error e = Raised([&] { IntegerValue v(text); });
    EXPECT_EQ(e.Number(), errc::InvalidLexical);
    EXPECT_EQ(e.Source(), "IntegerValue");
    EXPECT_NE(e.Description().find("is not an integer"), std::string::npos) << e.Description();
    // Parse throws too rather than returning null, so callers of either entry point see the same
    // error number.
    Error p = Raised([&] { IntegerValue::Parse(text); });
    EXPECT_EQ(p.Number(), errc::InvalidLexical);
  }
  // The description quotes the text after trimming.
  EXPECT_EQ(Raised([] { IntegerValue v("  1.5 "); }).Description(), "'1.5' is not an integer");
  EXPECT_EQ(Raised([] { IntegerValue v("   "); }).Description(), "'' is not an integer");
}

TEST(IntegerValue, LongInvalidTextIsCutInTheDescription) {
  // 1000 nines and an 'x' give an error whose description must stay under 100 bytes.
  std::string text(1000, '9');
  text += 'x';
  std::string d = Raised([&] { IntegerValue v(text); }).Description();
  EXPECT_LT(d.size(), 100u) << d;
  // rfind with position 0 is a starts-with check: the description must open with a quote, the
  // first 64 nines, "..." and a closing quote.
  EXPECT_EQ(d.rfind("'" + std::string(64, '9') + "...'", 0), 0u) << d;

  // A cut never splits a multi-byte character: 63 ASCII bytes then 'é' (two
  // bytes) straddles byte 64.
  std::string wide = std::string(63, 'a') + "\xC3\xA9" + std::string(50, 'b');
  // A 64-byte cut would keep only the first byte of the two-byte sequence, so the cut falls back
  // to the 63 'a's before it.
  std::string dw = Raised([&] { IntegerValue v(wide); }).Description();
  EXPECT_EQ(dw, "'" + std::string(63, 'a') + "...' is not an integer");
}

TEST(IntegerValue, VeryLongValuesKeepEveryDigit) {
  // A leading '1' then 500 digits from (i * 7) % 10, giving 501 digits, far more than any built-in
  // integer holds.
  std::string digits = "1";
  for (int i = 0; i < 500; ++i) digits += static_cast<char>('0' + (i * 7) % 10);
  IntegerValue v("-000" + digits);
  EXPECT_EQ(v.Lexical(), "-000" + digits);
  EXPECT_EQ(v.Canonical(), "-" + digits);
  EXPECT_TRUE(v.IsNegative());
  // ToInt64 is empty whenever the value does not fit in int64.
  EXPECT_EQ(v.ToInt64(), std::nullopt);

  IntegerValue same("-" + digits);
  // Compare ignores leading zeros, so "-000" + digits equals "-" + digits.
  EXPECT_EQ(v.Compare(same), 0);
  EXPECT_TRUE(v == same);

  // Only the last digit differs.
  std::string smaller = digits + "4";
  // The two values are 502 digits long and differ only in their final digit. For the negated pair
  // the order reverses, so Compare must be exact across the whole length.
  std::string bigger = digits + "5";
  EXPECT_EQ(IntegerValue(bigger).Compare(IntegerValue(smaller)), 1);
  EXPECT_EQ(IntegerValue("-" + bigger).Compare(IntegerValue("-" + smaller)), -1);
  EXPECT_EQ(IntegerValue(bigger).Canonical(), bigger);
}

TEST(IntegerValue, CompareIsExact) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // The pairs test ordering across equal values with different spellings, across signs, and across
  // different digit counts. They also straddle the int64 limits and go past twenty digits. Compare
  // must therefore order by digits and sign, not by text length or a 64-bit conversion.
  const Case cases[] = {
      {"0", "-0", 0},
      {"+0", "000", 0},
      {"+5", "5", 0},
      {"007", "7", 0},
      {"-007", "-7", 0},
      {"-1", "0", -1},
      {"1", "-1", 1},
      {"-10", "-9", -1},
      {"10", "9", 1},
      {"123", "124", -1},
      {"0999", "1000", -1},
      {"99999999999999999999", "100000000000000000000", -1},
      {"-99999999999999999999", "-100000000000000000000", 1},
      {"9223372036854775808", "9223372036854775807", 1},
      {"-9223372036854775809", "-9223372036854775808", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    IntegerValue a(c.a), b(c.b);
    EXPECT_EQ(a.Compare(b), c.expected);
    // Swapping the operands must negate the result, and == must agree with Compare returning 0.
    EXPECT_EQ(b.Compare(a), -c.expected);
    EXPECT_EQ(a == b, c.expected == 0);
  }
}

TEST(IntegerValue, ToInt64FitsOrIsEmpty) {
  struct Case {
    const char* text;
    std::optional<int64_t> expected;
  };
  // Leading zeros do not count toward overflow, so "+0009223372036854775807" still fits.
  // "-9223372036854775808" fits as kMin64 even though its digits exceed kMax64, while one more in
  // either direction does not fit.
  const Case cases[] = {
      {"9223372036854775807", kMax64},
      {"+0009223372036854775807", kMax64},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775808", kMin64},
      {"-0009223372036854775808", kMin64},
      {"-9223372036854775809", std::nullopt},
      {"9999999999999999999", std::nullopt},    // 19 digits, too big
      {"10000000000000000000", std::nullopt},   // 20 digits
      {"18446744073709551616", std::nullopt},   // 2^64
      {"-18446744073709551615", std::nullopt},  // -(2^64 - 1)
      {"-0", 0},
      {"-1", -1},
      {"+000123", 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IntegerValue(c.text).ToInt64(), c.expected);
  }
}

TEST(IntegerValue, FromInt64GivesCanonicalText) {
  // For each value, the int64 constructor, From and Assign(int64) must all give std::to_string's
  // text as both the lexical and canonical form.
  const int64_t values[] = {0, 1, -1, 42, -9000, kMax64, kMin64, kMin64 + 1};
  for (int64_t n : values) {
    SCOPED_TRACE(n);
    std::string text = std::to_string(n);
    IntegerValue v(n);
    EXPECT_EQ(v.Lexical(), text);
    EXPECT_EQ(v.Canonical(), text);
    EXPECT_EQ(v.ToInt64(), n);
    EXPECT_EQ(v.IsNegative(), n < 0);
    auto from = IntegerValue::From(n);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->Lexical(), text);
    // Starts from "+99" so the check shows that Assign replaces the earlier text rather than
    // keeping its sign or zeros.
    IntegerValue assigned("+99");
    assigned.Assign(n);
    EXPECT_EQ(assigned.Lexical(), text);
  }
  // kMin64 is checked as literal text too, since its magnitude cannot be negated within int64.
  EXPECT_EQ(IntegerValue(kMin64).Lexical(), "-9223372036854775808");
}

TEST(IntegerValue, AssignReplacesOrKeepsTheOldValue) {
  IntegerValue v("+012");
  // Both failed Assign calls must leave "+012" as it was; only the successful call below changes
  // the value.
  EXPECT_THROW(v.Assign("12.0"), Error);
  EXPECT_THROW(v.Assign(""), Error);
  EXPECT_EQ(v.Lexical(), "+012");
  // The new text is trimmed like constructor input, and its leading zeros stay in the lexical form
  // while ToInt64 gives -34.
  v.Assign(" -0034 ");
  EXPECT_EQ(v.Lexical(), "-0034");
  EXPECT_EQ(v.ToInt64(), -34);
}

// ---------------------------------------------------------------------------
// DecimalValue

TEST(DecimalValue, DefaultIsZero) {
  DecimalValue v;
  EXPECT_EQ(v.Lexical(), "0");
  EXPECT_EQ(v.Canonical(), "0");
  EXPECT_FALSE(v.IsNegative());
}

TEST(DecimalValue, ValidFormsKeepLexicalAndGiveCanonical) {
  struct Case {
    const char* input;
    const char* lexical;
    const char* canonical;
    bool negative;
  };
  // Canonical drops a plus sign, leading zeros, trailing fraction zeros, the point when no
  // fraction digit is left, and the sign of zero. It adds a '0' before a bare point. For example
  // "-000123.4560" gives "-123.456", "-.050" gives "-0.05", and "-0.00" gives "0".
  const Case cases[] = {
      {"1.50", "1.50", "1.5", false},
      {".5", ".5", "0.5", false},
      {"+.5", "+.5", "0.5", false},
      {"5.", "5.", "5", false},
      {"-5.", "-5.", "-5", true},
      {"007.000", "007.000", "7", false},
      {"-0.50", "-0.50", "-0.5", true},
      {"-.050", "-.050", "-0.05", true},
      {"0.0", "0.0", "0", false},
      {"-0", "-0", "0", false},
      {"-0.00", "-0.00", "0", false},
      {"-.0", "-.0", "0", false},
      {"+0.", "+0.", "0", false},
      {"100", "100", "100", false},
      {"100.00", "100.00", "100", false},
      {"-000123.4560", "-000123.4560", "-123.456", true},
      {"0.000001", "0.000001", "0.000001", false},
      {" \t12.30\r\n", "12.30", "12.3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    DecimalValue v(c.input);
    EXPECT_EQ(v.Lexical(), c.lexical);
    EXPECT_EQ(v.Canonical(), c.canonical);
    EXPECT_EQ(v.IsNegative(), c.negative);
    // The canonical form reads back as an equal value.
    EXPECT_EQ(DecimalValue(v.Canonical()).Compare(v), 0);
    auto parsed = DecimalValue::Parse(c.input);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->Lexical(), c.lexical);
  }
}

TEST(DecimalValue, InvalidFormsRaiseInvalidLexical) {
  // Refused forms: a point or sign alone, two points, a comma, exponents in either case, NaN and
  // INF, spaces inside the number, a non-ASCII digit, and a NUL kept by building the std::string
  // with length 4.
  const std::string cases[] = {
      "",    "  ",     ".",     "+.",    "-.",     "+",      "-",         "1.2.3", "1,5",
      "1e5", "1.5e0",  "1.5E0", ". 5",   "1 .5",   "1. 5",   "--1",       "+-1",   "0x1",
      "NaN", "INF",    "-INF",  "1..2",  "\xEF\xBC\x91.0", std::string("1.\0" "5", 4), "1.5.",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Error e = Raised([&] { DecimalValue v(text); });
    EXPECT_EQ(e.Number(), errc::InvalidLexical);
    EXPECT_EQ(e.Source(), "DecimalValue");
    EXPECT_NE(e.Description().find("is not a decimal number"), std::string::npos) << e.Description();
  }
  // The quoted text is the trimmed input, without the tab and newline.
  EXPECT_EQ(Raised([] { DecimalValue v("\t1e5\n"); }).Description(), "'1e5' is not a decimal number");
}

TEST(DecimalValue, VeryLongValuesKeepEveryDigit) {
  // whole gets 301 digits and fraction 301 digits ending in '3', so no trailing zero of the
  // fraction belongs to the value.
  std::string whole = "9", fraction;
  for (int i = 0; i < 300; ++i) whole += static_cast<char>('0' + (i * 3) % 10);
  for (int i = 0; i < 300; ++i) fraction += static_cast<char>('0' + (i * 7 + 1) % 10);
  fraction += '3';
  std::string text = whole + "." + fraction;
  // The "-00" prefix and "000" suffix show up in the lexical text but are removed in the canonical
  // form, which leaves "-" + text.
  DecimalValue v("-00" + text + "000");
  EXPECT_EQ(v.Lexical(), "-00" + text + "000");
  EXPECT_EQ(v.Canonical(), "-" + text);
  EXPECT_EQ(v.Compare(DecimalValue("-" + text)), 0);

  // A difference in the very last fraction digit is seen.
  DecimalValue larger(whole + "." + fraction.substr(0, fraction.size() - 1) + "4");
  EXPECT_EQ(DecimalValue(text).Compare(larger), -1);
  EXPECT_EQ(larger.Compare(DecimalValue(text)), 1);
  // One more digit far down the fraction makes it larger.
  EXPECT_EQ(DecimalValue(text + "0000000001").Compare(DecimalValue(text)), 1);
}

TEST(DecimalValue, CompareIsExact) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Pairs whose fractions differ in length, such as "0.2" against "0.15", check that Compare goes
  // by value rather than by text. The 39-digit pairs check that the integer part is compared in
  // full before the fraction is looked at.
  const Case cases[] = {
      {"1.50", "1.5", 0},
      {"-0", "0", 0},
      {"-0.000", "+.0", 0},
      {".5", "0.50", 0},
      {"007.", "7.000", 0},
      {"0.1", "0.10000000000000000001", -1},
      {"-0.1", "-0.10000000000000000001", 1},
      {"0.2", "0.15", 1},
      {"0.15", "0.2", -1},
      {"10", "9.999999", 1},
      {"-10", "-9.99", -1},
      {"-0.001", "0", -1},
      {"0.001", "-0", 1},
      {"-1", "0.5", -1},
      {"123456789012345678901234567890.5", "123456789012345678901234567890.49999", 1},
      {"100000000000000000000000000000000000000", "99999999999999999999999999999999999999.999", 1},
      {"-100000000000000000000000000000000000000", "-99999999999999999999999999999999999999.999", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    DecimalValue a(c.a), b(c.b);
    EXPECT_EQ(a.Compare(b), c.expected);
    EXPECT_EQ(b.Compare(a), -c.expected);
    EXPECT_EQ(a == b, c.expected == 0);
  }
}

// For each int64 value, the int64 constructor, From and Assign(int64) must give std::to_string's
// text as the lexical form; for these whole numbers it is also the canonical form.
TEST(DecimalValue, FromInt64AndAssign) {
  const int64_t values[] = {0, -1, 250, kMax64, kMin64};
  for (int64_t n : values) {
    SCOPED_TRACE(n);
    std::string text = std::to_string(n);
    EXPECT_EQ(DecimalValue(n).Lexical(), text);
    EXPECT_EQ(DecimalValue(n).Canonical(), text);
    EXPECT_EQ(DecimalValue::From(n)->Lexical(), text);
    DecimalValue v("1.5");
    v.Assign(n);
    EXPECT_EQ(v.Lexical(), text);
  }

  // The two failed Assign calls must leave "1.50" untouched; the successful one trims spaces and
  // keeps ".25" without a leading zero.
  DecimalValue v("1.50");
  EXPECT_THROW(v.Assign("1.5x"), Error);
  EXPECT_THROW(v.Assign("."), Error);
  EXPECT_EQ(v.Lexical(), "1.50");
  v.Assign(" -.25 ");
  EXPECT_EQ(v.Lexical(), "-.25");
  EXPECT_TRUE(v.IsNegative());
}

// ---------------------------------------------------------------------------
// DateTimeValue

struct Fields {
  // The expected accessor results for one DateTimeValue: fraction holds the digits after the point
  // as text, and zoneMinutes is the signed offset in minutes.
  int64_t year;
  int month, day, hour, minute, second;
  const char* fraction;
  bool hasZone;
  int zoneMinutes;
};

void ExpectFields(const DateTimeValue& v, const Fields& f) {
  EXPECT_EQ(v.Year(), f.year);
  EXPECT_EQ(v.Month(), f.month);
  EXPECT_EQ(v.Day(), f.day);
  EXPECT_EQ(v.Hour(), f.hour);
  EXPECT_EQ(v.Minute(), f.minute);
  EXPECT_EQ(v.Second(), f.second);
  EXPECT_EQ(v.FractionalSeconds(), f.fraction);
  EXPECT_EQ(v.HasTimeZone(), f.hasZone);
  EXPECT_EQ(v.TimeZoneMinutes(), f.zoneMinutes);
}

void ExpectSameFields(const DateTimeValue& a, const DateTimeValue& b) {
  // Builds the expected Fields from b's accessors, so a and b must agree on every field; the c_str
  // pointer is read within the same full expression as the call.
  ExpectFields(a, {b.Year(), b.Month(), b.Day(), b.Hour(), b.Minute(), b.Second(), b.FractionalSeconds().c_str(),
                   b.HasTimeZone(), b.TimeZoneMinutes()});
}

TEST(DateTimeValue, DefaultIsStartOf1900) {
  // The default value is a date-time with no fraction and no zone, and it must equal the value
  // parsed from its own lexical text.
  DateTimeValue v;
  EXPECT_EQ(v.ValueKind(), DateTimeKind_DateTime);
  EXPECT_EQ(v.Lexical(), "1900-01-01T00:00:00");
  ExpectFields(v, {1900, 1, 1, 0, 0, 0, "", false, 0});
  EXPECT_TRUE(v == DateTimeValue("1900-01-01T00:00:00", DateTimeKind_DateTime));
}

TEST(DateTimeValue, ValidFormsGiveFields) {
  struct Case {
    DateTimeKind kind;
    const char* text;
    Fields fields;
  };
  // The zone offset is hours * 60 + minutes with the zone's sign: "+14:00" gives 840, "-05:30"
  // gives -330 and "-09:45" gives -585. "-00:00" gives 0 and still sets HasTimeZone. Hour 24 is
  // accepted only when minutes and seconds are 0 and any fraction digits are 0. Time values report
  // the default date fields, and the fraction is kept as text, so all 22 digits of the long one
  // survive.
  const Case cases[] = {
      {DateTimeKind_Date, "2024-02-29", {2024, 2, 29, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, "2000-02-29", {2000, 2, 29, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, "2023-02-28", {2023, 2, 28, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, "2024-04-30Z", {2024, 4, 30, 0, 0, 0, "", true, 0}},
      {DateTimeKind_Date, "2024-12-31+14:00", {2024, 12, 31, 0, 0, 0, "", true, 840}},
      {DateTimeKind_Date, "2024-01-31-14:00", {2024, 1, 31, 0, 0, 0, "", true, -840}},
      {DateTimeKind_Date, "2024-06-01-05:30", {2024, 6, 1, 0, 0, 0, "", true, -330}},
      {DateTimeKind_Date, "2024-06-01-00:00", {2024, 6, 1, 0, 0, 0, "", true, 0}},
      {DateTimeKind_Date, "0001-01-01", {1, 1, 1, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, "12345-06-07", {12345, 6, 7, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, "-0044-03-15", {-44, 3, 15, 0, 0, 0, "", false, 0}},
      // 1 BC and 5 BC are leap years (astronomical years 0 and -4).
      {DateTimeKind_Date, "-0001-02-29", {-1, 2, 29, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, "-0005-02-29", {-5, 2, 29, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, "9223372036854775807-12-31", {kMax64, 12, 31, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Date, " \r\n2024-03-01\t", {2024, 3, 1, 0, 0, 0, "", false, 0}},
      {DateTimeKind_DateTime, "2024-03-15T10:20:30", {2024, 3, 15, 10, 20, 30, "", false, 0}},
      {DateTimeKind_DateTime, "2024-03-15T23:59:59.999", {2024, 3, 15, 23, 59, 59, "999", false, 0}},
      {DateTimeKind_DateTime, "1999-12-31T00:00:00.500Z", {1999, 12, 31, 0, 0, 0, "500", true, 0}},
      {DateTimeKind_DateTime, "2024-03-15T24:00:00", {2024, 3, 15, 24, 0, 0, "", false, 0}},
      {DateTimeKind_DateTime, "2024-03-15T24:00:00.000+01:00", {2024, 3, 15, 24, 0, 0, "000", true, 60}},
      {DateTimeKind_DateTime, "2024-03-15T10:20:30-14:00", {2024, 3, 15, 10, 20, 30, "", true, -840}},
      {DateTimeKind_DateTime, "-2024-02-28T01:02:03.04", {-2024, 2, 28, 1, 2, 3, "04", false, 0}},
      {DateTimeKind_Time, "00:00:00", {1900, 1, 1, 0, 0, 0, "", false, 0}},
      {DateTimeKind_Time, "23:59:59.5+01:00", {1900, 1, 1, 23, 59, 59, "5", true, 60}},
      {DateTimeKind_Time, "24:00:00Z", {1900, 1, 1, 24, 0, 0, "", true, 0}},
      {DateTimeKind_Time, "12:00:00.0000000000000000000001", {1900, 1, 1, 12, 0, 0, "0000000000000000000001", false, 0}},
      {DateTimeKind_Time, "\n08:30:00-09:45 ", {1900, 1, 1, 8, 30, 0, "", true, -585}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " '" + c.text + "'");
    DateTimeValue v(c.text, c.kind);
    EXPECT_EQ(v.ValueKind(), c.kind);
    // The expected lexical text is the input with space, tab, CR and LF cut from both ends.
    std::string trimmed = c.text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    EXPECT_EQ(v.Lexical(), trimmed);
    ExpectFields(v, c.fields);
    // Parse with the same text and kind must give a value equal to the constructed one.
    auto parsed = DateTimeValue::Parse(c.text, c.kind);
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(*parsed == v);
  }
}

TEST(DateTimeValue, KindParsersMatchParse) {
  // Each kind-specific parser refuses text that is valid only for another kind.
  EXPECT_EQ(DateTimeValue::ParseDate("2024-01-02")->ValueKind(), DateTimeKind_Date);
  EXPECT_EQ(DateTimeValue::ParseDateTime("2024-01-02T03:04:05")->ValueKind(), DateTimeKind_DateTime);
  EXPECT_EQ(DateTimeValue::ParseTime("03:04:05")->ValueKind(), DateTimeKind_Time);
  EXPECT_THROW(DateTimeValue::ParseDate("2024-01-02T03:04:05"), Error);
  EXPECT_THROW(DateTimeValue::ParseDateTime("2024-01-02"), Error);
  EXPECT_THROW(DateTimeValue::ParseTime("2024-01-02"), Error);
}

TEST(DateTimeValue, InvalidFormsRaiseInvalidLexical) {
  struct Case {
    DateTimeKind kind;
    const char* text;
  };
  // Refused forms include a day past the end of its month, including a leap day in a year that is
  // not a leap year. Year zero is refused in either sign, as are a year of five digits or more
  // that starts with 0, a year of fewer than four digits, a plus sign before the year, and fields
  // with too few digits. Also refused are a zone past 14:00, or minutes of 60 or more, or no
  // colon, and a lower-case 'z' or 't'. Hour 24 with any nonzero part is refused, as are second 60
  // and a point with no fraction digits.
  const Case cases[] = {
      {DateTimeKind_Date, ""},
      {DateTimeKind_Date, "  "},
      {DateTimeKind_Date, "2023-02-29"},
      {DateTimeKind_Date, "1900-02-29"},
      {DateTimeKind_Date, "2100-02-29"},
      {DateTimeKind_Date, "-0002-02-29"},  // astronomical -1: not a leap year
      {DateTimeKind_Date, "2024-02-30"},
      {DateTimeKind_Date, "2024-04-31"},
      {DateTimeKind_Date, "2024-13-01"},
      {DateTimeKind_Date, "2024-00-10"},
      {DateTimeKind_Date, "2024-01-00"},
      {DateTimeKind_Date, "2024-01-32"},
      {DateTimeKind_Date, "0000-01-01"},
      {DateTimeKind_Date, "-0000-01-01"},
      {DateTimeKind_Date, "02024-01-01"},
      {DateTimeKind_Date, "999-01-01"},
      {DateTimeKind_Date, "+2024-01-01"},
      {DateTimeKind_Date, "--2024-01-01"},
      {DateTimeKind_Date, "2024-1-01"},
      {DateTimeKind_Date, "2024-01-1"},
      {DateTimeKind_Date, "2024-001-01"},
      {DateTimeKind_Date, "2024/01/01"},
      {DateTimeKind_Date, "2024-01-01T00:00:00"},
      {DateTimeKind_Date, "2024-01-01ZZ"},
      {DateTimeKind_Date, "2024-01-01Z+01:00"},
      {DateTimeKind_Date, "2024-01-01 Z"},
      {DateTimeKind_Date, "2024-01-01z"},
      {DateTimeKind_Date, "2024-01-01+14:01"},
      {DateTimeKind_Date, "2024-01-01-14:30"},
      {DateTimeKind_Date, "2024-01-01+15:00"},
      {DateTimeKind_Date, "2024-01-01+01:60"},
      {DateTimeKind_Date, "2024-01-01+0100"},
      {DateTimeKind_Date, "2024-01-01+1:00"},
      {DateTimeKind_Date, "2024-01-01+01"},
      {DateTimeKind_Date, "9223372036854775808-01-01"},  // year beyond 64 bits
      {DateTimeKind_Date, "\xEF\xBC\x92" "024-01-01"},
      {DateTimeKind_DateTime, "2024-01-01"},
      {DateTimeKind_DateTime, "2024-01-01T"},
      {DateTimeKind_DateTime, "2024-01-01t10:00:00"},
      {DateTimeKind_DateTime, "2024-01-01 10:00:00"},
      {DateTimeKind_DateTime, "2024-01-01T10:00"},
      {DateTimeKind_DateTime, "2024-01-01T24:00:01"},
      {DateTimeKind_DateTime, "2024-01-01T24:01:00"},
      {DateTimeKind_DateTime, "2024-01-01T24:00:00.001"},
      {DateTimeKind_DateTime, "2024-01-01T25:00:00"},
      {DateTimeKind_DateTime, "2024-01-01T10:60:00"},
      {DateTimeKind_DateTime, "2024-01-01T10:00:60"},
      {DateTimeKind_DateTime, "2024-01-01T10:00:00."},
      {DateTimeKind_DateTime, "2024-01-01T10:00:00.5.5"},
      {DateTimeKind_DateTime, "2024-01-01T10:00:00,5"},
      {DateTimeKind_DateTime, "2024-01-01T1:00:00"},
      {DateTimeKind_DateTime, "2024-02-30T10:00:00"},
      {DateTimeKind_DateTime, "2024-01-01T10:00:00+14:01"},
      {DateTimeKind_Time, "10:00"},
      {DateTimeKind_Time, "1:00:00"},
      {DateTimeKind_Time, "-10:00:00"},
      {DateTimeKind_Time, "T10:00:00"},
      {DateTimeKind_Time, "10:00:00."},
      {DateTimeKind_Time, "24:00:00.1"},
      {DateTimeKind_Time, "24:00:00.0001"},
      {DateTimeKind_Time, "10:00:00+14:01"},
      {DateTimeKind_Time, "10:00:00Z0"},
      {DateTimeKind_Time, "10:00:00 +01:00"},
      {DateTimeKind_Time, "2024-01-01T10:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " '" + c.text + "'");
    Error e = Raised([&] { DateTimeValue v(c.text, c.kind); });
    EXPECT_EQ(e.Number(), errc::InvalidLexical);
    EXPECT_EQ(e.Source(), "DateTimeValue");
    // The description names the requested kind with the same word KindName gives.
    EXPECT_NE(e.Description().find(std::string("is not a valid ") + KindName(c.kind)), std::string::npos)
        << e.Description();
  }
  EXPECT_EQ(Raised([] { DateTimeValue v(" 2023-02-29 ", DateTimeKind_Date); }).Description(),
            "'2023-02-29' is not a valid date");
  EXPECT_EQ(Raised([] { DateTimeValue v("24:00:01", DateTimeKind_Time); }).Description(),
            "'24:00:01' is not a valid time");
  EXPECT_EQ(Raised([] { DateTimeValue v("2024-01-01", DateTimeKind_DateTime); }).Description(),
            "'2024-01-01' is not a valid date-time");
}

TEST(DateTimeValue, UnknownKindIsRefused) {
  // 7 is not one of the three kinds, so the cast gives a kind value that each operation must
  // refuse.
  auto bogus = static_cast<DateTimeKind>(7);
  Error e = Raised([&] { DateTimeValue v("2024-01-01", bogus); });
  EXPECT_EQ(e.Number(), errc::InvalidLexical);
  EXPECT_EQ(e.Source(), "DateTimeValue");

  DateTimeValue target("10:00:00Z", DateTimeKind_Time);
  DateTimeValue source("2024-01-01", DateTimeKind_Date);
  // Both failed calls must leave the target's kind and lexical text as they were.
  EXPECT_THROW(target.CopyFrom(source, bogus), Error);
  EXPECT_THROW(target.Assign("2024-01-01", bogus), Error);
  EXPECT_EQ(target.ValueKind(), DateTimeKind_Time);
  EXPECT_EQ(target.Lexical(), "10:00:00Z");
}

class DateTimeAssign : public ::testing::Test {
 protected:
  // Declared before value_ so it is initialised first; value_'s initialiser reads it.
  const char* const kOriginal = "2024-02-29T23:59:59.125-05:30";
  DateTimeValue value_{kOriginal, DateTimeKind_DateTime};

  void ExpectUnchanged() {
    EXPECT_EQ(value_.ValueKind(), DateTimeKind_DateTime);
    EXPECT_EQ(value_.Lexical(), kOriginal);
    // The "-05:30" zone of kOriginal gives -330 minutes, and its fraction "125" is kept as text.
    ExpectFields(value_, {2024, 2, 29, 23, 59, 59, "125", true, -330});
  }
};

TEST_F(DateTimeAssign, FailureKeepsEveryField) {
  // Fails on the day, and the failed call must not switch the value to the date kind.
  EXPECT_THROW(value_.Assign("2023-02-29", DateTimeKind_Date), Error);
  ExpectUnchanged();
  // A form that is valid for another kind is refused for this one.
  EXPECT_THROW(value_.Assign("10:00:00", DateTimeKind_DateTime), Error);
  ExpectUnchanged();
  // A zone of +14:30 is past the +14:00 limit.
  EXPECT_THROW(value_.Assign("2024-01-01T10:00:00+14:30", DateTimeKind_DateTime), Error);
  ExpectUnchanged();
}

TEST_F(DateTimeAssign, SuccessReplacesKindAndFields) {
  // The surrounding spaces are trimmed, and the value takes the time kind from this call.
  value_.Assign(" 07:08:09Z ", DateTimeKind_Time);
  EXPECT_EQ(value_.ValueKind(), DateTimeKind_Time);
  EXPECT_EQ(value_.Lexical(), "07:08:09Z");
  // Fields a time lacks read as 1900-01-01; the old fraction is gone.
  ExpectFields(value_, {1900, 1, 1, 7, 8, 9, "", true, 0});
}

TEST(DateTimeValue, CopyFromConvertsBetweenAllKinds) {
  struct Case {
    DateTimeKind fromKind;
    const char* from;
    DateTimeKind toKind;
    const char* expected;
  };
  // Converting to date keeps the date and the zone. Converting to time keeps the time, the
  // fraction and the zone. Going the other way, a missing date comes from the default value and a
  // missing time is 00:00:00. The zone and fraction are kept as written, so "+00:00" and "-00:00"
  // are not rewritten as "Z", and "2500" keeps its zeros.
  const Case cases[] = {
      // Same kind: an exact copy, odd but valid forms included.
      {DateTimeKind_Date, "-0001-02-29+14:00", DateTimeKind_Date, "-0001-02-29+14:00"},
      {DateTimeKind_DateTime, "2024-03-15T10:20:30.2500-00:00", DateTimeKind_DateTime,
       "2024-03-15T10:20:30.2500-00:00"},
      {DateTimeKind_Time, "24:00:00.000Z", DateTimeKind_Time, "24:00:00.000Z"},
      // Date-time to date and time.
      {DateTimeKind_DateTime, "2024-03-15T10:20:30.250+05:30", DateTimeKind_Date, "2024-03-15+05:30"},
      {DateTimeKind_DateTime, "2024-03-15T10:20:30.250+05:30", DateTimeKind_Time, "10:20:30.250+05:30"},
      {DateTimeKind_DateTime, "2024-03-15T24:00:00Z", DateTimeKind_Time, "24:00:00Z"},
      {DateTimeKind_DateTime, "2024-03-15T24:00:00Z", DateTimeKind_Date, "2024-03-15Z"},
      {DateTimeKind_DateTime, "-0044-03-15T12:00:00", DateTimeKind_Date, "-0044-03-15"},
      {DateTimeKind_DateTime, "2024-03-15T10:20:30+00:00", DateTimeKind_Time, "10:20:30+00:00"},
      {DateTimeKind_DateTime, "2024-03-15T10:20:30-00:00", DateTimeKind_Date, "2024-03-15-00:00"},
      // Date to date-time and time.
      {DateTimeKind_Date, "2024-02-29Z", DateTimeKind_DateTime, "2024-02-29T00:00:00Z"},
      {DateTimeKind_Date, "12345-01-01", DateTimeKind_DateTime, "12345-01-01T00:00:00"},
      {DateTimeKind_Date, "2024-02-29-14:00", DateTimeKind_Time, "00:00:00-14:00"},
      {DateTimeKind_Date, "2024-02-29", DateTimeKind_Time, "00:00:00"},
      // Time to date-time and date.
      {DateTimeKind_Time, "23:59:59.5+00:00", DateTimeKind_DateTime, "1900-01-01T23:59:59.5+00:00"},
      {DateTimeKind_Time, "24:00:00", DateTimeKind_DateTime, "1900-01-01T24:00:00"},
      {DateTimeKind_Time, "23:59:59.5Z", DateTimeKind_Date, "1900-01-01Z"},
      {DateTimeKind_Time, "06:00:00", DateTimeKind_Date, "1900-01-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + KindName(c.toKind));
    DateTimeValue source(c.from, c.fromKind);
    // The target starts with a different value in every field and a fraction and zone, so any
    // field the copy failed to replace would show.
    DateTimeValue target("2000-01-01T01:01:01.1+01:00", DateTimeKind_DateTime);
    target.CopyFrom(source, c.toKind);
    EXPECT_EQ(target.ValueKind(), c.toKind);
    EXPECT_EQ(target.Lexical(), c.expected);
    // Comparing field by field with a value parsed from the expected text checks that the
    // accessors agree with the copied lexical text.
    ExpectSameFields(target, DateTimeValue(c.expected, c.toKind));
    // The source is untouched.
    EXPECT_EQ(source.Lexical(), c.from);
  }
}

TEST(DateTimeValue, CopyFromItselfConverts) {
  // The source and target are the same object here; copying to the same kind a second time must
  // give the same text back.
  DateTimeValue v("2024-03-15T10:20:30.25Z", DateTimeKind_DateTime);
  v.CopyFrom(v, DateTimeKind_Time);
  EXPECT_EQ(v.Lexical(), "10:20:30.25Z");
  v.CopyFrom(v, DateTimeKind_Time);
  EXPECT_EQ(v.Lexical(), "10:20:30.25Z");
  // The date was dropped by the conversion to time, so converting back takes the default date
  // while keeping time, fraction and zone.
  v.CopyFrom(v, DateTimeKind_DateTime);
  EXPECT_EQ(v.Lexical(), "1900-01-01T10:20:30.25Z");
  ExpectFields(v, {1900, 1, 1, 10, 20, 30, "25", true, 0});
}

}  // namespace
