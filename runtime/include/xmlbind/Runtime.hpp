// The runtime's entry object and the services it hands out. Each thread has
// its own RuntimeServices, created on first use, with its own default
// serialization context; nothing here is shared between threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/Context.hpp"
#include "xmlbind/OutputWriter.hpp"
#include "xmlbind/Values.hpp"

namespace xmlbind {

class XmlObjectBase;
class ElementObject;
class XmlNode;

// Makes the default values of members.
class ValueConverter {
 public:
  std::string ParseString(std::string_view text, int32_t whitespaceRule) const;
  std::shared_ptr<DecimalValue> ParseDecimal(std::string_view text, int32_t whitespaceRule) const;
  std::shared_ptr<IntegerValue> ParseInteger(std::string_view text, int32_t whitespaceRule) const;
  std::shared_ptr<DateTimeValue> ParseDate(std::string_view text, int32_t whitespaceRule) const;
  std::shared_ptr<DateTimeValue> ParseDateTime(std::string_view text, int32_t whitespaceRule) const;
  std::shared_ptr<DateTimeValue> ParseTime(std::string_view text, int32_t whitespaceRule) const;
};

class TextNormaliser {
 public:
  std::string NormaliseRule1(std::string_view text) const;
  std::string NormaliseRule2(std::string_view text) const;
};

// Whole-document work for one object, and helpers for walking documents.
class SerializerUtilities {
 public:
  std::string ObjectToXml(XmlObjectBase& obj, bool includeDocHeader, OutputFormatting formatting, LineEnding eol,
                          SerializationContext* context) const;
  void ObjectToXmlFile(XmlObjectBase& obj, const std::string& fileName, bool includeDocHeader,
                       OutputFormatting formatting, OutputEncoding encoding, LineEnding eol,
                       SerializationContext* context) const;
  std::vector<uint8_t> ObjectToXmlStream(XmlObjectBase& obj, bool includeDocHeader, OutputFormatting formatting,
                                         OutputEncoding encoding, LineEnding eol,
                                         SerializationContext* context) const;
  void ObjectFromXml(XmlObjectBase& obj, std::string_view xmlIn, SerializationContext* context) const;
  void ObjectFromXmlFile(XmlObjectBase& obj, const std::string& fileName, SerializationContext* context) const;

  // The first element at or after node among its siblings, or null.
  const XmlNode* FirstElement(const XmlNode* node) const noexcept;
  // The next element sibling of node, or null.
  const XmlNode* NextElement(const XmlNode* node) const noexcept;
  // The local part of the element's xsi:type, or "" when it declares none.
  std::string ElementTypeName(const XmlNode& element) const;
  // Refuses (errc::MandatoryChild) to put no object in a mandatory child's place.
  void CheckMandatoryChild(const XmlObjectBase* child, std::string_view elementName) const;
  // Refuses (errc::ItemCount) a count below minOccurs or above maxOccurs (-1: no maximum).
  void CheckItemCount(SerializationContext* context, size_t count, int32_t minOccurs, int32_t maxOccurs,
                      std::string_view elementName) const;
};

// Reads and writes one element object from its class description.
class GeneratedClassDriver {
 public:
  const XmlNode* ReadObject(ElementObject& obj, const XmlNode* xmlParent, const XmlNode* xmlChild,
                            SerializationContext* context, bool isOptionalChoice) const;
  void WriteObject(ElementObject& obj, OutputWriter& xmlOut, bool registerNamespaces, std::string_view namespaceUri,
                   SerializationContext* context, bool isOptionalChoice) const;
  void WriteAttributes(ElementObject& obj, OutputWriter& xmlOut, SerializationContext* context) const;
  // True when element is an item of the collection element elementName in namespaceUri.
  bool IsCollectionItem(SerializationContext* context, const XmlNode& element, std::string_view elementName,
                        std::string_view namespaceUri) const;
};

class RuntimeServices {
 public:
  // The calling thread's runtime services, created on first use.
  static RuntimeServices& Current();

  const ValueConverter& GetValueConverter() const noexcept { return valueConverter_; }
  const TextNormaliser& GetTextNormaliser() const noexcept { return textNormaliser_; }
  const SerializerUtilities& GetSerializerUtilities() const noexcept { return serializerUtilities_; }
  const GeneratedClassDriver& GetGeneratedClassDriver() const noexcept { return driver_; }
  // The thread's default context: the same object on every call.
  SerializationContext& DefaultContext() noexcept { return defaultContext_; }

 private:
  ValueConverter valueConverter_;
  TextNormaliser textNormaliser_;
  SerializerUtilities serializerUtilities_;
  GeneratedClassDriver driver_;
  SerializationContext defaultContext_;
};

}  // namespace xmlbind
