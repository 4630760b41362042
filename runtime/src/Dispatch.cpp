// Calls by name and dispatch identifier on elements, collections, class
// factories and converters.
#include "xmlbind/Dispatch.hpp"

#include <array>

#include "Internal.hpp"
#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/ObjectModel.hpp"

namespace xmlbind {

// Resolves the name through the class's own GetIDOfName, so the matching rules (such as ignoring
// case) are the implementing class's. It throws UnknownMember when the name resolves to
// kDispIdUnknown, and otherwise forwards to the identifier overload.
Variant Dispatchable::Invoke(std::string_view name, InvokeKind kind, const std::vector<Variant>& args) {
  int32_t dispid = GetIDOfName(name);
  if (dispid == kDispIdUnknown)
    throw Error(errc::UnknownMember, std::string(DispatchTypeName()),
                "The class " + std::string(DispatchTypeName()) + " has no member named " + std::string(name));
  return Invoke(dispid, kind, args);
}

// By default a class raises no events, so every subscription is refused with UnknownMember.
// CollectionObject overrides this method.
size_t Dispatchable::Advise(std::function<void(int32_t)>) {
  throw Error(errc::UnknownMember, std::string(DispatchTypeName()),
              "The class " + std::string(DispatchTypeName()) + " raises no events");
}

// The base Advise never hands out a cookie, so any cookie given here is ignored.
void Dispatchable::Unadvise(size_t) {}

namespace dispatch {

// Always throws. The message gives the identifier and the invoke kind as its integer value, since
// the kind may combine several bits.
void RaiseUnknown(std::string_view typeName, int32_t dispid, InvokeKind kind) {
  throw Error(errc::UnknownMember, std::string(typeName),
              "The class " + std::string(typeName) + " has no member " + std::to_string(dispid) +
                  " that can be called with invoke kind " + std::to_string(static_cast<int32_t>(kind)));
}

// The error's source is "Type.member", for example "ClassFactory.CreateClass".
void RaiseBadArgument(std::string_view typeName, std::string_view member, const std::string& why) {
  throw Error(errc::BadArgument, std::string(typeName) + "." + std::string(member), "Bad argument: " + why);
}

// The range is inclusive. With 3 arguments given for a minimum of 1 and a maximum of 2, the
// message reads "3 arguments given; 1 to 2 expected". When min equals max, only one bound is
// shown, as in "0 arguments given; 1 expected".
void ArgumentCount(std::string_view typeName, std::string_view member, const std::vector<Variant>& args, size_t min,
                   size_t max) {
  if (args.size() < min || args.size() > max)
    RaiseBadArgument(typeName, member,
                     std::to_string(args.size()) + " arguments given; " + std::to_string(min) +
                         (min == max ? "" : " to " + std::to_string(max)) + " expected");
}

// An argument is missing both when the list ends before it and when it holds std::monostate.
// Optional trailing arguments can therefore be left off or passed empty.
bool IsMissing(const std::vector<Variant>& args, size_t index) {
  return index >= args.size() || std::holds_alternative<std::monostate>(args[index]);
}

// Only a string alternative is accepted; numbers and Booleans are not converted to text.
std::string Text(std::string_view typeName, std::string_view member, const Variant& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  RaiseBadArgument(typeName, member, "a text is expected");
}

// A Boolean converts to a number: true gives -1 and false gives 0. Any other alternative is
// refused.
int32_t Number(std::string_view typeName, std::string_view member, const Variant& v) {
  if (const auto* n = std::get_if<int32_t>(&v)) return *n;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? -1 : 0;
  RaiseBadArgument(typeName, member, "a number is expected");
}

// Any nonzero number is true; for example, 2 gives true. A Boolean read by Number and back here
// keeps its value (true, then -1, then true).
bool Boolean(std::string_view typeName, std::string_view member, const Variant& v) {
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* n = std::get_if<int32_t>(&v)) return *n != 0;
  RaiseBadArgument(typeName, member, "a Boolean is expected");
}

}  // namespace dispatch

namespace {

using dispatch::ArgumentCount;
using dispatch::IsMissing;

// The kind is a bit mask. A method-style call counts as a read, and both put and put-by-reference
// count as a write.
bool IsGet(InvokeKind kind) { return (kind & (InvokeKind_PropertyGet | InvokeKind_Method)) != 0; }
bool IsPut(InvokeKind kind) { return (kind & (InvokeKind_PropertyPut | InvokeKind_PropertyPutRef)) != 0; }

// A serialization context cannot travel through a call by name: only a
// missing one (the default) is accepted.
SerializationContext* NoContext(std::string_view type, std::string_view member, const std::vector<Variant>& args,
                                size_t index) {
  if (!IsMissing(args, index)) dispatch::RaiseBadArgument(type, member, "a serialization context cannot be passed by name");
  return nullptr;
}

// A missing argument yields the fallback. A present one is read with dispatch::Number, so true
// becomes -1, and is then cast to E.
template <class E>
E Option(std::string_view type, std::string_view member, const std::vector<Variant>& args, size_t index, E fallback) {
  return IsMissing(args, index) ? fallback : static_cast<E>(dispatch::Number(type, member, args[index]));
}

// A missing argument yields the fallback; a present one goes through dispatch::Boolean, so any
// nonzero number reads as true.
bool Flag(std::string_view type, std::string_view member, const std::vector<Variant>& args, size_t index,
          bool fallback) {
  return IsMissing(args, index) ? fallback : dispatch::Boolean(type, member, args[index]);
}

// Yields null both for a null object and for one that does not derive from Dispatchable.
std::shared_ptr<Dispatchable> AsDispatch(const std::shared_ptr<XmlObjectBase>& obj) {
  return std::dynamic_pointer_cast<Dispatchable>(obj);
}

// The order is binding. Entry i gets identifier memberCount + 2 + i, and ElementObject::Invoke
// switches on that same i.
constexpr std::array<std::string_view, 5> kDocumentMethods = {"ToXmlFile", "ToXml", "ToXmlStream", "FromXml",
                                                              "FromXmlFile"};

}  // namespace

// ---------------------------------------------------------------- elements

int32_t ElementObject::GetIDOfName(std::string_view name) const {
  // Identifiers are laid out as 1 for ElementName, then 2 to memberCount + 1 for the members in
  // metadata order, then the five document methods. With memberCount 3, the members get 2, 3 and
  // 4, ToXmlFile gets 5 and FromXmlFile gets 9. Matching ignores case and the first match wins, so
  // a member named like a document method takes that name.
  if (detail::EqualsIgnoreCase(name, "ElementName")) return 1;
  for (int32_t i = 0; i < meta_.memberCount; ++i)
    if (detail::EqualsIgnoreCase(name, meta_.members[i].name)) return i + 2;
  for (size_t i = 0; i < kDocumentMethods.size(); ++i)
    if (detail::EqualsIgnoreCase(name, kDocumentMethods[i])) return meta_.memberCount + 2 + static_cast<int32_t>(i);
  return kDispIdUnknown;
}

Variant ElementObject::Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) {
  const std::string_view type = meta_.className;
  // ElementName can only be read. A put on identifier 1 skips both branches and gives method = 1 -
  // (memberCount + 2), which is negative, so it ends in RaiseUnknown.
  if (dispid == 1 && IsGet(kind)) {
    ArgumentCount(type, "ElementName", args, 0, 0);
    return ElementName();
  }
  // entry is the member's storage index, handed unchanged to the typed accessors.
  if (dispid >= 2 && dispid < meta_.memberCount + 2) {
    const MemberSpec& m = meta_.members[dispid - 2];
    const int32_t entry = m.entry;
    // A read with arguments does not read the member. It goes on to the put check and, without a
    // put bit, ends in RaiseUnknown.
    if (IsGet(kind) && args.empty()) {
      switch (m.kind) {
        case MemberKind::Text: return TextAt(entry);
        case MemberKind::Integer: return IntegerAt(entry);
        case MemberKind::Decimal: return DecimalAt(entry);
        case MemberKind::DateTime: return DateTimeAt(entry);
        case MemberKind::Enum: return EnumAt(entry);
        case MemberKind::Flag: return ValidAt(entry);
        case MemberKind::Child: return AsDispatch(ChildAt(entry));
        case MemberKind::Collection: return std::static_pointer_cast<Dispatchable>(CollectionAt(entry));
      }
    }
    // Collections have no setter; a put on one reaches RaiseUnknown below.
    if (IsPut(kind) && m.kind != MemberKind::Collection) {
      ArgumentCount(type, m.name, args, 1, 1);
      const Variant& v = args[0];
      switch (m.kind) {
        case MemberKind::Text: LetTextAt(entry, dispatch::Text(type, m.name, v)); break;
        case MemberKind::Integer: SetIntegerAt(entry, dispatch::Value<IntegerValue>(type, m.name, v)); break;
        case MemberKind::Decimal: SetDecimalAt(entry, dispatch::Value<DecimalValue>(type, m.name, v)); break;
        case MemberKind::DateTime: SetDateTimeAt(entry, dispatch::Value<DateTimeValue>(type, m.name, v)); break;
        case MemberKind::Enum: LetEnumAt(entry, dispatch::Number(type, m.name, v)); break;
        case MemberKind::Flag: LetValidAt(entry, dispatch::Boolean(type, m.name, v)); break;
        case MemberKind::Child: {
          auto child = dispatch::Object<XmlObjectBase>(type, m.name, v);
          // Both indexes are one-based: entries by entry - 1, and elementClasses by classId - 1. A
          // null child skips the class check and is handed to SetChildAt as it is.
          const EntrySpec& e = meta_.entries[entry - 1];
          const ClassMeta* childClass = meta_.library->elementClasses[e.classId - 1];
          if (child && !child->IsSuitableSubstitution(childClass->className))
            throw Error(errc::WrongClass, std::string(type) + "." + m.name,
                        "The object given is no " + std::string(childClass->className));
          SetChildAt(entry, std::move(child));
          break;
        }
        default: break;
      }
      // Setters return an empty Variant.
      return {};
    }
    // Reached when a member identifier gets neither a read without arguments nor a put on a
    // non-collection member.
    dispatch::RaiseUnknown(type, dispid, kind);
  }
  // With memberCount 3, identifier 6 gives method 1, which is ToXml.
  const int32_t method = dispid - (meta_.memberCount + 2);
  // Document methods need the Method bit; a property read by their identifier is refused.
  if (method < 0 || method >= static_cast<int32_t>(kDocumentMethods.size()) || (kind & InvokeKind_Method) == 0)
    dispatch::RaiseUnknown(type, dispid, kind);
  const std::string_view name = kDocumentMethods[static_cast<size_t>(method)];
  switch (method) {
    case 0:  // ToXmlFile(FileName, includeDocHeader, formatting, encoding, EOL, context)
      // Only the file variant defaults its line ending to CRLF; ToXml and ToXmlStream default to
      // LF. Every variant requires its context argument to be missing.
      ArgumentCount(type, name, args, 1, 6);
      ToXmlFile(dispatch::Text(type, name, args[0]), Flag(type, name, args, 1, true),
                Option(type, name, args, 2, OutputFormatting_Indented), Option(type, name, args, 3, OutputEncoding_UTF8),
                Option(type, name, args, 4, LineEnding_CRLF), NoContext(type, name, args, 5));
      return {};
    case 1:  // ToXml(includeDocHeader, formatting, EOL, context)
      ArgumentCount(type, name, args, 0, 4);
      return ToXml(Flag(type, name, args, 0, true), Option(type, name, args, 1, OutputFormatting_Indented),
                   Option(type, name, args, 2, LineEnding_LF), NoContext(type, name, args, 3));
    case 2:  // ToXmlStream(includeDocHeader, formatting, encoding, EOL, context)
      ArgumentCount(type, name, args, 0, 5);
      return ToXmlStream(Flag(type, name, args, 0, true), Option(type, name, args, 1, OutputFormatting_Indented),
                         Option(type, name, args, 2, OutputEncoding_UTF8), Option(type, name, args, 3, LineEnding_LF),
                         NoContext(type, name, args, 4));
    case 3:  // FromXml(xmlIn, context)
      ArgumentCount(type, name, args, 1, 2);
      FromXml(dispatch::Text(type, name, args[0]), NoContext(type, name, args, 1));
      return {};
    // The range check above limits method to 0 through 4, so only FromXmlFile (4) reaches this
    // case.
    default:  // FromXmlFile(FileName, context)
      ArgumentCount(type, name, args, 1, 2);
      FromXmlFile(dispatch::Text(type, name, args[0]), NoContext(type, name, args, 1));
      return {};
  }
}

// ---------------------------------------------------------------- collections

namespace {
struct NamedId {
  std::string_view name;
  int32_t dispid;
};
// Item and NewEnum take the shared identifiers kDispIdItem and kDispIdNewEnum. The other members
// are numbered 1 to 5, and Invoke's switch uses those same numbers.
constexpr std::array<NamedId, 7> kCollectionMembers = {{{"Add", 1},
                                                       {"AddNew", 2},
                                                       {"Item", kDispIdItem},
                                                       {"Count", 3},
                                                       {"Remove", 4},
                                                       {"Clear", 5},
                                                       {"NewEnum", kDispIdNewEnum}}};
}  // namespace

int32_t CollectionObject::GetIDOfName(std::string_view name) const {
  for (const NamedId& m : kCollectionMembers)
    if (detail::EqualsIgnoreCase(name, m.name)) return m.dispid;
  // "_NewEnum" resolves to the same identifier as "NewEnum".
  if (detail::EqualsIgnoreCase(name, "_NewEnum")) return kDispIdNewEnum;
  return kDispIdUnknown;
}

Variant CollectionObject::Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) {
  const std::string_view type = meta_.className;
  switch (dispid) {
    // The new item must be null or accepted by IsSuitableSubstitution for the collection's item
    // class. Before and After are optional positions, left empty when missing.
    case 1: {  // Add(newCls, Before, After)
      if ((kind & InvokeKind_Method) == 0) break;
      ArgumentCount(type, "Add", args, 1, 3);
      auto item = dispatch::Object<XmlObjectBase>(type, "Add", args[0]);
      if (item && !item->IsSuitableSubstitution(meta_.item->className))
        throw Error(errc::WrongClass, std::string(type) + ".Add",
                    "The object given is no " + std::string(meta_.item->className));
      std::optional<int32_t> before, after;
      if (!IsMissing(args, 1)) before = dispatch::Number(type, "Add", args[1]);
      if (!IsMissing(args, 2)) after = dispatch::Number(type, "Add", args[2]);
      return AsDispatch(AddObject(std::move(item), before, after));
    }
    case 2:  // AddNew
      if ((kind & InvokeKind_Method) == 0) break;
      ArgumentCount(type, "AddNew", args, 0, 0);
      return AsDispatch(AddNewObject());
    // Item and Count accept either a property read or a method call.
    case kDispIdItem:
      if (!IsGet(kind)) break;
      ArgumentCount(type, "Item", args, 1, 1);
      return AsDispatch(ItemObject(dispatch::Number(type, "Item", args[0])));
    case 3:
      if (!IsGet(kind)) break;
      ArgumentCount(type, "Count", args, 0, 0);
      return Count();
    case 4:
      if ((kind & InvokeKind_Method) == 0) break;
      ArgumentCount(type, "Remove", args, 1, 1);
      Remove(dispatch::Number(type, "Remove", args[0]));
      return {};
    case 5:
      if ((kind & InvokeKind_Method) == 0) break;
      ArgumentCount(type, "Clear", args, 0, 0);
      Clear();
      return {};
    // Produces one pointer per item, in the order of items_; an item that is not Dispatchable
    // comes out as null.
    case kDispIdNewEnum: {
      if (!IsGet(kind)) break;
      ArgumentCount(type, "NewEnum", args, 0, 0);
      std::vector<std::shared_ptr<Dispatchable>> items;
      items.reserve(items_.size());
      for (const auto& item : items_) items.push_back(AsDispatch(item));
      return items;
    }
    default:
      break;
  }
  // Reached through break when the kind does not fit the member, or for an unknown identifier.
  dispatch::RaiseUnknown(type, dispid, kind);
}

// Each collection change calls the sink with kDispIdOnCollectionChange. The cookie comes from
// OnCollectionChange, and Unadvise hands it back to RemoveCollectionChangeHandler.
size_t CollectionObject::Advise(std::function<void(int32_t)> sink) {
  return OnCollectionChange([sink = std::move(sink)] { sink(kDispIdOnCollectionChange); });
}

void CollectionObject::Unadvise(size_t cookie) { RemoveCollectionChangeHandler(cookie); }

// ---------------------------------------------------------------- class factory

namespace {
// Each identifier is the index plus one. For example, CreateClass is 1, EnumConverter is 5 and
// FromXmlElement is 8.
constexpr std::array<std::string_view, 8> kFactoryMembers = {
    "CreateClass", "CreateNamedClass", "CreateClassCollection", "CreateEnumCollection",
    "EnumConverter", "FromXml", "FromXmlFile", "FromXmlElement"};
}

int32_t ClassFactoryBase::GetIDOfName(std::string_view name) const {
  for (size_t i = 0; i < kFactoryMembers.size(); ++i)
    if (detail::EqualsIgnoreCase(name, kFactoryMembers[i])) return static_cast<int32_t>(i) + 1;
  return kDispIdUnknown;
}

Variant ClassFactoryBase::Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) {
  const std::string_view type = "ClassFactory";
  if (dispid < 1 || dispid > static_cast<int32_t>(kFactoryMembers.size())) dispatch::RaiseUnknown(type, dispid, kind);
  const std::string_view name = kFactoryMembers[static_cast<size_t>(dispid - 1)];
  // EnumConverter is the one property: it takes a read with no arguments and returns converter_
  // after Converter() has been called.
  if (dispid == 5) {
    if (!IsGet(kind)) dispatch::RaiseUnknown(type, dispid, kind);
    ArgumentCount(type, name, args, 0, 0);
    Converter();
    return std::static_pointer_cast<Dispatchable>(converter_);
  }
  // Every other factory member needs the Method bit.
  if ((kind & InvokeKind_Method) == 0) dispatch::RaiseUnknown(type, dispid, kind);
  // These helpers index args unchecked, so each is used only after ArgumentCount has confirmed the
  // index exists.
  auto num = [&](size_t i) { return dispatch::Number(type, name, args[i]); };
  auto text = [&](size_t i) { return dispatch::Text(type, name, args[i]); };
  switch (dispid) {
    case 1:
      ArgumentCount(type, name, args, 1, 1);
      return AsDispatch(CreateClass(num(0)));
    case 2:
      ArgumentCount(type, name, args, 2, 2);
      return AsDispatch(CreateNamedClass(num(0), text(1)));
    case 3:
      // Exactly five arguments are required: numbers at positions 0, 3 and 4, and texts at
      // positions 1 and 2.
      ArgumentCount(type, name, args, 5, 5);
      return std::static_pointer_cast<Dispatchable>(CreateClassCollection(num(0), text(1), text(2), num(3), num(4)));
    case 4:
      ArgumentCount(type, name, args, 5, 5);
      CreateEnumCollection(num(0), text(1), text(2), num(3), num(4));
    case 6:
      ArgumentCount(type, name, args, 1, 2);
      return AsDispatch(FromXml(text(0), NoContext(type, name, args, 1)));
    case 7:
      ArgumentCount(type, name, args, 1, 2);
      return AsDispatch(FromXmlFile(text(0), NoContext(type, name, args, 1)));
    // Only FromXmlElement (8) arrives here, so it is always refused when called through dispatch.
    default:
      dispatch::RaiseBadArgument(type, name, "a parsed element cannot be passed by name; use FromXml");
  }
}

// ---------------------------------------------------------------- code-list conversions

int32_t EnumConversionsBase::GetIDOfName(std::string_view name) const {
  // Code list i gets 2i + 1 for "<list>ToString" and 2i + 2 for "<list>FromString". For a list at
  // index 1 named "Color", ColorToString is 3 and ColorFromString is 4. The size tests add the
  // suffix lengths, 8 and 10. Both halves are compared ignoring case, and the first list that
  // matches wins.
  for (int32_t i = 0; i < library_.codeListCount; ++i) {
    std::string_view list = library_.codeLists[i]->name;
    if (name.size() == list.size() + 8 && detail::EqualsIgnoreCase(name.substr(0, list.size()), list) &&
        detail::EqualsIgnoreCase(name.substr(list.size()), "ToString"))
      return 2 * i + 1;
    if (name.size() == list.size() + 10 && detail::EqualsIgnoreCase(name.substr(0, list.size()), list) &&
        detail::EqualsIgnoreCase(name.substr(list.size()), "FromString"))
      return 2 * i + 2;
  }
  return kDispIdUnknown;
}

Variant EnumConversionsBase::Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) {
  const std::string_view type = "EnumConversions";
  // Valid identifiers run from 1 to twice the code list count, and each one must be called as a
  // method.
  if (dispid < 1 || dispid > 2 * library_.codeListCount || (kind & InvokeKind_Method) == 0)
    dispatch::RaiseUnknown(type, dispid, kind);
  // (dispid - 1) / 2 recovers the list index, and an odd identifier means ToString. Identifier 4,
  // for example, gives list 1 and FromString.
  const CodeListMeta& list = *library_.codeLists[(dispid - 1) / 2];
  if (dispid % 2 == 1) {
    std::string member = std::string(list.name) + "ToString";
    ArgumentCount(type, member, args, 1, 1);
    return std::string(ToString(list, dispatch::Number(type, member, args[0])));
  }
  std::string member = std::string(list.name) + "FromString";
  ArgumentCount(type, member, args, 1, 1);
  return FromString(list, dispatch::Text(type, member, args[0]));
}

// Every call by identifier throws.
Variant EnumerationsObject::Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>&) {
  dispatch::RaiseUnknown("Enumerations", dispid, kind);
}

}  // namespace xmlbind
