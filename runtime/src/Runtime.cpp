#include "xmlbind/Runtime.hpp"

#include "Internal.hpp"
#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/ObjectModel.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind {

RuntimeServices& RuntimeServices::Current() {
  thread_local RuntimeServices services;
  return services;
}

// ---------------------------------------------------------------- ValueConverter

std::string ValueConverter::ParseString(std::string_view text, int32_t whitespaceRule) const {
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

SerializationContext& ContextOrDefault(SerializationContext* context) {
  return context != nullptr ? *context : RuntimeServices::Current().DefaultContext();
}

void WriteDocument(XmlObjectBase& obj, OutputWriter& writer, bool includeDocHeader, SerializationContext* context) {
  if (includeDocHeader) writer.Declaration();
  obj.ToXmlInt(writer, true, obj.TargetNamespace(), context, false);
}

}  // namespace

std::string SerializerUtilities::ObjectToXml(XmlObjectBase& obj, bool includeDocHeader, OutputFormatting formatting,
                                             LineEnding eol, SerializationContext* context) const {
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
  return writer.TakeBytes();
}

void SerializerUtilities::ObjectFromXml(XmlObjectBase& obj, std::string_view xmlIn,
                                        SerializationContext* context) const {
  XmlDocument document;
  const XmlNode& root = detail::ParseText(document, xmlIn);
  obj.FromXmlInt(&root, FirstElement(root.firstChild()), context, false);
}

void SerializerUtilities::ObjectFromXmlFile(XmlObjectBase& obj, const std::string& fileName,
                                            SerializationContext* context) const {
  XmlDocument document;
  const XmlNode& root = detail::ParseFile(document, fileName);
  obj.FromXmlInt(&root, FirstElement(root.firstChild()), context, false);
}

const XmlNode* SerializerUtilities::FirstElement(const XmlNode* node) const noexcept {
  while (node != nullptr && node->nodeType() != NODE_ELEMENT) node = node->nextSibling();
  return node;
}

const XmlNode* SerializerUtilities::NextElement(const XmlNode* node) const noexcept {
  return node == nullptr ? nullptr : FirstElement(node->nextSibling());
}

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
  for (const XmlAttribute* a = element.firstAttribute(); a != nullptr; a = a->next())
    if (a->namespaceURI() != detail::kXsiNamespace)
      throw Error(errc::UnexpectedAttribute, "ReadObject",
                  "The element " + std::string(element.baseName()) + " has the unexpected attribute " +
                      std::string(a->baseName()) + Where(element));
  const XmlNode* first = element.firstChild();
  if (first != nullptr && first->nextSibling() == nullptr &&
      (first->nodeType() == NODE_TEXT || first->nodeType() == NODE_CDATA_SECTION))
    return first->nodeValue();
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

bool Matches(const XmlNode* node, const ClassDescription::Entry& e) {
  return node != nullptr && node->baseName() == e.xmlName && node->namespaceURI() == e.ns;
}

}  // namespace

const XmlNode* GeneratedClassDriver::ReadObject(ElementObject& obj, const XmlNode* xmlParent, const XmlNode* xmlChild,
                                                SerializationContext* context, bool) const {
  const ClassDescription& d = obj.ClassInfo();
  const SerializerUtilities& utilities = RuntimeServices::Current().GetSerializerUtilities();
  const std::string& parentName = obj.ElementName();
  std::string scratch;

  // Attributes.
  const int32_t first = d.FirstAttribute();
  const int32_t count = d.EntryCount();
  if (xmlParent != nullptr) {
    uint64_t seen = 0;
    for (const XmlAttribute* a = xmlParent->firstAttribute(); a != nullptr; a = a->next()) {
      if (a->namespaceURI() == detail::kXsiNamespace) continue;
      int32_t index = first;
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
        if (e.kind == EntryKind::SimpleAttribute)
          obj.LetTextAt(e.member, a->value());
        else
          obj.LetEnumAt(e.member, d.Factory()->Converter().FromString(*e.codeList, a->value()));
      } catch (const Error& err) {
        throw Error(err.Number(), err.Source(),
                    err.Description() + " (attribute " + e.xmlName + " of " + parentName + Where(*xmlParent) + ")");
      }
      if (index - first < 64) seen |= uint64_t{1} << (index - first);
    }
    for (int32_t index = first; index <= count && index - first < 64; ++index) {
      const ClassDescription::Entry& e = d.EntryAt(index);
      if (!e.optional && !e.hasDefault && (seen & (uint64_t{1} << (index - first))) == 0)
        throw Error(errc::MissingAttribute, "ReadObject",
                    "The element " + parentName + " lacks the required attribute " + e.xmlName + Where(*xmlParent));
    }
    // Only white space may stand between child elements.
    for (const XmlNode* n = xmlParent->firstChild(); n != nullptr; n = n->nextSibling()) {
      if ((n->nodeType() == NODE_TEXT || n->nodeType() == NODE_CDATA_SECTION) && !IsXmlSpace(n->nodeValue()))
        throw Error(errc::UnexpectedText, "ReadObject",
                    "The element " + parentName + " holds the text " + detail::Quote(TrimXmlSpace(n->nodeValue())) +
                        " where only elements belong" + Where(*n));
    }
  }

  // Elements, in schema order.
  const XmlNode* node = xmlChild;
  for (int32_t index = 1; index < first; ++index) {
    const ClassDescription::Entry& e = d.EntryAt(index);
    const bool here = Matches(node, e);
    switch (e.kind) {
      case EntryKind::SimpleElement:
      case EntryKind::OptionalSimpleElement:
      case EntryKind::EnumElement:
      case EntryKind::OptionalEnumElement: {
        if (!here) {
          if (e.kind == EntryKind::SimpleElement || e.kind == EntryKind::EnumElement) break;
          continue;
        }
        const std::string_view text = SimpleContent(*node, scratch);
        try {
          if (e.kind == EntryKind::EnumElement || e.kind == EntryKind::OptionalEnumElement) {
            obj.LetEnumAt(e.member, d.Factory()->Converter().FromString(*e.codeList, text));
          } else {
            switch (e.typeCode) {
              case EntryTypeCode_Integer:
              case EntryTypeCode_Decimal:
              case EntryTypeCode_Date:
              case EntryTypeCode_DateTime:
              case EntryTypeCode_Time:
                obj.LetLexicalAt(e.member, text);
                break;
              default:
                obj.LetTextAt(e.member, text);
                break;
            }
          }
        } catch (const Error& err) {
          throw Error(err.Number(), err.Source(),
                      err.Description() + " (element " + e.xmlName + " of " + parentName + Where(*node) + ")");
        }
        node = utilities.NextElement(node);
        continue;
      }
      case EntryKind::ChildElement:
        if (!here) break;
        obj.ChildAt(e.member)->FromXmlInt(node, utilities.FirstElement(node->firstChild()), context, false);
        node = utilities.NextElement(node);
        continue;
      case EntryKind::OptionalChildElement: {
        if (!here) continue;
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
        node = obj.CollectionAt(e.member)->FromXmlInt(xmlParent, node, context, false);
        continue;
      default:
        continue;
    }
    // A required element is missing.
    std::string found = node != nullptr ? "; found " + Named(node->baseName(), node->namespaceURI()) + Where(*node)
                                        : (xmlParent != nullptr ? Where(*xmlParent) : std::string());
    throw Error(errc::MissingElement, "ReadObject",
                "The element " + parentName + " lacks the required element " + Named(e.xmlName, e.ns) + found);
  }
  if (node != nullptr)
    throw Error(errc::UnexpectedElement, "ReadObject",
                "The element " + Named(node->baseName(), node->namespaceURI()) + " is not expected in " + parentName +
                    " at this place" + Where(*node));
  return node;
}

void GeneratedClassDriver::WriteObject(ElementObject& obj, OutputWriter& xmlOut, bool registerNamespaces,
                                       std::string_view namespaceUri, SerializationContext* context, bool) const {
  const ClassDescription& d = obj.ClassInfo();
  xmlOut.StartElement(namespaceUri, obj.ElementName());
  if (registerNamespaces && ContextOrDefault(context).ContextFlag()) xmlOut.DeclareRegisteredNamespaces();
  obj.AttributesToXmlInt(xmlOut, context);
  // Names from the description that are plain ASCII names were checked when
  // the description was made.
  const auto simpleElement = [&xmlOut](const ClassDescription::Entry& e, std::string_view value) {
    if (e.asciiName)
      xmlOut.SimpleElement(e.ns, OutputWriter::CheckedName{e.xmlName}, value);
    else
      xmlOut.SimpleElement(e.ns, e.xmlName, value);
  };
  const int32_t first = d.FirstAttribute();
  const std::vector<ClassDescription::Entry>& entries = d.Entries();
  // The children lie apart in memory: they are fetched before they are
  // written.
  for (int32_t index = 1; index < first; ++index) {
    const ClassDescription::Entry& e = entries[static_cast<size_t>(index - 1)];
    if (e.kind != EntryKind::ChildElement && e.kind != EntryKind::OptionalChildElement &&
        e.kind != EntryKind::CollectionElement)
      continue;
    if (const char* child = reinterpret_cast<const char*>(obj.SlotAt(e.member).ObjectPointer<void>()))
      for (int line = 0; line < 4; ++line) __builtin_prefetch(child + 64 * line);
  }
  for (int32_t index = 1; index < first; ++index) {
    const ClassDescription::Entry& e = entries[static_cast<size_t>(index - 1)];
    const Slot& slot = obj.SlotAt(e.member);
    switch (e.kind) {
      case EntryKind::SimpleElement:
      case EntryKind::OptionalSimpleElement:
        if (e.optional && !slot.Valid()) break;
        switch (e.typeCode) {
          case EntryTypeCode_Integer:
          case EntryTypeCode_Decimal:
          case EntryTypeCode_Date:
          case EntryTypeCode_DateTime:
          case EntryTypeCode_Time:
            simpleElement(e, obj.LexicalAt(e.member));
            break;
          default:
            simpleElement(e, slot.Text());
            break;
        }
        break;
      case EntryKind::EnumElement:
      case EntryKind::OptionalEnumElement:
        if (e.optional && !slot.Valid()) break;
        simpleElement(e, d.Factory()->Converter().ToString(*e.codeList, slot.Number()));
        break;
      case EntryKind::ChildElement: {
        XmlObjectBase* child = slot.ObjectPointer<XmlObjectBase>();
        if (child == nullptr)
          throw Error(errc::MandatoryChild, "WriteObject",
                      "The mandatory element " + e.xmlName + " of " + obj.ElementName() + " holds no object");
        child->ToXmlInt(xmlOut, false, e.ns, context, false);
        break;
      }
      case EntryKind::OptionalChildElement:
        if (XmlObjectBase* child = slot.ObjectPointer<XmlObjectBase>()) child->ToXmlInt(xmlOut, false, e.ns, context, false);
        break;
      case EntryKind::CollectionElement:
        slot.ObjectPointer<CollectionObject>()->ToXmlInt(xmlOut, false, e.ns, context, false);
        break;
      default:
        break;
    }
  }
  xmlOut.EndElement();
}

void GeneratedClassDriver::WriteAttributes(ElementObject& obj, OutputWriter& xmlOut, SerializationContext*) const {
  const ClassDescription& d = obj.ClassInfo();
  for (int32_t index = d.FirstAttribute(); index <= d.EntryCount(); ++index) {
    const ClassDescription::Entry& e = d.EntryAt(index);
    const Slot& slot = obj.SlotAt(e.member);
    if (e.optional && !slot.Valid()) continue;
    if (e.kind == EntryKind::SimpleAttribute)
      xmlOut.Attribute(e.ns, e.xmlName, slot.Text());
    else
      xmlOut.Attribute(e.ns, e.xmlName, d.Factory()->Converter().ToString(*e.codeList, slot.Number()));
  }
}

bool GeneratedClassDriver::IsCollectionItem(SerializationContext*, const XmlNode& element,
                                            std::string_view elementName, std::string_view namespaceUri) const {
  return element.nodeType() == NODE_ELEMENT && element.baseName() == elementName &&
         element.namespaceURI() == namespaceUri;
}

}  // namespace xmlbind
