// The interfaces through which the runtime, the class factories and parent
// objects treat every element and collection object, and the common base of
// all generated element and collection classes.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/Dispatch.hpp"
#include "xmlbind/Meta.hpp"
#include "xmlbind/OutputWriter.hpp"
#include "xmlbind/Values.hpp"

namespace xmlbind {

class ClassDescription;
class SerializationContext;
class XmlNode;

namespace detail {
class EventBinder;
// The count of one library's objects made on one thread (see ObjectModel.cpp).
struct LiveCount;
}

class XmlObjectBase {
 public:
  virtual ~XmlObjectBase() = default;
  // True exactly for the class's own name (a collection: its item class's name).
  virtual bool IsSuitableSubstitution(std::string_view interfaceName) const = 0;
  virtual const std::string& ElementName() const = 0;
  virtual std::string_view TargetNamespace() const = 0;
  virtual void PrivateSetElementName(std::string_view name) = 0;
  // As PrivateSetElementName, with a name that many objects share: the
  // runtime gives objects the names of their places this way.
  virtual void PrivateShareElementName(const std::shared_ptr<const std::string>& name) {
    PrivateSetElementName(*name);
  }
  virtual void AttributesToXmlInt(OutputWriter& xmlOut, SerializationContext* context) = 0;
  // Reads the object from xmlParent's content starting at xmlChild; returns
  // the first node that it did not take.
  virtual const XmlNode* FromXmlInt(const XmlNode* xmlParent, const XmlNode* xmlChild, SerializationContext* context,
                                    bool isOptionalChoice) = 0;
  virtual void ToXmlInt(OutputWriter& xmlOut, bool registerNamespaces, std::string_view namespaceUri,
                        SerializationContext* context, bool isOptionalChoice) = 0;
};

class XmlGeneratedClass {
 public:
  virtual ~XmlGeneratedClass() = default;
  virtual void Init() = 0;
  // The class's description on the current thread, built on the first call.
  virtual ClassDescription& ClassInfo() const = 0;
};

class XmlCollectionBase {
 public:
  virtual ~XmlCollectionBase() = default;
  virtual void ValidateCount(SerializationContext* context) const = 0;
  virtual void Init(std::string_view elementName, std::string_view elementNamespace, int32_t minOccurs,
                    int32_t maxOccurs) = 0;
  virtual int32_t MinOccurs() const = 0;
};

// One stored member value: a text, a shared object (value object, child or
// collection) or a number (code-list member), with the validity flag of an
// optional item. A number or date member holds nothing for its default
// value, or the text of its value, until its value object is asked for.
class Slot {
 public:
  Slot() noexcept : number_(0) {}
  ~Slot() { Reset(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  const std::string& Text() const noexcept { return tag_ == kText ? text_ : EmptyText(); }
  void SetText(std::string&& value);
  template <class T>
  std::shared_ptr<T> Object() const noexcept {
    return tag_ == kObject ? std::static_pointer_cast<T>(object_) : nullptr;
  }
  // The held object without taking a reference, for the runtime's writer.
  template <class T>
  T* ObjectPointer() const noexcept {
    return tag_ == kObject ? static_cast<T*>(object_.get()) : nullptr;
  }
  void SetObject(std::shared_ptr<void> value);
  int32_t Number() const noexcept { return tag_ == kNumber ? number_ : 0; }
  void SetNumber(int32_t value);
  bool Valid() const noexcept { return valid_; }
  void SetValid(bool value) noexcept { valid_ = value; }
  bool HoldsText() const noexcept { return tag_ == kText; }
  bool HoldsObject() const noexcept { return tag_ == kObject; }
  // Holds nothing (the validity flag stays).
  void Clear() noexcept { Reset(); }

 private:
  enum Tag : uint8_t { kNone, kText, kObject, kNumber };
  void Reset() noexcept;
  static const std::string& EmptyText() noexcept;
  union {
    std::string text_;
    std::shared_ptr<void> object_;
    int32_t number_;
  };
  Tag tag_ = kNone;
  bool valid_ = false;
};

class CollectionObject;

// Common base of the generated element classes. The generated class holds an
// array of slots, one per entry, and its properties call the accessors below
// with their entry numbers; the runtime's reader and writer use the same
// accessors, so a value read from a document is checked exactly as a Let
// checks it.
class ElementObject : public XmlObjectBase, public XmlGeneratedClass, public Dispatchable {
 public:
  ~ElementObject() override;
  // XmlObjectBase
  bool IsSuitableSubstitution(std::string_view interfaceName) const override;
  const std::string& ElementName() const override;
  std::string_view TargetNamespace() const override;
  void PrivateSetElementName(std::string_view name) override;
  void PrivateShareElementName(const std::shared_ptr<const std::string>& name) override { elementName_ = name; }
  void AttributesToXmlInt(OutputWriter& xmlOut, SerializationContext* context) override;
  const XmlNode* FromXmlInt(const XmlNode* xmlParent, const XmlNode* xmlChild, SerializationContext* context,
                            bool isOptionalChoice) override;
  void ToXmlInt(OutputWriter& xmlOut, bool registerNamespaces, std::string_view namespaceUri,
                SerializationContext* context, bool isOptionalChoice) override;

  // XmlGeneratedClass: reads ClassInfo, gives every member its default and
  // creates mandatory children and collections. A new object takes the
  // class's default element name here.
  void Init() override;

  // Document methods.
  void ToXmlFile(const std::string& fileName, bool includeDocHeader = true,
                 OutputFormatting formatting = OutputFormatting_Indented,
                 OutputEncoding encoding = OutputEncoding_UTF8, LineEnding eol = LineEnding_CRLF,
                 SerializationContext* context = nullptr);
  std::string ToXml(bool includeDocHeader = true, OutputFormatting formatting = OutputFormatting_Indented,
                    LineEnding eol = LineEnding_LF, SerializationContext* context = nullptr);
  std::vector<uint8_t> ToXmlStream(bool includeDocHeader = true,
                                   OutputFormatting formatting = OutputFormatting_Indented,
                                   OutputEncoding encoding = OutputEncoding_UTF8, LineEnding eol = LineEnding_LF,
                                   SerializationContext* context = nullptr);
  void FromXml(std::string_view xmlIn, SerializationContext* context = nullptr);
  void FromXmlFile(const std::string& fileName, SerializationContext* context = nullptr);

  const ClassMeta& Meta() const noexcept { return meta_; }

  // Accessors by entry number (1-based), shared by the generated properties
  // and the runtime's reader.
  const std::string& TextAt(int32_t entry) const;
  void LetTextAt(int32_t entry, std::string_view value);
  // Sets a number or date entry from its text, checked as the matching Set
  // checks a value parsed from that text; the value object is made only when
  // the property is read. A date whose object is held already takes the new
  // value into that object.
  void LetLexicalAt(int32_t entry, std::string_view text);
  // The lexical form of a number or date entry's value, without making its
  // object.
  std::string_view LexicalAt(int32_t entry) const;
  std::shared_ptr<IntegerValue> IntegerAt(int32_t entry) const;
  void SetIntegerAt(int32_t entry, std::shared_ptr<IntegerValue> value);
  std::shared_ptr<DecimalValue> DecimalAt(int32_t entry) const;
  void SetDecimalAt(int32_t entry, std::shared_ptr<DecimalValue> value);
  std::shared_ptr<DateTimeValue> DateTimeAt(int32_t entry) const;
  void SetDateTimeAt(int32_t entry, const std::shared_ptr<DateTimeValue>& value);
  int32_t EnumAt(int32_t entry) const;
  void LetEnumAt(int32_t entry, int32_t value);
  bool ValidAt(int32_t entry) const;
  void LetValidAt(int32_t entry, bool value);
  std::shared_ptr<XmlObjectBase> ChildAt(int32_t entry) const;
  void SetChildAt(int32_t entry, std::shared_ptr<XmlObjectBase> value);
  std::shared_ptr<CollectionObject> CollectionAt(int32_t entry) const;

  // Typed forms of ChildAt and CollectionAt for the generated properties.
  template <class T>
  std::shared_ptr<T> ChildAs(int32_t entry) const {
    return std::static_pointer_cast<T>(ChildAt(entry));
  }
  template <class T>
  std::shared_ptr<T> CollectionAs(int32_t entry) const {
    return std::static_pointer_cast<T>(CollectionAt(entry));
  }

  // The slot of an entry, for the runtime's writer.
  const Slot& SlotAt(int32_t entry) const noexcept { return slots_[entry - 1]; }

  // Dispatchable: ElementName (1), the properties in interface order (2...),
  // then ToXmlFile, ToXml, ToXmlStream, FromXml and FromXmlFile.
  std::string_view DispatchTypeName() const override { return meta_.className; }
  int32_t GetIDOfName(std::string_view name) const override;
  Variant Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  using Dispatchable::Invoke;

 protected:
  ElementObject(const ClassMeta& meta, Slot* slots);

 private:
  const EntrySpec& Spec(int32_t entry) const noexcept { return meta_.entries[entry - 1]; }
  void ResetToDefault(int32_t entry);
  // The value object of a number or date entry, made from its default or
  // its text on the first request and held from then on.
  template <class T>
  std::shared_ptr<T> HeldValue(int32_t entry) const;
  // HeldValue of a present item; an absent optional item raises.
  template <class T>
  std::shared_ptr<T> PresentValue(int32_t entry) const;
  template <class T>
  void HoldNumber(int32_t entry, std::shared_ptr<T> value);
  [[noreturn]] void RaiseAbsent(int32_t entry) const;
  // Refuses (errc::NullReference) a Set without a value object.
  void RequireValue(const void* value, int32_t entry) const;
  std::string PropertySource(int32_t entry) const;

  const ClassMeta& meta_;
  detail::LiveCount* live_;  // counts the object in its library's live objects
  Slot* slots_;
  // Shared with the other objects of the same place (the description's copy).
  std::shared_ptr<const std::string> elementName_;
};

// Common base of the generated collection classes: an ordered, 1-based list
// of items of one element class.
class CollectionObject : public XmlObjectBase, public XmlCollectionBase, public Dispatchable {
 public:
  explicit CollectionObject(const CollectionMeta& meta);
  ~CollectionObject() override;

  // XmlObjectBase
  bool IsSuitableSubstitution(std::string_view interfaceName) const override;
  const std::string& ElementName() const override;
  std::string_view TargetNamespace() const override;
  void PrivateSetElementName(std::string_view name) override;
  void PrivateShareElementName(const std::shared_ptr<const std::string>& name) override { elementName_ = name; }
  void AttributesToXmlInt(OutputWriter& xmlOut, SerializationContext* context) override;
  const XmlNode* FromXmlInt(const XmlNode* xmlParent, const XmlNode* xmlChild, SerializationContext* context,
                            bool isOptionalChoice) override;
  void ToXmlInt(OutputWriter& xmlOut, bool registerNamespaces, std::string_view namespaceUri,
                SerializationContext* context, bool isOptionalChoice) override;

  // XmlCollectionBase
  void ValidateCount(SerializationContext* context) const override;
  void Init(std::string_view elementName, std::string_view elementNamespace, int32_t minOccurs,
            int32_t maxOccurs) override;
  // Init with a shared element name.
  void Init(const std::shared_ptr<const std::string>& elementName, std::string_view elementNamespace,
            int32_t minOccurs, int32_t maxOccurs);
  int32_t MinOccurs() const override { return minOccurs_; }
  int32_t MaxOccurs() const noexcept { return maxOccurs_; }
  const std::string& ElementNamespace() const noexcept { return elementNamespace_; }

  int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }
  // Removes the item at position index (1-based).
  void Remove(int32_t index);
  // Removes the items one by one from the front (one change event each; at
  // once when no handler listens).
  void Clear();

  // OnCollectionChange: raised after every Add, AddNew, Remove and every item
  // read. Returns a token for RemoveCollectionChangeHandler.
  size_t OnCollectionChange(std::function<void()> handler);
  void RemoveCollectionChangeHandler(size_t token);

  const CollectionMeta& Meta() const noexcept { return meta_; }

  // Dispatchable: Item (0), Add (1), AddNew (2), Count (3), Remove (4),
  // Clear (5), NewEnum (-4); the event OnCollectionChange (1).
  std::string_view DispatchTypeName() const override { return meta_.className; }
  int32_t GetIDOfName(std::string_view name) const override;
  Variant Invoke(int32_t dispid, InvokeKind kind, const std::vector<Variant>& args) override;
  using Dispatchable::Invoke;
  size_t Advise(std::function<void(int32_t dispid)> sink) override;
  void Unadvise(size_t cookie) override;

 protected:
  std::shared_ptr<XmlObjectBase> AddObject(std::shared_ptr<XmlObjectBase> item, std::optional<int32_t> before,
                                           std::optional<int32_t> after);
  std::shared_ptr<XmlObjectBase> AddNewObject();
  const std::shared_ptr<XmlObjectBase>& ItemObject(int32_t index) const;
  const std::vector<std::shared_ptr<XmlObjectBase>>& Items() const noexcept { return items_; }

 private:
  // The runtime's reader of documents adds the items it reads.
  friend class detail::EventBinder;
  void RaiseChange();
  size_t CheckedPosition(int32_t index, const char* member) const;
  // Gives an item the collection's element name.
  void NameItem(XmlObjectBase& item) const;

  // Handlers of OnCollectionChange, made for the first one.
  struct ChangeHandlers {
    std::vector<std::pair<size_t, std::function<void()>>> list;
    size_t nextToken = 1;
  };

  const CollectionMeta& meta_;
  detail::LiveCount* live_;  // counts the object in its library's live objects
  // Shared with the collection's items and with the description.
  std::shared_ptr<const std::string> elementName_;
  std::string elementNamespace_;
  int32_t minOccurs_ = 0;
  int32_t maxOccurs_ = 0;
  std::vector<std::shared_ptr<XmlObjectBase>> items_;
  std::unique_ptr<ChangeHandlers> handlers_;
};

// The typed face of a collection of items of class T.
template <class T>
class Collection : public CollectionObject {
 public:
  using CollectionObject::CollectionObject;

  // Inserts newCls before position before, or after position after, or at the
  // end, giving it the collection's element name. Positions are checked first:
  // a bad position (or both given) changes nothing.
  std::shared_ptr<T> Add(const std::shared_ptr<T>& newCls, std::optional<int32_t> before = std::nullopt,
                         std::optional<int32_t> after = std::nullopt) {
    return std::static_pointer_cast<T>(AddObject(newCls, before, after));
  }
  // Appends a new item made by the thread's class factory.
  std::shared_ptr<T> AddNew() { return std::static_pointer_cast<T>(AddNewObject()); }
  // The item at position index (1-based).
  std::shared_ptr<T> Item(int32_t index) const { return std::static_pointer_cast<T>(ItemObject(index)); }
  std::shared_ptr<T> operator[](int32_t index) const { return Item(index); }
  // The items in order.
  std::vector<std::shared_ptr<T>> NewEnum() const {
    std::vector<std::shared_ptr<T>> all;
    all.reserve(Items().size());
    for (const auto& item : Items()) all.push_back(std::static_pointer_cast<T>(item));
    return all;
  }

  // A random-access iterator over the items, each seen as a std::shared_ptr<T>
  // (a value, not a reference: the list holds the items as XmlObjectBase). It
  // satisfies std::random_access_iterator, so range-for, <algorithm> and
  // <ranges> work on a collection.
  class iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;  // what the older algorithms may assume of a value
    using value_type = std::shared_ptr<T>;
    using difference_type = std::ptrdiff_t;
    using reference = std::shared_ptr<T>;
    using pointer = void;

    iterator() = default;
    explicit iterator(std::vector<std::shared_ptr<XmlObjectBase>>::const_iterator it) : it_(it) {}

    std::shared_ptr<T> operator*() const { return std::static_pointer_cast<T>(*it_); }
    std::shared_ptr<T> operator[](difference_type n) const { return std::static_pointer_cast<T>(it_[n]); }
    iterator& operator++() {
      ++it_;
      return *this;
    }
    iterator operator++(int) { return iterator(it_++); }
    iterator& operator--() {
      --it_;
      return *this;
    }
    iterator operator--(int) { return iterator(it_--); }
    iterator& operator+=(difference_type n) {
      it_ += n;
      return *this;
    }
    iterator& operator-=(difference_type n) {
      it_ -= n;
      return *this;
    }
    friend iterator operator+(iterator i, difference_type n) { return i += n; }
    friend iterator operator+(difference_type n, iterator i) { return i += n; }
    friend iterator operator-(iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const iterator& a, const iterator& b) { return a.it_ - b.it_; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }
    friend auto operator<=>(const iterator& a, const iterator& b) { return a.it_ <=> b.it_; }

   private:
    std::vector<std::shared_ptr<XmlObjectBase>>::const_iterator it_{};
  };
  using const_iterator = iterator;
  using value_type = std::shared_ptr<T>;
  using size_type = std::size_t;

  iterator begin() const { return iterator(Items().begin()); }
  iterator end() const { return iterator(Items().end()); }
  size_type size() const noexcept { return Items().size(); }
  bool empty() const noexcept { return Items().empty(); }
};

}  // namespace xmlbind
