// The per-thread description of an element class: its settings and one entry
// per child element (in schema order) and per attribute. The runtime writes
// and reads a class's XML from it and checks new values against its facets.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/Meta.hpp"
#include "xmlbind/Text.hpp"
#include "xmlbind/Values.hpp"

namespace xmlbind {

class ClassFactoryBase;

class ClassDescription {
 public:
  // One entry, as added, with the names it gives resolved against the class's
  // members and the library's code lists once the description is complete.
  struct Entry {
    EntryKind kind;
    std::string xmlName;
    std::string ns;
    std::string property;
    std::string validProperty;
    int32_t typeCode = 0;
    int32_t whitespace = 1;
    std::unique_ptr<Pattern> pattern;  // compiled once per description
    int32_t minLength = -1;
    int32_t maxLength = -1;
    int32_t length = -1;
    std::optional<DecimalValue> minInclusive;
    std::optional<DecimalValue> maxInclusive;
    std::string minInclusiveText;
    std::string maxInclusiveText;
    std::string toStringMethod;
    std::string fromStringMethod;
    int32_t contentMark = 0;  // required child
    int32_t classId = 0;      // optional child
    bool optional = false;
    bool hasDefault = false;  // text attribute with a default value
    std::string defaultText;
    bool hasFacet = false;
    bool asciiName = false;  // xmlName passes IsAsciiXmlName: the writer need not check it
    // Child, optional child and collection entries: xmlName, shared by the
    // objects made for the entry.
    std::shared_ptr<const std::string> sharedName;

    // Resolved by Complete().
    int32_t member = 0;  // entry number of the member that holds the value
    std::string memberName;  // that member's public name
    const CodeListMeta* codeList = nullptr;
  };

  ClassDescription() = default;
  ClassDescription(const ClassDescription&) = delete;
  ClassDescription& operator=(const ClassDescription&) = delete;

  // Settings. Only the element name, the namespace and the factory mean
  // something to this runtime; the lettered settings are kept as given.
  void ClassSettingA(int32_t v) { settingA_ = v; }
  void ClassSettingB(int32_t v) { settingB_ = v; }
  void ClassSettingC(int32_t v) { settingC_ = v; }
  void ClassSettingD(int32_t v) { settingD_ = v; }
  void ClassSettingE(int32_t v) { settingE_ = v; }
  void ClassSettingF(std::string_view v) { settingF_ = v; }
  void ClassSettingG(int32_t v) { settingG_ = v; }
  void ClassElementName(std::string_view v) { elementName_ = v; }
  void ClassNamespace(std::string_view v) { namespace_ = v; }
  void Factory(std::shared_ptr<ClassFactoryBase> factory) { factory_ = std::move(factory); }

  const std::string& ClassElementName() const noexcept { return elementName_; }
  // The element name, shared by the objects of the class that keep it.
  const std::shared_ptr<const std::string>& SharedElementName() const;
  const std::string& ClassNamespace() const noexcept { return namespace_; }
  const std::shared_ptr<ClassFactoryBase>& Factory() const noexcept { return factory_; }

  // Entry kinds, with their arguments in order. Absent facets are "" and -1.
  void AddSimpleElement(std::string_view xmlName, std::string_view ns, std::string_view property, int32_t typeCode,
                        std::string_view unused1, int32_t whitespace, std::string_view pattern, int32_t minLength,
                        int32_t maxLength, std::string_view minInclusive, std::string_view maxInclusive,
                        std::string_view unused2, std::string_view unused3, int32_t length);
  void AddOptionalSimpleElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                                std::string_view validProperty, int32_t typeCode, std::string_view unused1,
                                int32_t whitespace, std::string_view pattern, int32_t minLength, int32_t maxLength,
                                std::string_view minInclusive, std::string_view maxInclusive,
                                std::string_view unused2, std::string_view unused3, int32_t length);
  void AddEnumElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                      std::string_view toStringMethod, std::string_view fromStringMethod);
  void AddOptionalEnumElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                              std::string_view validProperty, std::string_view toStringMethod,
                              std::string_view fromStringMethod);
  void AddChildElement(std::string_view xmlName, std::string_view ns, std::string_view property, int32_t unused,
                       int32_t contentMark);
  void AddOptionalChildElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                               int32_t unused, int32_t classId);
  void AddCollectionElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                            int32_t unused);
  // defaultText null: the attribute has no default.
  void AddSimpleAttribute(std::string_view xmlName, std::string_view ns, std::string_view property,
                          std::string_view validProperty, int32_t optionalMark, std::string_view typeCode,
                          std::string_view unused1, std::string_view whitespace, std::string_view pattern,
                          int32_t minLength, int32_t maxLength, std::string_view minInclusive,
                          std::string_view maxInclusive, std::string_view unused2, std::string_view unused3,
                          int32_t length, const std::string* defaultText);
  void AddEnumAttribute(std::string_view xmlName, std::string_view ns, std::string_view property,
                        std::string_view validProperty, int32_t optionalMark, std::string_view toStringMethod,
                        std::string_view fromStringMethod, int32_t unused);

  // Resolves the property, validity-property and conversion-method names of
  // every entry against the class's members and the library's code lists,
  // ignoring letter case. Raises errc::UnknownMember for a name that does not
  // resolve; a description that fails here is not used.
  void Complete(const ClassMeta& meta);

  // Checks a new value against the facets of entry index (1-based) and raises
  // when it breaks one. className names the class in the error's source.
  void ValidateValue(int32_t index, std::string_view text) const;
  void ValidateValue(int32_t index, const IntegerValue& value) const;
  void ValidateValue(int32_t index, const DecimalValue& value) const;
  void ValidateValue(int32_t index, const DateTimeValue& value) const;

  int32_t EntryCount() const noexcept { return static_cast<int32_t>(entries_.size()); }
  const Entry& EntryAt(int32_t index) const { return entries_.at(static_cast<size_t>(index - 1)); }
  const std::vector<Entry>& Entries() const noexcept { return entries_; }
  // Index (1-based) of the first attribute entry; EntryCount() + 1 when none.
  int32_t FirstAttribute() const noexcept { return firstAttribute_; }

 private:
  Entry& AddEntry(EntryKind kind, std::string_view xmlName, std::string_view ns, std::string_view property);
  void SetFacets(Entry& entry, std::string_view pattern, int32_t minLength, int32_t maxLength,
                 std::string_view minInclusive, std::string_view maxInclusive, int32_t length);
  void CheckLexical(int32_t index, std::string_view lexical, const DecimalValue* number) const;

  int32_t settingA_ = 0, settingB_ = 0, settingC_ = 0, settingD_ = 0, settingE_ = 0, settingG_ = 0;
  std::string settingF_;
  std::string elementName_;
  mutable std::shared_ptr<const std::string> sharedElementName_;
  std::string namespace_;
  std::string className_;
  std::shared_ptr<ClassFactoryBase> factory_;
  std::vector<Entry> entries_;
  int32_t firstAttribute_ = 1;
};

// Builds a class's description from its rows on the first call on a thread
// and keeps it for the thread's lifetime; a build that fails keeps nothing,
// so the next call builds again.
class DescriptionSlot {
 public:
  ClassDescription& Get(const ClassMeta& meta) {
    if (description_) return *description_;
    return Build(meta);
  }

 private:
  ClassDescription& Build(const ClassMeta& meta);
  std::unique_ptr<ClassDescription> description_;
};

}  // namespace xmlbind
