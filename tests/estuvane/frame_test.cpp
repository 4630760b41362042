// The Estuvane frame: class factory, class identifiers, the per-thread
// factory with its six namespace prefixes, loading documents by name and
// namespace, and the library file as a component (type library with every
// fixed identifier, version block, registration).
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Estuvane/Estuvane.hpp"
#include "ComponentChecks.hpp"
#include "FrameChecks.hpp"
#include "Namespaces.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Estuvane;
using test::ExpectError;
namespace fs = std::filesystem;

namespace {

// TypeLib passes the library file ESTUVANE_LIBRARY to test::TypeLibraryOf and returns a reference.
// The class-identifier test and all three TypeLibrary tests read the library through this call, so
// the library path is named here and in the version and registration tests only.
const xmlbind::TypeLibrary& TypeLib() { return test::TypeLibraryOf(ESTUVANE_LIBRARY); }

// The element classes by id: class name, key (default element name) and the
// namespace of the key.
const std::vector<test::ElementClassRow>& ElementClasses() {
  // The table is a function-local static, built on the first call and shared by every later
  // caller. Its namespace column stores c_str() pointers into kIe, kDoc and kTms, so those strings
  // must stay unmodified while the rows are in use. Each id is also used as an index into the
  // Estuvane_Classes values, so ids must run 1..37 without gaps. The key differs from the class
  // name only where the name is cut: for example, id 7 has the class DeclarationOfEgistrationType
  // and the key DeclarationOfExciseTaxesRegistrationType.
  static const std::vector<test::ElementClassRow> rows = {
      {1, "BodyType", "BodyType", kIe.c_str()},
      {2, "ClearingAgentType", "ClearingAgentType", kIe.c_str()},
      {3, "CodeList", "codeList", kDoc.c_str()},
      {4, "ComplementaryConsigneesType", "ComplementaryConsigneesType", kIe.c_str()},
      {5, "Condition", "condition", kDoc.c_str()},
      {6, "ContactDetailsType", "ContactDetailsType", kIe.c_str()},
      {7, "DeclarationOfEgistrationType", "DeclarationOfExciseTaxesRegistrationType", kIe.c_str()},
      {8, "DeliveryDetailsType", "DeliveryDetailsType", kIe.c_str()},
      {9, "Description", "description", kDoc.c_str()},
      {10, "EF15A", "EF15A", kIe.c_str()},
      {11, "ExciseTaxesDecnConsigneeType", "ExciseTaxesDeclarationConsigneeType", kIe.c_str()},
      {12, "ExciseTaxesDecnConsignorType", "ExciseTaxesDeclarationConsignorType", kIe.c_str()},
      {13, "ExciseTaxesDeclarationType", "ExciseTaxesDeclarationType", kIe.c_str()},
      {14, "ExciseTaxesObligeeType", "ExciseTaxesObligeeType", kIe.c_str()},
      {15, "ExciseTaxesRowType", "ExciseTaxesRowType", kIe.c_str()},
      {16, "GeneralChemistryDetailsType", "GeneralChemistryDetailsType", kIe.c_str()},
      {17, "GuaranteeReferenceType", "GuaranteeReferenceType", kIe.c_str()},
      {18, "Header", "Header", kTms.c_str()},
      {19, "HeaderType", "HeaderType", kTms.c_str()},
      {20, "NationalProductsType", "NationalProductsType", kIe.c_str()},
      {21, "PreviousAsdeDocumentType", "PreviousAsdeDocumentType", kIe.c_str()},
      {22, "PreviousDocumentsType", "PreviousDocumentsType", kIe.c_str()},
      {23, "PreviousEaadDocumentType", "PreviousEaadDocumentType", kIe.c_str()},
      {24, "PreviousExciseonDocumentType", "PreviousExciseTaxesDeclarationDocumentType", kIe.c_str()},
      {25, "PreviousStampRstDocumentType", "PreviousStampRequestDocumentType", kIe.c_str()},
      {26, "PreviousVehiclalDocumentType", "PreviousVehicleArrivalDocumentType", kIe.c_str()},
      {27, "PreviousVehiclntDocumentType", "PreviousVehicleMovementDocumentType", kIe.c_str()},
      {28, "ReferenceDocumentsType", "ReferenceDocumentsType", kIe.c_str()},
      {29, "Rule", "rule", kDoc.c_str()},
      {30, "SpecialConsigneeType", "SpecialConsigneeType", kIe.c_str()},
      {31, "SpecialMentionsType", "SpecialMentionsType", kIe.c_str()},
      {32, "SubmittingOperatorType", "SubmittingOperatorType", kIe.c_str()},
      {33, "SupplementaryCnformationType", "SupplementaryComputationInformationType", kIe.c_str()},
      {34, "TaxComputationType", "TaxComputationType", kIe.c_str()},
      {35, "VehicleDetailsType", "VehicleDetailsType", kIe.c_str()},
      {36, "VehicleInventoryType", "VehicleInventoryType", kIe.c_str()},
      {37, "VesselRegistraionDetailsType", "VesselRegistrationDetailsType", kIe.c_str()},
  };
  // This returns the static by const reference, so every test walks the same rows and none of them
  // copies the table.
  return rows;
}

// The collection classes by id with the item class that each holds.
const std::vector<test::CollectionRow>& Collections() {
  // Collection ids continue the element ids at 38..47. The third field names the item class by its
  // class name, cut where that name is cut. For example, id 44 holds SupplementaryCnformationType,
  // the class name of element id 33, not its key SupplementaryComputationInformationType.
  static const std::vector<test::CollectionRow> rows = {
      {38, "ComplementarnsigneesTypeCol", "ComplementaryConsigneesType"},
      {39, "ExciseTaxesRowTypeCol", "ExciseTaxesRowType"},
      {40, "GuaranteeReferenceTypeCol", "GuaranteeReferenceType"},
      {41, "NationalProductsTypeCol", "NationalProductsType"},
      {42, "ReferenceDocumentsTypeCol", "ReferenceDocumentsType"},
      {43, "SpecialMentionsTypeCol", "SpecialMentionsType"},
      {44, "SupplementarormationTypeCol", "SupplementaryCnformationType"},
      {45, "TaxComputationTypeCol", "TaxComputationType"},
      {46, "VehicleDetailsTypeCol", "VehicleDetailsType"},
      {47, "VehicleInventoryTypeCol", "VehicleInventoryType"},
  };
  // Like ElementClasses, this returns one shared static table by const reference.
  return rows;
}

}  // namespace

// ------------------------------------------------------------------ class identifiers

TEST(ClassIdentifiers, FollowTheUncutDefaultElementNames) {
  // The enumeration as the host sees it, every member with its value.
  const std::vector<std::pair<int32_t, int32_t>> members = {
      {ClsName_NONE, 0},
      {ClsName_BodyType, 1},
      {ClsName_ClearingAgentType, 2},
      {ClsName_CodeList, 3},
      {ClsName_ComplementaryConsigneesType, 4},
      {ClsName_Condition, 5},
      {ClsName_ContactDetailsType, 6},
      {ClsName_DeclarationOfEgistrationType, 7},
      {ClsName_DeliveryDetailsType, 8},
      {ClsName_Description, 9},
      {ClsName_EF15A, 10},
      {ClsName_ExciseTaxesDecnConsigneeType, 11},
      {ClsName_ExciseTaxesDecnConsignorType, 12},
      {ClsName_ExciseTaxesDeclarationType, 13},
      {ClsName_ExciseTaxesObligeeType, 14},
      {ClsName_ExciseTaxesRowType, 15},
      {ClsName_GeneralChemistryDetailsType, 16},
      {ClsName_GuaranteeReferenceType, 17},
      {ClsName_Header, 18},
      {ClsName_HeaderType, 19},
      {ClsName_NationalProductsType, 20},
      {ClsName_PreviousAsdeDocumentType, 21},
      {ClsName_PreviousDocumentsType, 22},
      {ClsName_PreviousEaadDocumentType, 23},
      {ClsName_PreviousExciseonDocumentType, 24},
      {ClsName_PreviousStampRstDocumentType, 25},
      {ClsName_PreviousVehiclalDocumentType, 26},
      {ClsName_PreviousVehiclntDocumentType, 27},
      {ClsName_ReferenceDocumentsType, 28},
      {ClsName_Rule, 29},
      {ClsName_SpecialConsigneeType, 30},
      {ClsName_SpecialMentionsType, 31},
      {ClsName_SubmittingOperatorType, 32},
      {ClsName_SupplementaryCnformationType, 33},
      {ClsName_TaxComputationType, 34},
      {ClsName_VehicleDetailsType, 35},
      {ClsName_VehicleInventoryType, 36},
      {ClsName_VesselRegistraionDetailsType, 37},
      {ClsName_ComplementarnsigneesTypeCol, 38},
      {ClsName_ExciseTaxesRowTypeCol, 39},
      {ClsName_GuaranteeReferenceTypeCol, 40},
      {ClsName_NationalProductsTypeCol, 41},
      {ClsName_ReferenceDocumentsTypeCol, 42},
      {ClsName_SpecialMentionsTypeCol, 43},
      {ClsName_SupplementarormationTypeCol, 44},
      {ClsName_TaxComputationTypeCol, 45},
      {ClsName_VehicleDetailsTypeCol, 46},
      {ClsName_VehicleInventoryTypeCol, 47},
  };
  // This half checks the compiled enumeration against fixed numbers, so a renumbering of any
  // ClsName_ member fails here on its own. It also pins the layout: NONE is 0, element classes are
  // 1..37 and collections are 38..47, with no gaps.
  for (const auto& [member, value] : members) EXPECT_EQ(member, value);

  // The same enumeration in the type library, by name.
  const xmlbind::TypeLibrary::Enum* classes = TypeLib().FindEnum("Estuvane_Classes");
  // ASSERT ends the test if the enumeration is absent, because the lines below dereference
  // classes.
  ASSERT_NE(classes, nullptr);
  // The 48 values are NONE plus 37 element classes plus 10 collections. This size check also keeps
  // the values[id] indexing below in range, since the largest id used is 47.
  ASSERT_EQ(classes->values.size(), 48u);
  // Index 0 is checked by hand because NONE is in neither table.
  EXPECT_EQ(classes->values[0].name, "ClsName_NONE");
  // For an element row both the name and the value must match. For example, row {10, "EF15A", ...}
  // requires values[10] to be named "ClsName_EF15A" with the value 10. Because the row id is used
  // as the index, the type library must list its values in id order.
  for (const test::ElementClassRow& c : ElementClasses()) {
    EXPECT_EQ(classes->values[static_cast<size_t>(c.id)].name, std::string("ClsName_") + c.className);
    EXPECT_EQ(classes->values[static_cast<size_t>(c.id)].value, c.id);
  }
  // Collection rows are checked by name only here. Their numeric values were already tied to
  // 38..47 by the member list above.
  for (const test::CollectionRow& c : Collections())
    EXPECT_EQ(classes->values[static_cast<size_t>(c.id)].name, std::string("ClsName_") + c.className);

  // Cut names keep their place under the uncut ones: Header before
  // HeaderType, the consignee's and consignor's types before the declaration's.
  EXPECT_LT(ClsName_Header, ClsName_HeaderType);
  // By the cut names alone, ExciseTaxesDecn... would sort after ExciseTaxesDeclaration..., since
  // 'n' > 'l'. By the uncut key, ExciseTaxesDeclarationConsigneeType sorts before
  // ExciseTaxesDeclarationType because 'C' < 'T'. That is why 11 < 13 holds.
  EXPECT_LT(ClsName_ExciseTaxesDecnConsigneeType, ClsName_ExciseTaxesDeclarationType);
  // The consignor's type follows the same rule: ExciseTaxesDeclarationConsignorType has 'C' where
  // the declaration's key has 'T', giving 12 < 13.
  EXPECT_LT(ClsName_ExciseTaxesDecnConsignorType, ClsName_ExciseTaxesDeclarationType);
}

// ------------------------------------------------------------------ class factory

TEST(ClassFactory, CreateClassRefusesNoneAndEveryIdThatIsNoElementClass) {
  // This factory is constructed directly rather than taken from GetClassFactory, so these checks
  // do not depend on the thread's factory or its prefix registration.
  ClassFactory factory;
  // The ids tried are the first, second and last collection ids (38, 39, 47), one past the last id
  // (48), and -1, INT32_MIN and INT32_MAX for the signed extremes.
  test::ExpectCreateClassRefuses(factory, {38, 39, 47, 48, -1, INT32_MIN, INT32_MAX});
}

TEST(ClassFactory, CreatesEveryElementClassUnderItsUncutNameInItsNamespace) {
  ClassFactory factory;
  // The 37 here must match the rows of ElementClasses. The helper below covers only the rows in
  // the table, so a class added to the library without a row fails here instead of going
  // unchecked.
  ASSERT_EQ(Library().elementClassCount, 37);
  // The object answers to its class name only, cut where the name is cut; a
  // named creation gives the place's name after Init ran under the default one.
  test::ExpectCreatesEveryElementClass(factory, ElementClasses());
  // The element name given is a place's name, not the class's key GuaranteeReferenceType. The
  // object's type stays GuaranteeReferenceType, and only ElementName takes the given name.
  auto guarantee = factory.CreateNamedClass(ClsName_GuaranteeReferenceType, "GuaranteeReference");
  ASSERT_NE(std::dynamic_pointer_cast<GuaranteeReferenceType>(guarantee), nullptr);
  EXPECT_EQ(guarantee->ElementName(), "GuaranteeReference");
}

TEST(ClassFactory, CreateClassCollection) {
  ClassFactory factory;
  // The refused ids are element-class ids (1 is the first, 10 the root, 37 the last), 48 one past
  // the last collection, and the bounds -1 and INT32_MAX.
  test::ExpectCreateClassCollectionRefuses(factory, {1, 10, 37, 48, -1, INT32_MAX}, kIe);

  // The arguments are, in order: the collection id, the element name of its items, their
  // namespace, and the min and max occurrence bounds 0 and 2.
  auto col = factory.CreateClassCollection(ClsName_GuaranteeReferenceTypeCol, "GuaranteeReference", kIe, 0, 2);
  auto guarantees = std::dynamic_pointer_cast<GuaranteeReferenceTypeCol>(col);
  ASSERT_NE(guarantees, nullptr);
  EXPECT_EQ(guarantees->ElementName(), "GuaranteeReference");
  EXPECT_EQ(guarantees->ElementNamespace(), kIe);
  EXPECT_EQ(guarantees->MinOccurs(), 0);
  EXPECT_EQ(guarantees->MaxOccurs(), 2);
  // A new collection is empty whatever bounds it was given: min 0 and max 2 are stored, and
  // nothing is filled in at creation.
  EXPECT_EQ(guarantees->Count(), 0);

  // Every collection id; settings are stored unchecked, and the collection's
  // own namespace is ie whatever element namespace it was given.
  test::ExpectCreatesEveryCollection(factory, Collections(), kIe);
}

// The ids tried are one element id (1), the first and last collection ids (38, 47), an id past the
// end (48) and a negative id (-3).
TEST(ClassFactory, CreateEnumCollectionAlwaysFails) {
  ClassFactory factory;
  test::ExpectCreateEnumCollectionFails(factory, {1, 38, 47, 48, -3}, kIe);
}

// Two separate factories are constructed so a converter can be compared within one factory and
// across factories.
TEST(ClassFactory, EnumConverterIsKeptPerFactory) {
  ClassFactory a, b;
  // Calling EnumConverter twice on a and once on b gives the helper both a repeated call on the
  // same factory and a call on a different factory.
  test::ExpectConverterKeptPerFactory(a.EnumConverter(), a.EnumConverter(), b.EnumConverter());
}

// ------------------------------------------------------------------ the thread's factory

TEST(GetClassFactory, RegistersTheSixPrefixesInOrderOnceOnTheThread) {
  // HeaderType has no children: its ClassInfo makes the thread's factory.
  test::ExpectOneFactoryPerThread({[] { return GetClassFactory(); }, [] { return std::make_shared<ClassFactory>(); },
                                   ClsName_HeaderType, ClsName_EF15A,
                                   {
                                       {"http://www.w3.org/2001/XMLSchema-instance", "xs"},
                                       {kIe, "ie"},
                                       {"http://excise.example/emcs/v1.03/types", "emcs"},
                                       {kTms, "tms"},
                                       {"http://excise.example/emcs/v1.03/tcl", "tcl"},
                                       {kDoc, "doc"},
                                   }});
}

TEST(GetClassFactory, WrittenDocumentsUseTheRegisteredPrefixes) {
  // The body runs inside a new std::thread, and join() waits for it before the test ends.
  // Expectations that fail inside it are still reported in this test.
  std::thread([] {
    Rule rule;
    // Rule carries a single attribute, name, which is set through Name_ with its trailing
    // underscore.
    rule.Name_("R-EF15-017");
    // With the context flag in its default state, only the element's own namespace is declared,
    // under the prefix doc that GetClassFactory registered for kDoc.
    EXPECT_EQ(rule.ToXml(false, xmlbind::OutputFormatting_Compact),
              "<doc:rule xmlns:doc=\"" + kDoc + "\" name=\"R-EF15-017\"/>");
    // With the context's flag set, every registered prefix is declared on the
    // document element: the element's own first, then the others in their order.
    xmlbind::SerializationContext& ctx = xmlbind::RuntimeServices::Current().DefaultContext();
    // The flag is set on the default context of RuntimeServices::Current() as called inside this
    // thread. The expected output below then lists doc first, followed by xs, ie, emcs, tms and
    // tcl, which is the registration order from the previous test with doc moved to the front.
    ctx.ContextFlag(true);
    EXPECT_EQ(rule.ToXml(false, xmlbind::OutputFormatting_Compact),
              "<doc:rule xmlns:doc=\"" + kDoc + "\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ie=\"" +
                  kIe + "\" xmlns:emcs=\"http://excise.example/emcs/v1.03/types\" xmlns:tms=\"" + kTms +
                  "\" xmlns:tcl=\"http://excise.example/emcs/v1.03/tcl\" name=\"R-EF15-017\"/>");
  }).join();
}

TEST(GetClassFactory, AsXmlObjectBaseHandsBackWhatItIsGiven) {
  // The function is passed as a pointer together with a fresh Header, so the helper can compare
  // what it returns against the object it was given.
  test::ExpectHandsBackWhatItIsGiven(&AsXmlObjectBase, std::make_shared<Header>());
}

// ------------------------------------------------------------------ loading documents

TEST(FromXml, EveryKeyLoadsItsClassByNameAndNamespaceWhateverThePrefix) {
  // f is bound to the factory that GetClassFactory returns for this thread, and every load in this
  // test goes through it.
  auto& f = *GetClassFactory();
  // Each row builds a minimal document under the unregistered prefix p. For row 3, for example,
  // that is <p:codeList xmlns:p="…doc URI…"/>. The class can therefore only be found by the
  // namespace URI and local name, not by the prefix.
  for (const test::ElementClassRow& c : ElementClasses()) {
    SCOPED_TRACE(c.className);
    // Parsed only far enough to choose the class: an element that its class
    // then refuses for lacking content still names the class in the error.
    const std::string xml = std::string("<p:") + c.key + " xmlns:p=\"" + c.ns + "\"/>";
    // Both outcomes pass. A returned object must be the row's class, named by the row's key. A
    // thrown xmlbind::Error must be MissingElement or MissingAttribute, have the source
    // "ReadObject", and contain the key in its description.
    try {
      auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(xml));
      ASSERT_NE(obj, nullptr);
      // STREQ compares the characters, because className is a C string and not a std::string.
      EXPECT_STREQ(obj->Meta().className, c.className);
      EXPECT_EQ(obj->ElementName(), c.key);
    } catch (const xmlbind::Error& e) {
      // Required content or attributes are missing; the look-up succeeded.
      EXPECT_TRUE(e.Number() == xmlbind::errc::MissingElement || e.Number() == xmlbind::errc::MissingAttribute)
          << e.what();
      EXPECT_EQ(e.Source(), "ReadObject");
      EXPECT_NE(e.Description().find(c.key), std::string::npos) << e.what();
    }
  }

  // A default namespace and a parsed element with a context of the caller's.
  auto rule = std::dynamic_pointer_cast<Rule>(f.FromXml("<rule xmlns=\"" + kDoc + "\" name=\"R1\"/>"));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Name_(), "R1");
  xmlbind::XmlDocument doc;
  // The document is parsed separately and its root handed over, so the factory works from an
  // element that is already parsed and does not parse text itself.
  ASSERT_TRUE(doc.LoadXml("<x:codeList xmlns:x=\"" + kDoc + "\" name=\"CL-EXCISE-STATUS\"/>"));
  // The caller owns ctx, which must outlive the FromXmlElement call that receives a pointer to it.
  xmlbind::SerializationContext ctx;
  xmlbind::SerializationContext* given = &ctx;
  auto list = std::dynamic_pointer_cast<CodeList>(f.FromXmlElement(*doc.DocumentElement(), given));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name_(), "CL-EXCISE-STATUS");
}

TEST(FromXml, TheDeclaredTypeChoosesTheClassInTheElementsNamespace) {
  auto& f = *GetClassFactory();
  const std::string xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  // These are the five header children in tms, in the order the test expects. The same string is
  // used for both loads below, so the only difference between them is the xsi:type attribute.
  const std::string header =
      "<t:MessageSender>S</t:MessageSender><t:MessageRecipient>R</t:MessageRecipient>"
      "<t:DateOfPreparation>2026-11-05</t:DateOfPreparation><t:TimeOfPreparation>09:41:27</t:TimeOfPreparation>"
      "<t:MessageIdentifier>M</t:MessageIdentifier>";
  // "Header" in tms is the global element; declared as HeaderType it is the type's class.
  auto global = f.FromXml("<t:Header xmlns:t=\"" + kTms + "\">" + header + "</t:Header>");
  EXPECT_NE(std::dynamic_pointer_cast<Header>(global), nullptr);
  // The type value t:HeaderType is resolved through the prefix t declared on the same element, and
  // the resolved type chooses HeaderType over Header.
  auto typed = f.FromXml("<t:Header xmlns:t=\"" + kTms + "\" " + xsi + " xsi:type=\"t:HeaderType\">" + header +
                         "</t:Header>");
  auto headerType = std::dynamic_pointer_cast<HeaderType>(typed);
  ASSERT_NE(headerType, nullptr);
  EXPECT_EQ(headerType->ElementName(), "HeaderType");  // the factory does not rename
  // Lexical returns the time as it was written, "09:41:27", so loading keeps the text form and
  // does not reformat it.
  EXPECT_EQ(headerType->TimeOfPreparation()->Lexical(), "09:41:27");

  // A declared type in the ie namespace names the uncut type name.
  auto earlier = f.FromXml("<ie:Doc xmlns:ie=\"" + kIe + "\" " + xsi +
                           " xsi:type=\"ie:PreviousExciseTaxesDeclarationDocumentType\">"
                           "<ie:DeclarationReferenceNumber>26GREF000000090001</ie:DeclarationReferenceNumber>"
                           "<ie:ExciseTaxesDeclarationRowNumber>7</ie:ExciseTaxesDeclarationRowNumber></ie:Doc>");
  auto document = std::dynamic_pointer_cast<PreviousExciseonDocumentType>(earlier);
  ASSERT_NE(document, nullptr);
  // The row number comes back as the string "7", so this element's text is kept as text and not
  // read as an integer.
  EXPECT_EQ(document->ExciseTaxesDeclarationRowNumber(), "7");
}

TEST(FromXml, RefusesElementsThatNoKeyNames) {
  auto& f = *GetClassFactory();
  // Each pair gives a document and the element's local name as written in it. The cases vary one
  // thing at a time: no namespace, letter case, a sibling namespace, a URI with a trailing slash,
  // a class name used in place of a key, a place's element name, a collection class name, and
  // emcs, which has a registered prefix but no classes.
  test::ExpectNoKeyLoads(
      f, {
             {"<EF15A/>", "EF15A"},                                                    // no namespace
             {"<ie:ef15a xmlns:ie=\"" + kIe + "\"/>", "ef15a"},                        // other letter case
             {"<t:EF15A xmlns:t=\"" + kTms + "\"/>", "EF15A"},                         // another of the five
             {"<ie:EF15A xmlns:ie=\"" + kIe + "/\"/>", "EF15A"},                       // not the same URI
             {"<ie:Header xmlns:ie=\"" + kIe + "\"/>", "Header"},                      // Header outside tms
             {"<ie:HeaderType xmlns:ie=\"" + kIe + "\"/>", "HeaderType"},
             {"<ie:rule xmlns:ie=\"" + kIe + "\" name=\"R\"/>", "rule"},               // annotation outside doc
             {"<d:Rule xmlns:d=\"" + kDoc + "\" name=\"R\"/>", "Rule"},  // the class name, not the element
             {"<ie:PreviousExciseonDocumentType xmlns:ie=\"" + kIe + "\"/>", "PreviousExciseonDocumentType"},
             {"<ie:ExciseTaxesRow xmlns:ie=\"" + kIe + "\"/>", "ExciseTaxesRow"},  // an element name of a place
             {"<ie:GuaranteeReference xmlns:ie=\"" + kIe + "\"/>", "GuaranteeReference"},
             {"<ie:ExciseTaxesRowTypeCol xmlns:ie=\"" + kIe + "\"/>", "ExciseTaxesRowTypeCol"},
             {"<e:EF15A xmlns:e=\"http://excise.example/emcs/v1.03/types\"/>", "EF15A"},  // registered only
         });

  // Parse failures carry the parser's reason after CR LF.
  test::ExpectParseFailuresCarryTheReason(f, {"<ie:EF15A xmlns:ie=\"" + kIe + "\">"});
}

// ------------------------------------------------------------------ the library as a component

TEST(TypeLibrary, CarriesEveryFixedIdentifier) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  EXPECT_EQ(lib.name, "Estuvane");
  // The library id is compared through its ToString form, which is braced and upper-case
  // hexadecimal.
  EXPECT_EQ(lib.libid.ToString(), "{E8EFFBB5-B186-4028-B4CC-6C0C0FF45004}");
  EXPECT_EQ(lib.helpString, "Tarvo EFK - EF15");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  // 0x409 is the Windows locale identifier for English (United States).
  EXPECT_EQ(lib.lcid, 0x409);

  // Classes and their default interfaces.
  const std::vector<std::vector<const char*>> classes = {
      {"EnumConversions", "{A4E63FE7-8BF2-4685-B3F2-A84435847510}", "{022E80DD-2387-4292-8105-35FA19E6B4AF}"},
      {"ClassFactory", "{1D8E5CAE-6312-446F-9B35-2790E58F8671}", "{28AC0F4A-7283-4BCD-8147-13D227B0110C}"},
      {"Enumerations", "{889AE2EC-56D8-45B9-B667-F7903483851A}", "{CBB538D8-4DF7-4D60-8525-14401A298BD5}"},
      {"BodyType", "{577CFE41-DA95-402A-B718-D11A83A16B21}", "{5CA9EC39-B70A-4096-95A8-4BB0D796C8AB}"},
      {"ClearingAgentType", "{44F5D648-6553-47B8-8E5F-87E602EE7E54}", "{77F2D1C3-E778-40D5-8319-4EDC4B071F92}"},
      {"CodeList", "{8F049977-23B9-4B6F-B677-A074705B6193}", "{2EE3DB19-A9A2-4198-B719-801C9FB837B8}"},
      {"ComplementaryConsigneesType", "{F8900D0B-B262-4AA0-9A3E-03CB2A569DAD}",
       "{6252CDDE-22F8-44ED-819F-D9CB7108ADD2}"},
      {"Condition", "{7D2C00E4-3E7B-4665-B907-5A5AB47005B2}", "{2ECC6869-D5E8-4554-924A-4370C2BFE4EB}"},
      {"ContactDetailsType", "{544B720F-27AA-4E57-8D10-063078674C2C}", "{1D637179-7817-4332-BF08-E56C69884DCE}"},
      {"DeclarationOfEgistrationType", "{37F0672D-4D9A-4C90-AA33-5456E6F1E744}",
       "{953A3FC3-53C6-4509-B065-57A70587F96B}"},
      {"DeliveryDetailsType", "{46600088-714E-4A57-823A-976BA8A57DF3}", "{F0D09A80-18F9-4F64-B0B5-10A3D2D9E251}"},
      {"Description", "{5478CBF8-6120-415D-8D65-F659FBCF90D8}", "{A2BA348A-69E3-4FCC-A729-A1B2ED3F09CA}"},
      {"EF15A", "{C8395251-9496-4EF3-82B0-5AC2B7563C36}", "{026BB47F-CE78-4FEB-A736-46674C5C033C}"},
      {"ExciseTaxesDeclarationType", "{03074DC3-2500-4013-AC29-05554A649929}",
       "{90384A9C-E462-4966-B559-4BC11403946C}"},
      {"ExciseTaxesDecnConsigneeType", "{FF614A56-B5C9-4212-A458-6F5D88D916E0}",
       "{4FD8218B-D045-4D8D-9B61-662D83036D1C}"},
      {"ExciseTaxesDecnConsignorType", "{5AAC776D-F9A3-4449-AC8F-ABCCE8EAAFCC}",
       "{B6ABAE39-5948-4681-A094-74FFB14C6AEC}"},
      {"ExciseTaxesObligeeType", "{FAE4745A-C85D-40D6-9803-BB4F1F6C21CE}", "{AC5A4240-DAC8-43D3-9E0C-5232C86A4FD7}"},
      {"ExciseTaxesRowType", "{1AC614E8-DCE4-4768-A5FB-F275BC1B45EF}", "{6A632ED9-1861-46A7-8A07-96C30769C441}"},
      {"GeneralChemistryDetailsType", "{C7F8B0DA-6A48-4C06-8A03-247279CDCBFF}",
       "{17B482DD-DD30-409B-8D3E-94C1C43A5996}"},
      {"GuaranteeReferenceType", "{EBA9C1B6-8F7D-4603-A4F1-498795439445}", "{4B42F27E-0A2C-41BF-8936-B91C2C747CF3}"},
      {"Header", "{257DEE69-07FC-4E36-83AE-53F6613C91AD}", "{1A85CCBA-DD60-406E-91D1-B59751D50D65}"},
      {"HeaderType", "{04D13684-9B1D-4B7A-AECC-1004F16C406A}", "{DEA10791-2B26-4079-A260-FC1012775818}"},
      {"NationalProductsType", "{87F5C0FF-1759-49FF-AFE7-D736D84C4D52}", "{548133FE-A871-4097-9A14-70F4A8CB853A}"},
      {"PreviousAsdeDocumentType", "{C307B543-EB1A-457D-ABD9-CDCD18A81605}",
       "{FEB3C9C0-DC01-4D65-8E44-57CB70228C98}"},
      {"PreviousDocumentsType", "{BDF9ECFE-4FD1-41E2-A683-8DDD071CE55A}", "{39938BF9-B7B9-4E3F-97A3-85E44C6175DD}"},
      {"PreviousEaadDocumentType", "{6900D2D3-11D6-437E-AC26-F4F1AC497545}",
       "{44390BA0-DC71-47D9-BAC1-3E266E7F540A}"},
      {"PreviousExciseonDocumentType", "{96414F19-85D8-4E0B-AA47-A1D68D051F9E}",
       "{D177C1C1-2FC8-44CF-943C-4343A344F656}"},
      {"PreviousStampRstDocumentType", "{A48975A1-5B23-4A73-91E2-534834263E72}",
       "{EDD74CBF-E95E-434F-BD78-9323C86B3300}"},
      {"PreviousVehiclalDocumentType", "{1E6249AB-62DE-4020-91BE-555E695E67C2}",
       "{7C7D6801-EAC8-445B-A650-3753E037A8ED}"},
      {"PreviousVehiclntDocumentType", "{2F05CD12-3D4D-4248-86FB-612E6DDF53B0}",
       "{AE39C979-C011-47F2-A757-20F34A8380DE}"},
      {"ReferenceDocumentsType", "{87C2C699-8E51-44F3-8A8D-B016B8A3B94A}", "{0BB3AB02-1FC3-498B-919B-35635172BEDC}"},
      {"Rule", "{175F0A1E-5038-437B-9507-8B5F3D6A9E5C}", "{08337ADA-C004-4F77-B2DE-8E0EE372B830}"},
      {"SpecialConsigneeType", "{ACAF743D-B9AF-40C6-96B6-72EADC6F24FA}", "{5713CC6C-3145-440B-B05C-D51D0042EF0B}"},
      {"SpecialMentionsType", "{AE54ED96-E61F-46E1-8696-D5006FDD1036}", "{A6F0075C-5B50-4C23-ADF1-B42CAA5BBF55}"},
      {"SubmittingOperatorType", "{FB4D2D2D-B3FF-45CC-88F0-26635A404902}", "{9CEF0682-8181-4F6B-9683-551F1786169F}"},
      {"SupplementaryCnformationType", "{7E51BC0C-7C76-4B48-8AD0-826F8C509BC7}",
       "{4C9C2ECD-ADA6-4A2F-B102-8051F12F9F7B}"},
      {"TaxComputationType", "{F7B1EE38-71C6-4DF7-AF37-BBE8063E0688}", "{E5FE721A-0588-4D3B-B220-7DE0A00C0E20}"},
      {"VehicleDetailsType", "{951C3508-E256-414B-980A-215FB8115B42}", "{285D1B53-C366-446A-A86D-094E87A55B22}"},
      {"VehicleInventoryType", "{65D1916E-8867-4625-9812-56E883C7DFCD}", "{F3592F46-6B36-4DDE-ADE0-1A36A8EDE0FD}"},
      {"VesselRegistraionDetailsType", "{B37BCDEC-1D78-47C0-8DF4-E8CE1E0FD84F}",
       "{777CB71B-E632-4A24-A0EF-7B96CB16784B}"},
  };
  // Collections with their default and event interfaces.
  const std::vector<std::vector<const char*>> collections = {
      {"ComplementarnsigneesTypeCol", "{E0C88BAF-BC96-4530-A951-4AB7852F0165}",
       "{4423495B-F60E-49A1-B6FD-9703746E15EF}", "{743F592A-35C2-4AC5-968D-B4A470F59367}"},
      {"ExciseTaxesRowTypeCol", "{8D4EB22B-2A3D-42A6-A2DA-C2C0A9448F77}", "{363E17EA-7958-43FB-90F3-646BF8CDC4EE}",
       "{FDE3E3E5-51A0-4BBB-99EF-1965CB86E688}"},
      {"GuaranteeReferenceTypeCol", "{A17B9097-61BC-4DBF-A471-E3CFC019DFBB}",
       "{0F63682E-0F13-432A-BB92-6D8381D61FE9}", "{FBE3CE40-C365-48FD-B7E3-7744B7B9F004}"},
      {"NationalProductsTypeCol", "{5AC764BB-104B-4458-800D-8431E7EC631B}", "{7BE9A036-3F0B-48FF-8B21-33F22605B4E8}",
       "{F52450D9-98EA-4C29-83C5-B698782D11D5}"},
      {"ReferenceDocumentsTypeCol", "{BF9EE261-C4A8-4325-BD32-846DDD35091B}",
       "{93BCAA05-1685-45F1-8ED1-5114FEAFC315}", "{D33541DA-8905-4C22-BEC9-940CB8E539FD}"},
      {"SpecialMentionsTypeCol", "{54B59D39-EF45-4FAC-A7EC-CF50CB868D84}", "{7E616CB4-F0AF-40BC-BC3C-72CF08DBC1C1}",
       "{1BF25F9D-908A-4B7B-BEAF-84753B7A74AA}"},
      {"SupplementarormationTypeCol", "{F06A1183-B849-468E-BFB6-91241DCBCFBB}",
       "{EA4C43C6-2BEC-4D16-A367-5F1ACFBDE5E2}", "{29993122-A6FB-4144-906C-BDEDC90FA8B9}"},
      {"TaxComputationTypeCol", "{9A9AD216-2495-4DD9-80AE-5BD7BC531DC8}", "{0ECC6188-DCE4-4324-9B08-33C779EA1BD2}",
       "{71B30FB8-B0A1-4481-803B-BDB25F0A0388}"},
      {"VehicleDetailsTypeCol", "{F0BFF37A-79BD-4D89-823F-E6F3089B74E9}", "{994835D8-F42A-4862-9BB7-2DE80E2D776C}",
       "{8323BDD9-B31C-48C6-89E8-235A2B702B11}"},
      {"VehicleInventoryTypeCol", "{8AC9233A-A0D2-4D0C-9E5D-CE82641BC144}", "{D61B8823-820B-4166-AE0A-C710CFF94051}",
       "{9BDC8193-5D8A-4851-87E2-BFE9B1E1048B}"},
  };
  // Each identity holds a name, a class id, a default interface id and an event interface id. Rows
  // from classes have three entries, so their fourth field is left as an empty string; only
  // collections have an event interface.
  std::vector<test::Identity> identities;
  for (const auto& c : classes) identities.push_back({c[0], c[1], c[2], ""});
  for (const auto& c : collections) identities.push_back({c[0], c[1], c[2], c[3]});
  test::ExpectIdentities(lib, identities);
  ASSERT_NE(lib.FindEnum("Estuvane_Classes"), nullptr);
  // The class enumeration's identifier is checked on its own here, because the identity list
  // covers only classes and interfaces.
  EXPECT_EQ(lib.FindEnum("Estuvane_Classes")->id.ToString(), "{2CDDBF9F-054A-404A-887B-DCC829D3BEBE}");

  // 37 element classes, 10 collections and the three frame classes, each with
  // its dual interface; an event interface per collection; the class
  // enumeration and the 38 code lists. Every identifier is distinct.
  EXPECT_EQ(lib.classes.size(), 50u);
  // The 60 interfaces are one dual interface for each of the 50 classes plus one event interface
  // for each of the 10 collections.
  EXPECT_EQ(lib.interfaces.size(), 60u);
  // The 39 enumerations are Estuvane_Classes plus the 38 code lists.
  EXPECT_EQ(lib.enums.size(), 39u);
  // TypeCount must equal 50 + 60 + 39 = 149, which means the library holds no types beyond these
  // three groups.
  EXPECT_EQ(lib.TypeCount(), 50u + 60u + 39u);
  test::ExpectDistinctIdentifiers(lib);

  // The enumeration converter is the one class the host cannot create.
  EXPECT_TRUE(lib.FindClass("EnumConversions")->flags.empty() ||
              lib.FindClass("EnumConversions")->flags == std::vector<std::string>{"-"});
}

TEST(TypeLibrary, MembersOfTheDefaultInterfacesFollowTheirClasses) {
  const xmlbind::TypeLibrary& lib = TypeLib();
  // The lambda drops propput and propputref entries, so each property appears once, under its
  // propget, and methods keep their declared order. For example, MessageSender's get, put and
  // putref together leave a single name.
  auto names = [&](const char* itf) {
    std::vector<std::string> out;
    for (const auto& m : lib.FindInterface(itf)->members)
      if (m.kind != "propput" && m.kind != "propputref") out.push_back(m.name);
    return out;
  };
  // The header: properties in schema order, each optional one followed by its flag.
  EXPECT_EQ(names("_HeaderType"),
            (std::vector<std::string>{"ElementName", "MessageSender", "MessageRecipient", "DateOfPreparation",
                                      "TimeOfPreparation", "MessageIdentifier", "CorrelationIdentifier",
                                      "IsValidCorrelationIdentifier", "MessageRole", "IsValidMessageRole",
                                      "ToXmlFile", "ToXml", "ToXmlStream", "FromXml", "FromXmlFile"}));
  // The global element's interface must list exactly the same members as its type's interface.
  EXPECT_EQ(names("_Header"), names("_HeaderType"));
  // The annotation classes carry their one attribute and no flag.
  EXPECT_EQ(names("_CodeList"), (std::vector<std::string>{"ElementName", "Name_", "ToXmlFile", "ToXml",
                                                          "ToXmlStream", "FromXml", "FromXmlFile"}));
  // Index 1 is checked because index 0 is ElementName, as in _CodeList, so value is Description's
  // one attribute.
  EXPECT_EQ(names("_Description")[1], "value");
  // The root's Header is typed by the header type's interface.
  for (const auto& m : lib.FindInterface("_EF15A")->members) {
    if (m.name == "Header") {
      EXPECT_EQ(m.kind == "propget" ? m.type : m.parameters.at(0).type, "_HeaderType");
    }
  }
  // The converter: ToString and FromString per list, in the order of the lists.
  const auto& converter = lib.FindInterface("_EnumConversions")->members;
  // 76 is 38 code lists times two methods each (ToString and FromString), matching the 38 code
  // lists counted among the enumerations.
  ASSERT_EQ(converter.size(), 76u);
  // The first pair belongs to BeneficiaryCategoryCodes and the last method is
  // VesselRegistrationTypeCodesFromString. The pairs therefore alternate ToString then FromString
  // for each list.
  EXPECT_EQ(converter.front().name, "BeneficiaryCategoryCodesToString");
  EXPECT_EQ(converter[1].name, "BeneficiaryCategoryCodesFromString");
  EXPECT_EQ(converter.back().name, "VesselRegistrationTypeCodesFromString");
  // Enumerations has no members of its own in its default interface.
  EXPECT_TRUE(lib.FindInterface("_Enumerations")->members.empty());
}

TEST(TypeLibrary, VersionBlockGivesVersion130AndSelfRegistration) {
  test::ExpectVersionFields(ESTUVANE_LIBRARY, {{"FileVersion", "1.30.0.0"},
                                               {"ProductVersion", "1.30.0.0"},
                                               {"FileVersionText", "1.30"},
                                               {"ProductVersionText", "1.30"}});
  // Only the presence of the OLESelfRegister field is checked; its value is not.
  EXPECT_EQ(xmlbind::VersionBlock::Read(ESTUVANE_LIBRARY).fields.count("OLESelfRegister"), 1u);
}

TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  // 49 is the 50 classes minus EnumConversions, the one class whose flags mark it as not creatable
  // by the host in CarriesEveryFixedIdentifier.
  test::ExpectRegistersEveryCreatableClass(ESTUVANE_LIBRARY, 49u);
}
