/*
 * Creates generated objects and collections by numeric id from a library's metadata tables,
 * converts enumeration values to and from their codes, and loads documents. Element class ids
 * index elementClasses from 1; collection ids are offset by firstCollectionId. Text and files go
 * to the event-path loader, which falls back to FromXmlElement; that looks up the class of an
 * already parsed element by type or name and namespace.
 */
#include "xmlbind/Factory.hpp"

#include <cstring>

#include "Internal.hpp"
#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Runtime.hpp"

namespace xmlbind {

std::string_view EnumConversionsBase::ToString(const CodeListMeta& list, int32_t value) const {
  // The value is an index into codes. With count 3, values 0 to 2 return a code, and 3 or -1 throw
  // error 9.
  if (value >= 0 && value < list.count) return list.codes[value];
  throw Error(9, std::string(list.name) + "ToString",
              "Unknown enumeration value for " + std::string(library_.name) + "." + list.name + " [" +
                  std::to_string(value) + "]");
}

// A linear search, exact and case-sensitive; the first equal code gives the value returned.
int32_t EnumConversionsBase::FromString(const CodeListMeta& list, std::string_view text) const {
  // Whitespace rule 1 keeps the text as it is.
  for (int32_t value = 0; value < list.count; ++value)
    if (text == list.codes[value]) return value;
  throw Error(9, std::string(list.name) + "FromString",
              "Unknown enumeration value for " + std::string(library_.name) + "." + list.name + " [" +
                  std::string(text) + "]");
}

std::shared_ptr<XmlObjectBase> ClassFactoryBase::CreateClass(int32_t eCls) const {
  // Zero gets its own error number; negatives, ids past elementClassCount and empty slots get
  // error 2. With five classes, id 3 reads slot 2 and id 6 throws.
  if (eCls == 0) throw Error(1, "ClassFactory", "Invalid Class (NONE)");
  if (eCls < 1 || eCls > library_.elementClassCount || library_.elementClasses[eCls - 1] == nullptr)
    throw Error(2, "ClassFactory", "Unknown Class id");
  return library_.elementClasses[eCls - 1]->create();
}

std::shared_ptr<XmlObjectBase> ClassFactoryBase::CreateNamedClass(int32_t eCls, std::string_view elementName) const {
  std::shared_ptr<XmlObjectBase> obj = CreateClass(eCls);
  // The name is set after creation, replacing whatever name the class creates with.
  obj->PrivateSetElementName(elementName);
  return obj;
}

std::shared_ptr<CollectionObject> ClassFactoryBase::NewCollection(int32_t eCls) const {
  if (eCls == 0) throw Error(9, "CreateClassCollection", "Invalid Class (NONE)");
  // In 64 bits: any id, INT32_MIN included, is only compared, never wrapped.
  const int64_t index = int64_t{eCls} - library_.firstCollectionId;
  // Example: firstCollectionId 100 and eCls 103 give index 3, valid only if collectionCount
  // exceeds 3.
  if (index < 0 || index >= library_.collectionCount || library_.collections[index] == nullptr)
    throw Error(9, "CreateClassCollection", "Unknown Collection Class id");
  return library_.collections[index]->create();
}

std::shared_ptr<CollectionObject> ClassFactoryBase::CreateClassCollection(int32_t eCls, std::string_view elementName,
                                                                          std::string_view elementNamespace,
                                                                          int32_t minOccurs,
                                                                          int32_t maxOccurs) const {
  std::shared_ptr<CollectionObject> collection = NewCollection(eCls);
  collection->Init(elementName, elementNamespace, minOccurs, maxOccurs);
  return collection;
}

std::shared_ptr<CollectionObject> ClassFactoryBase::CreateClassCollection(
    int32_t eCls, const std::shared_ptr<const std::string>& elementName, std::string_view elementNamespace,
    int32_t minOccurs, int32_t maxOccurs) const {
  std::shared_ptr<CollectionObject> collection = NewCollection(eCls);
  // Same as the overload above, except that the element name is kept as a shared string.
  collection->Init(elementName, elementNamespace, minOccurs, maxOccurs);
  return collection;
}

void ClassFactoryBase::CreateEnumCollection(int32_t eCls, std::string_view, std::string_view, int32_t,
                                            int32_t) const {
  // Throws error 9 for every id, telling a zero id from any other by its message.
  throw Error(9, "CreateEnumCollection", eCls == 0 ? "Invalid Class (NONE)" : "Unknown Collection Class id");
}

std::shared_ptr<XmlObjectBase> ClassFactoryBase::FromXml(std::string_view xmlIn, SerializationContext* context) const {
  return detail::LoadText(*this, xmlIn, context);
}

std::shared_ptr<XmlObjectBase> ClassFactoryBase::FromXmlFile(const std::string& fileName,
                                                             SerializationContext* context) const {
  return detail::LoadFile(*this, fileName, context);
}

std::shared_ptr<XmlObjectBase> ClassFactoryBase::FromXmlElement(const XmlNode& element,
                                                                SerializationContext* context) const {
  RuntimeServices& runtime = RuntimeServices::Current();
  // A null context means the runtime's default context.
  if (context == nullptr) context = &runtime.DefaultContext();
  const SerializerUtilities& utilities = runtime.GetSerializerUtilities();
  std::string lookup = utilities.ElementTypeName(element);
  // The type name from the utilities comes first; otherwise the element's local name is used.
  if (lookup.empty()) lookup.assign(element.baseName());
  if (lookup.empty()) throw Error(errc::ParseFailed, "FromXmlElement", "The element to load has no name");
  const std::string_view ns = element.namespaceURI();
  for (int32_t id = 1; id <= library_.elementClassCount; ++id) {
    const ClassMeta* meta = library_.elementClasses[id - 1];
    // Both the name and the namespace must match, so one element name in two namespaces selects
    // two classes; the first match wins.
    if (meta == nullptr || lookup != meta->elementName || ns != meta->ns) continue;
    std::shared_ptr<XmlObjectBase> obj = meta->create();
    // The object reads from the element and its first child element.
    obj->FromXmlInt(&element, utilities.FirstElement(element.firstChild()), context, false);
    return obj;
  }
  throw Error(errc::ParseFailed, "FromXmlElement",
              "Failed load the element " + lookup +
                  ". No appropriate class exists to load the data into. Ensure that the XML document complies with "
                  "the schema.");
}

EnumConversionsBase& ClassFactoryBase::Converter() const {
  // Built on first use and cached, so later calls return the same converter.
  if (!converter_) converter_ = MakeConverter();
  return *converter_;
}

void ConfigureDefaultContext(const LibraryMeta& library) {
  SerializationContext& context = RuntimeServices::Current().DefaultContext();
  context.ContextFlag(false);
  // Each prefix and URI pair of the library is added to the default context's namespace map, in
  // table order.
  for (int32_t i = 0; i < library.prefixCount; ++i)
    context.GetNamespaceMap().AddNamespace(library.prefixes[i].uri, library.prefixes[i].prefix);
}

}  // namespace xmlbind
