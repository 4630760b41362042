// The generated element pattern on the header-level classes: defaults,
// absent items, validity flags, checks on set, value semantics and children.
#include <gtest/gtest.h>

#include "Orvantel/Orvantel.hpp"
#include "TestSupport.hpp"

using namespace Orvantel;
using test::ExpectError;
using xmlbind::DateTimeValue;
using xmlbind::DecimalValue;
using xmlbind::IntegerValue;

TEST(ElementPattern, NewObjectHoldsUncheckedDefaultsAndAbsentItems) {
  ExportOperationType10 op;
  EXPECT_EQ(op.ElementName(), "ExportOperationType10");
  EXPECT_EQ(op.LRN(), "");  // the entry's pattern would refuse it on a Let
  // Each getter goes through test::CatchError with number 7, so reading any of these five items on
  // a new object throws rather than returning a default value.
  for (auto get : std::vector<std::function<void()>>{
           [&] { op.Security(); }, [&] { op.SpecificCircumstanceIndicator(); }, [&] { op.InvoiceCurrency(); },
           [&] { op.TotalAmountInvoiced(); }, [&] { op.PresentationOfTheGoodsDateAndTime(); }})
    test::CatchError(get, 7);
  // ExpectError also checks the source, written as Class.Getter, and the message, which names the
  // property in lower camel case and the flag that would make it readable.
  ExpectError([&] { op.Security(); }, 7, "ExportOperationType10.Security",
              "The Property security is not valid. Set securityValid = true");

  // Within one class the entries differ: SequenceNumber reads without throwing, while
  // HolderOfAuthorisation throws until its flag is set.
  AuthorisationType05 auth;
  EXPECT_EQ(auth.SequenceNumber()->Lexical(), "0");  // below its own minimum
  ExpectError([&] { auth.HolderOfAuthorisation(); }, 7, "AuthorisationType05.HolderOfAuthorisation",
              "The Property holderOfAuthorisation is not valid. Set holderOfAuthorisationValid = true");

  ExporterType05 exporter;
  EXPECT_EQ(exporter.IdentificationNumber(), "");
  // Name_ has a validity flag that starts false, while IdentificationNumber reads as an empty
  // string and the child Address reads as null. The flag's accessor is IsValidName, but the
  // message keeps Name_ and Name_Valid.
  EXPECT_FALSE(exporter.IsValidName());
  EXPECT_EQ(exporter.Address(), nullptr);
  ExpectError([&] { exporter.Name_(); }, 7, "ExporterType05.Name_",
              "The Property Name_ is not valid. Set Name_Valid = true");
  // A temporary is enough here, since only the getter's throw is checked.
  ExpectError([&] { AddressType05().Postcode(); }, 7, "AddressType05.Postcode",
              "The Property postcode is not valid. Set postcodeValid = true");
  ExpectError([&] { ContactPersonType01().EMailAddress(); }, 7, "ContactPersonType01.EMailAddress",
              "The Property eMailAddress is not valid. Set eMailAddressValid = true");
  ContactPersonType01 contact;
  // On this class Name_ and PhoneNumber read as empty strings without throwing, unlike its
  // EMailAddress and unlike ExporterType05.Name_.
  EXPECT_EQ(contact.Name_(), "");
  EXPECT_EQ(contact.PhoneNumber(), "");

  CurrencyExchangeType03 exchange;
  ExpectError([&] { exchange.ExchangeRate(); }, 7, "CurrencyExchangeType03.ExchangeRate",
              "The Property exchangeRate is not valid. Set exchangeRateValid = true");
  ExpectError([&] { exchange.InternalCurrencyUnit(); }, 7, "CurrencyExchangeType03.InternalCurrencyUnit",
              "The Property internalCurrencyUnit is not valid. Set internalCurrencyUnitValid = true");
}

// Setting a value also sets the flag. Clearing the flag and setting it again does not bring the
// earlier value back; it brings back the default.
TEST(ElementPattern, ValidityFlagResetsToTheDefault) {
  ExporterType05 exporter;
  exporter.Name_("Exporter Ltd");
  EXPECT_TRUE(exporter.IsValidName());
  exporter.IsValidName(true);  // same value: nothing happens
  EXPECT_EQ(exporter.Name_(), "Exporter Ltd");
  // Once the flag is false the getter throws, even though a value was held before.
  exporter.IsValidName(false);
  EXPECT_THROW(exporter.Name_(), xmlbind::Error);
  exporter.IsValidName(false);
  // False twice and then true leaves the empty default, not "Exporter Ltd".
  exporter.IsValidName(true);
  EXPECT_EQ(exporter.Name_(), "");

  CurrencyExchangeType03 exchange;
  exchange.IsValidExchangeRate(true);
  // For a decimal entry, turning the flag on exposes a default whose lexical form is "0".
  EXPECT_EQ(exchange.ExchangeRate()->Lexical(), "0");

  // A reset gives a new value object: one fetched earlier is no longer the member's.
  ExportOperationType10 op;
  op.IsValidPresentationOfTheGoodsDateAndTime(true);
  auto before = op.PresentationOfTheGoodsDateAndTime();
  EXPECT_EQ(before->Lexical(), "1900-01-01T00:00:00");
  op.IsValidPresentationOfTheGoodsDateAndTime(false);
  op.IsValidPresentationOfTheGoodsDateAndTime(true);
  // The pointer comparison shows the held object was replaced by the false-then-true reset, so
  // `before` now refers to an object the member no longer holds.
  EXPECT_NE(op.PresentationOfTheGoodsDateAndTime(), before);
}

// One setter call, a label for the trace, and the error number it must raise.
struct FacetCase {
  const char* what;
  std::function<void()> set;
  int32_t number;  // 0: accepted
};

TEST(ElementPattern, ChecksOnSetFollowEachEntry) {
  ExportOperationType10 op;
  AuthorisationType05 auth;
  RepresentativeType04 rep;
  AddressType05 address;
  ContactPersonType01 contact;
  CurrencyExchangeType03 exchange;
  DeferredPaymentType01 deferred;
  CustomsOfficExportType01 exportOffice;
  SupervisingCmsOfficeType supervising;
  // This is the UTF-8 encoding of the no-break space. A trailing one is refused by the pattern, so
  // the check covers more than ASCII spaces.
  const std::string nbsp = "\xC2\xA0";
  // These are short names for the three error numbers the setters raise: pattern mismatch, length
  // facet and bound facet.
  const int P = xmlbind::errc::PatternMismatch, L = xmlbind::errc::LengthFacet, B = xmlbind::errc::BoundFacet;
  // The cases trace the limits. LRN accepts 22 characters and refuses 23 with L, while an empty
  // LRN fails the pattern rather than a length check. SequenceNumber accepts 1 and 99999 and
  // refuses 0 and 100000 with B. "012" is refused with P although its value is in range, so the
  // lexical form is checked too. Lower-case currency codes are accepted, while "EU" and "EURO" are
  // not.
  std::vector<FacetCase> cases = {
      {"LRN of 22", [&] { op.LRN(std::string(22, 'A')); }, 0},
      {"LRN of 23", [&] { op.LRN(std::string(23, 'A')); }, L},
      {"LRN with leading space", [&] { op.LRN(" LRN"); }, P},
      {"LRN with trailing no-break space", [&] { op.LRN("LRN" + nbsp); }, P},
      {"LRN empty", [&] { op.LRN(""); }, P},
      {"security one digit", [&] { op.Security("1"); }, 0},
      {"security two digits", [&] { op.Security("12"); }, P},
      {"invoice currency two letters", [&] { op.InvoiceCurrency("EU"); }, P},
      {"invoice currency lower case", [&] { op.InvoiceCurrency("eur"); }, 0},
      {"amount 0", [&] { op.TotalAmountInvoiced(DecimalValue::Parse("0")); }, 0},
      {"amount 012", [&] { op.TotalAmountInvoiced(DecimalValue::Parse("012")); }, P},
      {"date-time without seconds", [&] { op.PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDateTime("2024-01-01T10:00:00Z")); }, P},
      {"sequence 1", [&] { auth.SequenceNumber(IntegerValue::Parse("1")); }, 0},
      {"sequence 99999", [&] { auth.SequenceNumber(IntegerValue::Parse("99999")); }, 0},
      {"sequence 0", [&] { auth.SequenceNumber(IntegerValue::Parse("0")); }, B},
      {"sequence 100000", [&] { auth.SequenceNumber(IntegerValue::Parse("100000")); }, B},
      {"sequence 012", [&] { auth.SequenceNumber(IntegerValue::Parse("012")); }, P},
      {"holder of two", [&] { auth.HolderOfAuthorisation("DE"); }, L},
      {"holder ok", [&] { auth.HolderOfAuthorisation("DE1"); }, 0},
      {"representative lower-case start", [&] { rep.IdentificationNumber("de12345"); }, P},
      {"representative with space", [&] { rep.IdentificationNumber("DE 12345"); }, P},
      {"status two digits", [&] { rep.Status("22"); }, P},
      {"country length 2", [&] { address.Country("DE"); }, 0},
      {"country three", [&] { address.Country("DEU"); }, L},
      {"country lower", [&] { address.Country("de"); }, P},
      {"e-mail", [&] { contact.EMailAddress("a@b.de"); }, 0},
      {"e-mail without dot", [&] { contact.EMailAddress("a@bde"); }, P},
      {"exchange rate zero", [&] { exchange.ExchangeRate(DecimalValue::Parse("0.0")); }, P},
      {"exchange rate half", [&] { exchange.ExchangeRate(DecimalValue::Parse("0.5")); }, 0},
      {"currency unit lower", [&] { exchange.InternalCurrencyUnit("eur"); }, 0},
      {"currency unit four", [&] { exchange.InternalCurrencyUnit("EURO"); }, P},
      {"deferred payment 36", [&] { deferred.DeferredPayment(std::string(36, 'x')); }, L},
      {"deferred payment empty", [&] { deferred.DeferredPayment(""); }, P},
      {"office of 7", [&] { exportOffice.ReferenceNumber("DE12345"); }, L},
      {"office lower case", [&] { exportOffice.ReferenceNumber("DE12345a"); }, P},
      {"supervising office lower case", [&] { supervising.ReferenceNumber("de12345a"); }, 0},
  };
  // SCOPED_TRACE labels any failure with the case's text. A zero number means the set must not
  // throw; any other number is passed to CatchError, which expects that error.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.number == 0) {
      EXPECT_NO_THROW(c.set());
    } else {
      test::CatchError(c.set, c.number);
    }
  }
}

// A refused set is all or nothing: the previously held value and the validity flag both stay as
// they were.
TEST(ElementPattern, RefusedValueLeavesValueAndFlag) {
  ExportOperationType10 op;
  op.LRN("LRN-1");
  // Thirty characters exceed the 22 accepted in the facet cases.
  EXPECT_THROW(op.LRN(std::string(30, 'x')), xmlbind::Error);
  EXPECT_EQ(op.LRN(), "LRN-1");
  EXPECT_THROW(op.Security("12"), xmlbind::Error);
  // Security was never set, so its flag is still false after "12" is refused.
  EXPECT_FALSE(op.IsValidSecurity());

  auto stamp = DateTimeValue::ParseDateTime("2024-05-01T08:30:00");
  op.PresentationOfTheGoodsDateAndTime(stamp);
  // A date-only value is refused for this date-time entry, and the 08:30 stamp stays held.
  EXPECT_THROW(op.PresentationOfTheGoodsDateAndTime(DateTimeValue::ParseDate("2024-05-02")), xmlbind::Error);
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime()->Lexical(), "2024-05-01T08:30:00");

  // No value object at all is refused too, and nothing changes.
  CurrencyExchangeType03 exchange;
  // A null value object raises NullReference, with an empty message argument and true as the last
  // argument to ExpectError. The flag remains false afterwards.
  ExpectError([&] { exchange.ExchangeRate(nullptr); }, xmlbind::errc::NullReference,
              "CurrencyExchangeType03.ExchangeRate", "", true);
  EXPECT_FALSE(exchange.IsValidExchangeRate());
  ExpectError([&] { op.PresentationOfTheGoodsDateAndTime(nullptr); }, xmlbind::errc::NullReference,
              "ExportOperationType10.PresentationOfTheGoodsDateAndTime", "", true);

  // Text that is not UTF-8 is refused before anything else.
  ExpectError([&] { op.LRN("\xFF\xFE"); }, xmlbind::errc::InvalidText, "ExportOperationType10.LRN", "", true);
  // LRN still holds "LRN-1" after the non-UTF-8 text is refused.
  EXPECT_EQ(op.LRN(), "LRN-1");
}

TEST(ElementPattern, ValueObjectSemantics) {
  // A number is shared with the caller; a date-time is copied into the held object.
  ExportOperationType10 op;
  auto amount = DecimalValue::Parse("100.50");
  op.TotalAmountInvoiced(amount);
  // The getter returns the very pointer passed in, so a change made through `amount` on the next
  // line shows through the entry: its lexical form becomes "7".
  EXPECT_EQ(op.TotalAmountInvoiced(), amount);
  amount->Assign("7");
  EXPECT_EQ(op.TotalAmountInvoiced()->Lexical(), "7");

  op.IsValidPresentationOfTheGoodsDateAndTime(true);
  auto held = op.PresentationOfTheGoodsDateAndTime();
  auto given = DateTimeValue::ParseDateTime("2024-05-01T08:30:00");
  op.PresentationOfTheGoodsDateAndTime(given);
  // After the set the getter still returns `held`, so the setter copied the given stamp into the
  // existing object instead of storing `given`.
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime(), held);
  EXPECT_EQ(held->Lexical(), "2024-05-01T08:30:00");
  given->Assign("2025-01-01T00:00:00", xmlbind::DateTimeKind_DateTime);
  // Reassigning `given` later leaves the held copy at 2024-05-01T08:30:00, and its kind stays
  // DateTimeKind_DateTime.
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime()->Lexical(), "2024-05-01T08:30:00");
  EXPECT_EQ(op.PresentationOfTheGoodsDateAndTime()->ValueKind(), xmlbind::DateTimeKind_DateTime);
}

TEST(ElementPattern, ChildrenTakeTheNameOfTheirPlace) {
  // An object from the factory starts with its class name as element name. Attaching it to
  // Exporter renames it to "Address", the name of the place that holds it.
  auto address = std::dynamic_pointer_cast<AddressType05>(GetClassFactory()->CreateClass(ClsName_AddressType05));
  EXPECT_EQ(address->ElementName(), "AddressType05");
  ExporterType05 exporter;
  exporter.Address(address);
  EXPECT_EQ(exporter.Address(), address);
  EXPECT_EQ(address->ElementName(), "Address");
  // Passing nullptr detaches the child, and the getter then reads null.
  exporter.Address(nullptr);
  EXPECT_EQ(exporter.Address(), nullptr);

  // One contact person in two places is one object with the last place's name.
  auto contact = std::make_shared<ContactPersonType01>();
  DeclarantType09 declarant;
  RepresentativeType04 representative;
  // Both parents store the same shared object, so the second attach renames it again; it ends as
  // "ContactPerson", and both getters return one pointer.
  declarant.ContactPerson(contact);
  representative.ContactPerson(contact);
  EXPECT_EQ(declarant.ContactPerson(), representative.ContactPerson());
  EXPECT_EQ(contact->ElementName(), "ContactPerson");
}

TEST(ElementPattern, OneDescriptionPerClassAndThread) {
  AddressType05 a, b;
  // Two instances return the same description object by reference.
  EXPECT_EQ(&a.ClassInfo(), &b.ClassInfo());
  const auto& d = a.ClassInfo();
  EXPECT_EQ(d.ClassElementName(), "AddressType05");
  EXPECT_EQ(d.ClassNamespace(), "http://ecs.dgtaxud.ec");
  // EntryCount is 4 and EntryAt(4) is valid, so entries are numbered from 1. Entry 4 has length 2
  // and minLength -1, and entry 2's validProperty is "IsValidPostcode".
  ASSERT_EQ(d.EntryCount(), 4);
  EXPECT_EQ(d.EntryAt(4).length, 2);
  EXPECT_EQ(d.EntryAt(4).minLength, -1);
  EXPECT_EQ(d.EntryAt(2).validProperty, "IsValidPostcode");
}

TEST(Collections, AddAddNewRemoveClearAndEvents) {
  // The collection's element name is "Authorisation". The last two arguments, 0 and 9, match the
  // bounds quoted in the item-count message in the next test.
  auto col = std::dynamic_pointer_cast<AuthorisationType05Col>(
      GetClassFactory()->CreateClassCollection(ClsName_AuthorisationType05Col, "Authorisation", "", 0, 9));
  int events = 0;
  // Each successful AddNew or Add fires the handler once, which gives 3 after the three inserts
  // below.
  col->OnCollectionChange([&] { ++events; });
  auto first = col->AddNew();
  EXPECT_EQ(first->ElementName(), "Authorisation");
  auto x = std::make_shared<AuthorisationType05>();
  // Positions are 1-based: a before-position of 1 puts x in front of `first`, and x takes the
  // collection's element name.
  col->Add(x, 1);  // before the first
  EXPECT_EQ(col->Item(1), x);
  EXPECT_EQ(x->ElementName(), "Authorisation");
  auto y = std::make_shared<AuthorisationType05>();
  // The third argument inserts after position 2, which is the last item, so y becomes Item(3).
  col->Add(y, std::nullopt, 2);  // after the last
  EXPECT_EQ(col->Item(3), y);
  EXPECT_EQ(col->Count(), 3);
  EXPECT_EQ(events, 3);

  // Bad positions change nothing, not even the new item's name.
  auto z = std::make_shared<AuthorisationType05>();
  // Giving both a before- and an after-position raises BadPosition. A before-position of 0, an
  // after-position of 4 with only 3 items, and a null item are also refused. z keeps its class
  // name, so the checks run before any renaming.
  ExpectError([&] { col->Add(z, 1, 1); }, xmlbind::errc::BadPosition, "AuthorisationType05Col.Add", "", true);
  ExpectError([&] { col->Add(z, 0); }, xmlbind::errc::IndexOutOfRange, "AuthorisationType05Col.Add", "", true);
  ExpectError([&] { col->Add(z, std::nullopt, 4); }, xmlbind::errc::IndexOutOfRange, "AuthorisationType05Col.Add", "",
              true);
  ExpectError([&] { col->Add(nullptr); }, xmlbind::errc::NullReference, "AuthorisationType05Col.Add", "", true);
  EXPECT_EQ(z->ElementName(), "AuthorisationType05");
  ExpectError([&] { col->Item(4); }, xmlbind::errc::IndexOutOfRange, "AuthorisationType05Col.Item", "", true);
  // Index 4 with three items and index 0 are both out of range. None of these refusals fires an
  // event.
  ExpectError([&] { col->Remove(0); }, xmlbind::errc::IndexOutOfRange, "AuthorisationType05Col.Remove", "", true);
  EXPECT_EQ(events, 3);

  int n = 0;
  for (const auto& item : *col) {
    EXPECT_EQ(item->ElementName(), "Authorisation");
    ++n;
  }
  EXPECT_EQ(n, 3);
  // Renaming the collection does not rename the items it already holds.
  col->PrivateSetElementName("Other");
  EXPECT_EQ(col->Item(1)->ElementName(), "Authorisation");

  col->Clear();
  EXPECT_EQ(col->Count(), 0);
  // Clearing three items raises the count from 3 to 6, and a second Clear on the empty collection
  // fires nothing.
  EXPECT_EQ(events, 6);
  col->Clear();
  EXPECT_EQ(events, 6);
}

TEST(Collections, CountIsCheckedOnlyWhenWritten) {
  // A tenth item is accepted; only writing refuses it, before any item.
  ExporterType05 holder;  // any class will do to host the write
  auto col = std::dynamic_pointer_cast<AuthorisationType05Col>(
      GetClassFactory()->CreateClassCollection(ClsName_AuthorisationType05Col, "Authorisation", "", 0, 9));
  // Ten AddNew calls all succeed even though the upper bound is 9.
  for (int i = 0; i < 10; ++i) col->AddNew();
  EXPECT_EQ(col->Count(), 10);
  xmlbind::OutputWriter writer(xmlbind::OutputFormatting_Compact, xmlbind::LineEnding_LF,
                               xmlbind::OutputEncoding_UTF8, nullptr);
  // The root element is opened first, so the collection's write starts inside an element.
  writer.StartElement("", "root");
  // ToXmlInt raises ItemCount from CheckItemCount, and the message states both the held count and
  // the allowed range 0 to 9.
  ExpectError([&] { col->ToXmlInt(writer, false, "", nullptr, false); }, xmlbind::errc::ItemCount, "CheckItemCount",
              "The collection Authorisation holds 10 items; it must hold 0 to 9");
}
