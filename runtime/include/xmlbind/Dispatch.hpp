// Calls by member name or dispatch identifier: every element, collection,
// class factory and converter object can be driven without its C++ type, the
// way a scripting host or the component layer drives it. Names are looked up
// without regard to letter case.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "xmlbind/Values.hpp"

namespace xmlbind {

class Dispatchable;

// An argument or result of a dispatched call. The empty alternative stands
// for a missing optional argument or for no object.
using Variant = std::variant<std::monostate, bool, int32_t, std::string, std::shared_ptr<IntegerValue>,
                             std::shared_ptr<DecimalValue>, std::shared_ptr<DateTimeValue>,
                             std::shared_ptr<Dispatchable>, std::vector<uint8_t>,
                             std::vector<std::shared_ptr<Dispatchable>>>;

// What a call does with a member: the numbers are those of the platform's
// dispatch flags.
enum InvokeKind : int32_t {
  InvokeKind_Method = 1,
  InvokeKind_PropertyGet = 2,
  InvokeKind_PropertyPut = 4,     // Let: a text, number, Boolean or code-list value
  InvokeKind_PropertyPutRef = 8,  // Set: an object
};

// Dispatch identifiers fixed for every library.
inline constexpr int32_t kDispIdUnknown = -1;
inline constexpr int32_t kDispIdItem = 0;
inline constexpr int32_t kDispIdNewEnum = -4;
inline constexpr int32_t kDispIdOnCollectionChange = 1;

class Dispatchable {
 public:
  virtual ~Dispatchable() = default;

  // The class's name, as the type library publishes it.
  virtual std::string_view DispatchTypeName() const = 0;
  // The dispatch identifier of a member, ignoring letter case; kDispIdUnknown when none.
  virtual int32_t GetIDOfName(std::string_view name) const = 0;
  // Calls member dispid. Raises errc::UnknownMember for an identifier the
  // object does not have or a kind the member does not support, and
  // errc::BadArgument for missing, surplus or ill-typed arguments.
  virtual Variant Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) = 0;

  // Invoke by name.
  Variant Invoke(std::string_view name, InvokeKind kind, const std::vector<Variant>& args = {});

  // Subscribes to the object's events: sink receives the dispatch identifier
  // of each event raised. Objects without events refuse (errc::UnknownMember).
  virtual size_t Advise(std::function<void(int32_t dispid)> sink);
  virtual void Unadvise(size_t cookie);
};

namespace dispatch {

// Helpers for implementations of Invoke.
[[noreturn]] void RaiseUnknown(std::string_view typeName, int32_t dispid, InvokeKind kind);
[[noreturn]] void RaiseBadArgument(std::string_view typeName, std::string_view member, const std::string& why);
// Checks that args holds between min and max arguments.
void ArgumentCount(std::string_view typeName, std::string_view member, const std::vector<Variant>& args, size_t min,
                   size_t max);
bool IsMissing(const std::vector<Variant>& args, size_t index);
std::string Text(std::string_view typeName, std::string_view member, const Variant& v);
int32_t Number(std::string_view typeName, std::string_view member, const Variant& v);
bool Boolean(std::string_view typeName, std::string_view member, const Variant& v);
// A value object argument (IntegerValue, DecimalValue, DateTimeValue); empty gives null.
template <class T>
std::shared_ptr<T> Value(std::string_view typeName, std::string_view member, const Variant& v) {
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  if (const auto* p = std::get_if<std::shared_ptr<T>>(&v)) return *p;
  RaiseBadArgument(typeName, member, "a value of another kind was given");
}
// An object argument seen as T (any interface the object implements); empty gives null.
template <class T>
std::shared_ptr<T> Object(std::string_view typeName, std::string_view member, const Variant& v) {
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  if (const auto* d = std::get_if<std::shared_ptr<Dispatchable>>(&v)) {
    if (!*d) return nullptr;
    if (auto cast = std::dynamic_pointer_cast<T>(*d)) return cast;
  }
  RaiseBadArgument(typeName, member, "an object of another kind was given");
}

}  // namespace dispatch
}  // namespace xmlbind
