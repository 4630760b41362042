/*
 * Shared checks of a generated library's frame, run the same way by each library's tests. The
 * checks cover the class factory's refusals of unknown ids, creation of every element and
 * collection class, the per-thread factory, and refusals when loading documents. Each check
 * compares what the library reports (ids, names, namespaces, error number, source and description)
 * with rows the caller gives or with rows built from the library's own description. The per-thread
 * check runs on fresh threads, so it sees the prefixes and flag of a default context that nothing
 * has yet prepared.
 */
#include "FrameChecks.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <thread>

#include "TestSupport.hpp"

namespace test {

namespace {

// The description expected whenever id 0 is asked for, in the class and in the collection
// refusals.
const char* const kInvalidClass = "Invalid Class (NONE)";

// Casts to unsigned char before tolower, because passing a negative char value to tolower is
// undefined.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// ------------------------------------------------------------------ class factory

void ExpectCreateClassRefuses(const xmlbind::ClassFactoryBase& factory, std::initializer_list<int32_t> ids) {
  // Id 0 is refused with error 1 and the invalid-class text; each listed id is refused with error
  // 2 and a different text.
  ExpectError([&] { factory.CreateClass(0); }, 1, "ClassFactory", kInvalidClass);
  ExpectError([&] { factory.CreateNamedClass(0, "x"); }, 1, "ClassFactory", kInvalidClass);
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    ExpectError([&] { factory.CreateClass(id); }, 2, "ClassFactory", "Unknown Class id");
    ExpectError([&] { factory.CreateNamedClass(id, "x"); }, 2, "ClassFactory", "Unknown Class id");
  }
}

void ExpectCreateClassCollectionRefuses(const xmlbind::ClassFactoryBase& factory, std::initializer_list<int32_t> ids,
                                        std::string_view elementNamespace) {
  // Collection refusals use error 9 for both id 0 and unknown ids, so only the description tells
  // them apart.
  ExpectError([&] { factory.CreateClassCollection(0, "x", elementNamespace, 0, 1); }, 9, "CreateClassCollection",
              kInvalidClass);
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    ExpectError([&] { factory.CreateClassCollection(id, "x", elementNamespace, 0, 1); }, 9, "CreateClassCollection",
                "Unknown Collection Class id");
  }
}

void ExpectCreateEnumCollectionFails(const xmlbind::ClassFactoryBase& factory, std::initializer_list<int32_t> ids,
                                     std::string_view elementNamespace) {
  ExpectError([&] { factory.CreateEnumCollection(0, elementNamespace, "x", 0, 1); }, 9, "CreateEnumCollection",
              kInvalidClass);
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    ExpectError([&] { factory.CreateEnumCollection(id, elementNamespace, "x", 0, 1); }, 9, "CreateEnumCollection",
                "Unknown Collection Class id");
  }
}

void ExpectCreatesElementClass(const xmlbind::ClassFactoryBase& factory, const ElementClassRow& row) {
  SCOPED_TRACE(row.className);
  // dynamic_pointer_cast gives null for an object that is not an ElementObject, and the ASSERT
  // stops here before any dereference.
  auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(factory.CreateClass(row.id));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->Meta().classId, row.id);
  // Compares addresses, so the class must point at the very library description that the factory
  // holds.
  EXPECT_EQ(obj->Meta().library, &factory.Library());
  EXPECT_STREQ(obj->Meta().className, row.className);
  EXPECT_EQ(obj->DispatchTypeName(), row.className);
  EXPECT_EQ(obj->ElementName(), row.key);
  EXPECT_EQ(obj->TargetNamespace(), row.ns);
  EXPECT_EQ(obj->ClassInfo().ClassElementName(), row.key);
  EXPECT_EQ(obj->ClassInfo().ClassNamespace(), row.ns);
  // The class info must name the factory that the library's getClassFactory returns, which need
  // not be the factory passed in.
  EXPECT_EQ(obj->ClassInfo().Factory(), factory.Library().getClassFactory());

  // The object answers to its class name, exactly: never to its element name
  // where that differs, nor to another letter case.
  EXPECT_TRUE(obj->IsSuitableSubstitution(row.className));
  // Only checked when the two names differ; when they match, this would contradict the positive
  // check just above.
  if (std::string_view(row.className) != row.key) {
    EXPECT_FALSE(obj->IsSuitableSubstitution(row.key));
  }
  const std::string lower = Lower(row.className);
  // Only checked when lowering changes the name, so "Order" is tested as "order", while an
  // all-lowercase name is skipped.
  if (lower != row.className) {
    EXPECT_FALSE(obj->IsSuitableSubstitution(lower));
  }
  // Compares shared_ptr addresses, so a second CreateClass must yield a distinct object, not a
  // cached one.
  EXPECT_NE(factory.CreateClass(row.id), obj);  // a new object every time

  // A name given on creation is used as it is (after Init ran under the
  // default one); the class keeps its own.
  auto named = std::dynamic_pointer_cast<xmlbind::ElementObject>(factory.CreateNamedClass(row.id, "Elsewhere"));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->ElementName(), "Elsewhere");
  EXPECT_STREQ(named->Meta().className, row.className);
  EXPECT_STREQ(named->Meta().elementName, row.key);
  EXPECT_TRUE(named->IsSuitableSubstitution(row.className));
}

void ExpectCreatesEveryElementClass(const xmlbind::ClassFactoryBase& factory, const std::vector<ElementClassRow>& rows) {
  // Stops the test when the counts differ, so no row is checked against a library with more or
  // fewer classes.
  ASSERT_EQ(factory.Library().elementClassCount, static_cast<int32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    // Element ids must run 1, 2, 3… in row order with no gaps, so rows[0] holds id 1.
    EXPECT_EQ(rows[i].id, static_cast<int32_t>(i) + 1);
    ExpectCreatesElementClass(factory, rows[i]);
  }
}

std::vector<ElementClassRow> ElementClassesOf(const xmlbind::LibraryMeta& library, const char* ns) {
  std::vector<ElementClassRow> rows;
  for (int32_t id = 1; id <= library.elementClassCount; ++id) {
    // Ids are 1-based and the array is 0-based, so id 1 reads elementClasses[0].
    const xmlbind::ClassMeta& meta = *library.elementClasses[id - 1];
    rows.push_back({id, meta.className, meta.elementName, ns});
  }
  return rows;
}

void ExpectCreatesCollection(const xmlbind::ClassFactoryBase& factory, const CollectionRow& row,
                             std::string_view targetNamespace) {
  SCOPED_TRACE(row.className);
  // "urn:other" differs from the target namespace, so the checks below can tell the element
  // namespace from the target namespace; 5 and 2 are passed as the minimum and maximum.
  auto col = factory.CreateClassCollection(row.id, "Name", "urn:other", 5, 2);
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->Meta().classId, row.id);
  EXPECT_STREQ(col->Meta().className, row.className);
  EXPECT_EQ(col->DispatchTypeName(), row.className);
  EXPECT_STREQ(col->Meta().item->className, row.item);
  EXPECT_EQ(col->ElementName(), "Name");
  EXPECT_EQ(col->ElementNamespace(), "urn:other");
  EXPECT_EQ(col->TargetNamespace(), targetNamespace);
  EXPECT_EQ(col->MinOccurs(), 5);
  EXPECT_EQ(col->MaxOccurs(), 2);
  EXPECT_EQ(col->Count(), 0);
  EXPECT_TRUE(col->IsSuitableSubstitution(row.item));
  EXPECT_FALSE(col->IsSuitableSubstitution(row.className));

  // Its items are of the item class, under the collection's element name.
  auto added = col->Invoke("AddNew", xmlbind::InvokeKind_Method);
  // std::get throws bad_variant_access if AddNew returns anything other than a Dispatchable
  // pointer.
  auto item = std::dynamic_pointer_cast<xmlbind::ElementObject>(std::get<std::shared_ptr<xmlbind::Dispatchable>>(added));
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->Meta().className, row.item);
  EXPECT_EQ(item->DispatchTypeName(), row.item);
  EXPECT_EQ(item->ElementName(), "Name");
}

void ExpectCreatesEveryCollection(const xmlbind::ClassFactoryBase& factory, const std::vector<CollectionRow>& rows,
                                  std::string_view targetNamespace) {
  const xmlbind::LibraryMeta& library = factory.Library();
  ASSERT_EQ(library.collectionCount, static_cast<int32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    // Collection ids are consecutive from firstCollectionId: with 40 as the first, rows[1] must
    // hold 41.
    EXPECT_EQ(rows[i].id, library.firstCollectionId + static_cast<int32_t>(i));
    ExpectCreatesCollection(factory, rows[i], targetNamespace);
  }
}

std::vector<CollectionRow> CollectionsOf(const xmlbind::LibraryMeta& library) {
  std::vector<CollectionRow> rows;
  for (int32_t i = 0; i < library.collectionCount; ++i) {
    const xmlbind::CollectionMeta& meta = *library.collections[i];
    // The id is computed from the position, not read, so it follows the same numbering the check
    // above expects.
    rows.push_back({library.firstCollectionId + i, meta.className, meta.item->className});
  }
  return rows;
}

void ExpectConverterKeptPerFactory(const std::shared_ptr<xmlbind::EnumConversionsBase>& first,
                                   const std::shared_ptr<xmlbind::EnumConversionsBase>& again,
                                   const std::shared_ptr<xmlbind::EnumConversionsBase>& other) {
  ASSERT_NE(first, nullptr);
  // Pointer equality: the two calls on one factory must return the same converter object, not
  // merely an equal one.
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(first->DispatchTypeName(), "EnumConversions");
}

void ExpectNewLists(const std::vector<ListSettings>& lists) {
  for (const ListSettings& l : lists) {
    SCOPED_TRACE(l.name);
    ASSERT_NE(l.list, nullptr);
    EXPECT_EQ(l.list->Meta().classId, l.classId);
    EXPECT_EQ(l.list->ElementName(), l.name);
    EXPECT_EQ(l.list->ElementNamespace(), "");
    EXPECT_EQ(l.list->MinOccurs(), l.min);
    EXPECT_EQ(l.list->MaxOccurs(), l.max);
    EXPECT_EQ(l.list->Count(), 0);
  }
}

// ------------------------------------------------------------------ the thread's factory

void ExpectOneFactoryPerThread(const ThreadFactoryCase& c) {
  // c is captured by reference, which is sound only because join runs before the function returns.
  std::thread([&c] {
    auto& ctx = xmlbind::RuntimeServices::Current().DefaultContext();
    // Set to true first, so the EXPECT_FALSE after the first object shows that creating it cleared
    // the flag.
    ctx.ContextFlag(true);

    // A factory that the host makes touches neither the thread's factory nor
    // the context, its converter included.
    auto own = c.newFactory();
    // Called only to show that making the converter also registers nothing in the context.
    own->Converter();
    EXPECT_TRUE(ctx.GetNamespaceMap().Entries().empty());
    EXPECT_TRUE(ctx.ContextFlag());

    // The first element object on the thread makes the thread's factory.
    const xmlbind::LibraryMeta& library = own->Library();
    auto firstObject =
        std::dynamic_pointer_cast<xmlbind::ElementObject>(library.elementClasses[c.firstClassId - 1]->create());
    ASSERT_NE(firstObject, nullptr);
    EXPECT_EQ(ctx.GetNamespaceMap().Entries(), c.prefixes);
    // Registering the prefixes and clearing the flag happen at the first object, not when the
    // host's factory was made.
    EXPECT_FALSE(ctx.ContextFlag());

    auto first = c.threadFactory();
    EXPECT_EQ(first, c.threadFactory());
    EXPECT_NE(first, own);
    // The object names the thread's factory even though own's library description created it.
    EXPECT_EQ(firstObject->ClassInfo().Factory(), first);

    // Later calls and objects prepare nothing again.
    ctx.ContextFlag(true);
    c.threadFactory();
    EXPECT_EQ(ctx.GetNamespaceMap().Entries(), c.prefixes);
    EXPECT_TRUE(ctx.ContextFlag());
    // Clearing the map means any repeated registration by the next call or object would show up as
    // entries.
    ctx.GetNamespaceMap().Clear();
    c.threadFactory();
    library.elementClasses[c.laterClassId - 1]->create();
    EXPECT_TRUE(ctx.GetNamespaceMap().Entries().empty());
    EXPECT_TRUE(ctx.ContextFlag());

    // Another thread has a factory and a context of its own.
    std::shared_ptr<xmlbind::ClassFactoryBase> other;
    // The inner thread writes other; the comparison with first runs only after join.
    std::thread([&] {
      auto& otherCtx = xmlbind::RuntimeServices::Current().DefaultContext();
      EXPECT_TRUE(otherCtx.GetNamespaceMap().Entries().empty());
      other = c.threadFactory();
      EXPECT_EQ(otherCtx.GetNamespaceMap().Entries(), c.prefixes);
    }).join();
    EXPECT_NE(other, first);
  }).join();
}

void ExpectHandsBackWhatItIsGiven(
    const std::function<std::shared_ptr<xmlbind::XmlObjectBase>(std::shared_ptr<xmlbind::XmlObjectBase>)>& asBase,
    const std::shared_ptr<xmlbind::XmlObjectBase>& object) {
  // Null must pass through unchanged, as must a non-null object.
  EXPECT_EQ(asBase(nullptr), nullptr);
  EXPECT_EQ(asBase(object), object);
}

// ------------------------------------------------------------------ loading documents

std::string FailedLoad(std::string_view lookup) {
  // FailedLoad("Foo") gives "Failed load the element Foo. No appropriate class exists…", with no
  // "to" after "Failed".
  return "Failed load the element " + std::string(lookup) +
         ". No appropriate class exists to load the data into. Ensure that the XML document complies with the schema.";
}

void ExpectNoKeyLoads(const xmlbind::ClassFactoryBase& factory, const std::vector<LoadRefusal>& cases) {
  for (const LoadRefusal& c : cases) {
    SCOPED_TRACE(c.xml);
    // The source is "FromXmlElement" here, unlike parse failures, whose source is "XmlObjectBase".
    ExpectError([&] { factory.FromXml(c.xml); }, 103, "FromXmlElement", FailedLoad(c.lookup));
  }
}

void ExpectParseFailuresCarryTheReason(const xmlbind::ClassFactoryBase& factory,
                                       std::initializer_list<std::string_view> texts) {
  // The head ends in CR LF, so a description that uses a bare LF fails the prefix test.
  const std::string head = "Failed to parse XML\r\n";
  for (std::string_view text : texts) {
    SCOPED_TRACE(text);
    auto e = CatchError([&] { factory.FromXml(text); }, 103);
    EXPECT_EQ(e.Source(), "XmlObjectBase");
    // rfind(head, 0) returns 0 only when the description starts with head, which makes this a
    // prefix test.
    EXPECT_EQ(e.Description().rfind(head, 0), 0u) << e.Description();
    // Strictly longer than the head means the parser's reason follows it.
    EXPECT_GT(e.Description().size(), head.size()) << "no reason given";
  }
  const std::string missing =
      (std::filesystem::temp_directory_path() / (Lower(factory.Library().name) + "-no-such-file.xml")).string();
  auto m = CatchError([&] { factory.FromXmlFile(missing); }, 103);
  EXPECT_EQ(m.Source(), "XmlObjectBase");
  // The full path appears between "File " and CR LF at the start of the description.
  EXPECT_EQ(m.Description().rfind("Failed to parse XML File " + missing + "\r\n", 0), 0u) << m.Description();
}

}  // namespace test
