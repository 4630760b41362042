// Loading a document straight from the reader's events, without a tree of
// nodes in between. The binder does what the node reader does
// (GeneratedClassDriver::ReadObject, CollectionObject::FromXmlInt and
// ClassFactoryBase::FromXmlElement), step for step and in the same order:
// attributes, then the elements of each class in their order, every value
// set through the same accessors and so checked by the same facets. It
// reports nothing itself: at the first thing that would be an error (or that
// the reader does not read) it stops, and the document is loaded again
// through libxml2 and the node reader, which give the error exactly as they
// always have. Errors are rare; documents that load are read once.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FastReader.hpp"
#include "Internal.hpp"
#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/ObjectModel.hpp"
#include "xmlbind/Runtime.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind::detail {

namespace {

// Thrown by the binder where the node reader would raise an error, or where
// it cannot follow the node reader.
struct Stop {};

}  // namespace

class EventBinder final : public EventSink {
 public:
  EventBinder(const ClassFactoryBase& factory) : factory_(factory) {}

  std::shared_ptr<XmlObjectBase> TakeRoot() { return std::move(root_); }

  void StartElement(std::string_view local, std::string_view ns, const EventAttribute* attributes,
                    size_t count) override {
    if (frames_.empty()) return StartRoot(local, ns, attributes, count);
    Frame& top = frames_.back();
    if (top.kind == Frame::Simple) throw Stop{};  // an element inside a value
    const ClassDescription& d = *top.description;
    const std::vector<ClassDescription::Entry>& entries = d.Entries();
    while (top.index < top.first) {
      const ClassDescription::Entry& e = entries[static_cast<size_t>(top.index - 1)];
      const bool here = local == e.xmlName && ns == e.ns;
      switch (e.kind) {
        case EntryKind::SimpleElement:
        case EntryKind::EnumElement:
        case EntryKind::OptionalSimpleElement:
        case EntryKind::OptionalEnumElement:
          if (!here) {
            if (!e.optional) throw Stop{};  // a required element is missing
            ++top.index;
            continue;
          }
          for (size_t i = 0; i < count; ++i)
            if (attributes[i].ns != kXsiNamespace) throw Stop{};
          ++top.index;
          value_.clear();
          PushSimple(top.object, top.description, &e);
          return;
        case EntryKind::ChildElement: {
          if (!here) throw Stop{};
          ++top.index;
          auto* child = dynamic_cast<ElementObject*>(top.object->SlotAt(e.member).ObjectPointer<XmlObjectBase>());
          if (child == nullptr) throw Stop{};
          PushComplex(child, attributes, count);
          return;
        }
        case EntryKind::OptionalChildElement: {
          if (!here) {
            ++top.index;
            continue;
          }
          ++top.index;
          ElementObject* owner = top.object;
          std::shared_ptr<XmlObjectBase> made = d.Factory()->CreateClass(e.classId);
          if (e.sharedName)
            made->PrivateShareElementName(e.sharedName);
          else
            made->PrivateSetElementName(e.xmlName);
          auto* child = dynamic_cast<ElementObject*>(made.get());
          if (child == nullptr) throw Stop{};
          PushComplex(child, attributes, count);
          Frame& f = frames_.back();
          f.completion = Frame::SetChild;
          f.owner = owner;
          f.member = e.member;
          f.made = std::move(made);
          return;
        }
        case EntryKind::CollectionElement: {
          auto* collection = top.object->SlotAt(e.member).ObjectPointer<CollectionObject>();
          if (collection == nullptr) throw Stop{};
          if (local != collection->ElementName() || ns != collection->ElementNamespace()) {
            ++top.index;
            continue;
          }
          std::shared_ptr<XmlObjectBase> item =
              FactoryOf(*collection->Meta().library).CreateClass(collection->Meta().item->classId);
          collection->NameItem(*item);
          auto* child = dynamic_cast<ElementObject*>(item.get());
          if (child == nullptr) throw Stop{};
          PushComplex(child, attributes, count);
          Frame& f = frames_.back();
          f.completion = Frame::AddItem;
          f.collection = collection;
          f.made = std::move(item);
          return;
        }
        default:
          ++top.index;
          continue;
      }
    }
    throw Stop{};  // an element not expected at this place
  }

  void EndElement() override {
    Frame& top = frames_.back();
    if (top.kind == Frame::Simple) {
      LetReadValue(*top.object, *top.description, *top.entry, value_);
      frames_.pop_back();
      return;
    }
    // The elements that did not come must be ones that may be left out.
    const std::vector<ClassDescription::Entry>& entries = top.description->Entries();
    for (; top.index < top.first; ++top.index) {
      const ClassDescription::Entry& e = entries[static_cast<size_t>(top.index - 1)];
      if (e.kind == EntryKind::SimpleElement || e.kind == EntryKind::EnumElement ||
          e.kind == EntryKind::ChildElement)
        throw Stop{};
    }
    switch (top.completion) {
      case Frame::SetChild:
        top.owner->SetChildAt(top.member, std::move(top.made));
        break;
      case Frame::AddItem:
        top.collection->items_.push_back(std::move(top.made));
        top.collection->RaiseChange();
        break;
      case Frame::None:
        break;
    }
    frames_.pop_back();
  }

  void Characters(std::string_view text) override {
    if (frames_.empty()) return;
    Frame& top = frames_.back();
    if (top.kind == Frame::Simple)
      value_.append(text);
    else if (!IsXmlSpace(text))
      throw Stop{};  // text where only elements belong
  }

  void CData(std::string_view text) override { Characters(text); }

 private:
  struct Frame {
    enum Kind : uint8_t { Complex, Simple } kind = Complex;
    enum Completion : uint8_t { None, SetChild, AddItem } completion = None;
    ElementObject* object = nullptr;  // complex: the object read; simple: the owner of the value
    const ClassDescription* description = nullptr;  // simple: the owner's
    const ClassDescription::Entry* entry = nullptr;  // simple: the value's entry
    int32_t index = 1;  // the next element entry
    int32_t first = 1;  // the first attribute entry
    // SetChild: where the optional child goes; AddItem: the collection.
    ElementObject* owner = nullptr;
    int32_t member = 0;
    CollectionObject* collection = nullptr;
    std::shared_ptr<XmlObjectBase> made;
  };

  const ClassFactoryBase& FactoryOf(const LibraryMeta& library) {
    if (&library == &factory_.Library()) return factory_;
    for (const auto& f : otherFactories_)
      if (&f->Library() == &library) return *f;
    otherFactories_.push_back(library.getClassFactory());
    return *otherFactories_.back();
  }

  void StartRoot(std::string_view local, std::string_view ns, const EventAttribute* attributes, size_t count) {
    // The class named by the element's xsi:type, else by its name.
    std::string_view lookup;
    for (size_t i = 0; i < count; ++i) {
      if (attributes[i].local == "type" && attributes[i].ns == kXsiNamespace) {
        lookup = TrimXmlSpace(attributes[i].value);
        const size_t colon = lookup.find(':');
        if (colon != std::string_view::npos) lookup = lookup.substr(colon + 1);
        break;
      }
    }
    if (lookup.empty()) lookup = local;
    if (lookup.empty()) throw Stop{};
    const LibraryMeta& library = factory_.Library();
    for (int32_t id = 1; id <= library.elementClassCount; ++id) {
      const ClassMeta* meta = library.elementClasses[id - 1];
      if (meta == nullptr || lookup != meta->elementName || ns != meta->ns) continue;
      root_ = meta->create();
      auto* object = dynamic_cast<ElementObject*>(root_.get());
      if (object == nullptr) throw Stop{};
      PushComplex(object, attributes, count);
      return;
    }
    throw Stop{};
  }

  void PushSimple(ElementObject* owner, const ClassDescription* description, const ClassDescription::Entry* entry) {
    Frame& f = frames_.emplace_back();
    f.kind = Frame::Simple;
    f.object = owner;
    f.description = description;
    f.entry = entry;
  }

  // A complex element starts: its attributes are read as the node reader
  // reads them.
  void PushComplex(ElementObject* object, const EventAttribute* attributes, size_t count) {
    const ClassDescription& d = object->ClassInfo();
    const int32_t first = d.FirstAttribute();
    const int32_t last = d.EntryCount();
    const std::vector<ClassDescription::Entry>& entries = d.Entries();
    uint64_t seen = 0;
    for (size_t i = 0; i < count; ++i) {
      const EventAttribute& a = attributes[i];
      if (a.ns == kXsiNamespace) continue;
      int32_t index = first;
      for (; index <= last; ++index) {
        const ClassDescription::Entry& e = entries[static_cast<size_t>(index - 1)];
        if (a.local == e.xmlName && a.ns == e.ns) break;
      }
      if (index > last) throw Stop{};
      const ClassDescription::Entry& e = entries[static_cast<size_t>(index - 1)];
      LetReadValue(*object, d, e, a.value);
      if (index - first < 64) seen |= uint64_t{1} << (index - first);
    }
    for (int32_t index = first; index <= last && index - first < 64; ++index) {
      const ClassDescription::Entry& e = entries[static_cast<size_t>(index - 1)];
      if (!e.optional && !e.hasDefault && (seen & (uint64_t{1} << (index - first))) == 0) throw Stop{};
    }
    Frame& f = frames_.emplace_back();
    f.object = object;
    f.description = &d;
    f.first = first;
  }

  const ClassFactoryBase& factory_;
  std::vector<std::shared_ptr<ClassFactoryBase>> otherFactories_;
  std::shared_ptr<XmlObjectBase> root_;
  std::vector<Frame> frames_;
  std::string value_;
};

namespace {

// The object the binder reads from text, or null when the node reader must
// read it (the binder stopped, or the text is not of the common shape).
std::shared_ptr<XmlObjectBase> Bind(const ClassFactoryBase& factory, std::string_view text, bool bytes) {
  // libxml2 counts a document's bytes in an int; a longer one is refused there.
  if (text.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  EventBinder binder(factory);
  try {
    if (!ReadCommonDocument(text, bytes, binder)) return nullptr;
  } catch (const Stop&) {
    return nullptr;
  } catch (const Error&) {
    return nullptr;
  }
  return binder.TakeRoot();
}

}  // namespace

std::shared_ptr<XmlObjectBase> LoadText(const ClassFactoryBase& factory, std::string_view text,
                                        SerializationContext* context) {
  if (std::shared_ptr<XmlObjectBase> object = Bind(factory, text, false)) return object;
  XmlDocument document;
  return factory.FromXmlElement(ParseText(document, text), context);
}

std::shared_ptr<XmlObjectBase> LoadFile(const ClassFactoryBase& factory, const std::string& fileName,
                                        SerializationContext* context) {
  std::string bytes;
  std::string reason;
  if (ReadDocumentFile(fileName, bytes, reason)) {
    // The reader passes over a byte order mark at the start itself, and over
    // no other: the bytes go to it whole.
    if (IsUtf8Document(bytes.data(), bytes.size())) {
      if (std::shared_ptr<XmlObjectBase> object = Bind(factory, bytes, true)) return object;
    }
    XmlDocument document;
    return factory.FromXmlElement(ParseFileBytes(document, fileName, bytes), context);
  }
  XmlDocument document;
  return factory.FromXmlElement(ParseFile(document, fileName), context);
}

}  // namespace xmlbind::detail
