/*
 * Builds and checks the per-class table of entries that maps XML elements and attributes to a
 * class's properties. DescriptionSlot::Build reads a ClassMeta's entry specs and adds each through
 * the matching Add* method, which goes through AddEntry and SetFacets. It then calls Complete,
 * which binds every entry to a member of the class and, for enum entries, to a code list. After
 * that, the ValidateValue overloads take a 1-based entry index and a value, return at once for
 * entries without facets, and otherwise pass the lexical text to CheckLexical.
 */
#include "xmlbind/ClassDescription.hpp"

#include <utility>

#include "Internal.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/Runtime.hpp"

namespace xmlbind {

// Appends an entry and returns it for the caller to fill in. Element entries must all come before
// attribute entries. After each element entry, firstAttribute_ becomes the entry count plus one,
// so once an attribute has been added the count reaches firstAttribute_ and any later element
// entry raises errc::BadEntry. For example, two elements set it to 3; an attribute makes the count
// 3; a third element then sees 3 <= 3 and is refused.
ClassDescription::Entry& ClassDescription::AddEntry(EntryKind kind, std::string_view xmlName, std::string_view ns,
                                                    std::string_view property) {
  bool attribute = detail::IsAttribute(kind);
  if (!attribute && firstAttribute_ <= EntryCount())
    throw Error(errc::BadEntry, "ClassDescription",
                "The element entry " + std::string(xmlName) + " follows an attribute entry");
  Entry& e = entries_.emplace_back();
  e.kind = kind;
  e.xmlName.assign(xmlName);
  e.asciiName = IsAsciiXmlName(xmlName);
  if (kind == EntryKind::ChildElement || kind == EntryKind::OptionalChildElement ||
      kind == EntryKind::CollectionElement)
    e.sharedName = std::make_shared<const std::string>(xmlName);
  e.ns.assign(ns);
  e.property.assign(property);
  if (!attribute) firstAttribute_ = EntryCount() + 1;
  return e;
}

// Caches a shared copy of the class's element name. A new one is built only when there is none or
// the element name has changed since, so callers holding the old pointer keep the old text.
const std::shared_ptr<const std::string>& ClassDescription::SharedElementName() const {
  if (!sharedElementName_ || *sharedElementName_ != elementName_)
    sharedElementName_ = std::make_shared<const std::string>(elementName_);
  return sharedElementName_;
}

// A negative length limit, and an empty pattern or bound text, each mean that the facet is absent.
// Bounds are kept twice: parsed for exact numeric comparison, and as given for error messages. A
// bound text that is not a decimal raises from the DecimalValue constructor before hasFacet is
// set. hasFacet lets every ValidateValue overload return at once for an entry with no facet at
// all.
void ClassDescription::SetFacets(Entry& e, std::string_view pattern, int32_t minLength, int32_t maxLength,
                                 std::string_view minInclusive, std::string_view maxInclusive, int32_t length) {
  if (!pattern.empty()) e.pattern = std::make_unique<Pattern>(pattern);
  e.minLength = minLength;
  e.maxLength = maxLength;
  e.length = length;
  if (!minInclusive.empty()) {
    e.minInclusive.emplace(minInclusive);
    e.minInclusiveText.assign(minInclusive);
  }
  if (!maxInclusive.empty()) {
    e.maxInclusive.emplace(maxInclusive);
    e.maxInclusiveText.assign(maxInclusive);
  }
  e.hasFacet = e.pattern || minLength >= 0 || maxLength >= 0 || length >= 0 || e.minInclusive || e.maxInclusive;
}

// The unnamed string parameters are accepted and ignored; only the type code, the whitespace mode
// and the facets are stored.
void ClassDescription::AddSimpleElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                                        int32_t typeCode, std::string_view, int32_t whitespace,
                                        std::string_view pattern, int32_t minLength, int32_t maxLength,
                                        std::string_view minInclusive, std::string_view maxInclusive,
                                        std::string_view, std::string_view, int32_t length) {
  Entry& e = AddEntry(EntryKind::SimpleElement, xmlName, ns, property);
  e.typeCode = typeCode;
  e.whitespace = whitespace;
  SetFacets(e, pattern, minLength, maxLength, minInclusive, maxInclusive, length);
}

// Works as AddSimpleElement does, but marks the entry optional and records the name of the flag
// property that tells whether the value is present; Complete later checks that this flag exists.
void ClassDescription::AddOptionalSimpleElement(std::string_view xmlName, std::string_view ns,
                                                std::string_view property, std::string_view validProperty,
                                                int32_t typeCode, std::string_view, int32_t whitespace,
                                                std::string_view pattern, int32_t minLength, int32_t maxLength,
                                                std::string_view minInclusive, std::string_view maxInclusive,
                                                std::string_view, std::string_view, int32_t length) {
  Entry& e = AddEntry(EntryKind::OptionalSimpleElement, xmlName, ns, property);
  e.validProperty.assign(validProperty);
  e.optional = true;
  e.typeCode = typeCode;
  e.whitespace = whitespace;
  SetFacets(e, pattern, minLength, maxLength, minInclusive, maxInclusive, length);
}

// Stores only the names of the two conversion methods; Complete resolves them to a code list and
// raises if they are unknown or name different lists.
void ClassDescription::AddEnumElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                                      std::string_view toStringMethod, std::string_view fromStringMethod) {
  Entry& e = AddEntry(EntryKind::EnumElement, xmlName, ns, property);
  e.toStringMethod.assign(toStringMethod);
  e.fromStringMethod.assign(fromStringMethod);
}

void ClassDescription::AddOptionalEnumElement(std::string_view xmlName, std::string_view ns,
                                              std::string_view property, std::string_view validProperty,
                                              std::string_view toStringMethod, std::string_view fromStringMethod) {
  Entry& e = AddEntry(EntryKind::OptionalEnumElement, xmlName, ns, property);
  e.validProperty.assign(validProperty);
  e.optional = true;
  e.toStringMethod.assign(toStringMethod);
  e.fromStringMethod.assign(fromStringMethod);
}

void ClassDescription::AddChildElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                                       int32_t, int32_t contentMark) {
  Entry& e = AddEntry(EntryKind::ChildElement, xmlName, ns, property);
  e.contentMark = contentMark;
}

void ClassDescription::AddOptionalChildElement(std::string_view xmlName, std::string_view ns,
                                               std::string_view property, int32_t, int32_t classId) {
  Entry& e = AddEntry(EntryKind::OptionalChildElement, xmlName, ns, property);
  e.classId = classId;
}

void ClassDescription::AddCollectionElement(std::string_view xmlName, std::string_view ns, std::string_view property,
                                            int32_t) {
  AddEntry(EntryKind::CollectionElement, xmlName, ns, property);
}

// The type code and whitespace mode arrive as text. A type code of "23" maps to
// EntryTypeCode_String. Any other text goes through std::stoi, which takes leading digits ("12x"
// gives 12) and throws for text without any; that is reported as errc::BadEntry. Whitespace "2" is
// kept as 2 and every other text becomes 1. A non-zero optionalMark makes the entry optional, and
// a non-null defaultText is copied, so the caller's string need not outlive the call.
void ClassDescription::AddSimpleAttribute(std::string_view xmlName, std::string_view ns, std::string_view property,
                                          std::string_view validProperty, int32_t optionalMark,
                                          std::string_view typeCode, std::string_view, std::string_view whitespace,
                                          std::string_view pattern, int32_t minLength, int32_t maxLength,
                                          std::string_view minInclusive, std::string_view maxInclusive,
                                          std::string_view, std::string_view, int32_t length,
                                          const std::string* defaultText) {
  Entry& e = AddEntry(EntryKind::SimpleAttribute, xmlName, ns, property);
  e.validProperty.assign(validProperty);
  e.optional = optionalMark != 0;
  e.typeCode = typeCode == "23" ? EntryTypeCode_String : 0;
  if (e.typeCode == 0) {
    try {
      e.typeCode = std::stoi(std::string(typeCode));
    } catch (const std::exception&) {
      throw Error(errc::BadEntry, "ClassDescription", "The attribute entry " + e.xmlName + " has no type code");
    }
  }
  e.whitespace = whitespace == "2" ? 2 : 1;
  SetFacets(e, pattern, minLength, maxLength, minInclusive, maxInclusive, length);
  if (defaultText != nullptr) {
    e.hasDefault = true;
    e.defaultText = *defaultText;
  }
}

void ClassDescription::AddEnumAttribute(std::string_view xmlName, std::string_view ns, std::string_view property,
                                        std::string_view validProperty, int32_t optionalMark,
                                        std::string_view toStringMethod, std::string_view fromStringMethod,
                                        int32_t) {
  Entry& e = AddEntry(EntryKind::EnumAttribute, xmlName, ns, property);
  e.validProperty.assign(validProperty);
  e.optional = optionalMark != 0;
  e.toStringMethod.assign(toStringMethod);
  e.fromStringMethod.assign(fromStringMethod);
}

namespace {

// Finds the code list a conversion method belongs to. The method name must end with the suffix,
// compared ignoring case, and have at least one character before it; that prefix must then name
// one of the library's code lists, also ignoring case. For example, "ColourToString" with the
// suffix "ToString" looks up "Colour", while a bare "ToString" yields null.
const CodeListMeta* FindConversion(const LibraryMeta& library, std::string_view method, std::string_view suffix) {
  if (method.size() <= suffix.size() || !detail::EqualsIgnoreCase(method.substr(method.size() - suffix.size()), suffix))
    return nullptr;
  std::string_view list = method.substr(0, method.size() - suffix.size());
  for (int32_t i = 0; i < library.codeListCount; ++i)
    if (detail::EqualsIgnoreCase(library.codeLists[i]->name, list)) return library.codeLists[i];
  return nullptr;
}

}  // namespace

// Binds each entry to the class's members, matching names without regard to case. A value property
// matches only non-flag members and takes the first match. A validity property must be a flag
// member whose entry number equals the value member's, which ties the flag to that value. Enum
// entries need both conversion methods to resolve to one and the same code list. Each failure
// raises errc::UnknownMember.
void ClassDescription::Complete(const ClassMeta& meta) {
  className_ = meta.className;
  auto unknown = [&](const std::string& what) {
    return Error(errc::UnknownMember, std::string(meta.className), "The class description names " + what +
                                                                       ", which the class " + meta.className +
                                                                       " does not have");
  };
  for (Entry& e : entries_) {
    const MemberSpec* value = nullptr;
    for (int32_t i = 0; i < meta.memberCount && value == nullptr; ++i)
      if (meta.members[i].kind != MemberKind::Flag && detail::EqualsIgnoreCase(meta.members[i].name, e.property))
        value = &meta.members[i];
    if (value == nullptr) throw unknown("the property " + e.property);
    e.member = value->entry;
    e.memberName = value->name;
    if (!e.validProperty.empty()) {
      bool found = false;
      for (int32_t i = 0; i < meta.memberCount && !found; ++i)
        found = meta.members[i].kind == MemberKind::Flag && meta.members[i].entry == e.member &&
                detail::EqualsIgnoreCase(meta.members[i].name, e.validProperty);
      if (!found) throw unknown("the validity property " + e.validProperty);
    }
    if (e.kind == EntryKind::EnumElement || e.kind == EntryKind::OptionalEnumElement ||
        e.kind == EntryKind::EnumAttribute) {
      const CodeListMeta* to = FindConversion(*meta.library, e.toStringMethod, "ToString");
      const CodeListMeta* from = FindConversion(*meta.library, e.fromStringMethod, "FromString");
      if (to == nullptr) throw unknown("the conversion method " + e.toStringMethod);
      // A missing FromString method and one naming a different code list than the ToString method
      // both raise the same error.
      if (from == nullptr || from != to) throw unknown("the conversion method " + e.fromStringMethod);
      e.codeList = to;
    }
  }
}

// index is 1-based. number is the value parsed as a decimal, or null when bounds are not to be
// checked. Checks run in the order length, bounds, pattern, and the first failure raises, so a
// value that breaks several facets reports only the earliest.
void ClassDescription::CheckLexical(int32_t index, std::string_view lexical, const DecimalValue* number) const {
  const Entry& e = entries_[static_cast<size_t>(index - 1)];
  auto refuse = [&](int32_t code, const std::string& why) {
    throw Error(code, className_ + "." + e.memberName,
                "The value " + detail::Quote(lexical) + " of " + e.xmlName + " " + why);
  };
  // Lengths are counted by CountCodePoints over the lexical text, and each negative limit is
  // skipped.
  if (e.length >= 0 || e.minLength >= 0 || e.maxLength >= 0) {
    size_t count = CountCodePoints(lexical);
    if (e.length >= 0 && count != static_cast<size_t>(e.length))
      refuse(errc::LengthFacet, "has " + std::to_string(count) + " characters; it must have exactly " +
                                    std::to_string(e.length));
    if (e.minLength >= 0 && count < static_cast<size_t>(e.minLength))
      refuse(errc::LengthFacet, "has " + std::to_string(count) + " characters; it must have at least " +
                                    std::to_string(e.minLength));
    if (e.maxLength >= 0 && count > static_cast<size_t>(e.maxLength))
      refuse(errc::LengthFacet, "has " + std::to_string(count) + " characters; it may have at most " +
                                    std::to_string(e.maxLength));
  }
  // Bounds are compared through DecimalValue::Compare, so the comparison is numeric and not
  // textual.
  if (number != nullptr) {
    if (e.minInclusive && number->Compare(*e.minInclusive) < 0)
      refuse(errc::BoundFacet, "is below the minimum " + e.minInclusiveText);
    if (e.maxInclusive && number->Compare(*e.maxInclusive) > 0)
      refuse(errc::BoundFacet, "is above the maximum " + e.maxInclusiveText);
  }
  if (e.pattern && !e.pattern->Matches(lexical))
    refuse(errc::PatternMismatch, "does not match the pattern '" + e.pattern->Expression() + "'");
}

// For text entries, bounds apply only when the text parses as a decimal. With bounds 1 to 10, "11"
// is refused, while "abc" skips the bounds and meets only the length and pattern facets. Only
// errc::InvalidLexical from the parse is swallowed; facet errors raised by CheckLexical inside the
// try propagate.
void ClassDescription::ValidateValue(int32_t index, std::string_view text) const {
  const Entry& e = EntryAt(index);
  if (!e.hasFacet) return;
  if (e.minInclusive || e.maxInclusive) {
    // A text entry with bounds compares them as numbers when it holds one.
    try {
      DecimalValue number(text);
      CheckLexical(index, text, &number);
      return;
    } catch (const Error& err) {
      if (err.Number() != errc::InvalidLexical) throw;
    }
  }
  CheckLexical(index, text, nullptr);
}

// An integer's lexical form is also a decimal lexical form, so it is reparsed as a DecimalValue,
// and only when the entry has bounds.
void ClassDescription::ValidateValue(int32_t index, const IntegerValue& value) const {
  const Entry& e = EntryAt(index);
  if (!e.hasFacet) return;
  if (e.minInclusive || e.maxInclusive) {
    DecimalValue number(value.Lexical());
    CheckLexical(index, value.Lexical(), &number);
  } else {
    CheckLexical(index, value.Lexical(), nullptr);
  }
}

void ClassDescription::ValidateValue(int32_t index, const DecimalValue& value) const {
  const Entry& e = EntryAt(index);
  if (!e.hasFacet) return;
  CheckLexical(index, value.Lexical(), &value);
}

// Date and time values never take part in bound checks; only the length and pattern facets apply
// to their lexical form.
void ClassDescription::ValidateValue(int32_t index, const DateTimeValue& value) const {
  const Entry& e = EntryAt(index);
  if (!e.hasFacet) return;
  CheckLexical(index, value.Lexical(), nullptr);
}

// Builds a fresh description and installs it only after Complete succeeds. If any Add call or
// Complete raises, the unique_ptr discards the half-built description and description_ keeps its
// previous value.
ClassDescription& DescriptionSlot::Build(const ClassMeta& meta) {
  auto d = std::make_unique<ClassDescription>();
  d->ClassSettingD(0);
  d->ClassSettingC(0);
  d->ClassElementName(meta.elementName);
  d->ClassNamespace(meta.ns);
  d->ClassSettingB(-1);
  d->ClassSettingA(0);
  d->ClassSettingE(0);
  d->ClassSettingF("");
  d->ClassSettingG(0);
  d->Factory(meta.library->getClassFactory());
  // Null text pointers in the spec become empty views, which SetFacets reads as an absent pattern
  // or bound.
  auto text = [](const char* t) { return std::string_view(t == nullptr ? "" : t); };
  for (int32_t i = 0; i < meta.entryCount; ++i) {
    const EntrySpec& e = meta.entries[i];
    switch (e.kind) {
      case EntryKind::SimpleElement:
        d->AddSimpleElement(e.xmlName, e.ns, e.property, e.typeCode, "", e.whitespace, text(e.pattern), e.minLength,
                            e.maxLength, text(e.minInclusive), text(e.maxInclusive), "", "", e.length);
        break;
      case EntryKind::OptionalSimpleElement:
        d->AddOptionalSimpleElement(e.xmlName, e.ns, e.property, e.validProperty, e.typeCode, "", e.whitespace,
                                    text(e.pattern), e.minLength, e.maxLength, text(e.minInclusive),
                                    text(e.maxInclusive), "", "", e.length);
        break;
      case EntryKind::EnumElement:
        d->AddEnumElement(e.xmlName, e.ns, e.property, e.toStringMethod, e.fromStringMethod);
        break;
      case EntryKind::OptionalEnumElement:
        d->AddOptionalEnumElement(e.xmlName, e.ns, e.property, e.validProperty, e.toStringMethod,
                                  e.fromStringMethod);
        break;
      case EntryKind::ChildElement:
        d->AddChildElement(e.xmlName, e.ns, e.property, 0, e.contentMark);
        break;
      case EntryKind::OptionalChildElement:
        d->AddOptionalChildElement(e.xmlName, e.ns, e.property, 0, e.classId);
        break;
      case EntryKind::CollectionElement:
        d->AddCollectionElement(e.xmlName, e.ns, e.property, 0);
        break;
      case EntryKind::SimpleAttribute: {
        // The default text is normalised by the current runtime's text normaliser before it is
        // stored; a null default stays null, so the entry gets no default. The optional flag is
        // passed as -1 or 0. The type code and whitespace mode travel as decimal text that
        // AddSimpleAttribute parses back.
        std::string defaultText;
        if (e.defaultText != nullptr)
          defaultText = RuntimeServices::Current().GetTextNormaliser().NormaliseRule1(e.defaultText);
        d->AddSimpleAttribute(e.xmlName, e.ns, e.property, e.validProperty, e.optional ? -1 : 0,
                              std::to_string(e.typeCode), "", std::to_string(e.whitespace), text(e.pattern),
                              e.minLength, e.maxLength, text(e.minInclusive), text(e.maxInclusive), "", "", e.length,
                              e.defaultText != nullptr ? &defaultText : nullptr);
        break;
      }
      case EntryKind::EnumAttribute:
        d->AddEnumAttribute(e.xmlName, e.ns, e.property, e.validProperty, e.optional ? -1 : 0, e.toStringMethod, e.fromStringMethod,
                            0);
        break;
    }
  }
  d->Complete(meta);
  description_ = std::move(d);
  return *description_;
}

}  // namespace xmlbind
