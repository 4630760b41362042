#include "xmlbind/ObjectModel.hpp"

#include <new>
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
  static const std::string empty;
  return empty;
}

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
  if (tag_ == kText) {
    text_ = std::move(value);
    return;
  }
  Reset();
  new (&text_) std::string(std::move(value));
  tag_ = kText;
}

void Slot::SetObject(std::shared_ptr<void> value) {
  if (tag_ == kObject) {
    object_ = std::move(value);
    return;
  }
  Reset();
  new (&object_) std::shared_ptr<void>(std::move(value));
  tag_ = kObject;
}

void Slot::SetNumber(int32_t value) {
  if (tag_ != kNumber) {
    Reset();
    tag_ = kNumber;
  }
  number_ = value;
}

// ---------------------------------------------------------------- ElementObject

ElementObject::ElementObject(const ClassMeta& meta, Slot* slots)
    : meta_(meta), live_(*meta.library), slots_(slots), elementName_(meta.elementName) {}

bool ElementObject::IsSuitableSubstitution(std::string_view interfaceName) const {
  return interfaceName == meta_.className;
}

std::string_view ElementObject::TargetNamespace() const { return meta_.ns; }

void ElementObject::AttributesToXmlInt(OutputWriter& xmlOut, SerializationContext* context) {
  RuntimeServices::Current().GetGeneratedClassDriver().WriteAttributes(*this, xmlOut, context);
}

const XmlNode* ElementObject::FromXmlInt(const XmlNode* xmlParent, const XmlNode* xmlChild,
                                         SerializationContext* context, bool isOptionalChoice) {
  return RuntimeServices::Current().GetGeneratedClassDriver().ReadObject(*this, xmlParent, xmlChild, context,
                                                                         isOptionalChoice);
}

void ElementObject::ToXmlInt(OutputWriter& xmlOut, bool registerNamespaces, std::string_view namespaceUri,
                             SerializationContext* context, bool isOptionalChoice) {
  RuntimeServices::Current().GetGeneratedClassDriver().WriteObject(*this, xmlOut, registerNamespaces, namespaceUri,
                                                                   context, isOptionalChoice);
}

void ElementObject::Init() {
  // Members in the order of the public interface: attributes first, then the
  // elements in schema order.
  std::shared_ptr<ClassFactoryBase> factory;
  auto initialise = [&](int32_t entry) {
    const EntrySpec& e = Spec(entry);
    Slot& slot = slots_[entry - 1];
    switch (e.kind) {
      case EntryKind::SimpleAttribute:
        if (e.defaultText != nullptr) {
          slot.SetText(NormaliseRule1(e.defaultText));
          slot.SetValid(true);
          return;
        }
        [[fallthrough]];
      case EntryKind::SimpleElement:
      case EntryKind::OptionalSimpleElement:
      case EntryKind::EnumElement:
      case EntryKind::OptionalEnumElement:
      case EntryKind::EnumAttribute:
        ResetToDefault(entry);
        slot.SetValid(false);
        return;
      case EntryKind::ChildElement:
        if (!factory) factory = meta_.library->getClassFactory();
        slot.SetObject(factory->CreateNamedClass(e.classId, e.xmlName));
        return;
      case EntryKind::OptionalChildElement:
        slot.SetObject(nullptr);
        return;
      case EntryKind::CollectionElement:
        if (!factory) factory = meta_.library->getClassFactory();
        slot.SetObject(factory->CreateClassCollection(e.classId, e.xmlName, e.ns, e.minOccurs, e.maxOccurs));
        return;
    }
  };
  for (int32_t entry = 1; entry <= meta_.entryCount; ++entry)
    if (detail::IsAttribute(Spec(entry).kind)) initialise(entry);
  for (int32_t entry = 1; entry <= meta_.entryCount; ++entry)
    if (!detail::IsAttribute(Spec(entry).kind)) initialise(entry);
  ClassInfo();
}

void ElementObject::ResetToDefault(int32_t entry) {
  const EntrySpec& e = Spec(entry);
  Slot& slot = slots_[entry - 1];
  switch (e.kind) {
    case EntryKind::EnumElement:
    case EntryKind::OptionalEnumElement:
    case EntryKind::EnumAttribute:
      slot.SetNumber(0);
      return;
    case EntryKind::SimpleAttribute:
      slot.SetText(std::string());
      return;
    default:
      break;
  }
  switch (e.typeCode) {
    case EntryTypeCode_Integer:
      slot.SetObject(std::make_shared<IntegerValue>());
      return;
    case EntryTypeCode_Decimal:
      slot.SetObject(std::make_shared<DecimalValue>());
      return;
    case EntryTypeCode_Date:
      slot.SetObject(DateTimeValue::ParseDate("1900-01-01"));
      return;
    case EntryTypeCode_DateTime:
      slot.SetObject(std::make_shared<DateTimeValue>());
      return;
    case EntryTypeCode_Time:
      slot.SetObject(DateTimeValue::ParseTime("00:00:00"));
      return;
    default:
      slot.SetText(e.whitespace == 2 ? NormaliseRule2("") : NormaliseRule1(""));
      return;
  }
}

std::string ElementObject::PropertySource(int32_t entry) const {
  return std::string(meta_.className) + "." + detail::MemberName(meta_, entry);
}

void ElementObject::RaiseAbsent(int32_t entry) const {
  const EntrySpec& e = Spec(entry);
  std::string member = detail::MemberName(meta_, entry);
  std::string shown = !member.empty() && member.back() == '_' ? member : std::string(e.xmlName);
  bool codeList = e.kind == EntryKind::OptionalEnumElement || e.kind == EntryKind::EnumAttribute;
  throw Error(codeList ? 8 : 7, std::string(meta_.className) + "." + member,
              "The Property " + shown + " is not valid. Set " + shown + "Valid = true");
}

const std::string& ElementObject::TextAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  if (Spec(entry).optional && !slot.Valid()) RaiseAbsent(entry);
  return slot.Text();
}

void ElementObject::LetTextAt(int32_t entry, std::string_view value) {
  const EntrySpec& e = Spec(entry);
  if (!IsValidUtf8(value))
    throw Error(errc::InvalidText, PropertySource(entry),
                "The text given for " + std::string(e.xmlName) + " is not well-formed UTF-8");
  std::string text = e.whitespace == 2 ? NormaliseRule2(value) : NormaliseRule1(value);
  if (e.kind != EntryKind::SimpleAttribute && detail::HasFacet(e)) ClassInfo().ValidateValue(entry, text);
  Slot& slot = slots_[entry - 1];
  slot.SetText(std::move(text));
  if (e.optional) slot.SetValid(true);
}

namespace {
template <class T>
void RequireValue(const std::shared_ptr<T>& value, const std::string& source, const char* xmlName) {
  if (!value)
    throw Error(errc::NullReference, source,
                "No value object was given for " + std::string(xmlName) + "; set a value or clear its validity flag");
}
}  // namespace

std::shared_ptr<IntegerValue> ElementObject::IntegerAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  if (Spec(entry).optional && !slot.Valid()) RaiseAbsent(entry);
  return slot.Object<IntegerValue>();
}

void ElementObject::SetIntegerAt(int32_t entry, std::shared_ptr<IntegerValue> value) {
  const EntrySpec& e = Spec(entry);
  RequireValue(value, PropertySource(entry), e.xmlName);
  if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, *value);
  Slot& slot = slots_[entry - 1];
  slot.SetObject(std::move(value));
  if (e.optional) slot.SetValid(true);
}

std::shared_ptr<DecimalValue> ElementObject::DecimalAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  if (Spec(entry).optional && !slot.Valid()) RaiseAbsent(entry);
  return slot.Object<DecimalValue>();
}

void ElementObject::SetDecimalAt(int32_t entry, std::shared_ptr<DecimalValue> value) {
  const EntrySpec& e = Spec(entry);
  RequireValue(value, PropertySource(entry), e.xmlName);
  if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, *value);
  Slot& slot = slots_[entry - 1];
  slot.SetObject(std::move(value));
  if (e.optional) slot.SetValid(true);
}

std::shared_ptr<DateTimeValue> ElementObject::DateTimeAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  if (Spec(entry).optional && !slot.Valid()) RaiseAbsent(entry);
  return slot.Object<DateTimeValue>();
}

void ElementObject::SetDateTimeAt(int32_t entry, const std::shared_ptr<DateTimeValue>& value) {
  const EntrySpec& e = Spec(entry);
  RequireValue(value, PropertySource(entry), e.xmlName);
  if (detail::HasFacet(e)) ClassInfo().ValidateValue(entry, *value);
  Slot& slot = slots_[entry - 1];
  // The member keeps its own object and its kind; the copy either succeeds
  // whole or changes nothing, and only then is the item marked present.
  std::shared_ptr<DateTimeValue> held = slot.Object<DateTimeValue>();
  held->CopyFrom(*value, held->ValueKind());
  if (e.optional) slot.SetValid(true);
}

int32_t ElementObject::EnumAt(int32_t entry) const {
  const Slot& slot = slots_[entry - 1];
  if (Spec(entry).optional && !slot.Valid()) RaiseAbsent(entry);
  return slot.Number();
}

void ElementObject::LetEnumAt(int32_t entry, int32_t value) {
  Slot& slot = slots_[entry - 1];
  slot.SetNumber(value);
  if (Spec(entry).optional) slot.SetValid(true);
}

bool ElementObject::ValidAt(int32_t entry) const { return slots_[entry - 1].Valid(); }

void ElementObject::LetValidAt(int32_t entry, bool value) {
  Slot& slot = slots_[entry - 1];
  if (value == slot.Valid()) return;
  const EntrySpec& e = Spec(entry);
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
  return slots_[entry - 1].Object<XmlObjectBase>();
}

void ElementObject::SetChildAt(int32_t entry, std::shared_ptr<XmlObjectBase> value) {
  const EntrySpec& e = Spec(entry);
  if (e.kind == EntryKind::ChildElement)
    RuntimeServices::Current().GetSerializerUtilities().CheckMandatoryChild(value.get(), e.xmlName);
  if (value) value->PrivateSetElementName(e.xmlName);
  slots_[entry - 1].SetObject(std::move(value));
}

std::shared_ptr<CollectionObject> ElementObject::CollectionAt(int32_t entry) const {
  return slots_[entry - 1].Object<CollectionObject>();
}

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

CollectionObject::CollectionObject(const CollectionMeta& meta) : meta_(meta), live_(*meta.library) {}

bool CollectionObject::IsSuitableSubstitution(std::string_view interfaceName) const {
  return interfaceName == meta_.item->className;
}

std::string_view CollectionObject::TargetNamespace() const { return meta_.library->targetNamespace; }

void CollectionObject::Init(std::string_view elementName, std::string_view elementNamespace, int32_t minOccurs,
                            int32_t maxOccurs) {
  elementName_.assign(elementName);
  elementNamespace_.assign(elementNamespace);
  minOccurs_ = minOccurs;
  maxOccurs_ = maxOccurs;
}

void CollectionObject::ValidateCount(SerializationContext* context) const {
  RuntimeServices::Current().GetSerializerUtilities().CheckItemCount(context, items_.size(), minOccurs_, maxOccurs_,
                                                                     elementName_);
}

size_t CollectionObject::CheckedPosition(int32_t index, const char* member) const {
  if (index < 1 || index > Count())
    throw Error(errc::IndexOutOfRange, std::string(meta_.className) + "." + member,
                "Position " + std::to_string(index) + " is outside the collection " + elementName_ + " of " +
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
  size_t at = items_.size();
  if (before) at = CheckedPosition(*before, "Add");
  if (after) at = CheckedPosition(*after, "Add") + 1;
  items_.reserve(items_.size() + 1);
  item->PrivateSetElementName(elementName_);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
  RaiseChange();
  return item;
}

std::shared_ptr<XmlObjectBase> CollectionObject::AddNewObject() {
  std::shared_ptr<XmlObjectBase> item = meta_.library->getClassFactory()->CreateClass(meta_.item->classId);
  item->PrivateSetElementName(elementName_);
  items_.push_back(item);
  RaiseChange();
  return item;
}

const std::shared_ptr<XmlObjectBase>& CollectionObject::ItemObject(int32_t index) const {
  return items_[CheckedPosition(index, "Item")];
}

void CollectionObject::Remove(int32_t index) {
  size_t at = CheckedPosition(index, "Remove");
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  RaiseChange();
}

void CollectionObject::Clear() {
  while (Count() >= 1) Remove(1);
}

size_t CollectionObject::OnCollectionChange(std::function<void()> handler) {
  size_t token = nextToken_++;
  handlers_.emplace_back(token, std::move(handler));
  return token;
}

void CollectionObject::RemoveCollectionChangeHandler(size_t token) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    if (it->first == token) {
      handlers_.erase(it);
      return;
    }
  }
}

void CollectionObject::RaiseChange() {
  if (handlers_.empty()) return;
  auto handlers = handlers_;  // a handler may add or remove handlers
  for (auto& h : handlers) h.second();
}

void CollectionObject::AttributesToXmlInt(OutputWriter& xmlOut, SerializationContext* context) {
  for (const auto& item : items_) item->AttributesToXmlInt(xmlOut, context);
}

void CollectionObject::ToXmlInt(OutputWriter& xmlOut, bool /*registerNamespaces*/, std::string_view namespaceUri,
                                SerializationContext* context, bool isOptionalChoice) {
  ValidateCount(context);
  for (const auto& item : items_) item->ToXmlInt(xmlOut, false, namespaceUri, context, isOptionalChoice);
}

const XmlNode* CollectionObject::FromXmlInt(const XmlNode* /*xmlParent*/, const XmlNode* xmlChild,
                                            SerializationContext* context, bool isOptionalChoice) {
  RuntimeServices& runtime = RuntimeServices::Current();
  const GeneratedClassDriver& driver = runtime.GetGeneratedClassDriver();
  const SerializerUtilities& utilities = runtime.GetSerializerUtilities();
  std::shared_ptr<ClassFactoryBase> factory;
  const XmlNode* node = xmlChild;
  while (node != nullptr) {
    if (node->nodeType() == NODE_ELEMENT) {
      if (!driver.IsCollectionItem(context, *node, elementName_, elementNamespace_)) break;
      if (!factory) factory = meta_.library->getClassFactory();
      std::shared_ptr<XmlObjectBase> item = factory->CreateNamedClass(meta_.item->classId, elementName_);
      item->FromXmlInt(node, utilities.FirstElement(node->firstChild()), context, isOptionalChoice);
      items_.push_back(std::move(item));
      RaiseChange();
    }
    node = utilities.NextElement(node);
  }
  return node;
}

}  // namespace xmlbind
