// The envelope of the excise declaration: the root with its body and
// registration block, the two header classes of the tms namespace with their
// date and time, and the four annotation classes of the doc namespace.
// Skeletons, the namespaces of the entries, absent items, checks on set and
// documents of their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Estuvane/Estuvane.hpp"
#include "FacetTable.hpp"
#include "Namespaces.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace Estuvane;
using test::ExpectError;
using xmlbind::DateTimeValue;
namespace errc = xmlbind::errc;

namespace {

// Every element entry of a class names this namespace; attributes none.
void ExpectEntryNamespaces(const xmlbind::ClassDescription& d, const std::string& ns) {
  // Element entries must carry ns, while simple and enum attributes must carry an empty namespace.
  // SCOPED_TRACE reports the failing entry by its XML name.
  for (const auto& e : d.Entries()) {
    SCOPED_TRACE(e.xmlName);
    const bool attribute =
        e.kind == xmlbind::EntryKind::SimpleAttribute || e.kind == xmlbind::EntryKind::EnumAttribute;
    EXPECT_EQ(e.ns, attribute ? "" : ns);
  }
}

// Fills the five mandatory members of either header class with the values that the tms document
// test spells out in its expected text. The date and time are parsed with their own kinds.
template <class H>
void FillHeader(H& h) {
  h.MessageSender("GR094512337-AIGAION");
  h.MessageRecipient("GR-ICISNET-EXCISE");
  h.DateOfPreparation(DateTimeValue::ParseDate("2026-11-05"));
  h.TimeOfPreparation(DateTimeValue::ParseTime("09:41:27.350"));
  h.MessageIdentifier("EF15A-0417");
}

}  // namespace

// ------------------------------------------------------------------ root, body, registration

TEST(Envelope, NewRootBuildsTheWholeMandatorySkeleton) {
  EF15A root;
  // The root's own element is EF15A in the ie namespace, while the header it builds belongs to
  // tms.
  EXPECT_EQ(root.ElementName(), "EF15A");
  EXPECT_EQ(root.TargetNamespace(), kIe);
  auto header = root.Header();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->ElementName(), "Header");
  EXPECT_EQ(header->TargetNamespace(), kTms);
  // The header is a HeaderType placed under the element Header, so substitution accepts the class
  // name and refuses the element name.
  EXPECT_TRUE(header->IsSuitableSubstitution("HeaderType"));
  EXPECT_FALSE(header->IsSuitableSubstitution("Header"));

  auto body = root.Body();
  EXPECT_EQ(body->ElementName(), "Body");
  auto registration = body->DeclarationOfExciseTaxesRegistration();
  EXPECT_EQ(registration->ElementName(), "DeclarationOfExciseTaxesRegistration");
  // The registration's class is DeclarationOfEgistrationType, and the longer name is only its
  // standalone element name, so that name is refused here.
  EXPECT_TRUE(registration->IsSuitableSubstitution("DeclarationOfEgistrationType"));
  EXPECT_FALSE(registration->IsSuitableSubstitution("DeclarationOfExciseTaxesRegistrationType"));
  // The submitting operator and the consignor are optional and start null. The declaration,
  // obligee and consignee are built with the block and already carry the names of their places.
  EXPECT_EQ(registration->SubmittingOperator(), nullptr);
  EXPECT_EQ(registration->ExciseTaxesDeclarationConsignor(), nullptr);
  EXPECT_EQ(registration->ExciseTaxesDeclaration()->ElementName(), "ExciseTaxesDeclaration");
  EXPECT_EQ(registration->ExciseTaxesDeclaration()->ClearingAgent()->ElementName(), "ClearingAgent");
  EXPECT_EQ(registration->ExciseTaxesObligee()->ElementName(), "ExciseTaxesObligee");
  EXPECT_EQ(registration->ExciseTaxesDeclarationConsignee()->ElementName(), "ExciseTaxesDeclarationConsignee");

  // Every list of the skeleton: its element name, the ie namespace, its bounds.
  struct List {
    std::shared_ptr<xmlbind::CollectionObject> list;
    const char* name;
    int32_t min, max;
  };
  auto declaration = registration->ExciseTaxesDeclaration();
  // Bounds per list: ExciseTaxesRow needs at least 1 and has MaxOccurs -1, GuaranteeReference
  // allows 0 to 2, and ComplementaryConsignees 0 to 99. Every list starts empty, so the row list
  // is below its minimum until a row is added, which the writing test for a root without rows
  // relies on.
  for (const List& l : {List{registration->ExciseTaxesRow(), "ExciseTaxesRow", 1, -1},
                        List{declaration->GuaranteeReference(), "GuaranteeReference", 0, 2},
                        List{registration->ExciseTaxesDeclarationConsignee()->ComplementaryConsignees(),
                             "ComplementaryConsignees", 0, 99}}) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.list->ElementName(), l.name);
    EXPECT_EQ(l.list->ElementNamespace(), kIe);
    EXPECT_EQ(l.list->TargetNamespace(), kIe);
    EXPECT_EQ(l.list->MinOccurs(), l.min);
    EXPECT_EQ(l.list->MaxOccurs(), l.max);
    EXPECT_EQ(l.list->Count(), 0);
  }

  // Each root makes its own skeleton.
  EF15A other;
  // A second root gets a distinct header and a distinct row list, so each object builds its own
  // skeleton and nothing is shared.
  EXPECT_NE(other.Header(), root.Header());
  EXPECT_NE(other.Body()->DeclarationOfExciseTaxesRegistration()->ExciseTaxesRow(), registration->ExciseTaxesRow());
}

TEST(Envelope, EntriesCarryTheNamespaceOfTheClassThatMakesThem) {
  EF15A root;
  // The root's Header entry is in ie, although the header's own elements are in tms.
  const auto& rootInfo = root.ClassInfo();
  // Every root entry is in ie, Header included, while the header's own entries are in tms: an
  // entry takes the namespace of the class that declares it.
  ExpectEntryNamespaces(rootInfo, kIe);
  // EntryAt counts from 1; the first two root entries both have contentMark -1.
  EXPECT_EQ(rootInfo.EntryAt(1).xmlName, "Header");
  EXPECT_EQ(rootInfo.EntryAt(1).contentMark, -1);
  EXPECT_EQ(rootInfo.EntryAt(2).contentMark, -1);
  EXPECT_EQ(rootInfo.ClassNamespace(), kIe);
  ExpectEntryNamespaces(root.Header()->ClassInfo(), kTms);
  // The placed header still reports HeaderType as its class element name.
  EXPECT_EQ(root.Header()->ClassInfo().ClassElementName(), "HeaderType");
  // A standalone Header uses tms as well, and the CodeList annotation uses doc for both its
  // entries and its class.
  ExpectEntryNamespaces(Header().ClassInfo(), kTms);
  ExpectEntryNamespaces(root.Body()->ClassInfo(), kIe);
  ExpectEntryNamespaces(CodeList().ClassInfo(), kDoc);
  EXPECT_EQ(CodeList().ClassInfo().ClassNamespace(), kDoc);

  const auto& registration = root.Body()->DeclarationOfExciseTaxesRegistration()->ClassInfo();
  ExpectEntryNamespaces(registration, kIe);
  // Expected kind and classId of the six registration entries, in order. The two optional children
  // carry class ids 32 and 12, while the mandatory children and the row collection carry 0.
  const std::vector<std::pair<xmlbind::EntryKind, int32_t>> kinds = {
      {xmlbind::EntryKind::OptionalChildElement, 32}, {xmlbind::EntryKind::ChildElement, 0},
      {xmlbind::EntryKind::OptionalChildElement, 12}, {xmlbind::EntryKind::ChildElement, 0},
      {xmlbind::EntryKind::ChildElement, 0},          {xmlbind::EntryKind::CollectionElement, 0}};
  // The ASSERT stops the test before kinds is indexed past its six items if the count differs.
  ASSERT_EQ(registration.EntryCount(), 6);
  for (int32_t i = 1; i <= 6; ++i) {
    SCOPED_TRACE(registration.EntryAt(i).xmlName);
    EXPECT_EQ(registration.EntryAt(i).kind, kinds[static_cast<size_t>(i - 1)].first);
    EXPECT_EQ(registration.EntryAt(i).classId, kinds[static_cast<size_t>(i - 1)].second);
    // Only mandatory child entries are required to have contentMark -1.
    if (registration.EntryAt(i).kind == xmlbind::EntryKind::ChildElement) {
      EXPECT_EQ(registration.EntryAt(i).contentMark, -1);
    }
  }
}

TEST(Envelope, ChildSetsGiveTheNameOfThePlace) {
  EF15A root;
  // A header type made elsewhere takes the root's element name.
  auto header = std::make_shared<HeaderType>();
  // A header built on its own reports its type name until it is placed.
  EXPECT_EQ(header->ElementName(), "HeaderType");
  // Setting the child keeps the same shared object and renames it to the element name of its
  // place.
  root.Header(header);
  EXPECT_EQ(root.Header(), header);
  EXPECT_EQ(header->ElementName(), "Header");
  // A mandatory child is not removed.
  ExpectError([&] { root.Header(nullptr); }, errc::MandatoryChild, "CheckMandatoryChild");
  EXPECT_EQ(root.Header(), header);

  // Objects made on their own keep their default names until placed.
  auto body = std::make_shared<BodyType>();
  EXPECT_EQ(body->ElementName(), "BodyType");
  EXPECT_EQ(DeclarationOfEgistrationType().ElementName(), "DeclarationOfExciseTaxesRegistrationType");
  // The body is renamed on placement in the same way.
  root.Body(body);
  EXPECT_EQ(body->ElementName(), "Body");

  auto registration = root.Body()->DeclarationOfExciseTaxesRegistration();
  auto submitter = std::make_shared<SubmittingOperatorType>();
  EXPECT_EQ(submitter->ElementName(), "SubmittingOperatorType");
  registration->SubmittingOperator(submitter);
  EXPECT_EQ(submitter->ElementName(), "SubmittingOperator");
  submitter->SubmittingOperatorIdentification("099876540");
  submitter->SubmittingTraderIdentification("094512337");
  // One row with one tax computation is the least the block needs; without them, writing fails on
  // the item count.
  registration->ExciseTaxesRow()->AddNew()->TaxComputation()->AddNew();  // the least the block writes with
  // The block is written on its own in compact form, with no whitespace between elements, so the
  // probe can match adjacent tags.
  const std::string with = registration->ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_NE(with.find("<ie:SubmittingOperator><ie:SubmittingOperatorIdentification>099876540<"), std::string::npos)
      << with;
  // Null for an optional child removes it, and the block then writes no SubmittingOperator
  // element.
  registration->SubmittingOperator(nullptr);
  EXPECT_EQ(registration->SubmittingOperator(), nullptr);
  const std::string without = registration->ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(without.find("SubmittingOperator"), std::string::npos) << without;
  EXPECT_EQ(submitter->SubmittingTraderIdentification(), "094512337");  // the host's reference stays valid

  auto consignor = std::make_shared<ExciseTaxesDecnConsignorType>();
  registration->ExciseTaxesDeclarationConsignor(consignor);
  // A consignor placed later is renamed in the same way.
  EXPECT_EQ(consignor->ElementName(), "ExciseTaxesDeclarationConsignor");
}

TEST(Envelope, ARootWithoutRowsIsRefusedOnlyWhenWritten) {
  EF15A root;
  const std::string description = "The collection ExciseTaxesRow holds 0 items; it must hold at least 1";
  // ToXml and ToXmlStream both run the count check, so a new root is built without complaint and
  // fails only when written.
  ExpectError([&] { root.ToXml(); }, errc::ItemCount, "CheckItemCount", description);
  ExpectError([&] { root.ToXmlStream(); }, errc::ItemCount, "CheckItemCount", description);
  auto rows = root.Body()->DeclarationOfExciseTaxesRegistration()->ExciseTaxesRow();
  auto row = rows->AddNew();
  // AddNew returns a row already named for its place.
  EXPECT_EQ(row->ElementName(), "ExciseTaxesRow");
  // The row's own tax computation list asks for one entry in turn.
  ExpectError([&] { root.ToXml(); }, errc::ItemCount, "CheckItemCount",
              "The collection TaxComputation holds 0 items; it must hold at least 1");
  // With one computation added, no count check fails and the root writes without error.
  row->TaxComputation()->AddNew();
  EXPECT_NO_THROW(root.ToXml());
}

// ------------------------------------------------------------------ header classes

// Both header classes behave alike under their own names.
template <class H>
void CheckNewHeader(const char* className, const char* elementName) {
  // Runs the same checks on HeaderType and Header. className also builds the error source, for
  // example HeaderType.CorrelationIdentifier.
  SCOPED_TRACE(className);
  H h;
  EXPECT_EQ(h.ElementName(), elementName);
  EXPECT_EQ(h.TargetNamespace(), kTms);
  EXPECT_TRUE(h.IsSuitableSubstitution(className));
  EXPECT_EQ(h.MessageSender(), "");
  EXPECT_EQ(h.MessageRecipient(), "");
  EXPECT_EQ(h.MessageIdentifier(), "");
  // The date and time start at 1900-01-01 and 00:00:00, each of its own kind.
  EXPECT_EQ(h.DateOfPreparation()->Lexical(), "1900-01-01");
  EXPECT_EQ(h.DateOfPreparation()->ValueKind(), xmlbind::DateTimeKind_Date);
  EXPECT_EQ(h.TimeOfPreparation()->Lexical(), "00:00:00");
  EXPECT_EQ(h.TimeOfPreparation()->ValueKind(), xmlbind::DateTimeKind_Time);
  EXPECT_FALSE(h.IsValidCorrelationIdentifier());
  EXPECT_FALSE(h.IsValidMessageRole());
  const std::string c = className;
  // Reading an absent optional text raises 7 and an absent code raises 8. The source joins the
  // class name and the property with a dot.
  ExpectError([&] { (void)h.CorrelationIdentifier(); }, 7, c + ".CorrelationIdentifier",
              "The Property CorrelationIdentifier is not valid. Set CorrelationIdentifierValid = true");
  ExpectError([&] { (void)h.MessageRole(); }, 8, c + ".MessageRole",
              "The Property MessageRole is not valid. Set MessageRoleValid = true");

  // The role: a Let makes it present, a flag change resets it to the first member.
  h.MessageRole(MessageRoleType_2);
  EXPECT_TRUE(h.IsValidMessageRole());
  EXPECT_EQ(h.MessageRole(), MessageRoleType_2);
  h.IsValidMessageRole(true);  // no change, no reset
  EXPECT_EQ(h.MessageRole(), MessageRoleType_2);
  h.IsValidMessageRole(false);
  h.IsValidMessageRole(true);
  EXPECT_EQ(h.MessageRole(), MessageRoleType_1);

  h.IsValidCorrelationIdentifier(true);  // present and empty, unchecked
  EXPECT_EQ(h.CorrelationIdentifier(), "");
  // The set value is lost once the flag drops, and the read raises 7 again.
  h.CorrelationIdentifier("EF15A-0416");
  h.IsValidCorrelationIdentifier(false);
  ExpectError([&] { (void)h.CorrelationIdentifier(); }, 7, c + ".CorrelationIdentifier");
}

TEST(HeaderClasses, NewHeadersHoldTheirDefaultsAndRaiseForAbsentItems) {
  // Standalone, HeaderType takes HeaderType as its element name and Header takes Header.
  CheckNewHeader<HeaderType>("HeaderType", "HeaderType");
  CheckNewHeader<Header>("Header", "Header");
}

TEST(HeaderClasses, TextLengthsAndTheDateAndTimePatterns) {
  using test::FacetCase;
  const int32_t length = errc::LengthFacet, pattern = errc::PatternMismatch;
  using H = HeaderType;
  using G = Header;
  // 36 and 44 characters are the longest sender or recipient, and identifier, that the cases
  // accept; one more character fails on length.
  const std::string s36(36, 'S'), s44(44, 'M');
  // The sender also takes an empty text and Greek letters, so these cases find a length limit but
  // no refusing pattern.
  const std::vector<test::FieldCases> fields = {
      {"HeaderType.MessageSender", test::TextField<H>("S", &H::MessageSender, &H::MessageSender),
       {{s36, 0}, {s36 + "x", length}, {"", 0}, {"ΑΒΓ", 0}}},
      {"HeaderType.MessageRecipient", test::TextField<H>("R", &H::MessageRecipient, &H::MessageRecipient),
       {{s36, 0}, {s36 + "x", length}}},
      {"HeaderType.MessageIdentifier", test::TextField<H>("M", &H::MessageIdentifier, &H::MessageIdentifier),
       {{s44, 0}, {s44 + "x", length}}},
      {"Header.CorrelationIdentifier",
       test::TextField<G>("C", &G::CorrelationIdentifier, &G::CorrelationIdentifier), {{s44, 0}, {s44 + "x", length}}},
      {"Header.DateOfPreparation", test::DateField<G>("2026-11-05", &G::DateOfPreparation, &G::DateOfPreparation),
       {{"2026-02-28", 0}, {"2026-11-05Z", pattern}, {"2026-11-05+02:00", pattern}}},
  };
  test::RunFieldCases(fields);

  // Times keep their fraction of a second as written; a time zone breaks the pattern.
  struct TimeCase {
    std::shared_ptr<DateTimeValue> value;
    int32_t error;
  };
  // Accepted times keep their fraction as written, whether .25, .000 or none. A trailing Z or an
  // offset breaks the pattern.
  const std::vector<TimeCase> times = {
      {DateTimeValue::ParseTime("12:30:45.25"), 0},
      {DateTimeValue::ParseTime("23:59:59.000"), 0},
      {DateTimeValue::ParseTime("00:00:00"), 0},
      {DateTimeValue::ParseTime("12:30:45Z"), pattern},
      {DateTimeValue::ParseTime("12:30:45.5+01:00"), pattern},
      // A date handed to the time is checked against the time's pattern.
      {DateTimeValue::ParseDate("2026-11-05"), pattern},
  };
  for (const TimeCase& t : times) {
    SCOPED_TRACE(t.value->Lexical());
    // Each case uses a fresh header, and held is that header's own time object, captured before
    // any set.
    HeaderType h;
    auto held = h.TimeOfPreparation();
    // A known text is set first, so a refused case can show that the previous value survives.
    h.TimeOfPreparation(DateTimeValue::ParseTime("09:41:27.350"));
    if (t.error == 0) {
      // An accepted value is copied into held: the text matches while the pointer stays held
      // rather than t.value.
      h.TimeOfPreparation(t.value);
      EXPECT_EQ(h.TimeOfPreparation()->Lexical(), t.value->Lexical());
    } else {
      ExpectError([&] { h.TimeOfPreparation(t.value); }, t.error, "HeaderType.TimeOfPreparation");
      EXPECT_EQ(h.TimeOfPreparation()->Lexical(), "09:41:27.350");
    }
    // The class keeps its own time object, a time of kind time.
    EXPECT_EQ(h.TimeOfPreparation(), held);
    EXPECT_NE(h.TimeOfPreparation(), t.value);
    EXPECT_EQ(held->ValueKind(), xmlbind::DateTimeKind_Time);
  }
  // A time without seconds is no time at all.
  EXPECT_THROW(DateTimeValue::ParseTime("12:30"), xmlbind::Error);
}

TEST(HeaderClasses, AHeaderIsADocumentOfItsOwnInTheTmsNamespace) {
  Header h;
  FillHeader(h);
  h.MessageRole(MessageRoleType_2);
  // The namespace declaration the writer puts on the header's root element.
  const std::string tms = "xmlns:tms=\"" + kTms + "\"";
  // body starts with '>' so it can follow the opening tag and its namespace declaration. The
  // elements come in a fixed order, and the absent CorrelationIdentifier writes nothing.
  const std::string body =
      ">"
      "<tms:MessageSender>GR094512337-AIGAION</tms:MessageSender>"
      "<tms:MessageRecipient>GR-ICISNET-EXCISE</tms:MessageRecipient>"
      "<tms:DateOfPreparation>2026-11-05</tms:DateOfPreparation>"
      "<tms:TimeOfPreparation>09:41:27.350</tms:TimeOfPreparation>"
      "<tms:MessageIdentifier>EF15A-0417</tms:MessageIdentifier>"
      "<tms:MessageRole>2</tms:MessageRole>";
  const std::string text = h.ToXml(false, xmlbind::OutputFormatting_Compact);
  EXPECT_EQ(text, "<tms:Header " + tms + body + "</tms:Header>");

  // Reading back keeps the fraction 350, the role, and the correlation identifier as absent.
  // Writing the result again gives identical text.
  auto back = std::dynamic_pointer_cast<Header>(GetClassFactory()->FromXml(h.ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->TimeOfPreparation()->Lexical(), "09:41:27.350");
  EXPECT_EQ(back->TimeOfPreparation()->FractionalSeconds(), "350");
  EXPECT_EQ(back->MessageRole(), MessageRoleType_2);
  EXPECT_FALSE(back->IsValidCorrelationIdentifier());
  EXPECT_EQ(back->ToXml(), h.ToXml());

  // The header type writes and reads under its own name in the same namespace.
  HeaderType typed;
  FillHeader(typed);
  typed.MessageRole(MessageRoleType_2);
  // The same body under a HeaderType root shows that the two classes differ only in the name they
  // write under.
  EXPECT_EQ(typed.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<tms:HeaderType " + tms + body + "</tms:HeaderType>");
  auto typedBack = std::dynamic_pointer_cast<HeaderType>(GetClassFactory()->FromXml(typed.ToXml()));
  ASSERT_NE(typedBack, nullptr);
  EXPECT_EQ(typedBack->ToXml(), typed.ToXml());

  // A role outside the list is stored, and refused when written.
  h.MessageRole(static_cast<MessageRoleType>(2));
  ExpectError([&] { h.ToXml(); }, 9, "MessageRoleTypeToString",
              "Unknown enumeration value for Estuvane.MessageRoleType [2]");
}

// ------------------------------------------------------------------ annotation classes

TEST(AnnotationClasses, OneRequiredUncheckedAttributeEachInTheDocNamespace) {
  struct Case {
    std::shared_ptr<xmlbind::ElementObject> obj;
    const char* className;
    const char* element;
    const char* attribute;
    const char* property;
    int32_t id;
  };
  // Each annotation class is listed with its element name, its single attribute, the property
  // bound to that attribute, and the id the factory builds it from.
  const std::vector<Case> cases = {
      {std::make_shared<CodeList>(), "CodeList", "codeList", "name", "Name_", 3},
      {std::make_shared<Condition>(), "Condition", "condition", "name", "Name_", 5},
      {std::make_shared<Description>(), "Description", "description", "value", "Value", 9},
      {std::make_shared<Rule>(), "Rule", "rule", "name", "Name_", 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_EQ(c.obj->ElementName(), c.element);
    EXPECT_EQ(c.obj->TargetNamespace(), kDoc);
    EXPECT_TRUE(c.obj->IsSuitableSubstitution(c.className));
    // Substitution accepts the class name but refuses the lower-case element name.
    EXPECT_FALSE(c.obj->IsSuitableSubstitution(c.element));
    // One entry: the attribute, required, without namespace, facet or default.
    const auto& d = c.obj->ClassInfo();
    // The description must hold exactly one entry: a required simple attribute without namespace,
    // default or facet.
    ASSERT_EQ(d.EntryCount(), 1);
    const auto& e = d.EntryAt(1);
    EXPECT_EQ(e.kind, xmlbind::EntryKind::SimpleAttribute);
    EXPECT_EQ(e.xmlName, c.attribute);
    EXPECT_EQ(e.property, c.property);
    EXPECT_EQ(e.ns, "");
    EXPECT_FALSE(e.optional);
    EXPECT_FALSE(e.hasDefault);
    EXPECT_FALSE(e.hasFacet);
    EXPECT_EQ(e.typeCode, 23);
    // CreateClass with the case's id must build an object with the same element name as the one
    // made directly.
    EXPECT_EQ(std::string(GetClassFactory()->CreateClass(c.id)->ElementName()), c.element);
  }

  // CodeList has its name only: no type, no flag, no defaulted attribute.
  const auto lib = xmlbind::TypeLibrary::Read(ESTUVANE_LIBRARY);
  for (const auto& m : lib.FindInterface("_CodeList")->members) {
    EXPECT_NE(m.name, "Type_");
    EXPECT_NE(m.name, "IsValidType");
  }
  CodeList list;
  // Its one property, Name_, starts as an empty text.
  EXPECT_EQ(list.Name_(), "");

  // Any text is taken as given.
  Rule rule;
  rule.Name_(std::string(3000, 'r') + " \t ");
  // 3000 letters plus a space, a tab and a space give 3003 characters, so nothing trims or limits
  // the text.
  EXPECT_EQ(rule.Name_().size(), 3003u);
  Description description;
  xmlbind::Dispatchable& d = description;
  // Setting through the dispatch interface by the property name Value reaches the same member that
  // value() reads.
  d.Invoke("Value", xmlbind::InvokeKind_PropertyPut, {std::string("Excise declaration & <rows>")});
  EXPECT_EQ(description.value(), "Excise declaration & <rows>");
  // The writer escapes &, < and > in the attribute value, and reading back restores the original
  // text.
  EXPECT_EQ(description.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<doc:description xmlns:doc=\"" + kDoc + "\" value=\"Excise declaration &amp; &lt;rows&gt;\"/>");
  auto back = std::dynamic_pointer_cast<Description>(GetClassFactory()->FromXml(description.ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->value(), "Excise declaration & <rows>");

  // Reading requires the attribute.
  auto e = test::CatchError([] { GetClassFactory()->FromXml("<d:rule xmlns:d=\"" + kDoc + "\"/>"); },
                            errc::MissingAttribute);
  // rfind at position 0 checks that the description begins with this sentence; what() is printed
  // if it does not.
  EXPECT_EQ(e.Description().rfind("The element rule lacks the required attribute name", 0), 0u) << e.what();
}
