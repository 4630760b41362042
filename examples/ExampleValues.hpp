// Value helpers that the example builders share: amounts and masses kept as
// whole numbers of their smallest unit and written as exact decimals,
// numbers padded with zeros, and the trader blocks of the import and phase-4
// transit messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xmlbind/Values.hpp"

namespace example::values {

// A whole number of hundredths (cents) or thousandths (grams) as a decimal
// text with that many places: FixedText(1525000, 3) is "1525.000".
inline std::string FixedText(int64_t units, int places) {
  std::string digits = std::to_string(units);
  if (digits.size() <= static_cast<size_t>(places)) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, 1, '.');
  return digits;
}

inline std::shared_ptr<xmlbind::DecimalValue> Cents(int64_t cents) {
  return xmlbind::DecimalValue::Parse(FixedText(cents, 2));
}
inline std::shared_ptr<xmlbind::DecimalValue> Kilograms(int64_t grams) {
  return xmlbind::DecimalValue::Parse(FixedText(grams, 3));
}
inline std::shared_ptr<xmlbind::DecimalValue> Whole(int64_t value) { return xmlbind::DecimalValue::From(value); }
inline std::shared_ptr<xmlbind::IntegerValue> Number(int64_t value) { return xmlbind::IntegerValue::From(value); }

// "00042" for Padded(42, 5).
inline std::string Padded(int64_t value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// A share of an amount in thousandths (tenths of a per cent), rounded half
// up: Share(1000, 240) is 240 (24.0 % of 1000).
inline int64_t Share(int64_t amount, int64_t perMille) { return (amount * perMille + 500) / 1000; }

// A trader of the import and phase-4 transit messages: identification
// number, name, address and the language of the address.
struct Party {
  const char* tin;
  const char* name;
  const char* street;
  const char* postcode;
  const char* city;
  const char* country;
  const char* language;
};

// The setters of a trader block's eight members, whatever the class calls
// them; the eighth (a special mention, or the type of the identification
// number) may be left null.
template <class T>
struct TraderSetters {
  void (T::*name)(std::string_view);
  void (T::*street)(std::string_view);
  void (T::*postcode)(std::string_view);
  void (T::*city)(std::string_view);
  void (T::*country)(std::string_view);
  void (T::*language)(std::string_view);
  void (T::*tin)(std::string_view);
  void (T::*eighth)(std::string_view);
};

// A new trader block of class T holding party, with eighth in its eighth
// member when it has one.
template <class T>
std::shared_ptr<T> Trader(const Party& party, const TraderSetters<T>& s, std::string_view eighth = {}) {
  auto trader = std::make_shared<T>();
  T& t = *trader;
  (t.*s.name)(party.name);
  (t.*s.street)(party.street);
  (t.*s.postcode)(party.postcode);
  (t.*s.city)(party.city);
  (t.*s.country)(party.country);
  (t.*s.language)(party.language);
  (t.*s.tin)(party.tin);
  if (s.eighth != nullptr) (t.*s.eighth)(eighth);
  return trader;
}

}  // namespace example::values
