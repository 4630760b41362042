/*
 * Implements the runtime object model behind the bound classes. Slot is a tagged value that holds
 * text, a number or a shared object. ElementObject reads and writes those slots by one-based entry
 * number, and each entry's EntrySpec decides its default, whitespace normalisation, facet check
 * and presence flag. CollectionObject keeps an ordered list of item objects with occurrence limits
 * and change handlers. Both object kinds join a per-thread live count when built and leave it when
 * destroyed, so the library's shared counter stays above zero while any object lives.
 * ElementObject::Init must run after construction so that every slot holds its starting value
 * before use.
 */
#include "xmlbind/ObjectModel.hpp"

#include <atomic>
#include <new>
#include <vector>
#include <utility>

#include "Internal.hpp"
#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/Runtime.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind {

// ---------------------------------------------------------------- Slot

const std::string& Slot::EmptyText() noexcept {
  // A function-local static gives a reference that stays valid after the call returns, so a caller
  // needing a const std::string& with no text to show can return it without allocating.
  static const std::string empty;
  return empty;
}

// The text and object members are built in place by the setters and destroyed here by hand, so
// only the member named by tag_ may be destroyed; afterwards the storage is raw and tag_ says so,
// which lets a setter construct a different member there.
void Slot::Reset() noexcept {
  switch (tag_) {
    case kText:
      text_.~basic_string();
      break;
    case kObject:
      object_.~shared_ptr();
      break;
    default:
      break;
  }
  tag_ = kNone;
  number_ = 0;
}

void Slot::SetText(std::string&& value) {
  // When text is already active, move-assigning reuses the existing string object; otherwise the
  // old member is destroyed first and the tag is set only after the new string exists, so the tag
  // never names an unbuilt member.
  if (tag_ == kText) {
    text_ = std::move(value);
    return;
  }
  Reset();
  new (&text_) std::string(std::move(value));
  tag_ = kText;
}

void Slot::SetObject(std::shared_ptr<void> value) {
  // Same pattern as SetText: assign in place when an object is already held, otherwise destroy the
  // old member and construct the shared_ptr in place before tagging.
  if (tag_ == kObject) {
    object_ = std::move(value);
    return;
  }
  Reset();
  new (&object_) std::shared_ptr<void>(std::move(value));
  tag_ = kObject;
}

void Slot::SetNumber(int32_t value) {
  // A number needs no construction, so switching to it only destroys the old member: SetNumber(5)
  // on a text slot frees the string, sets the tag, then stores 5.
  if (tag_ != kNumber) {
    Reset();
    tag_ = kNumber;
  }
  number_ = value;
}

// ---------------------------------------------------------------- live objects

// A library counts its live objects (for DllCanUnloadNow) in one counter that
// every thread shares; counting each object there would have all threads
// that load documents at once contend for that counter. Each thread
// therefore counts the objects it makes of a library in a count of its own,
// and holds one unit of the library's counter while that count is above
// zero. An object keeps the count that counted it, so that it is taken off
// there whichever thread frees it. The library's counter is zero exactly when
// no object of the library is alive.
//
// The count's word holds twice the live objects, plus one while its thread
// runs: the last one to leave (the thread, or the last object after the
// thread ended) frees it.
struct detail::LiveCount {
  // Starts at 1, the unit held by the creating thread; each live object adds 2. A thread with
  // three live objects has word 7; when that thread ends the word becomes 6, and the last object's
  // release takes it from 2 to 0.
  std::atomic<int64_t> word{1};
  // The library's shared counter, copied here so an object can reach it after its thread's list is
  // gone.
  std::atomic<int32_t>* library = nullptr;
};

namespace {

// One per thread, holding that thread's count for each library, found by linear search. Its
// destructor runs at thread exit and gives up the thread's unit of each word; whoever brings a
// word to zero deletes the count, so a count that still has live objects outlives its thread.
struct ThreadLiveCounts {
  std::vector<std::pair<const LibraryMeta*, detail::LiveCount*>> counts;
  ~ThreadLiveCounts() {
    for (auto& [library, count] : counts)
      if (count->word.fetch_sub(1, std::memory_order_acq_rel) == 1) delete count;
  }
};

// Returns null, counting nothing, when the library has no counter; UncountObject accepts that
// null.
detail::LiveCount* CountObject(const LibraryMeta& library) {
  if (library.liveObjects == nullptr) return nullptr;
  // Built on the first call in each thread and destroyed at that thread's exit.
  thread_local ThreadLiveCounts t;
  detail::LiveCount* count = nullptr;
  for (auto& [lib, c] : t.counts) {
    if (lib == &library) {
      count = c;
      break;
    }
  }
  // A fresh count has word 1, the thread's own unit, and is remembered for later objects of the
  // same library on this thread.
  if (count == nullptr) {
    count = new detail::LiveCount();
    count->library = library.liveObjects;
    t.counts.emplace_back(&library, count);
  }
  // fetch_add returns the old word: below 2 means only the thread unit was there, so this is the
  // count's first live object and the library counter takes one unit. Word 1 becomes 3 and the
  // library counter rises; the next object takes 3 to 5 and leaves the library counter alone.
  if (count->word.fetch_add(2, std::memory_order_relaxed) < 2)
    count->library->fetch_add(1, std::memory_order_relaxed);
  return count;
}

// May run on any thread, including after the counting thread has ended.
void UncountObject(detail::LiveCount* count) noexcept {
  if (count == nullptr) return;
  // Read before the subtraction: once the word drops, the counting thread may end and delete the
  // count at any time.
  std::atomic<int32_t>* library = count->library;
  // before is 2 or 3 for the last object: 3 while its thread still runs, 2 after the thread has
  // ended.
  const int64_t before = count->word.fetch_sub(2, std::memory_order_acq_rel);
  if (before < 4) library->fetch_sub(1, std::memory_order_acq_rel);  // the last live object of the count
  if (before == 2) delete count;  // and its thread has ended
}

}  // namespace

// ---------------------------------------------------------------- ElementObject

namespace {

// The reader, writer and checks hold no state: every thread may use these.
const GeneratedClassDriver kDriver{};
const SerializerUtilities kUtilities{};

// Gives ElementName a reference to return when no name was set, without an allocation per object.
const std::string& NoName() noexcept {
  static const std::string empty;
  return empty;
}

// The description's shared copy of the element name of entry (a child or a
// collection), when the description's entry of that number is the class's.
const std::shared_ptr<const std::string>* SharedName(const ClassDescription& d, int32_t entry,
                                                     std::string_view xmlName) {
  // An entry past the description's count has no shared name; null makes the caller keep its own
  // copy of the name.
  if (entry > d.EntryCount()) return nullptr;
  const std::shared_ptr<const std::string>& shared = d.EntryAt(entry).sharedName;
  // Shared only when the text matches: a stored name "item" with xmlName "item" returns the
  // description's string, a different spelling returns null.
  return shared && *shared == xmlName ? &shared : nullptr;
}

}  // namespace

// Counts the object in this thread's live count for its class's library and keeps the returned
// count for the destructor. slots is indexed from entry 1 at slots[0], and the constructor leaves
// the slots untouched, so Init must follow.
ElementObject::ElementObject(const ClassMeta& meta, Slot* slots)
    : meta_(meta), live_(CountObject(*meta.library)), slots_(slots) {}

// Uncounts through the count recorded at construction, on whichever thread destroys the object.
ElementObject::~ElementObject() { UncountObject(live_); }

const std::string& ElementObject::ElementName() const { return elementName_ ? *elementName_ : NoName(); }

void ElementObject::PrivateSetElementName(std::string_view name) {
  // A new string is made only when the name differs, so setting the same name again keeps the
  // current string and any sharing of it.
  if (!elementName_ || *elementName_ != name) elementName_ = std::make_shared<const std::string>(name);
}

bool ElementObject::IsSuitableSubstitution(std::string_view interfaceName) const {
  // Only an exact match with this class's own name qualifies.
  return interfaceName == meta_.className;
}

std::string_view ElementObject::TargetNamespace() const { return meta_.ns; }

void ElementObject::AttributesToXmlInt(OutputWriter& xmlOut, SerializationContext* context) {
  kDriver.WriteAttributes(*this, xmlOut, context);
}

const XmlNode* ElementObject::FromXmlInt(const XmlNode* xmlParent, const XmlNode* xmlChild,
                                         SerializationContext* context, bool isOptionalChoice) {
  // Reading goes through the runtime's current driver, while AttributesToXmlInt and ToXmlInt use
  // the stateless kDriver; the returned node is where the caller continues reading.
  return RuntimeServices::Current().GetGeneratedClassDriver().ReadObject(*this, xmlParent, xmlChild, context,
                                                                         isOptionalChoice);
}

void ElementObject::ToXmlInt(OutputWriter& xmlOut, bool registerNamespaces, std::string_view namespaceUri,
                             SerializationContext* context, bool isOptionalChoice) {
  kDriver.WriteObject(*this, xmlOut, registerNamespaces, namespaceUri, context, isOptionalChoice);
}

// Gives every slot its starting value from its EntrySpec; a name set before Init is kept,
// otherwise the description's shared element name is used.
void ElementObject::Init() {
  const ClassDescription& d = ClassInfo();
  if (!elementName_) elementName_ = d.SharedElementName();
  // Members in the order of the public interface: attributes first, then the
  // elements in schema order.
  std::shared_ptr<ClassFactoryBase> factory;
  // The factory is fetched at most once per Init, and only when a child or collection entry needs
  // one.
  auto initialise = [&](int32_t entry) {
    const EntrySpec& e = Spec(entry);
    Slot& slot = slots_[entry - 1];
    switch (e.kind) {
      case EntryKind::SimpleAttribute:
        // An attribute with a default starts present, holding its default under whitespace rule 1;
        // LetValidAt later refuses to clear it.
        if (e.defaultText != nullptr) {
          slot.SetText(NormaliseRule1(e.defaultText));
          slot.SetValid(true);
          return;
        }
        // An attribute without a default joins the simple and enum members: type default stored,
        // marked not present.
        [[fallthrough]];
      case EntryKind::SimpleElement:
      case EntryKind::OptionalSimpleElement:
      case EntryKind::EnumElement:
      case EntryKind::OptionalEnumElement:
      case EntryKind::EnumAttribute:
        ResetToDefault(entry);
        slot.SetValid(false);
        return;
      case EntryKind::ChildElement: {
        if (!factory) factory = meta_.library->getClassFactory();
        const std::shared_ptr<const std::string>* name = SharedName(d, entry, e.xmlName);
        // Without a shared description name the factory makes a child named with its own copy of
        // xmlName; with one, the child shares the description's string.
        if (name == nullptr) {
          slot.SetObject(factory->CreateNamedClass(e.classId, e.xmlName));
          return;
        }
        std::shared_ptr<XmlObjectBase> child = factory->CreateClass(e.classId);
        child->PrivateShareElementName(*name);
        slot.SetObject(std::move(child));
        return;
      }
      case EntryKind::OptionalChildElement:
        // An optional child starts as an empty object slot until SetChildAt stores one.
        slot.SetObject(nullptr);
        return;
      case EntryKind::CollectionElement: {
        if (!factory) factory = meta_.library->getClassFactory();
        const std::shared_ptr<const std::string>* name = SharedName(d, entry, e.xmlName);
        // The collection takes the shared name string when there is one, so its items can share it
        // too through NameItem.
        if (name == nullptr)
          slot.SetObject(factory->CreateClassCollection(e.classId, e.xmlName, e.ns, e.minOccurs, e.maxOccurs));
        else
          slot.SetObject(factory->CreateClassCollection(e.classId, *name, e.ns, e.minOccurs, e.maxOccurs));
        return;
      }
    }
  };
  // detail::IsAttribute splits the entries between the two loops, so each entry is initialised
  // exactly once.
  for (int32_t entry = 1; entry <= meta_.entryCount; ++entry)
    if (detail::IsAttribute(Spec(entry).kind)) initialise(entry);
  for (int32_t entry = 1; entry <= meta_.entryCount; ++entry)
    if (!detail::IsAttribute(Spec(entry).kind)) initialise(entry);
  ClassInfo();
}

// Puts a slot back to its type's empty value and leaves the validity flag alone; each caller sets
// that flag itself.
void ElementObject::ResetToDefault(int32_t entry) {
  const EntrySpec& e = Spec(entry);
  Slot& slot = slots_[entry - 1];
  switch (e.kind) {
    case EntryKind::EnumElement:
    case EntryKind::OptionalEnumElement:
    case EntryKind::EnumAttribute:
      // Enum members go back to code 0.
      slot.SetNumber(0);
      return;
    case EntryKind::SimpleAttribute:
      slot.SetText(std::string());
      return;
    default:
      break;
  }
  // Other members are chosen by type code: numbers and dates store nothing, and text gets the
  // empty string normalised under the entry's whitespace rule.
  switch (e.typeCode) {
    case EntryTypeCode_Integer:
    case EntryTypeCode_Decimal:
    case EntryTypeCode_Date:
    case EntryTypeCode_DateTime:
    case EntryTypeCode_Time:
      // The default value; its object is made when the property is read.
      slot.Clear();
      return;
    default:
      slot.SetText(e.whitespace == 2 ? NormaliseRule2("") : NormaliseRule1(""));
      return;
  }
}

// The source named in errors: class Order and member Id give "Order.Id".
std::string ElementObject::PropertySource(int32_t entry) const {
  return std::string(meta_.className) + "." + detail::MemberName(meta_, entry);
}

// Always throws, naming the member that was read while not present.
void ElementObject::RaiseAbsent(int32_t entry) const {
  const EntrySpec& e = Spec(entry);
  std::string member = detail::MemberName(meta_, entry);
  // A member name ending in an underscore is shown in the message as it stands; any other is
  // replaced by the XML name.
  std::string shown = !member.empty() && member.back() == '_' ? member : std::string(e.xmlName);
  // Optional enum elements and enum attributes raise error number 8, every other kind 7.
  bool codeList = e.kind == EntryKind::OptionalEnumElement || e.kind == EntryKind::EnumAttribute;
  throw Error(codeList ? 8 : 7, std::string(meta_.className) + "." + member,
              "The Property " + shown + " is not valid. Set " + shown + "Valid = true");
}

const std::string& ElementObject::TextAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  // An optional member that is not present throws rather than returning its default text; a
  // required member returns whatever text it holds.
  if (Spec(entry).optional && !slot.Valid()) RaiseAbsent(entry);
  return slot.Text();
}

// All checks run before the slot changes, so rejected text leaves the old value and flag as they
// were.
void ElementObject::LetTextAt(int32_t entry, std::string_view value) {
  const EntrySpec& e = Spec(entry);
  if (!IsValidUtf8(value))
    throw Error(errc::InvalidText, PropertySource(entry),
                "The text given for " + std::string(e.xmlName) + " is not well-formed UTF-8");
  std::string text = e.whitespace == 2 ? NormaliseRule2(value) : NormaliseRule1(value);
  // Facets are checked on the normalised text, and simple attributes skip the facet check.
  if (e.kind != EntryKind::SimpleAttribute && detail::HasFacet(e)) ClassInfo().ValidateValue(entry, text);
  Slot& slot = slots_[entry - 1];
  slot.SetText(std::move(text));
  // Only optional members carry a presence flag that storing a value turns on.
  if (e.optional) slot.SetValid(true);
}

// Throws for a missing value object, naming the member as Class.Member and its XML name.
void ElementObject::RequireValue(const void* value, int32_t entry) const {
  if (value == nullptr)
    throw Error(errc::NullReference, PropertySource(entry),
                "No value object was given for " + std::string(Spec(entry).xmlName) +
                    "; set a value or clear its validity flag");
}

namespace {

// The default values of number and date members.
constexpr std::string_view kDefaultNumber = "0";
constexpr std::string_view kDefaultDate = "1900-01-01";
constexpr std::string_view kDefaultDateTime = "1900-01-01T00:00:00";
constexpr std::string_view kDefaultTime = "00:00:00";

// Any type code other than the three date kinds gets "0", so integers and decimals share that
// default.
std::string_view DefaultLexical(int32_t typeCode) noexcept {
  switch (typeCode) {
    case EntryTypeCode_Date: return kDefaultDate;
    case EntryTypeCode_DateTime: return kDefaultDateTime;
    case EntryTypeCode_Time: return kDefaultTime;
    default: return kDefaultNumber;
  }
}

// Maps by number: the type code becomes the DateTimeKind with the same numeric value.
DateTimeKind KindOf(int32_t typeCode) noexcept { return static_cast<DateTimeKind>(typeCode); }

// A new value object from a lexical form that was checked when it was stored.
template <class T>
std::shared_ptr<T> MakeValue(std::string_view lexical, int32_t) {
  // Numbers are built from their lexical form alone.
  return std::make_shared<T>(lexical);
}
template <>
std::shared_ptr<DateTimeValue> MakeValue<DateTimeValue>(std::string_view lexical, int32_t typeCode) {
  // Date values also need their kind, taken from the type code.
  return std::make_shared<DateTimeValue>(lexical, KindOf(typeCode));
}

}  // namespace

// Number and date members are built lazily: the slot holds text or nothing until a read, when the
// object is made from the stored text or the type's default and kept in the slot for later reads
// and writes. An unset date slot yields an object from "1900-01-01". The method is const yet
// stores into the slot because slots_ is a pointer whose pointee is not const.
template <class T>
std::shared_ptr<T> ElementObject::HeldValue(int32_t entry) const {
  Slot& slot = slots_[entry - 1];
  // Once an object is held it is returned as is; SetObject replaced the text, so the object is the
  // only copy of the value.
  if (slot.HoldsObject()) return slot.Object<T>();
  const int32_t typeCode = Spec(entry).typeCode;
  std::shared_ptr<T> value = MakeValue<T>(slot.HoldsText() ? std::string_view(slot.Text()) : DefaultLexical(typeCode),
                                          typeCode);
  slot.SetObject(value);
  return value;
}

// Gives the lexical form without making a value object: from the held object, else the stored
// text, else the default. Any type code besides integer and decimal is read as a date object. The
// view points into the slot or object and lasts only until the member changes.
std::string_view ElementObject::LexicalAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  const int32_t typeCode = Spec(entry).typeCode;
  if (slot.HoldsObject()) {
    switch (typeCode) {
      case EntryTypeCode_Integer: return slot.ObjectPointer<IntegerValue>()->Lexical();
      case EntryTypeCode_Decimal: return slot.ObjectPointer<DecimalValue>()->Lexical();
      default: return slot.ObjectPointer<DateTimeValue>()->Lexical();
    }
  }
  return slot.HoldsText() ? std::string_view(slot.Text()) : DefaultLexical(typeCode);
}

// Parses the text into a value of the member's type, checks facets on it, and stores that value's
// own lexical form as text, so the stored text is one a later HeldValue can parse.
void ElementObject::LetLexicalAt(int32_t entry, std::string_view text) {
  const EntrySpec& e = Spec(entry);
  Slot& slot = slots_[entry - 1];
  std::string lexical;
  switch (e.typeCode) {
    case EntryTypeCode_Integer: {
      IntegerValue value(text);
      if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, value);
      lexical = value.Lexical();
      break;
    }
    case EntryTypeCode_Decimal: {
      DecimalValue value(text);
      if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, value);
      lexical = value.Lexical();
      break;
    }
    case EntryTypeCode_Date:
    case EntryTypeCode_DateTime:
    case EntryTypeCode_Time: {
      // When a date object is already held, the new value is copied into that object, so anyone
      // holding it from DateTimeAt sees the change.
      if (slot.HoldsObject()) {
        SetDateTimeAt(entry, DateTimeValue::Parse(text, KindOf(e.typeCode)));
        return;
      }
      DateTimeValue value(text, KindOf(e.typeCode));
      if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, value);
      lexical = value.Lexical();
      break;
    }
    default:
      // Any other type is a text member and takes LetTextAt's UTF-8, normalisation and facet
      // steps.
      LetTextAt(entry, text);
      return;
  }
  // Storing text drops any held number object, so objects from earlier reads no longer belong to
  // the member.
  slot.SetText(std::move(lexical));
  if (e.optional) slot.SetValid(true);
}

template <class T>
std::shared_ptr<T> ElementObject::PresentValue(int32_t entry) const {
  // Presence is checked before HeldValue, so a missing optional member throws rather than building
  // a default object.
  if (Spec(entry).optional && !slots_[entry - 1].Valid()) RaiseAbsent(entry);
  return HeldValue<T>(entry);
}

// A number member holds the very object it is given.
template <class T>
void ElementObject::HoldNumber(int32_t entry, std::shared_ptr<T> value) {
  const EntrySpec& e = Spec(entry);
  // The null and facet checks come before the slot changes, so a rejected value leaves the member
  // as it was.
  RequireValue(value.get(), entry);
  if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, *value);
  Slot& slot = slots_[entry - 1];
  // Replaces any held object, so objects returned by earlier reads are no longer the member's,
  // unlike dates, which copy into their held object.
  slot.SetObject(std::move(value));
  if (e.optional) slot.SetValid(true);
}

std::shared_ptr<IntegerValue> ElementObject::IntegerAt(int32_t entry) const { return PresentValue<IntegerValue>(entry); }

void ElementObject::SetIntegerAt(int32_t entry, std::shared_ptr<IntegerValue> value) {
  HoldNumber(entry, std::move(value));
}

std::shared_ptr<DecimalValue> ElementObject::DecimalAt(int32_t entry) const { return PresentValue<DecimalValue>(entry); }

void ElementObject::SetDecimalAt(int32_t entry, std::shared_ptr<DecimalValue> value) {
  HoldNumber(entry, std::move(value));
}

std::shared_ptr<DateTimeValue> ElementObject::DateTimeAt(int32_t entry) const {
  return PresentValue<DateTimeValue>(entry);
}

void ElementObject::SetDateTimeAt(int32_t entry, const std::shared_ptr<DateTimeValue>& value) {
  const EntrySpec& e = Spec(entry);
  RequireValue(value.get(), entry);
  if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, *value);
  Slot& slot = slots_[entry - 1];
  // The member keeps its own object and its kind; the copy either succeeds
  // whole or changes nothing, and only then is the item marked present.
  std::shared_ptr<DateTimeValue> held = HeldValue<DateTimeValue>(entry);
  held->CopyFrom(*value, held->ValueKind());
  if (e.optional) slot.SetValid(true);
}

int32_t ElementObject::EnumAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  // Same presence rule as TextAt: a missing optional enum throws instead of returning code 0.
  if (Spec(entry).optional && !slot.Valid()) RaiseAbsent(entry);
  return slot.Number();
}

void ElementObject::LetEnumAt(int32_t entry, int32_t value) {
  Slot& slot = slots_[entry - 1];
  // The code is stored as given, and an optional member is marked present.
  slot.SetNumber(value);
  if (Spec(entry).optional) slot.SetValid(true);
}

bool ElementObject::ValidAt(int32_t entry) const { return slots_[entry - 1].Valid(); }

// Setting the flag to its current value changes nothing and keeps the stored value; any real
// change resets the value to its type default first, so turning presence on yields the default and
// turning it off discards the old value.
void ElementObject::LetValidAt(int32_t entry, bool value) {
  Slot& slot = slots_[entry - 1];
  if (value == slot.Valid()) return;
  const EntrySpec& e = Spec(entry);
  // The refusal depends on defaultText alone, whatever the entry kind.
  if (e.defaultText != nullptr) {
    // An attribute with a default value is always present.
    std::string member = detail::MemberName(meta_, entry);
    throw Error(8, std::string(meta_.className) + "." + member,
                "The Property " + member +
                    " has a a default value, and is an attribute, because of this it can not be removed from the "
                    "schema.");
  }
  ResetToDefault(entry);
  slot.SetValid(value);
}

std::shared_ptr<XmlObjectBase> ElementObject::ChildAt(int32_t entry) const {
  // An optional child that was never set gives a null pointer.
  return slots_[entry - 1].Object<XmlObjectBase>();
}

// A mandatory child entry is first checked by the serializer utilities, even with a null value;
// then the child is renamed to this entry's element name, sharing the description's string where
// it can, so an object takes the name of the slot it is put into.
void ElementObject::SetChildAt(int32_t entry, std::shared_ptr<XmlObjectBase> value) {
  const EntrySpec& e = Spec(entry);
  if (e.kind == EntryKind::ChildElement)
    RuntimeServices::Current().GetSerializerUtilities().CheckMandatoryChild(value.get(), e.xmlName);
  // A null value is stored as is, leaving the slot empty.
  if (value) {
    if (const std::shared_ptr<const std::string>* name = SharedName(ClassInfo(), entry, e.xmlName))
      value->PrivateShareElementName(*name);
    else
      value->PrivateSetElementName(e.xmlName);
  }
  slots_[entry - 1].SetObject(std::move(value));
}

std::shared_ptr<CollectionObject> ElementObject::CollectionAt(int32_t entry) const {
  return slots_[entry - 1].Object<CollectionObject>();
}

// The five document-level methods below hand this object to the current runtime's serializer
// utilities and keep no state here.
void ElementObject::ToXmlFile(const std::string& fileName, bool includeDocHeader, OutputFormatting formatting,
                              OutputEncoding encoding, LineEnding eol, SerializationContext* context) {
  RuntimeServices::Current().GetSerializerUtilities().ObjectToXmlFile(*this, fileName, includeDocHeader, formatting,
                                                                      encoding, eol, context);
}

std::string ElementObject::ToXml(bool includeDocHeader, OutputFormatting formatting, LineEnding eol,
                                 SerializationContext* context) {
  return RuntimeServices::Current().GetSerializerUtilities().ObjectToXml(*this, includeDocHeader, formatting, eol,
                                                                         context);
}

std::vector<uint8_t> ElementObject::ToXmlStream(bool includeDocHeader, OutputFormatting formatting,
                                                OutputEncoding encoding, LineEnding eol,
                                                SerializationContext* context) {
  return RuntimeServices::Current().GetSerializerUtilities().ObjectToXmlStream(*this, includeDocHeader, formatting,
                                                                               encoding, eol, context);
}

void ElementObject::FromXml(std::string_view xmlIn, SerializationContext* context) {
  RuntimeServices::Current().GetSerializerUtilities().ObjectFromXml(*this, xmlIn, context);
}

void ElementObject::FromXmlFile(const std::string& fileName, SerializationContext* context) {
  RuntimeServices::Current().GetSerializerUtilities().ObjectFromXmlFile(*this, fileName, context);
}

// ---------------------------------------------------------------- CollectionObject

CollectionObject::CollectionObject(const CollectionMeta& meta) : meta_(meta), live_(CountObject(*meta.library)) {}

// Uncounts through the count taken at construction, on whichever thread frees the collection.
CollectionObject::~CollectionObject() { UncountObject(live_); }

bool CollectionObject::IsSuitableSubstitution(std::string_view interfaceName) const {
  // Matches the item class's name, not a name of the collection.
  return interfaceName == meta_.item->className;
}

// The namespace comes from the library, while ElementObject takes its class's own.
std::string_view CollectionObject::TargetNamespace() const { return meta_.library->targetNamespace; }

const std::string& CollectionObject::ElementName() const { return elementName_ ? *elementName_ : NoName(); }

void CollectionObject::PrivateSetElementName(std::string_view name) {
  if (!elementName_ || *elementName_ != name) elementName_ = std::make_shared<const std::string>(name);
}

void CollectionObject::Init(std::string_view elementName, std::string_view elementNamespace, int32_t minOccurs,
                            int32_t maxOccurs) {
  // This overload copies the name, reusing an equal one, while the next one shares the given
  // string; both replace the namespace and the occurrence limits.
  PrivateSetElementName(elementName);
  elementNamespace_.assign(elementNamespace);
  minOccurs_ = minOccurs;
  maxOccurs_ = maxOccurs;
}

void CollectionObject::Init(const std::shared_ptr<const std::string>& elementName, std::string_view elementNamespace,
                            int32_t minOccurs, int32_t maxOccurs) {
  elementName_ = elementName;
  elementNamespace_.assign(elementNamespace);
  minOccurs_ = minOccurs;
  maxOccurs_ = maxOccurs;
}

// Items share the collection's name string, so all items hold one allocation; with no name an item
// gets an empty name.
void CollectionObject::NameItem(XmlObjectBase& item) const {
  if (elementName_)
    item.PrivateShareElementName(elementName_);
  else
    item.PrivateSetElementName(std::string_view());
}

void CollectionObject::ValidateCount(SerializationContext* context) const {
  // Checks the item count against minOccurs_ and maxOccurs_, passing the context and the
  // collection's name for messages.
  kUtilities.CheckItemCount(context, items_.size(), minOccurs_, maxOccurs_, ElementName());
}

// Positions are one-based: with three items, 1 to 3 pass and become indexes 0 to 2, while 0 or 4
// throw, naming the calling member.
size_t CollectionObject::CheckedPosition(int32_t index, const char* member) const {
  if (index < 1 || index > Count())
    throw Error(errc::IndexOutOfRange, std::string(meta_.className) + "." + member,
                "Position " + std::to_string(index) + " is outside the collection " + ElementName() + " of " +
                    std::to_string(items_.size()) + " items");
  return static_cast<size_t>(index - 1);
}

std::shared_ptr<XmlObjectBase> CollectionObject::AddObject(std::shared_ptr<XmlObjectBase> item,
                                                           std::optional<int32_t> before,
                                                           std::optional<int32_t> after) {
  // Everything is checked before anything changes: the item is renamed only
  // when it will be inserted.
  if (!item)
    throw Error(errc::NullReference, std::string(meta_.className) + ".Add", "No object was given to add");
  if (before && after)
    throw Error(errc::BadPosition, std::string(meta_.className) + ".Add",
                "Give Before or After, not both");
  // With neither position the item is appended; Before 2 inserts at index 1, making it item 2;
  // After 2 inserts at index 2, making it item 3; After equal to Count appends.
  size_t at = items_.size();
  if (before) at = CheckedPosition(*before, "Add");
  if (after) at = CheckedPosition(*after, "Add") + 1;
  // Reserving first means the insert cannot fail to allocate after the item has been renamed.
  items_.reserve(items_.size() + 1);
  NameItem(*item);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
  // Handlers run only after the item is in place.
  RaiseChange();
  return item;
}

std::shared_ptr<XmlObjectBase> CollectionObject::AddNewObject() {
  // Always appends a new object of the item class made by the library's factory.
  std::shared_ptr<XmlObjectBase> item = meta_.library->getClassFactory()->CreateClass(meta_.item->classId);
  NameItem(*item);
  items_.push_back(item);
  RaiseChange();
  return item;
}

const std::shared_ptr<XmlObjectBase>& CollectionObject::ItemObject(int32_t index) const {
  // Returns a reference into the vector, which any later add or remove can invalidate.
  return items_[CheckedPosition(index, "Item")];
}

void CollectionObject::Remove(int32_t index) {
  size_t at = CheckedPosition(index, "Remove");
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  RaiseChange();
}

// With handlers present each item goes through Remove(1), so the handlers run once per item and
// each time see one fewer.
void CollectionObject::Clear() {
  // Each removal from the front moves the rest of the list, so with nobody
  // to see the steps the items go at once, in the same order (a list of a
  // million items took hours one by one).
  if (!handlers_ || handlers_->list.empty()) {
    items_.clear();
    return;
  }
  while (Count() >= 1) Remove(1);
}

// The handler table is made on first use; tokens come from a counter that only increases, so no
// two handlers of one collection get the same token.
size_t CollectionObject::OnCollectionChange(std::function<void()> handler) {
  if (!handlers_) handlers_ = std::make_unique<ChangeHandlers>();
  size_t token = handlers_->nextToken++;
  handlers_->list.emplace_back(token, std::move(handler));
  return token;
}

// An unknown token, or no table at all, is ignored; only the first match is removed.
void CollectionObject::RemoveCollectionChangeHandler(size_t token) {
  if (!handlers_) return;
  auto& list = handlers_->list;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->first == token) {
      list.erase(it);
      return;
    }
  }
}

// Handlers run in registration order on a copy of the list, so one added during a call first runs
// on the next change and one removed still runs this time.
void CollectionObject::RaiseChange() {
  if (!handlers_ || handlers_->list.empty()) return;
  auto handlers = handlers_->list;  // a handler may add or remove handlers
  for (auto& h : handlers) h.second();
}

void CollectionObject::AttributesToXmlInt(OutputWriter& xmlOut, SerializationContext* context) {
  // The collection has no attributes of its own; each item's attributes are written in turn.
  for (const auto& item : items_) item->AttributesToXmlInt(xmlOut, context);
}

void CollectionObject::ToXmlInt(OutputWriter& xmlOut, bool /*registerNamespaces*/, std::string_view namespaceUri,
                                SerializationContext* context, bool isOptionalChoice) {
  // The count is checked before any item is written.
  ValidateCount(context);
  // Items lie apart in memory: the next item is fetched while this one is
  // written.
  const size_t count = items_.size();
  // The first two items are prefetched before the loop; inside it item i + 2 is prefetched while
  // item i is written, keeping two items ahead. __builtin_prefetch is a hint and changes no
  // result.
  for (size_t i = 0; i < 2 && i < count; ++i) {
    const char* item = reinterpret_cast<const char*>(items_[i].get());
    for (int line = 0; line < 6; ++line) __builtin_prefetch(item + 64 * line);
  }
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 < count) {
      const char* next = reinterpret_cast<const char*>(items_[i + 2].get());
      for (int line = 0; line < 6; ++line) __builtin_prefetch(next + 64 * line);
    }
    // Every item is written with registerNamespaces false and the namespace URI the collection was
    // given.
    items_[i]->ToXmlInt(xmlOut, false, namespaceUri, context, isOptionalChoice);
  }
}

// Starting at xmlChild, each following element the driver accepts as an item of this collection's
// name and namespace becomes a new item; non-element nodes are skipped. The first element that is
// not an item ends the loop and is returned so the caller reads its next members from there.
const XmlNode* CollectionObject::FromXmlInt(const XmlNode* /*xmlParent*/, const XmlNode* xmlChild,
                                            SerializationContext* context, bool isOptionalChoice) {
  RuntimeServices& runtime = RuntimeServices::Current();
  const GeneratedClassDriver& driver = runtime.GetGeneratedClassDriver();
  const SerializerUtilities& utilities = runtime.GetSerializerUtilities();
  std::shared_ptr<ClassFactoryBase> factory;
  const XmlNode* node = xmlChild;
  while (node != nullptr) {
    if (node->nodeType() == NODE_ELEMENT) {
      // Stops without consuming the node, so that node is what the caller gets back.
      if (!driver.IsCollectionItem(context, *node, ElementName(), elementNamespace_)) break;
      if (!factory) factory = meta_.library->getClassFactory();
      std::shared_ptr<XmlObjectBase> item = factory->CreateClass(meta_.item->classId);
      NameItem(*item);
      // Each item is read from its element's first child element, then appended, and a change is
      // raised for every item.
      item->FromXmlInt(node, utilities.FirstElement(node->firstChild()), context, isOptionalChoice);
      items_.push_back(std::move(item));
      RaiseChange();
    }
    node = utilities.NextElement(node);
  }
  // Null when the siblings ran out.
  return node;
}

}  // namespace xmlbind
