// What every library's ClassFactory and EnumConversions share: creation of
// classes and collections by class id, loading documents into new objects,
// and code-list conversions. The generated classes add typed members.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xmlbind/Meta.hpp"
#include "xmlbind/ObjectModel.hpp"

namespace xmlbind {

class SerializationContext;
class XmlNode;

// Converts code-list members to and from their XML text.
class EnumConversionsBase : public Dispatchable {
 public:
  explicit EnumConversionsBase(const LibraryMeta& library) : library_(library), live_(library) {}
  ~EnumConversionsBase() override = default;

  // The code at position value; error 9 for any other value.
  std::string_view ToString(const CodeListMeta& list, int32_t value) const;
  // The member whose code equals the text after whitespace rule 1; error 9
  // when none does (the description shows the text as given).
  int32_t FromString(const CodeListMeta& list, std::string_view text) const;

  const LibraryMeta& Library() const noexcept { return library_; }

  // Dispatchable: for the n-th code list (from 0) <List>ToString is 2n + 1
  // and <List>FromString 2n + 2.
  std::string_view DispatchTypeName() const override { return "EnumConversions"; }
  int32_t GetIDOfName(std::string_view name) const override;
  Variant Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  using Dispatchable::Invoke;

 private:
  const LibraryMeta& library_;
  LiveObject live_;
};

class ClassFactoryBase : public Dispatchable {
 public:
  explicit ClassFactoryBase(const LibraryMeta& library) : library_(library), live_(library) {}
  ~ClassFactoryBase() override = default;
  ClassFactoryBase(const ClassFactoryBase&) = delete;
  ClassFactoryBase& operator=(const ClassFactoryBase&) = delete;

  // A new element object of class eCls: error 1 for 0, error 2 for a value
  // that is no element class.
  std::shared_ptr<XmlObjectBase> CreateClass(int32_t eCls) const;
  // As CreateClass, then gives the object the element name.
  std::shared_ptr<XmlObjectBase> CreateNamedClass(int32_t eCls, std::string_view elementName) const;
  // A new collection of class eCls after its Init with the four values.
  std::shared_ptr<CollectionObject> CreateClassCollection(int32_t eCls, std::string_view elementName,
                                                          std::string_view elementNamespace, int32_t minOccurs,
                                                          int32_t maxOccurs) const;
  // The same with an element name that the collection and its items share.
  std::shared_ptr<CollectionObject> CreateClassCollection(int32_t eCls,
                                                          const std::shared_ptr<const std::string>& elementName,
                                                          std::string_view elementNamespace, int32_t minOccurs,
                                                          int32_t maxOccurs) const;
  // No library has collections of code-list values: always error 9.
  [[noreturn]] void CreateEnumCollection(int32_t eCls, std::string_view elementNamespace,
                                         std::string_view elementName, int32_t minOccurs, int32_t maxOccurs) const;

  // Loads a document (text, local file or an element of a parsed document)
  // into a new object of the class whose default element name and namespace
  // the document element has (or whose name its xsi:type gives).
  std::shared_ptr<XmlObjectBase> FromXml(std::string_view xmlIn, SerializationContext* context = nullptr) const;
  std::shared_ptr<XmlObjectBase> FromXmlFile(const std::string& fileName,
                                             SerializationContext* context = nullptr) const;
  std::shared_ptr<XmlObjectBase> FromXmlElement(const XmlNode& element,
                                                SerializationContext* context = nullptr) const;

  // The factory's converter, created on the first call and kept.
  EnumConversionsBase& Converter() const;

  const LibraryMeta& Library() const noexcept { return library_; }

  // Dispatchable: CreateClass (1), CreateNamedClass (2), CreateClassCollection
  // (3), CreateEnumCollection (4), EnumConverter (5), FromXml (6),
  // FromXmlFile (7), FromXmlElement (8).
  std::string_view DispatchTypeName() const override { return "ClassFactory"; }
  int32_t GetIDOfName(std::string_view name) const override;
  Variant Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  using Dispatchable::Invoke;

 protected:
  virtual std::shared_ptr<EnumConversionsBase> MakeConverter() const = 0;
  // A new collection of class eCls, before its Init.
  std::shared_ptr<CollectionObject> NewCollection(int32_t eCls) const;
  mutable std::shared_ptr<EnumConversionsBase> converter_;

 private:
  const LibraryMeta& library_;
  LiveObject live_;
};

// The holder of a library's enumerations: a creatable object without members.
class EnumerationsObject : public Dispatchable {
 public:
  explicit EnumerationsObject(const LibraryMeta& library) : live_(library) {}
  std::string_view DispatchTypeName() const override { return "Enumerations"; }
  int32_t GetIDOfName(std::string_view) const override { return kDispIdUnknown; }
  Variant Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  using Dispatchable::Invoke;

 private:
  LiveObject live_;
};

// Registers a library's namespace prefixes with the thread's default context
// and sets its ContextFlag to False.
void ConfigureDefaultContext(const LibraryMeta& library);

// The thread's factory of a library: made on the first call on the thread;
// kept only once the thread's default context is configured.
template <class Factory>
std::shared_ptr<Factory> ThreadClassFactory(std::shared_ptr<Factory>& slot, const LibraryMeta& library) {
  if (!slot) {
    auto factory = std::make_shared<Factory>();
    ConfigureDefaultContext(library);
    slot = std::move(factory);
  }
  return slot;
}

}  // namespace xmlbind
