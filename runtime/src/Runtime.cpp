/*
 * Provides the per-thread runtime services, thin wrappers over value parsing and text normalising,
 * the helpers that write an object to text, bytes or a file and read it back from parsed XML, and
 * the driver that reads and writes generated element objects by walking their ClassDescription
 * entries. Entries are numbered from 1: those below FirstAttribute are child elements in schema
 * order, and the rest are attributes. Reading matches attributes by name and namespace, then moves
 * one node cursor through the child elements entry by entry. Writing gets a WritePlan for each
 * description from a store kept on the OutputWriter, and WriteAttributes reuses the plan that
 * WriteObject publishes while AttributesToXmlInt runs.
 */
#include "xmlbind/Runtime.hpp"

#include <algorithm>
#include <cstdint>

#include "Internal.hpp"
#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/ObjectModel.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind {

// Each thread gets its own services object, made on its first use in that thread, so its default
// context and helpers are never shared between threads.
RuntimeServices& RuntimeServices::Current() {
  thread_local RuntimeServices services;
  return services;
}

// ---------------------------------------------------------------- ValueConverter

std::string ValueConverter::ParseString(std::string_view text, int32_t whitespaceRule) const {
  // Rule 2 collapses runs of white space; any other rule value returns the text unchanged (see
  // Normalise). The typed parsers below ignore the rule argument.
  return Normalise(text, whitespaceRule);
}
std::shared_ptr<DecimalValue> ValueConverter::ParseDecimal(std::string_view text, int32_t) const {
  return DecimalValue::Parse(text);
}
std::shared_ptr<IntegerValue> ValueConverter::ParseInteger(std::string_view text, int32_t) const {
  return IntegerValue::Parse(text);
}
std::shared_ptr<DateTimeValue> ValueConverter::ParseDate(std::string_view text, int32_t) const {
  return DateTimeValue::ParseDate(text);
}
std::shared_ptr<DateTimeValue> ValueConverter::ParseDateTime(std::string_view text, int32_t) const {
  return DateTimeValue::ParseDateTime(text);
}
std::shared_ptr<DateTimeValue> ValueConverter::ParseTime(std::string_view text, int32_t) const {
  return DateTimeValue::ParseTime(text);
}

std::string TextNormaliser::NormaliseRule1(std::string_view text) const { return xmlbind::NormaliseRule1(text); }
std::string TextNormaliser::NormaliseRule2(std::string_view text) const { return xmlbind::NormaliseRule2(text); }

// ---------------------------------------------------------------- SerializerUtilities

namespace {

// A null context falls back to the calling thread's default context.
SerializationContext& ContextOrDefault(SerializationContext* context) {
  return context != nullptr ? *context : RuntimeServices::Current().DefaultContext();
}

// The root is written with namespace registration on and under the object's own target namespace;
// the raw context pointer, which may be null, is passed on unchanged.
void WriteDocument(XmlObjectBase& obj, OutputWriter& writer, bool includeDocHeader, SerializationContext* context) {
  if (includeDocHeader) writer.Declaration();
  obj.ToXmlInt(writer, true, obj.TargetNamespace(), context, false);
}

}  // namespace

std::string SerializerUtilities::ObjectToXml(XmlObjectBase& obj, bool includeDocHeader, OutputFormatting formatting,
                                             LineEnding eol, SerializationContext* context) const {
  // This writer always holds UTF-8, so TakeText returns the finished document.
  OutputWriter writer(formatting, eol, OutputEncoding_UTF8, &ContextOrDefault(context));
  WriteDocument(obj, writer, includeDocHeader, context);
  return writer.TakeText();
}

void SerializerUtilities::ObjectToXmlFile(XmlObjectBase& obj, const std::string& fileName, bool includeDocHeader,
                                          OutputFormatting formatting, OutputEncoding encoding, LineEnding eol,
                                          SerializationContext* context) const {
  // The whole document is made first, so a failure while writing it leaves
  // the file system untouched.
  OutputWriter writer(formatting, eol, encoding, &ContextOrDefault(context));
  WriteDocument(obj, writer, includeDocHeader, context);
  // Only UTF-8 output can be taken as text; every other encoding is taken as bytes.
  if (encoding == OutputEncoding_UTF8) {
    // The text is the file's bytes already.
    const std::string text = writer.TakeText();
    WriteFileAtomically(fileName, text.data(), text.size());
    return;
  }
  std::vector<uint8_t> bytes = writer.TakeBytes();
  WriteFileAtomically(fileName, bytes.data(), bytes.size());
}

std::vector<uint8_t> SerializerUtilities::ObjectToXmlStream(XmlObjectBase& obj, bool includeDocHeader,
                                                            OutputFormatting formatting, OutputEncoding encoding,
                                                            LineEnding eol, SerializationContext* context) const {
  OutputWriter writer(formatting, eol, encoding, &ContextOrDefault(context));
  WriteDocument(obj, writer, includeDocHeader, context);
  // The returned bytes are the document in the requested encoding.
  return writer.TakeBytes();
}

void SerializerUtilities::ObjectFromXml(XmlObjectBase& obj, std::string_view xmlIn,
                                        SerializationContext* context) const {
  // The parsed document is local, so its nodes are gone when this returns; the object must copy
  // what it needs while FromXmlInt runs.
  XmlDocument document;
  const XmlNode& root = detail::ParseText(document, xmlIn);
  // The first element child of the parsed root is handed over as the starting child, so comments
  // or processing instructions ahead of it are passed over.
  obj.FromXmlInt(&root, FirstElement(root.firstChild()), context, false);
}

void SerializerUtilities::ObjectFromXmlFile(XmlObjectBase& obj, const std::string& fileName,
                                            SerializationContext* context) const {
  XmlDocument document;
  const XmlNode& root = detail::ParseFile(document, fileName);
  obj.FromXmlInt(&root, FirstElement(root.firstChild()), context, false);
}

// Text, comments and any other non-element nodes are skipped; null is returned when no element
// follows.
const XmlNode* SerializerUtilities::FirstElement(const XmlNode* node) const noexcept {
  while (node != nullptr && node->nodeType() != NODE_ELEMENT) node = node->nextSibling();
  return node;
}

const XmlNode* SerializerUtilities::NextElement(const XmlNode* node) const noexcept {
  // Returns null both for a null node and when no element sibling follows.
  return node == nullptr ? nullptr : FirstElement(node->nextSibling());
}

// Reads xsi:type and keeps only the part after the first colon, without resolving the prefix: "
// ns:Order " becomes "Order". A missing attribute gives an empty string.
std::string SerializerUtilities::ElementTypeName(const XmlNode& element) const {
  const XmlAttribute* type = element.getAttribute(detail::kXsiNamespace, "type");
  if (type == nullptr) return std::string();
  std::string_view name = TrimXmlSpace(type->value());
  size_t colon = name.find(':');
  if (colon != std::string_view::npos) name = name.substr(colon + 1);
  return std::string(name);
}

void SerializerUtilities::CheckMandatoryChild(const XmlObjectBase* child, std::string_view elementName) const {
  if (child == nullptr)
    throw Error(errc::MandatoryChild, "CheckMandatoryChild",
                "The element " + std::string(elementName) + " is mandatory; it cannot be set to no object");
}

// A negative maxOccurs means no upper bound, and a minOccurs of zero or less never counts as too
// few. Example: min 1, max 3, count 0 is too few and reports "1 to 3"; max -1 with count 10
// passes. The casts run only after the sign checks.
void SerializerUtilities::CheckItemCount(SerializationContext*, size_t count, int32_t minOccurs, int32_t maxOccurs,
                                         std::string_view elementName) const {
  bool tooFew = minOccurs > 0 && count < static_cast<size_t>(minOccurs);
  bool tooMany = maxOccurs >= 0 && count > static_cast<size_t>(maxOccurs);
  if (!tooFew && !tooMany) return;
  std::string allowed = maxOccurs < 0 ? "at least " + std::to_string(minOccurs)
                                      : std::to_string(minOccurs) + " to " + std::to_string(maxOccurs);
  throw Error(errc::ItemCount, "CheckItemCount",
              "The collection " + std::string(elementName) + " holds " + std::to_string(count) +
                  " items; it must hold " + allowed);
}

// ---------------------------------------------------------------- GeneratedClassDriver

namespace {

std::string Where(const XmlNode& node) { return " (line " + std::to_string(node.line()) + ")"; }

// The text of a simple element: its text and CDATA children (comments and
// processing instructions are passed over). An element inside it, or an
// attribute outside the instance namespace, is refused. A single text or
// CDATA node is seen where it is; pieces are joined in scratch.
std::string_view SimpleContent(const XmlNode& element, std::string& scratch) {
  // xsi attributes such as xsi:type are allowed on a simple element; any other attribute is
  // refused.
  for (const XmlAttribute* a = element.firstAttribute(); a != nullptr; a = a->next())
    if (a->namespaceURI() != detail::kXsiNamespace)
      throw Error(errc::UnexpectedAttribute, "ReadObject",
                  "The element " + std::string(element.baseName()) + " has the unexpected attribute " +
                      std::string(a->baseName()) + Where(element));
  // A lone text or CDATA child is returned as a view into the node itself, with no copy.
  const XmlNode* first = element.firstChild();
  if (first != nullptr && first->nextSibling() == nullptr &&
      (first->nodeType() == NODE_TEXT || first->nodeType() == NODE_CDATA_SECTION))
    return first->nodeValue();
  // scratch is reused by every call from ReadObject, so a returned view holds only until the next
  // call.
  std::string& text = scratch;
  text.clear();
  for (const XmlNode* n = first; n != nullptr; n = n->nextSibling()) {
    switch (n->nodeType()) {
      case NODE_TEXT:
      case NODE_CDATA_SECTION:
        text.append(n->nodeValue());
        break;
      case NODE_ELEMENT:
        throw Error(errc::ElementInSimpleContent, "ReadObject",
                    "The element " + std::string(element.baseName()) + " holds a value and cannot contain the element " +
                        std::string(n->baseName()) + Where(*n));
      // Comments and processing instructions add nothing to the value.
      default:
        break;
    }
  }
  return text;
}

// An element's name in messages: "{namespace}name" when it has a namespace.
std::string Named(std::string_view name, std::string_view ns) {
  if (ns.empty()) return std::string(name);
  return "{" + std::string(ns) + "}" + std::string(name);
}

// A null node never matches; both the local name and the namespace must be equal.
bool Matches(const XmlNode* node, const ClassDescription::Entry& e) {
  return node != nullptr && node->baseName() == e.xmlName && node->namespaceURI() == e.ns;
}

}  // namespace

// Reads xmlParent's attributes, then consumes child elements from xmlChild on in schema order. It
// returns only when every child was consumed, so the node it returns is always null; anything left
// over raises an error.
const XmlNode* GeneratedClassDriver::ReadObject(ElementObject& obj, const XmlNode* xmlParent, const XmlNode* xmlChild,
                                                SerializationContext* context, bool) const {
  const ClassDescription& d = obj.ClassInfo();
  const SerializerUtilities& utilities = RuntimeServices::Current().GetSerializerUtilities();
  const std::string& parentName = obj.ElementName();
  // Shared by every SimpleContent call below, so each value is passed to LetReadValue before the
  // next element is read.
  std::string scratch;

  // Attributes.
  const int32_t first = d.FirstAttribute();
  // Attribute entries run from FirstAttribute to EntryCount, both inclusive.
  const int32_t count = d.EntryCount();
  // Without a parent node, the attribute, required-attribute and stray-text checks are all
  // skipped.
  if (xmlParent != nullptr) {
    // One bit per attribute entry, counted from FirstAttribute; only the first 64 are recorded.
    uint64_t seen = 0;
    for (const XmlAttribute* a = xmlParent->firstAttribute(); a != nullptr; a = a->next()) {
      if (a->namespaceURI() == detail::kXsiNamespace) continue;
      int32_t index = first;
      // Linear search over the attribute entries; index runs past count when no entry matches.
      for (; index <= count; ++index) {
        const ClassDescription::Entry& e = d.EntryAt(index);
        if (a->baseName() == e.xmlName && a->namespaceURI() == e.ns) break;
      }
      if (index > count)
        throw Error(errc::UnexpectedAttribute, "ReadObject",
                    "The element " + parentName + " has the unexpected attribute " + std::string(a->baseName()) +
                        Where(*xmlParent));
      const ClassDescription::Entry& e = d.EntryAt(index);
      try {
        detail::LetReadValue(obj, d, e, a->value());
      } catch (const Error& err) {
        throw Error(err.Number(), err.Source(),
                    err.Description() + " (attribute " + e.xmlName + " of " + parentName + Where(*xmlParent) + ")");
      }
      // Example: with first 5, entry 7 sets bit 2.
      if (index - first < 64) seen |= uint64_t{1} << (index - first);
    }
    for (int32_t index = first; index <= count && index - first < 64; ++index) {
      const ClassDescription::Entry& e = d.EntryAt(index);
      // An attribute is required only when it is neither optional nor has a default; only entries
      // within the 64 recorded bits are checked.
      if (!e.optional && !e.hasDefault && (seen & (uint64_t{1} << (index - first))) == 0)
        throw Error(errc::MissingAttribute, "ReadObject",
                    "The element " + parentName + " lacks the required attribute " + e.xmlName + Where(*xmlParent));
    }
    // Only white space may stand between child elements.
    for (const XmlNode* n = xmlParent->firstChild(); n != nullptr; n = n->nextSibling()) {
      // White space in text or CDATA is allowed; any other character is refused.
      if ((n->nodeType() == NODE_TEXT || n->nodeType() == NODE_CDATA_SECTION) && !IsXmlSpace(n->nodeValue()))
        throw Error(errc::UnexpectedText, "ReadObject",
                    "The element " + parentName + " holds the text " + detail::Quote(TrimXmlSpace(n->nodeValue())) +
                        " where only elements belong" + Where(*n));
    }
  }

  // Elements, in schema order.
  const XmlNode* node = xmlChild;
  // node is the cursor: each matched entry moves it past what it consumed, and an entry that does
  // not match leaves it in place.
  for (int32_t index = 1; index < first; ++index) {
    const ClassDescription::Entry& e = d.EntryAt(index);
    // Worked out once per entry; the collection case ignores it.
    const bool here = Matches(node, e);
    switch (e.kind) {
      case EntryKind::SimpleElement:
      case EntryKind::OptionalSimpleElement:
      case EntryKind::EnumElement:
      case EntryKind::OptionalEnumElement: {
        if (!here) {
          // A missing required simple or enum element leaves the switch and reaches the error
          // below; a missing optional one goes on to the next entry.
          if (e.kind == EntryKind::SimpleElement || e.kind == EntryKind::EnumElement) break;
          continue;
        }
        const std::string_view text = SimpleContent(*node, scratch);
        try {
          detail::LetReadValue(obj, d, e, text);
        } catch (const Error& err) {
          throw Error(err.Number(), err.Source(),
                      err.Description() + " (element " + e.xmlName + " of " + parentName + Where(*node) + ")");
        }
        node = utilities.NextElement(node);
        continue;
      }
      case EntryKind::ChildElement:
        if (!here) break;
        // A mandatory child already exists at its member; it reads itself from its own first
        // element child.
        obj.ChildAt(e.member)->FromXmlInt(node, utilities.FirstElement(node->firstChild()), context, false);
        node = utilities.NextElement(node);
        continue;
      case EntryKind::OptionalChildElement: {
        if (!here) continue;
        // The optional child is made through the factory from the entry's class id, named, filled
        // and only then stored, so a read that fails stores nothing.
        std::shared_ptr<XmlObjectBase> child = d.Factory()->CreateClass(e.classId);
        if (e.sharedName)
          child->PrivateShareElementName(e.sharedName);
        else
          child->PrivateSetElementName(e.xmlName);
        child->FromXmlInt(node, utilities.FirstElement(node->firstChild()), context, false);
        obj.SetChildAt(e.member, std::move(child));
        node = utilities.NextElement(node);
        continue;
      }
      case EntryKind::CollectionElement:
        // The collection takes as many matching items as it finds and returns the first node it
        // did not take.
        node = obj.CollectionAt(e.member)->FromXmlInt(xmlParent, node, context, false);
        continue;
      // Other entry kinds consume no node.
      default:
        continue;
    }
    // A required element is missing.
    std::string found = node != nullptr ? "; found " + Named(node->baseName(), node->namespaceURI()) + Where(*node)
                                        : (xmlParent != nullptr ? Where(*xmlParent) : std::string());
    throw Error(errc::MissingElement, "ReadObject",
                "The element " + parentName + " lacks the required element " + Named(e.xmlName, e.ns) + found);
  }
  // A leftover element means extra or out-of-order input. Example: entries A then B with input B,
  // A; if A is optional, A is skipped, B is read, and A is left over.
  if (node != nullptr)
    throw Error(errc::UnexpectedElement, "ReadObject",
                "The element " + Named(node->baseName(), node->namespaceURI()) + " is not expected in " + parentName +
                    " at this place" + Where(*node));
  return node;
}

namespace detail {

// Enum kinds go through the factory converter with the entry's code list, a simple attribute is
// stored as text, and every other kind is stored as lexical text.
void LetReadValue(ElementObject& obj, const ClassDescription& d, const ClassDescription::Entry& e,
                  std::string_view text) {
  switch (e.kind) {
    case EntryKind::EnumElement:
    case EntryKind::OptionalEnumElement:
    case EntryKind::EnumAttribute:
      obj.LetEnumAt(e.member, d.Factory()->Converter().FromString(*e.codeList, text));
      return;
    case EntryKind::SimpleAttribute:
      obj.LetTextAt(e.member, text);
      return;
    default:
      // A text entry goes on to LetTextAt from there.
      obj.LetLexicalAt(e.member, text);
      return;
  }
}

// Forgets every plan, the lookup table, the last hit and the stale flag.
void WritePlans::Clear() noexcept {
  plans_.clear();
  table_.clear();
  last_ = nullptr;
  lastPlan_ = nullptr;
  stale_ = false;
}

// Looks the description up by address in an open-addressing table; on a miss it builds a plan from
// the entries and inserts it.
const WritePlan& WritePlans::Find(const ClassDescription& d) {
  const auto slotOf = [&](const ClassDescription* key) {
    // Drops the low 4 address bits and mixes the rest with a multiplicative hash; the caller masks
    // the result to a slot.
    return (reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> 40;
  };
  // An empty table means no plan was built yet.
  if (!table_.empty()) {
    const size_t mask = table_.size() - 1;
    // Linear probing; the table is kept at most half full, so an empty slot always ends the
    // search. Its size is a power of two, so the mask wraps the index.
    for (size_t i = slotOf(&d) & mask;; i = (i + 1) & mask) {
      if (table_[i].first == &d) {
        last_ = &d;
        lastPlan_ = table_[i].second;
        return *lastPlan_;
      }
      if (table_[i].first == nullptr) break;
    }
  }

  WritePlan& plan = plans_.emplace_back();
  plan.description = &d;
  const std::vector<ClassDescription::Entry>& entries = d.Entries();
  // first is the 0-based position of the first attribute in Entries(). Example: FirstAttribute 4
  // gives first 3, so entries 0 to 2 are elements, and hasAttributes holds when there are more
  // than 3 entries.
  const size_t first = static_cast<size_t>(d.FirstAttribute() - 1);
  plan.hasAttributes = first < entries.size();
  plan.elements.reserve(std::min(first, entries.size()));
  for (size_t i = 0; i < first && i < entries.size(); ++i) {
    const ClassDescription::Entry& e = entries[i];
    WriteRow row{};
    row.entry = &e;
    row.member = e.member;
    row.optional = e.optional;
    // Numbers and dates are written from lexical text, other simple values from stored text, enums
    // from their code, and object members by the objects themselves.
    switch (e.kind) {
      case EntryKind::SimpleElement:
      case EntryKind::OptionalSimpleElement:
        switch (e.typeCode) {
          case EntryTypeCode_Integer:
          case EntryTypeCode_Decimal:
          case EntryTypeCode_Date:
          case EntryTypeCode_DateTime:
          case EntryTypeCode_Time:
            row.value = WriteRow::Lexical;
            break;
          default:
            row.value = WriteRow::Text;
            break;
        }
        break;
      case EntryKind::EnumElement:
      case EntryKind::OptionalEnumElement:
        row.value = WriteRow::Code;
        break;
      case EntryKind::ChildElement: row.value = WriteRow::Child; break;
      case EntryKind::OptionalChildElement: row.value = WriteRow::OptionalChild; break;
      case EntryKind::CollectionElement: row.value = WriteRow::Collection; break;
      default: row.value = WriteRow::Other; break;
    }
    // A row whose value kind sorts at or before Code, with no namespace and an ASCII name, gets a
    // prebuilt tag pair; element "id" appends "<id></id>" at offset row.tags, and nameSize is 2.
    if (row.value <= WriteRow::Code && e.ns.empty() && e.asciiName) {
      row.plain = true;
      row.tags = static_cast<uint32_t>(plan.tags.size());
      row.nameSize = static_cast<uint32_t>(e.xmlName.size());
      plan.tags.append("<").append(e.xmlName).append("></").append(e.xmlName).append(">");
    }
    plan.elements.push_back(row);
  }

  // Rehash at half full.
  if (2 * (plans_.size() + 1) > table_.size()) {
    std::vector<std::pair<const ClassDescription*, const WritePlan*>> old = std::move(table_);
    table_.assign(std::max<size_t>(64, 2 * old.size()), {nullptr, nullptr});
    for (const auto& entry : old)
      if (entry.first != nullptr) {
        const size_t mask = table_.size() - 1;
        size_t i = slotOf(entry.first) & mask;
        while (table_[i].first != nullptr) i = (i + 1) & mask;
        table_[i] = entry;
      }
  }
  const size_t mask = table_.size() - 1;
  size_t i = slotOf(&d) & mask;
  while (table_[i].first != nullptr) i = (i + 1) & mask;
  table_[i] = {&d, &plan};
  last_ = &d;
  lastPlan_ = &plan;
  return plan;
}

}  // namespace detail

namespace {

// The text of a number or date member as LexicalAt gives it.
inline std::string_view LexicalOf(const ElementObject& obj, const Slot& slot, int32_t member) {
  // A slot that already holds text is returned directly; otherwise the object makes the lexical
  // form.
  if (slot.HoldsText()) return slot.Text();
  return obj.LexicalAt(member);
}

}  // namespace

void GeneratedClassDriver::WriteObject(ElementObject& obj, OutputWriter& xmlOut, bool registerNamespaces,
                                       std::string_view namespaceUri, SerializationContext* context, bool) const {
  const ClassDescription& d = obj.ClassInfo();
  // The plan store is made lazily and stays with the writer for every object it writes.
  if (!xmlOut.plans_) xmlOut.plans_ = std::make_unique<detail::WritePlans>();
  detail::WritePlans& plans = *xmlOut.plans_;
  const detail::WritePlans::Use use(plans);
  const detail::WritePlan& plan = plans.For(d);
  xmlOut.StartElement(namespaceUri, obj.ElementName());
  if (registerNamespaces && ContextOrDefault(context).ContextFlag()) xmlOut.DeclareRegisteredNamespaces();
  // Publishes the object and its plan for WriteAttributes, reached through AttributesToXmlInt;
  // clearing the object afterwards stops a later object from matching it.
  plans.currentObject = &obj;
  plans.currentPlan = &plan;
  obj.AttributesToXmlInt(xmlOut, context);
  plans.currentObject = nullptr;
  // Names from the description that are plain ASCII names were checked when
  // the description was made.
  const auto simpleElement = [&xmlOut](const ClassDescription::Entry& e, std::string_view value) {
    // An ASCII name was checked when the description was made, so CheckedName skips the check when
    // writing.
    if (e.asciiName)
      xmlOut.SimpleElement(e.ns, OutputWriter::CheckedName{e.xmlName}, value);
    else
      xmlOut.SimpleElement(e.ns, e.xmlName, value);
  };
  const detail::WriteRow* const rows = plan.elements.data();
  const size_t count = plan.elements.size();
  // The children, value objects and long texts lie apart in memory: they are
  // fetched before they are written.
  for (size_t i = 0; i < count; ++i) {
    const Slot& slot = obj.SlotAt(rows[i].member);
    if (rows[i].value == detail::WriteRow::Text) {
      // Prefetches are only hints and do not change what is written.
      __builtin_prefetch(slot.Text().data());
    } else if (const char* held = reinterpret_cast<const char*>(slot.ObjectPointer<void>())) {
      __builtin_prefetch(held);
      // Object kinds also fetch the next three 64-byte lines, 256 bytes in all.
      if (rows[i].value >= detail::WriteRow::Child)
        for (int line = 1; line < 4; ++line) __builtin_prefetch(held + 64 * line);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const detail::WriteRow& row = rows[i];
    const Slot& slot = obj.SlotAt(row.member);
    std::string_view value;
    switch (row.value) {
      case detail::WriteRow::Text:
        // An optional member that is not valid writes no element at all.
        if (row.optional && !slot.Valid()) continue;
        value = slot.Text();
        break;
      case detail::WriteRow::Lexical:
        if (row.optional && !slot.Valid()) continue;
        value = LexicalOf(obj, slot, row.member);
        break;
      case detail::WriteRow::Code: {
        if (row.optional && !slot.Valid()) continue;
        const CodeListMeta& list = *row.entry->codeList;
        const int32_t code = slot.Number();
        // An in-range code indexes the code list directly; any other code goes to the converter.
        if (code >= 0 && code < list.count)
          value = list.codes[code];
        else
          value = d.Factory()->Converter().ToString(list, code);  // raises
        break;
      }
      case detail::WriteRow::Child: {
        XmlObjectBase* child = slot.ObjectPointer<XmlObjectBase>();
        // A missing mandatory child raises an error instead of writing nothing.
        if (child == nullptr)
          throw Error(errc::MandatoryChild, "WriteObject",
                      "The mandatory element " + row.entry->xmlName + " of " + obj.ElementName() + " holds no object");
        child->ToXmlInt(xmlOut, false, row.entry->ns, context, false);
        continue;
      }
      case detail::WriteRow::OptionalChild:
        if (XmlObjectBase* child = slot.ObjectPointer<XmlObjectBase>())
          child->ToXmlInt(xmlOut, false, row.entry->ns, context, false);
        continue;
      case detail::WriteRow::Collection:
        // The collection writes all of its items itself.
        slot.ObjectPointer<CollectionObject>()->ToXmlInt(xmlOut, false, row.entry->ns, context, false);
        continue;
      default:
        continue;
    }
    // A plain row first offers the prebuilt tag pair to the writer; if the writer declines, the
    // general path writes the element.
    if (!row.plain || !xmlOut.TryPlainSimpleElement(plan.tags.data() + row.tags, row.nameSize, value))
      simpleElement(*row.entry, value);
  }
  xmlOut.EndElement();
}

void GeneratedClassDriver::WriteAttributes(ElementObject& obj, OutputWriter& xmlOut, SerializationContext*) const {
  // The object whose start WriteObject has just written comes with its plan.
  const detail::WritePlans* plans = xmlOut.plans_.get();
  // The plan is reused only when WriteObject published this very object.
  const bool current = plans != nullptr && plans->currentObject == &obj;
  // A plan with no attribute entries ends the call at once.
  if (current && !plans->currentPlan->hasAttributes) return;
  const ClassDescription& d = current ? *plans->currentPlan->description : obj.ClassInfo();
  const std::vector<ClassDescription::Entry>& entries = d.Entries();
  // Starts at the 0-based position of the first attribute entry and runs to the end.
  for (size_t index = static_cast<size_t>(d.FirstAttribute() - 1); index < entries.size(); ++index) {
    const ClassDescription::Entry& e = entries[index];
    const Slot& slot = obj.SlotAt(e.member);
    // An optional attribute that is not valid is left out.
    if (e.optional && !slot.Valid()) continue;
    // Any attribute kind other than SimpleAttribute is written through the converter from its code
    // list.
    if (e.kind == EntryKind::SimpleAttribute)
      xmlOut.Attribute(e.ns, e.xmlName, slot.Text());
    else
      xmlOut.Attribute(e.ns, e.xmlName, d.Factory()->Converter().ToString(*e.codeList, slot.Number()));
  }
}

// Requires an element with exactly this local name and namespace; the context is not used.
bool GeneratedClassDriver::IsCollectionItem(SerializationContext*, const XmlNode& element,
                                            std::string_view elementName, std::string_view namespaceUri) const {
  return element.nodeType() == NODE_ELEMENT && element.baseName() == elementName &&
         element.namespaceURI() == namespaceUri;
}

}  // namespace xmlbind
