// The header-level classes of the transit declaration: annotation classes,
// the root, transit operation, authorisations, customs offices, holder of the
// transit procedure, representative and guarantees. Defaults, absent items,
// checks on set, validity flags, children, collections, and documents written
// and read back on their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Belmirox/Belmirox.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace Belmirox;
using test::ExpectError;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
using xmlbind::IntegerValue;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<TransitOperationType06> FilledOperation() {
  auto op = std::make_shared<TransitOperationType06>();
  op->LRN("LRN-2026-000042");
  op->DeclarationType("T1");
  op->AdditionalDeclarationType("A");
  op->TIRCarnetNumber("XA25123456");
  op->PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDateTime("2026-03-01T08:30:00"));
  op->Security("0");
  op->ReducedDatasetIndicator(Flag_1);
  op->SpecificCircumstanceIndicator("A20");
  op->CommunicationLanguageAtDeparture("de");
  op->BindingItinerary(Flag_0);
  op->LimitDate(DateTimeValue::ParseDate("2026-03-08"));
  return op;
}

// Builds a holder whose name and contact-person name contain non-ASCII letters, an ampersand,
// angle brackets and double quotes. When the round trip gives identical text, these characters
// have been escaped on write and restored on read. The address and contact person are attached as
// optional children.
std::shared_ptr<HolderOfTheTcedureType14> FilledHolder() {
  auto holder = std::make_shared<HolderOfTheTcedureType14>();
  holder->IdentificationNumber("DE123456789012345");
  holder->TIRHolderIdentificationNumber("DEU/123/456");
  holder->Name_("Spedition Müller & Söhne <Transit> GmbH");
  auto address = std::make_shared<AddressType17>();
  address->StreetAndNumber("Hafenstraße 1");
  address->Postcode("20457");
  address->City("Hamburg");
  address->Country("DE");
  holder->Address(address);
  auto contact = std::make_shared<ContactPersonType05>();
  contact->Name_("Jörg \"JJ\" Jansen");
  contact->PhoneNumber("+49 40 123456");
  contact->EMailAddress("joerg@example.de");
  holder->ContactPerson(contact);
  return holder;
}

std::shared_ptr<GuaranteeType02> FilledGuarantee() {
  auto g = std::make_shared<GuaranteeType02>();
  g->SequenceNumber(IntegerValue::Parse("1"));
  g->GuaranteeType("0");
  g->OtherGuaranteeReference("OGR-1");
  auto first = g->GuaranteeReference()->AddNew();
  first->SequenceNumber(IntegerValue::Parse("1"));
  first->GRN("24DEABC1234567890");
  first->AccessCode("AB12");
  first->AmountToBeCovered(DecimalValue::Parse("12500.50"));
  first->Currency_("EUR");
  auto second = g->GuaranteeReference()->AddNew();
  second->SequenceNumber(IntegerValue::Parse("2"));
  second->GRN("24DEABC1234567890A123456");
  return g;
}

// Builds a representative with a contact person that has a name and phone number but no e-mail
// address, so that optional member stays absent through the round trip.
std::shared_ptr<RepresentativeType05> FilledRepresentative() {
  auto rep = std::make_shared<RepresentativeType05>();
  rep->IdentificationNumber("IT12345678901");
  rep->Status("2");
  auto contact = std::make_shared<ContactPersonType05>();
  contact->Name_("Anna Rossi");
  contact->PhoneNumber("0039 06 1234");
  rep->ContactPerson(contact);
  return rep;
}

std::shared_ptr<CustomsOfficclaredType04> FilledTransitOffice() {
  auto office = std::make_shared<CustomsOfficclaredType04>();
  office->SequenceNumber(IntegerValue::Parse("3"));
  office->ReferenceNumber("AT000100");
  office->ArrivalDateAndTimeEstimated(DateTimeValue::ParseDateTime("2026-03-02T12:00:00"));
  return office;
}

// Builds an authorisation whose type and reference number both pass their patterns, so it can be
// written on its own.
std::shared_ptr<AuthorisationType03> FilledAuthorisation() {
  auto auth = std::make_shared<AuthorisationType03>();
  auth->SequenceNumber(IntegerValue::Parse("1"));
  auth->Type_("C521");
  auth->ReferenceNumber("DE/ACR/2026/0001");
  return auth;
}

}  // namespace

// ------------------------------------------------------------------ annotation classes

TEST(AnnotationClasses, CodeListTypeHasADefaultThatCannotBeRemoved) {
  // The helper from OptionalChecks.hpp checks the new list. Turning the type flag on afterwards
  // still gives "technical", so the flag cannot leave the type without its default.
  CodeList list;
  test::ExpectNewCodeListWithDefaultedType(list);
  list.IsValidType(true);
  EXPECT_EQ(list.Type_(), "technical");

  // The setter keeps the leading and trailing spaces and leaves the type valid, so no whitespace
  // normalisation is applied on set.
  list.Type_(" business ");
  EXPECT_EQ(list.Type_(), " business ");  // rule 1 keeps the text as given
  EXPECT_TRUE(list.IsValidType());
  // An empty name is still written, as name="". The compact output shows the prefix ns bound to
  // the namespace, with no line breaks.
  list.Name_("");
  EXPECT_EQ(list.ToXml(false, xmlbind::OutputFormatting_Compact),
            "<ns:codeList xmlns:ns=\"http://ncts.dgtaxud.ec\" name=\"\" type=\" business \"/>");

  // An absent "type" attribute reads back as the default.
  auto loaded = std::dynamic_pointer_cast<CodeList>(
      GetClassFactory()->FromXml("<p:codeList xmlns:p=\"http://ncts.dgtaxud.ec\" name=\"CL190\"/>"));
  // The input binds the namespace to the prefix p rather than ns, and the reader accepts it. The
  // missing type attribute comes back as the default "technical".
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Name_(), "CL190");
  EXPECT_EQ(loaded->Type_(), "technical");
}

// Each of the three classes has one text attribute with no pattern. A 5000-character name followed
// by two spaces and a tab is kept whole: 5000 + 3 = 5003.
TEST(AnnotationClasses, OneUncheckedTextAttributeEach) {
  Condition condition;
  Description description;
  Rule rule;
  EXPECT_EQ(condition.ElementName(), "condition");
  EXPECT_EQ(description.ElementName(), "description");
  EXPECT_EQ(rule.ElementName(), "rule");
  EXPECT_EQ(condition.Name_(), "");
  EXPECT_EQ(description.value(), "");
  EXPECT_EQ(rule.Name_(), "");
  // The length of 5003 confirms that trailing whitespace is neither trimmed nor refused.
  rule.Name_(std::string(5000, 'r') + "  \t");
  EXPECT_EQ(rule.Name_().size(), 5003u);

  // The entry names the property "Value"; the member it reaches is value.
  xmlbind::Dispatchable& d = description;
  // A property put through the Dispatchable interface looks the entry up by the name "Value" and
  // passes the text as a std::string. The result lands in the value member, and the class info's
  // entry 1 carries that property name.
  d.Invoke("Value", xmlbind::InvokeKind_PropertyPut, {std::string("C0001")});
  EXPECT_EQ(description.value(), "C0001");
  EXPECT_EQ(description.ClassInfo().EntryAt(1).property, "Value");

  // The dynamic casts prove which class each numeric id creates in the factory: 12, 15, 32 and 50
  // give CodeList, Condition, Description and Rule.
  auto& f = *GetClassFactory();
  EXPECT_NE(std::dynamic_pointer_cast<CodeList>(f.CreateClass(12)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Condition>(f.CreateClass(15)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Description>(f.CreateClass(32)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Rule>(f.CreateClass(50)), nullptr);

  // Each reads back on its own through the factory.
  condition.Name_("C0123 & <x>");
  // A name with an ampersand and angle brackets reads back unchanged. Writing the loaded object
  // again gives the same text, so escaping on write and unescaping on read cancel out.
  auto back = std::dynamic_pointer_cast<Condition>(f.FromXml(condition.ToXml()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name_(), "C0123 & <x>");
  EXPECT_EQ(back->ToXml(), condition.ToXml());
}

// ------------------------------------------------------------------ root

TEST(Root, NewDeclarationOwnsItsSkeleton) {
  // A new root creates its own mandatory children and its four collections. Its text members start
  // empty and its optional members start absent.
  CC015C root;
  EXPECT_EQ(root.ElementName(), "CC015C");
  EXPECT_EQ(root.MessageType(), MessageTypes_CC004C);
  EXPECT_EQ(root.PreparationDateAndTime()->Lexical(), "1900-01-01T00:00:00");
  EXPECT_EQ(root.MessageSender(), "");  // its pattern would refuse it on a Let
  EXPECT_EQ(root.MessageRecipient(), "");
  EXPECT_EQ(root.MessageIdentification(), "");
  // PhaseID and correlationIdentifier start with their flags off. The optional Representative
  // child starts as a null pointer rather than an empty object.
  EXPECT_FALSE(root.IsValidPhaseID());
  EXPECT_FALSE(root.IsValidCorrelationIdentifier());
  EXPECT_EQ(root.Representative(), nullptr);

  // Each mandatory child exists from construction and already carries the element name of its
  // place in the root.
  EXPECT_EQ(root.TransitOperation()->ElementName(), "TransitOperation");
  EXPECT_EQ(root.CustomsOfficeOfDeparture()->ElementName(), "CustomsOfficeOfDeparture");
  EXPECT_EQ(root.CustomsOfficeOfDestinationDeclared()->ElementName(), "CustomsOfficeOfDestinationDeclared");
  EXPECT_EQ(root.HolderOfTheTransitProcedure()->ElementName(), "HolderOfTheTransitProcedure");
  EXPECT_EQ(root.Consignment()->ElementName(), "Consignment");

  struct Col {
    std::shared_ptr<xmlbind::CollectionObject> col;
    const char* name;
    int32_t min, max;
  };
  // Each row checks that the collection exists, its element name, an empty namespace, its limits
  // and that it starts empty.
  for (const Col& c : {Col{root.Authorisation(), "Authorisation", 0, 9},
                       Col{root.CustomsOfficeOfTransitDeclared(), "CustomsOfficeOfTransitDeclared", 0, 9},
                       Col{root.CustomsOfficeOfExitForTransitDeclared(), "CustomsOfficeOfExitForTransitDeclared", 0, 9},
                       Col{root.Guarantee(), "Guarantee", 1, 9}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.col, nullptr);
    EXPECT_EQ(c.col->ElementName(), c.name);
    EXPECT_EQ(c.col->ElementNamespace(), "");
    EXPECT_EQ(c.col->MinOccurs(), c.min);
    EXPECT_EQ(c.col->MaxOccurs(), c.max);
    EXPECT_EQ(c.col->Count(), 0);
  }
  // Each declaration has its own parts.
  CC015C other;
  // Distinct pointers show that each root creates its own children and collections, and does not
  // share static instances.
  EXPECT_NE(other.TransitOperation(), root.TransitOperation());
  EXPECT_NE(other.Guarantee(), root.Guarantee());
}

TEST(Root, PhaseIdAttributeAndCorrelationIdentifier) {
  CC015C root;
  // Reading the attribute while its flag is off throws; the source names the class and property.
  ExpectError([&] { root.PhaseID(); }, 8, "CC015C.PhaseID", "The Property PhaseID is not valid. Set PhaseIDValid = true");
  root.PhaseID(PhaseIDtype_NCTS5FullStop0);
  EXPECT_TRUE(root.IsValidPhaseID());
  EXPECT_EQ(root.PhaseID(), PhaseIDtype_NCTS5FullStop0);
  root.IsValidPhaseID(true);  // same value: nothing happens
  EXPECT_EQ(root.PhaseID(), PhaseIDtype_NCTS5FullStop0);
  root.IsValidPhaseID(false);
  test::CatchError([&] { root.PhaseID(); }, 8);
  root.IsValidPhaseID(true);
  EXPECT_EQ(root.PhaseID(), PhaseIDtype_NCTS5FullStop1);

  // Setting the identifier turns its flag on. The description spells the property
  // correlationIdentifier, in its element spelling.
  ExpectError([&] { root.CorrelationIdentifier(); }, 7, "CC015C.CorrelationIdentifier",
              "The Property correlationIdentifier is not valid. Set correlationIdentifierValid = true");
  root.CorrelationIdentifier("CORR-1");
  EXPECT_TRUE(root.IsValidCorrelationIdentifier());
  root.IsValidCorrelationIdentifier(false);
  root.IsValidCorrelationIdentifier(true);
  EXPECT_EQ(root.CorrelationIdentifier(), "");

  // The sender pattern allows 1 to 35 characters. For 35 the set succeeds; 36 and the empty text
  // throw PatternMismatch, and the 35-character value stays.
  root.MessageSender(std::string(35, 's'));
  test::CatchError([&] { root.MessageSender(std::string(36, 's')); }, xmlbind::errc::PatternMismatch);
  test::CatchError([&] { root.MessageSender(""); }, xmlbind::errc::PatternMismatch);
  EXPECT_EQ(root.MessageSender(), std::string(35, 's'));
}

// The enum setters store any integer, even one outside the code list. The refusal comes only when
// the value is converted to text during ToXml.
TEST(Root, CodesOutsideTheirListsAreStoredAndRefusedWhenWritten) {
  CC015C root;
  root.MessageType(static_cast<MessageTypes>(91));
  EXPECT_EQ(root.MessageType(), 91);
  // The conversion throws number 9 from MessageTypesToString, and the message carries the raw
  // value 91 in brackets.
  ExpectError([&] { root.ToXml(); }, 9, "MessageTypesToString",
              "Unknown enumeration value for Belmirox.MessageTypes [91]");

  CC015C phase;
  // Setting an out-of-range PhaseID still turns its flag on. Writing then fails in
  // PhaseIDtypeToString in the same way.
  phase.PhaseID(static_cast<PhaseIDtype>(2));
  EXPECT_TRUE(phase.IsValidPhaseID());
  ExpectError([&] { phase.ToXml(); }, 9, "PhaseIDtypeToString", "Unknown enumeration value for Belmirox.PhaseIDtype [2]");
}

// AddNew does not enforce MaxOccurs. Ten authorisations are accepted, and the limit of 9 is
// enforced only by CheckItemCount when writing.
TEST(Root, OccurrencesOfItsCollectionsAreCheckedOnlyWhenWritten) {
  CC015C root;
  for (int i = 0; i < 10; ++i) root.Authorisation()->AddNew();
  EXPECT_EQ(root.Authorisation()->Count(), 10);
  ExpectError([&] { root.ToXml(); }, xmlbind::errc::ItemCount, "CheckItemCount",
              "The collection Authorisation holds 10 items; it must hold 0 to 9");
  // Items are numbered from 1, so Remove(10) takes out the last of the ten. Authorisation then
  // holds 9 and passes, so the next failure is Guarantee with 0 items against its minimum of 1.
  root.Authorisation()->Remove(10);
  ExpectError([&] { root.ToXml(); }, xmlbind::errc::ItemCount, "CheckItemCount",
              "The collection Guarantee holds 0 items; it must hold 1 to 9");
}

// An object made through the factory starts with its type's element name. Assigning it to the root
// renames it to "Representative", and assigning null removes this optional child.
TEST(Root, ChildrenTakeTheNamesOfTheirPlaces) {
  CC015C root;
  auto rep = std::dynamic_pointer_cast<RepresentativeType05>(GetClassFactory()->CreateClass(ClsName_RepresentativeType05));
  EXPECT_EQ(rep->ElementName(), "RepresentativeType05");
  root.Representative(rep);
  EXPECT_EQ(root.Representative(), rep);
  EXPECT_EQ(rep->ElementName(), "Representative");
  root.Representative(nullptr);
  EXPECT_EQ(root.Representative(), nullptr);

  // A mandatory child is replaced, never removed.
  auto op = std::make_shared<TransitOperationType06>();
  // A replacement mandatory child takes the place's name, and the root holds the caller's object
  // itself.
  root.TransitOperation(op);
  EXPECT_EQ(root.TransitOperation(), op);
  EXPECT_EQ(op->ElementName(), "TransitOperation");
  ExpectError([&] { root.TransitOperation(nullptr); }, xmlbind::errc::MandatoryChild, "CheckMandatoryChild", "", true);
  ExpectError([&] { root.HolderOfTheTransitProcedure(nullptr); }, xmlbind::errc::MandatoryChild, "CheckMandatoryChild",
              "", true);
  EXPECT_EQ(root.TransitOperation(), op);
  // The destination office uses the Type01 class, and it is renamed to its place like the other
  // children.
  auto office = std::make_shared<CustomsOfficclaredType01>();
  root.CustomsOfficeOfDestinationDeclared(office);
  EXPECT_EQ(office->ElementName(), "CustomsOfficeOfDestinationDeclared");

  // The holder's parts are renamed by their places too, and one contact person
  // in two places carries the last place's name.
  auto holder = std::make_shared<HolderOfTheTcedureType14>();
  // Before placement the holder's element name is HolderOfTheTransitProcedureType14, which differs
  // from its class name.
  EXPECT_EQ(holder->ElementName(), "HolderOfTheTransitProcedureType14");
  root.HolderOfTheTransitProcedure(holder);
  EXPECT_EQ(holder->ElementName(), "HolderOfTheTransitProcedure");
  auto address = std::make_shared<AddressType17>();
  holder->Address(address);
  EXPECT_EQ(address->ElementName(), "Address");
  auto contact = std::make_shared<ContactPersonType05>();
  holder->ContactPerson(contact);
  EXPECT_EQ(contact->ElementName(), "ContactPerson");
  // The same contact-person object is given to the holder and to a separate representative.
  RepresentativeType05 representative;
  representative.ContactPerson(contact);
  // Both owners return the same pointer, so assigning a child stores the shared object and does
  // not copy it.
  EXPECT_EQ(representative.ContactPerson(), holder->ContactPerson());
  // After both optional children are removed the holder writes as one self-closed element. It
  // still carries the name it took from its place in the root.
  holder->Address(nullptr);
  holder->ContactPerson(nullptr);
  EXPECT_EQ(holder->ToXml(false, xmlbind::OutputFormatting_Compact),
            "<ns:HolderOfTheTransitProcedure xmlns:ns=\"http://ncts.dgtaxud.ec\"/>");
}

// ------------------------------------------------------------------ absent items and defaults

TEST(HeaderClasses, NewObjectsHoldUncheckedDefaultsAndAbsentItems) {
  // New header objects hold empty texts, Flag_0 for flags, and "0" for sequence numbers. None of
  // these defaults is checked against its pattern or bounds.
  TransitOperationType06 op;
  EXPECT_EQ(op.LRN(), "");
  EXPECT_EQ(op.Security(), "");
  EXPECT_EQ(op.ReducedDatasetIndicator(), Flag_0);
  EXPECT_EQ(op.BindingItinerary(), Flag_0);
  AuthorisationType03 auth;
  EXPECT_EQ(auth.SequenceNumber()->Lexical(), "0");  // below its own minimum
  CustomsOfficclaredType02 exit;
  EXPECT_EQ(exit.SequenceNumber()->Lexical(), "0");
  EXPECT_EQ(exit.ReferenceNumber(), "");
  GuaranteeType02 guarantee;
  EXPECT_EQ(guarantee.SequenceNumber()->Lexical(), "0");
  EXPECT_EQ(guarantee.GuaranteeType(), "");
  EXPECT_EQ(guarantee.GuaranteeReference()->ElementName(), "GuaranteeReference");
  EXPECT_EQ(guarantee.GuaranteeReference()->MaxOccurs(), 99);
  RepresentativeType05 rep;
  EXPECT_EQ(rep.Status(), "");
  EXPECT_EQ(rep.ContactPerson(), nullptr);
  AddressType17 address;
  EXPECT_EQ(address.Country(), "");
  HolderOfTheTcedureType14 holder;
  EXPECT_EQ(holder.Address(), nullptr);
  // The holder's name starts absent, so reading it throws, like the other entries of the absent
  // table below.
  EXPECT_FALSE(holder.IsValidName());

  GuaranteeReferenceType03 ref;
  ContactPersonType05 contact;
  CustomsOfficclaredType04 transit;
  // One row per optional member: a call that reads it while absent, plus the expected error source
  // and description.
  struct Absent {
    std::function<void()> get;
    const char* source;
    const char* description;
  };
  // The descriptions use each member's element spelling: AddressType17.Postcode reports
  // "postcode". Name_ and Currency_ keep their trailing underscore in both places.
  const Absent absent[] = {
      {[&] { op.TIRCarnetNumber(); }, "TransitOperationType06.TIRCarnetNumber",
       "The Property TIRCarnetNumber is not valid. Set TIRCarnetNumberValid = true"},
      {[&] { op.PresentationOfTheGoodsDateAndTime(); }, "TransitOperationType06.PresentationOfTheGoodsDateAndTime",
       "The Property presentationOfTheGoodsDateAndTime is not valid. Set presentationOfTheGoodsDateAndTimeValid = true"},
      {[&] { op.SpecificCircumstanceIndicator(); }, "TransitOperationType06.SpecificCircumstanceIndicator",
       "The Property specificCircumstanceIndicator is not valid. Set specificCircumstanceIndicatorValid = true"},
      {[&] { op.CommunicationLanguageAtDeparture(); }, "TransitOperationType06.CommunicationLanguageAtDeparture",
       "The Property communicationLanguageAtDeparture is not valid. Set communicationLanguageAtDepartureValid = true"},
      {[&] { op.LimitDate(); }, "TransitOperationType06.LimitDate",
       "The Property limitDate is not valid. Set limitDateValid = true"},
      {[&] { transit.ArrivalDateAndTimeEstimated(); }, "CustomsOfficclaredType04.ArrivalDateAndTimeEstimated",
       "The Property arrivalDateAndTimeEstimated is not valid. Set arrivalDateAndTimeEstimatedValid = true"},
      {[&] { holder.IdentificationNumber(); }, "HolderOfTheTcedureType14.IdentificationNumber",
       "The Property identificationNumber is not valid. Set identificationNumberValid = true"},
      {[&] { holder.TIRHolderIdentificationNumber(); }, "HolderOfTheTcedureType14.TIRHolderIdentificationNumber",
       "The Property TIRHolderIdentificationNumber is not valid. Set TIRHolderIdentificationNumberValid = true"},
      {[&] { holder.Name_(); }, "HolderOfTheTcedureType14.Name_", "The Property Name_ is not valid. Set Name_Valid = true"},
      {[&] { address.Postcode(); }, "AddressType17.Postcode", "The Property postcode is not valid. Set postcodeValid = true"},
      {[&] { contact.EMailAddress(); }, "ContactPersonType05.EMailAddress",
       "The Property eMailAddress is not valid. Set eMailAddressValid = true"},
      {[&] { guarantee.OtherGuaranteeReference(); }, "GuaranteeType02.OtherGuaranteeReference",
       "The Property otherGuaranteeReference is not valid. Set otherGuaranteeReferenceValid = true"},
      {[&] { ref.GRN(); }, "GuaranteeReferenceType03.GRN", "The Property GRN is not valid. Set GRNValid = true"},
      {[&] { ref.AccessCode(); }, "GuaranteeReferenceType03.AccessCode",
       "The Property accessCode is not valid. Set accessCodeValid = true"},
      {[&] { ref.AmountToBeCovered(); }, "GuaranteeReferenceType03.AmountToBeCovered",
       "The Property amountToBeCovered is not valid. Set amountToBeCoveredValid = true"},
      {[&] { ref.Currency_(); }, "GuaranteeReferenceType03.Currency_",
       "The Property Currency_ is not valid. Set Currency_Valid = true"},
  };
  // Each read of an absent member throws number 7 with the row's source and description;
  // SCOPED_TRACE names the failing row.
  for (const Absent& a : absent) {
    SCOPED_TRACE(a.source);
    ExpectError(a.get, 7, a.source, a.description);
  }
}

// Turning a flag on creates a default member instead of reusing an earlier one.
TEST(HeaderClasses, ValidityFlagsResetTheirMembers) {
  TransitOperationType06 op;
  op.IsValidLimitDate(true);
  auto date = op.LimitDate();
  EXPECT_EQ(date->Lexical(), "1900-01-01");
  EXPECT_EQ(date->ValueKind(), xmlbind::DateTimeKind_Date);
  // Switching the flag off makes the getter throw 7 again.
  op.IsValidLimitDate(false);
  test::CatchError([&] { op.LimitDate(); }, 7);
  op.IsValidLimitDate(true);
  EXPECT_NE(op.LimitDate(), date);  // a new object; the one handed out earlier is no longer the member
  op.IsValidPresentationOfTheGoodsDateAndTime(true);
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime()->Lexical(), "1900-01-01T00:00:00");

  GuaranteeReferenceType03 ref;
  // An amount switched on reads "0". After setting "10", switching off and on returns "0", so the
  // set value is discarded.
  ref.IsValidAmountToBeCovered(true);
  EXPECT_EQ(ref.AmountToBeCovered()->Lexical(), "0");
  ref.AmountToBeCovered(DecimalValue::Parse("10"));
  ref.IsValidAmountToBeCovered(false);
  ref.IsValidAmountToBeCovered(true);
  EXPECT_EQ(ref.AmountToBeCovered()->Lexical(), "0");

  // Setting the name turns its flag on without a separate call.
  HolderOfTheTcedureType14 holder;
  holder.Name_("Holder");
  EXPECT_TRUE(holder.IsValidName());
  holder.IsValidName(false);
  // Reading the name after its flag is turned off throws 7 with the holder's source.
  ExpectError([&] { holder.Name_(); }, 7, "HolderOfTheTcedureType14.Name_", "", true);
  holder.IsValidName(true);
  EXPECT_EQ(holder.Name_(), "");  // present, though its pattern refuses the empty text
}

TEST(HeaderClasses, ValueObjects) {
  // A number is shared with the caller and can then change unchecked.
  AuthorisationType03 auth;
  // The integer setter stores the caller's pointer, as the equality on the next line shows.
  auto number = IntegerValue::Parse("5");
  auth.SequenceNumber(number);
  EXPECT_EQ(auth.SequenceNumber(), number);
  number->Assign("0");
  EXPECT_EQ(auth.SequenceNumber()->Lexical(), "0");

  // A date is copied into the held object; the caller's object stays the caller's.
  TransitOperationType06 op;
  // For dates the setter copies the value into its own object, so the held pointer differs from
  // the one given.
  auto given = DateTimeValue::ParseDateTime("2026-03-01T08:30:00");
  op.PresentationOfTheGoodsDateAndTime(given);
  EXPECT_TRUE(op.IsValidPresentationOfTheGoodsDateAndTime());
  auto held = op.PresentationOfTheGoodsDateAndTime();
  EXPECT_NE(held, given);
  given->Assign("2027-01-01T00:00:00", xmlbind::DateTimeKind_DateTime);
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime()->Lexical(), "2026-03-01T08:30:00");
  held->Assign("2028-01-01T00:00:00", xmlbind::DateTimeKind_DateTime);  // the held object is the member
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime()->Lexical(), "2028-01-01T00:00:00");

  CustomsOfficclaredType04 office;
  office.ArrivalDateAndTimeEstimated(DateTimeValue::ParseDateTime("2026-03-02T12:00:00"));
  EXPECT_TRUE(office.IsValidArrivalDateAndTimeEstimated());
  EXPECT_EQ(office.ArrivalDateAndTimeEstimated()->ValueKind(), xmlbind::DateTimeKind_DateTime);
}

// ------------------------------------------------------------------ checks on set

struct FacetCase {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* what;
  std::function<void()> set;
  int32_t number;  // 0: accepted
};

// Each case sets one value on objects shared by all cases, and states whether the set succeeds or
// which error number it throws.
TEST(HeaderClasses, ChecksOnSetFollowEachEntry) {
  CC015C root;
  TransitOperationType06 op;
  AuthorisationType03 auth;
  CustomsOfficartureType03 departure;
  CustomsOfficclaredType04 transit;
  HolderOfTheTcedureType14 holder;
  AddressType17 address;
  ContactPersonType05 contact;
  RepresentativeType05 rep;
  GuaranteeType02 guarantee;
  GuaranteeReferenceType03 ref;
  // The no-break space used to check that the patterns treat it as a space at the start or end of
  // a text.
  const std::string nbsp = "\xC2\xA0";
  // Short names for the three error numbers the cases expect: pattern, length facet and bound
  // facet.
  const int P = xmlbind::errc::PatternMismatch, L = xmlbind::errc::LengthFacet, B = xmlbind::errc::BoundFacet;
  auto integer = [](const char* s) { return IntegerValue::Parse(s); };
  // Length is checked before the pattern. A 12-character carnet, 2 letters and 10 digits, fails
  // the pattern, while 13 fails the length. The e-mail cases total 248 + 8 = 256 (accepted) and
  // 249 + 8 = 257 (refused). For numbers, -1 fails the bounds, while +5 and 007 pass them and then
  // fail the pattern. An LRN of 22 two-byte letters, 44 bytes, is accepted while 23 ASCII letters
  // are not, so the length facet counts characters, not bytes.
  std::vector<FacetCase> cases = {
      // ".{1,35}": any characters but a line break
      {"sender of 35", [&] { root.MessageSender(std::string(35, ' ')); }, 0},
      {"sender of 36", [&] { root.MessageSender(std::string(36, 'x')); }, P},
      {"sender with line break", [&] { root.MessageSender("a\nb"); }, P},
      {"correlation empty", [&] { root.CorrelationIdentifier(""); }, P},
      // "\P{Z}(.*\P{Z})?" with a maximum length
      {"LRN of 22", [&] { op.LRN(std::string(22, 'L')); }, 0},
      {"LRN of 23", [&] { op.LRN(std::string(23, 'L')); }, L},
      {"LRN of one character", [&] { op.LRN("L"); }, 0},
      {"LRN empty", [&] { op.LRN(""); }, P},
      {"LRN with leading space", [&] { op.LRN(" LRN"); }, P},
      {"LRN with trailing no-break space", [&] { op.LRN("LRN" + nbsp); }, P},
      {"LRN with inner space", [&] { op.LRN("L R N"); }, 0},
      {"LRN with line break", [&] { op.LRN("L\nN"); }, P},
      {"LRN of 22 non-ASCII letters", [&] { std::string s; for (int i = 0; i < 22; ++i) s += "\xC3\xA9"; op.LRN(s); }, 0},
      {"authorisation reference of 35", [&] { auth.ReferenceNumber(std::string(35, 'R')); }, 0},
      {"authorisation reference of 36", [&] { auth.ReferenceNumber(std::string(36, 'R')); }, L},
      {"authorisation reference ending in space", [&] { auth.ReferenceNumber("REF "); }, P},
      {"holder identification of 17", [&] { holder.IdentificationNumber(std::string(17, 'I')); }, 0},
      {"holder identification of 18", [&] { holder.IdentificationNumber(std::string(18, 'I')); }, L},
      {"TIR holder of 18", [&] { holder.TIRHolderIdentificationNumber(std::string(18, 'T')); }, L},
      {"holder name of 70", [&] { holder.Name_(std::string(70, 'n')); }, 0},
      {"holder name of 71", [&] { holder.Name_(std::string(71, 'n')); }, L},
      {"street of 71", [&] { address.StreetAndNumber(std::string(71, 's')); }, L},
      {"city of 35", [&] { address.City(std::string(35, 'c')); }, 0},
      {"city of 36", [&] { address.City(std::string(36, 'c')); }, L},
      {"postcode of 17", [&] { address.Postcode(std::string(17, '1')); }, 0},
      {"postcode of 18", [&] { address.Postcode(std::string(18, '1')); }, L},
      {"contact name of 71", [&] { contact.Name_(std::string(71, 'n')); }, L},
      {"representative identification of 17", [&] { rep.IdentificationNumber(std::string(17, 'R')); }, 0},
      {"representative identification of 18", [&] { rep.IdentificationNumber(std::string(18, 'R')); }, L},
      {"other guarantee reference of 35", [&] { guarantee.OtherGuaranteeReference(std::string(35, 'o')); }, 0},
      {"other guarantee reference of 36", [&] { guarantee.OtherGuaranteeReference(std::string(36, 'o')); }, L},
      // Fixed-width and class patterns
      {"declaration type of 5", [&] { op.DeclarationType("T2SMX"); }, 0},
      {"declaration type of 6", [&] { op.DeclarationType("T2SMXX"); }, P},
      {"declaration type empty", [&] { op.DeclarationType(""); }, P},
      {"additional declaration type small letter", [&] { op.AdditionalDeclarationType("d"); }, 0},
      {"additional declaration type digit", [&] { op.AdditionalDeclarationType("1"); }, P},
      {"additional declaration type two letters", [&] { op.AdditionalDeclarationType("AD"); }, P},
      {"security digit", [&] { op.Security("3"); }, 0},
      {"security letter", [&] { op.Security("S"); }, P},
      {"security two digits", [&] { op.Security("12"); }, P},
      {"circumstance of 3", [&] { op.SpecificCircumstanceIndicator("A 1"); }, 0},
      {"circumstance of 2", [&] { op.SpecificCircumstanceIndicator("A2"); }, P},
      {"circumstance of 4", [&] { op.SpecificCircumstanceIndicator("A201"); }, P},
      {"language small letters", [&] { op.CommunicationLanguageAtDeparture("fr"); }, 0},
      {"language of 3", [&] { op.CommunicationLanguageAtDeparture("fra"); }, L},
      {"language of 1", [&] { op.CommunicationLanguageAtDeparture("f"); }, L},
      {"language with digit", [&] { op.CommunicationLanguageAtDeparture("f1"); }, P},
      {"authorisation type of 4", [&] { auth.Type_("C521"); }, 0},
      {"authorisation type of 5", [&] { auth.Type_("C5210"); }, P},
      {"authorisation type empty", [&] { auth.Type_(""); }, P},
      {"status digit", [&] { rep.Status("3"); }, 0},
      {"status letter", [&] { rep.Status("A"); }, P},
      {"status two digits", [&] { rep.Status("22"); }, P},
      {"phone of 35", [&] { contact.PhoneNumber(std::string(35, '1')); }, 0},
      {"phone of 36", [&] { contact.PhoneNumber(std::string(36, '1')); }, P},
      {"phone empty", [&] { contact.PhoneNumber(""); }, P},
      {"currency small letters", [&] { ref.Currency_("chf"); }, 0},
      {"currency of 2", [&] { ref.Currency_("CH"); }, P},
      {"currency of 4", [&] { ref.Currency_("CHFX"); }, P},
      {"currency digits", [&] { ref.Currency_("123"); }, P},
      // Patterns with a length facet: the length is checked first
      {"office reference", [&] { departure.ReferenceNumber("DE004058"); }, 0},
      {"office reference all letters", [&] { transit.ReferenceNumber("ATABCDEF"); }, 0},
      {"office reference of 7", [&] { departure.ReferenceNumber("DE00405"); }, L},
      {"office reference of 9", [&] { departure.ReferenceNumber("DE0040580"); }, L},
      {"office reference small letters", [&] { departure.ReferenceNumber("de004058"); }, P},
      {"office reference digit in front", [&] { transit.ReferenceNumber("1E004058"); }, P},
      {"country", [&] { address.Country("DE"); }, 0},
      {"country small letters", [&] { address.Country("de"); }, P},
      {"country of 1", [&] { address.Country("D"); }, L},
      {"country of 3", [&] { address.Country("DEU"); }, L},
      {"guarantee type letter", [&] { guarantee.GuaranteeType("R"); }, 0},
      {"guarantee type digit", [&] { guarantee.GuaranteeType("9"); }, 0},
      {"guarantee type small letter", [&] { guarantee.GuaranteeType("r"); }, P},
      {"guarantee type of 2", [&] { guarantee.GuaranteeType("R1"); }, L},
      {"guarantee type empty", [&] { guarantee.GuaranteeType(""); }, L},
      {"access code", [&] { ref.AccessCode("AB12"); }, 0},
      {"access code of 3", [&] { ref.AccessCode("AB1"); }, L},
      {"access code of 5", [&] { ref.AccessCode("AB123"); }, L},
      {"access code starting with space", [&] { ref.AccessCode(" AB1"); }, P},
      {"access code ending with no-break space", [&] { ref.AccessCode("AB1" + nbsp); }, P},
      // The TIR carnet: 1 to 25000000 without leading zero, or two letters with an X and 8 or 9 digits
      {"TIR carnet 1", [&] { op.TIRCarnetNumber("1"); }, 0},
      {"TIR carnet 1234567", [&] { op.TIRCarnetNumber("1234567"); }, 0},
      {"TIR carnet 24999999", [&] { op.TIRCarnetNumber("24999999"); }, 0},
      {"TIR carnet 25000000", [&] { op.TIRCarnetNumber("25000000"); }, 0},
      {"TIR carnet 25000001", [&] { op.TIRCarnetNumber("25000001"); }, P},
      {"TIR carnet 30000000", [&] { op.TIRCarnetNumber("30000000"); }, P},
      {"TIR carnet 0", [&] { op.TIRCarnetNumber("0"); }, P},
      {"TIR carnet leading zero", [&] { op.TIRCarnetNumber("0123"); }, P},
      {"TIR carnet XA and 8 digits", [&] { op.TIRCarnetNumber("XA25123456"); }, 0},
      {"TIR carnet AX and 9 digits", [&] { op.TIRCarnetNumber("AX999123456"); }, 0},
      {"TIR carnet XX 24", [&] { op.TIRCarnetNumber("XX24123456"); }, P},
      {"TIR carnet without X", [&] { op.TIRCarnetNumber("AB25123456"); }, P},
      {"TIR carnet small x", [&] { op.TIRCarnetNumber("xA25123456"); }, P},
      {"TIR carnet of 12", [&] { op.TIRCarnetNumber("XA9991234567"); }, P},
      {"TIR carnet of 13", [&] { op.TIRCarnetNumber("XA99912345678"); }, L},
      {"TIR carnet empty", [&] { op.TIRCarnetNumber(""); }, L},
      // GRN: 17 characters, or 24 with the optional tail
      {"GRN of 17", [&] { ref.GRN("24DEABC1234567890"); }, 0},
      {"GRN of 24", [&] { ref.GRN("24DEABC1234567890A123456"); }, 0},
      {"GRN of 18", [&] { ref.GRN("24DEABC1234567890A"); }, P},
      {"GRN of 16", [&] { ref.GRN("24DEABC123456789"); }, P},
      {"GRN small letters", [&] { ref.GRN("24deABC1234567890"); }, P},
      {"GRN letter at the end", [&] { ref.GRN("24DEABC123456789X"); }, P},
      // E-mail
      {"e-mail", [&] { contact.EMailAddress("joerg@example.de"); }, 0},
      {"e-mail without at sign", [&] { contact.EMailAddress("joerg.example.de"); }, P},
      {"e-mail point right after at sign", [&] { contact.EMailAddress("joerg@.de"); }, P},
      {"e-mail without point after at sign", [&] { contact.EMailAddress("joerg.j@example"); }, P},
      {"e-mail of 256", [&] { contact.EMailAddress(std::string(248, 'a') + "@b.de.xx"); }, 0},
      {"e-mail of 257", [&] { contact.EMailAddress(std::string(249, 'a') + "@b.de.xx"); }, L},
      // Numbers: bounds before the pattern
      {"sequence 1", [&] { auth.SequenceNumber(integer("1")); }, 0},
      {"sequence 99999", [&] { transit.SequenceNumber(integer("99999")); }, 0},
      {"sequence 0", [&] { guarantee.SequenceNumber(integer("0")); }, B},
      {"sequence 100000", [&] { ref.SequenceNumber(integer("100000")); }, B},
      {"sequence -1", [&] { auth.SequenceNumber(integer("-1")); }, B},
      {"sequence +5", [&] { auth.SequenceNumber(integer("+5")); }, P},
      {"sequence 007", [&] { transit.SequenceNumber(integer("007")); }, P},
      {"amount 0", [&] { ref.AmountToBeCovered(DecimalValue::Parse("0")); }, 0},
      {"amount with fraction", [&] { ref.AmountToBeCovered(DecimalValue::Parse("99999999999999999999.99")); }, 0},
      {"amount negative", [&] { ref.AmountToBeCovered(DecimalValue::Parse("-1")); }, P},
      {"amount leading zero", [&] { ref.AmountToBeCovered(DecimalValue::Parse("01.5")); }, P},
      {"amount ending in point", [&] { ref.AmountToBeCovered(DecimalValue::Parse("1.")); }, P},
      // Dates and date-times: their lexical forms against the patterns
      {"limit date", [&] { op.LimitDate(DateTimeValue::ParseDate("2026-12-31")); }, 0},
      {"limit date with zone", [&] { op.LimitDate(DateTimeValue::ParseDate("2026-12-31Z")); }, P},
      {"limit date given a date-time", [&] { op.LimitDate(DateTimeValue::ParseDateTime("2026-12-31T00:00:00")); }, P},
      {"preparation date-time", [&] { root.PreparationDateAndTime(DateTimeValue::ParseDateTime("2026-03-01T10:00:00")); }, 0},
      {"preparation date-time with zone", [&] { root.PreparationDateAndTime(DateTimeValue::ParseDateTime("2026-03-01T10:00:00+01:00")); }, P},
      {"presentation with fraction", [&] { op.PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDateTime("2026-03-01T10:00:00.5")); }, P},
      {"arrival given a date", [&] { transit.ArrivalDateAndTimeEstimated(DateTimeValue::ParseDate("2026-03-01")); }, P},
  };
  // The cases run in list order. Each one checks only whether its set call throws, and with which
  // number.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.number == 0) {
      EXPECT_NO_THROW(c.set());
    } else {
      // CatchError checks only the error number, unlike ExpectError, which also checks the source
      // and description.
      test::CatchError(c.set, c.number);
    }
  }
}

// A refused value leaves both the previous value and the validity flag as they were.
TEST(HeaderClasses, RefusedValuesLeaveValueAndFlag) {
  TransitOperationType06 op;
  op.LRN("LRN-1");
  // The LRN source names the class and setter, and the earlier "LRN-1" is kept.
  ExpectError([&] { op.LRN(std::string(23, 'x')); }, xmlbind::errc::LengthFacet, "TransitOperationType06.LRN", "",
              true);
  EXPECT_EQ(op.LRN(), "LRN-1");
  // A refused value for an absent member does not turn its flag on.
  test::CatchError([&] { op.TIRCarnetNumber("0"); }, xmlbind::errc::PatternMismatch);
  EXPECT_FALSE(op.IsValidTIRCarnetNumber());
  test::CatchError([&] { op.LimitDate(DateTimeValue::ParseDateTime("2026-01-01T00:00:00")); },
                   xmlbind::errc::PatternMismatch);
  EXPECT_FALSE(op.IsValidLimitDate());
  // A date refused in place of a date-time keeps the earlier date-time object's value.
  op.PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDateTime("2026-03-01T08:30:00"));
  test::CatchError([&] { op.PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDate("2026-03-02")); },
                   xmlbind::errc::PatternMismatch);
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime()->Lexical(), "2026-03-01T08:30:00");

  GuaranteeType02 guarantee;
  // The same object is kept after both a refused bound and a refused null, as the pointer
  // comparisons show.
  auto one = IntegerValue::Parse("1");
  guarantee.SequenceNumber(one);
  test::CatchError([&] { guarantee.SequenceNumber(IntegerValue::Parse("100000")); }, xmlbind::errc::BoundFacet);
  EXPECT_EQ(guarantee.SequenceNumber(), one);
  // Null is refused for the number with NullReference.
  ExpectError([&] { guarantee.SequenceNumber(nullptr); }, xmlbind::errc::NullReference,
              "GuaranteeType02.SequenceNumber", "", true);
  EXPECT_EQ(guarantee.SequenceNumber(), one);

  // The validity getter is IsValidCurrency, without the underscore of the Currency_ property. The
  // refused "EURO" leaves it false.
  GuaranteeReferenceType03 ref;
  test::CatchError([&] { ref.Currency_("EURO"); }, xmlbind::errc::PatternMismatch);
  EXPECT_FALSE(ref.IsValidCurrency());
  ref.GRN("24DEABC1234567890");
  // An 18-character GRN matches neither allowed form, 17 or 24 characters. The valid 17-character
  // value and its flag remain.
  test::CatchError([&] { ref.GRN("24DEABC1234567890A"); }, xmlbind::errc::PatternMismatch);
  EXPECT_EQ(ref.GRN(), "24DEABC1234567890");
  EXPECT_TRUE(ref.IsValidGRN());
}

// ------------------------------------------------------------------ collections

TEST(HeaderCollections, AddRenamesAndRaisesOneChangeEach) {
  // Add renames the guarantee to its place's name and raises one change event; AddNew names its
  // new item the same way.
  CC015C root;
  auto guarantees = root.Guarantee();
  int events = 0;
  guarantees->OnCollectionChange([&] { ++events; });
  auto g = std::make_shared<GuaranteeType02>();
  EXPECT_EQ(g->ElementName(), "GuaranteeType02");
  guarantees->Add(g);
  EXPECT_EQ(g->ElementName(), "Guarantee");
  EXPECT_EQ(events, 1);
  EXPECT_EQ(guarantees->AddNew()->ElementName(), "Guarantee");

  auto refs = g->GuaranteeReference();
  // The three items exist before the listener is attached. Clear therefore raises one event per
  // item it removes: 3.
  for (int i = 0; i < 3; ++i) refs->AddNew();
  int refEvents = 0;
  refs->OnCollectionChange([&] { ++refEvents; });
  refs->Clear();
  EXPECT_EQ(refEvents, 3);

  // Items are not compared with each other: equal sequence numbers are accepted.
  auto offices = root.CustomsOfficeOfTransitDeclared();
  // Add neither compares items nor checks the maximum. Ten offices, all with sequence number 3,
  // are accepted against a maximum of 9.
  for (int i = 0; i < 10; ++i) offices->Add(FilledTransitOffice());
  EXPECT_EQ(offices->Count(), 10);
  // Items are numbered from 1, so Item(10) is the last office added, already renamed to the
  // collection's name.
  EXPECT_EQ(offices->Item(10)->ElementName(), "CustomsOfficeOfTransitDeclared");
  EXPECT_EQ(root.CustomsOfficeOfExitForTransitDeclared()->AddNew()->ElementName(),
            "CustomsOfficeOfExitForTransitDeclared");
}

// The filled guarantee brings 2 references and 98 more are added: 2 + 98 = 100, one above the
// maximum of 99. The error states the actual count and the allowed range.
TEST(HeaderCollections, OccurrencesAreCheckedWhenWritten) {
  auto g = FilledGuarantee();
  for (int i = 0; i < 98; ++i) g->GuaranteeReference()->AddNew();
  EXPECT_EQ(g->GuaranteeReference()->Count(), 100);
  ExpectError([&] { g->ToXml(); }, xmlbind::errc::ItemCount, "CheckItemCount",
              "The collection GuaranteeReference holds 100 items; it must hold 0 to 99");
  g->GuaranteeReference()->Clear();
  EXPECT_NO_THROW(g->ToXml());  // no reference at all is within 0..99
}

// ------------------------------------------------------------------ documents

TEST(HeaderDocuments, EachClassRoundTripsThroughTextFileAndStream) {
  // Files written here go under a fresh scratch directory.
  test::ScratchDir scratch;
  struct Sample {
    const char* name;
    std::shared_ptr<xmlbind::ElementObject> object;
  };
  // One sample per header class that can be written on its own. Each is built by its helper, so
  // its values pass the checks.
  const Sample samples[] = {
      {"transit operation", FilledOperation()},   {"holder", FilledHolder()},
      {"representative", FilledRepresentative()}, {"guarantee", FilledGuarantee()},
      {"transit office", FilledTransitOffice()},  {"authorisation", FilledAuthorisation()},
  };
  auto& f = *GetClassFactory();
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    // The text from ToXml with its default arguments is the reference that every later reading is
    // compared with.
    const std::string text = s.object->ToXml();
    auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXml(text));
    ASSERT_NE(loaded, nullptr);
    // The loaded object has the sample's class id and element name, so the reader chose the class
    // from the element name.
    EXPECT_EQ(loaded->Meta().classId, s.object->Meta().classId);
    EXPECT_EQ(loaded->ElementName(), s.object->ElementName());
    EXPECT_EQ(loaded->ToXml(), text);

    const fs::path file = scratch.path() / (std::string(s.name) + ".xml");
    s.object->ToXmlFile(file.string());
    EXPECT_NE(test::ReadFile(file).find("\r\n"), std::string::npos);
    auto fromFile = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXmlFile(file.string()));
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->ToXml(), text);

    // The stream bytes are written to a file as they are and read back through FromXmlFile. The
    // reader must therefore recognise UTF-8 and UTF-16 documents alike.
    for (auto encoding : {xmlbind::OutputEncoding_UTF8, xmlbind::OutputEncoding_UTF16}) {
      std::vector<uint8_t> bytes = s.object->ToXmlStream(true, xmlbind::OutputFormatting_Indented, encoding);
      const fs::path streamed = scratch.path() / (std::string(s.name) + "-" + std::to_string(encoding) + ".xml");
      std::ofstream(streamed, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      auto back = std::dynamic_pointer_cast<xmlbind::ElementObject>(f.FromXmlFile(streamed.string()));
      ASSERT_NE(back, nullptr) << encoding;
      EXPECT_EQ(back->ToXml(), text) << encoding;
    }
  }
}

// Members are written in entry order under their element names, each on its own line indented by
// two spaces. Flags are written as 1 or 0, and the unplaced object keeps its type's element name.
TEST(HeaderDocuments, WrittenInEntryOrderWithTheirPlacesNames) {
  auto op = FilledOperation();
  EXPECT_EQ(op->ToXml(false),
            "<ns:TransitOperationType06 xmlns:ns=\"http://ncts.dgtaxud.ec\">\n"
            "  <LRN>LRN-2026-000042</LRN>\n"
            "  <declarationType>T1</declarationType>\n"
            "  <additionalDeclarationType>A</additionalDeclarationType>\n"
            "  <TIRCarnetNumber>XA25123456</TIRCarnetNumber>\n"
            "  <presentationOfTheGoodsDateAndTime>2026-03-01T08:30:00</presentationOfTheGoodsDateAndTime>\n"
            "  <security>0</security>\n"
            "  <reducedDatasetIndicator>1</reducedDatasetIndicator>\n"
            "  <specificCircumstanceIndicator>A20</specificCircumstanceIndicator>\n"
            "  <communicationLanguageAtDeparture>de</communicationLanguageAtDeparture>\n"
            "  <bindingItinerary>0</bindingItinerary>\n"
            "  <limitDate>2026-03-08</limitDate>\n"
            "</ns:TransitOperationType06>");

  // The amount is written as 12500.50, keeping the trailing zero of the text it was parsed from.
  auto g = FilledGuarantee();
  // Turning off the second reference's GRN flag drops that element, leaving only its sequence
  // number in the output.
  g->GuaranteeReference()->Item(2)->IsValidGRN(false);
  EXPECT_EQ(g->ToXml(false, xmlbind::OutputFormatting_Compact),
            "<ns:GuaranteeType02 xmlns:ns=\"http://ncts.dgtaxud.ec\"><sequenceNumber>1</sequenceNumber>"
            "<guaranteeType>0</guaranteeType><otherGuaranteeReference>OGR-1</otherGuaranteeReference>"
            "<GuaranteeReference><sequenceNumber>1</sequenceNumber><GRN>24DEABC1234567890</GRN>"
            "<accessCode>AB12</accessCode><amountToBeCovered>12500.50</amountToBeCovered><currency>EUR</currency>"
            "</GuaranteeReference><GuaranteeReference><sequenceNumber>2</sequenceNumber></GuaranteeReference>"
            "</ns:GuaranteeType02>");
}

// Reading keeps a run of same-named elements in document order, including duplicate sequence
// numbers. The optional element that is missing stays absent.
TEST(HeaderDocuments, ReadingTurnsConsecutiveElementsIntoItemsInOrder) {
  const std::string xml =
      "<p:GuaranteeType02 xmlns:p=\"http://ncts.dgtaxud.ec\"><sequenceNumber>4</sequenceNumber>"
      "<guaranteeType>1</guaranteeType>"
      "<GuaranteeReference><sequenceNumber>7</sequenceNumber></GuaranteeReference>"
      "<GuaranteeReference><sequenceNumber>3</sequenceNumber><currency>usd</currency></GuaranteeReference>"
      "<GuaranteeReference><sequenceNumber>7</sequenceNumber></GuaranteeReference>"
      "</p:GuaranteeType02>";
  auto g = std::dynamic_pointer_cast<GuaranteeType02>(GetClassFactory()->FromXml(xml));
  ASSERT_NE(g, nullptr);
  auto refs = g->GuaranteeReference();
  ASSERT_EQ(refs->Count(), 3);
  EXPECT_EQ(refs->Item(1)->SequenceNumber()->Lexical(), "7");
  EXPECT_EQ(refs->Item(2)->SequenceNumber()->Lexical(), "3");
  EXPECT_EQ(refs->Item(2)->Currency_(), "usd");
  EXPECT_EQ(refs->Item(3)->SequenceNumber()->Lexical(), "7");
  // Items read from the document carry the collection's element name.
  for (const auto& r : *refs) EXPECT_EQ(r->ElementName(), "GuaranteeReference");
  EXPECT_FALSE(g->IsValidOtherGuaranteeReference());

  // An element of another name after the run is not one of its items.
  const std::string interrupted =
      "<p:GuaranteeType02 xmlns:p=\"http://ncts.dgtaxud.ec\"><sequenceNumber>4</sequenceNumber>"
      "<guaranteeType>1</guaranteeType>"
      "<GuaranteeReference><sequenceNumber>1</sequenceNumber></GuaranteeReference>"
      "<otherGuaranteeReference>late</otherGuaranteeReference>"
      "</p:GuaranteeType02>";
  // Once the run of references ends, the reader does not accept a member that comes earlier in
  // entry order. The whole read throws xmlbind::Error.
  EXPECT_THROW(GetClassFactory()->FromXml(interrupted), xmlbind::Error);
}

TEST(HeaderDocuments, ReadingChecksValuesAndCodes) {
  TransitOperationType06 op;
  // The head holds the mandatory leading members, each with a value its pattern accepts.
  const std::string head = "<p:TransitOperationType06 xmlns:p=\"http://ncts.dgtaxud.ec\"><LRN>L</LRN>"
                           "<declarationType>T1</declarationType><additionalDeclarationType>A</additionalDeclarationType>"
                           "<security>0</security>";
  // Builds a document from the text for reducedDatasetIndicator plus an optional tail. The tail
  // goes after bindingItinerary so the elements keep entry order.
  auto document = [&](const std::string& reduced, const std::string& tail) {
    return head + "<reducedDatasetIndicator>" + reduced + "</reducedDatasetIndicator><bindingItinerary>1" +
           "</bindingItinerary>" + tail + "</p:TransitOperationType06>";
  };
  // Reading into an existing object keeps the element name TransitOperationType06, which is the
  // document's root name.
  op.FromXml(document("1", "<limitDate>2026-01-31</limitDate>"));
  EXPECT_EQ(op.ReducedDatasetIndicator(), Flag_1);
  EXPECT_EQ(op.BindingItinerary(), Flag_1);
  EXPECT_EQ(op.LimitDate()->Lexical(), "2026-01-31");
  EXPECT_EQ(op.ElementName(), "TransitOperationType06");

  // Flag values are converted by FlagFromString on read. "2" and "true" throw 9, and the message
  // quotes the text as given.
  ExpectError([&] { GetClassFactory()->FromXml(document("2", "")); }, 9, "FlagFromString",
              "Unknown enumeration value for Belmirox.Flag [2]", true);
  ExpectError([&] { GetClassFactory()->FromXml(document("true", "")); }, 9, "FlagFromString",
              "Unknown enumeration value for Belmirox.Flag [true]", true);
  // A limit date with a zone fails the same pattern on read as on set.
  test::CatchError([&] { GetClassFactory()->FromXml(document("0", "<limitDate>2026-01-31Z</limitDate>")); },
                   xmlbind::errc::PatternMismatch);

  // A flag written out of range fails in the conversion when written.
  op.BindingItinerary(static_cast<Flag>(2));
  // The setter stores 2 although it is not a Flag value. The refusal comes only from FlagToString
  // when the object is written.
  EXPECT_EQ(op.BindingItinerary(), 2);
  ExpectError([&] { op.ToXml(); }, 9, "FlagToString", "Unknown enumeration value for Belmirox.Flag [2]");
}
