// The provisions block of the import declaration with its two lists, the
// means of provisioning and the fuel consumed: facets, quantities held as
// given, the lists' bounds and their order in the document, and each block
// written and read back on its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "FacetTable.hpp"
#include "TestSupport.hpp"

using namespace Castrevy;
using test::CatchError;
using test::Compact;
using test::ExpectError;
using xmlbind::DecimalValue;
namespace errc = xmlbind::errc;

namespace {

using test::Repeat;

constexpr int32_t ok = 0, pattern = errc::PatternMismatch, length = errc::LengthFacet;

using test::Field;

// Up to n characters of any kind but line ends, and at least one.
std::vector<test::FacetCase> UpTo(size_t n) {
  return {{"x", ok}, {Repeat("x", n), ok}, {Repeat("é", n), ok}, {Repeat("x", n + 1), length}, {"", pattern},
          {"a\nb", pattern}};
}


// Each block number n gives distinct values. The quantity is n followed by ".5", so block 2 holds
// 2.5, which the written document and the reloaded Item(2) both expect.
void Fill(MEAOFPRO200& m, int n) {
  m.DIPRecIDMEAOFPRO1("DIP-" + std::to_string(n));
  m.DesMeaofProMEAOFPRO2("Water tank " + std::to_string(n));
  m.QuaMEAOFPRO3(DecimalValue::Parse(std::to_string(n) + ".5"));
}

// For block n the quantity is 100*n and the product code is "2710194" with n appended. For n = 2
// these are 200 and "27101942", eight characters, which fits the ten allowed by UpTo(10).
void Fill(FUECON300& f, int n) {
  f.RelCodFUECON2("R" + std::to_string(n));
  f.QuaFUECON3(DecimalValue::Parse(std::to_string(100 * n)));
  f.NatProCodFUECON4("2710194" + std::to_string(n));
  f.InvNumFUECON123("INV-" + std::to_string(n));
}

// Builds a block whose four ship fields pass their facets, then appends `means` and `fuel` filled
// items through AddNew on the lists the block already owns. Provisions(99, 99) fills both lists to
// their upper bound.
std::shared_ptr<PROV100> Provisions(int means, int fuel) {
  auto p = std::make_shared<PROV100>();
  p->ShiNamPRO1("MS Nordstern");
  p->IMONumPRO2("IMO 9321483");
  p->ShiFlaPRO3("MT");
  p->GroTonPRO4("45000");
  for (int n = 1; n <= means; ++n) Fill(*p->MEAOFPRO200()->AddNew(), n);
  for (int n = 1; n <= fuel; ++n) Fill(*p->FUECON300()->AddNew(), n);
  return p;
}

}  // namespace

// Every Field passes the same overloaded name as getter and setter, a value the facets accept, and
// the cases to try against that field.
TEST(ProvisionFacets, ShipMeansAndFuel) {
  const std::vector<test::FieldCases> fields = {
      Field<PROV100>("PROV100.ShiNamPRO1", &PROV100::ShiNamPRO1, &PROV100::ShiNamPRO1, "Nordstern", UpTo(20)),
      Field<PROV100>("PROV100.IMONumPRO2", &PROV100::IMONumPRO2, &PROV100::IMONumPRO2, "IMO9321483", UpTo(15)),
      // Two letters of either case; one to six digits.
      Field<PROV100>("PROV100.ShiFlaPRO3", &PROV100::ShiFlaPRO3, &PROV100::ShiFlaPRO3, "MT",
                     {{"mt", ok}, {"Pa", ok}, {"M1", pattern}, {"M", length}, {"MTA", length}, {"", length}}),
      Field<PROV100>("PROV100.GroTonPRO4", &PROV100::GroTonPRO4, &PROV100::GroTonPRO4, "45000",
                     {{"0", ok},
                      {"999999", ok},
                      {"1000000", length},
                      {"4500A", pattern},
                      {"45.00", pattern},
                      {"-1", pattern},
                      {"", pattern}}),
      Field<MEAOFPRO200>("MEAOFPRO200.DIPRecIDMEAOFPRO1", &MEAOFPRO200::DIPRecIDMEAOFPRO1,
                         &MEAOFPRO200::DIPRecIDMEAOFPRO1, "DIP-1", UpTo(15)),
      Field<MEAOFPRO200>("MEAOFPRO200.DesMeaofProMEAOFPRO2", &MEAOFPRO200::DesMeaofProMEAOFPRO2,
                         &MEAOFPRO200::DesMeaofProMEAOFPRO2, "Water", UpTo(20)),
      Field<FUECON300>("FUECON300.RelCodFUECON2", &FUECON300::RelCodFUECON2, &FUECON300::RelCodFUECON2, "R1",
                       UpTo(3)),
      Field<FUECON300>("FUECON300.NatProCodFUECON4", &FUECON300::NatProCodFUECON4, &FUECON300::NatProCodFUECON4,
                       "27101943", UpTo(10)),
      Field<FUECON300>("FUECON300.InvNumFUECON123", &FUECON300::InvNumFUECON123, &FUECON300::InvNumFUECON123,
                       "INV-1", UpTo(10)),
  };
  test::RunFieldCases(fields);
}

// Neither quantity has a facet, so zero, negative values, eighteen significant digits and three
// decimals are all stored without an error.
TEST(ProvisionFacets, QuantitiesAreHeldAsGivenWithoutAnyCheck) {
  const std::vector<test::FieldCases> fields = {
      {"MEAOFPRO200.QuaMEAOFPRO3",
       test::DecimalField<MEAOFPRO200>("1", &MEAOFPRO200::QuaMEAOFPRO3, &MEAOFPRO200::QuaMEAOFPRO3),
       {{"0", ok}, {"-2.5", ok}, {"99999999999999.999", ok}}},
      {"FUECON300.QuaFUECON3",
       test::DecimalField<FUECON300>("1", &FUECON300::QuaFUECON3, &FUECON300::QuaFUECON3),
       {{"0", ok}, {"-100", ok}, {"0.001", ok}}},
  };
  test::RunFieldCases(fields);
}

// A new block's text fields read back as empty strings, and its decimal quantities exist as
// objects whose lexical form is "0".
TEST(ProvisionDefaults, NewBlocksReadTheirEmptyDefaultsWithoutError) {
  PROV100 p;
  EXPECT_EQ(p.ElementName(), "PROV100");
  EXPECT_EQ(p.ShiNamPRO1(), "");
  EXPECT_EQ(p.IMONumPRO2(), "");
  EXPECT_EQ(p.ShiFlaPRO3(), "");
  EXPECT_EQ(p.GroTonPRO4(), "");
  // The defaults are held although the facets refuse them on a Let.
  CatchError([&] { p.ShiNamPRO1(""); }, errc::PatternMismatch);
  // ShiFlaPRO3 is fixed at two characters, so an empty value fails on length there, while the
  // other three fields fail on their pattern.
  CatchError([&] { p.ShiFlaPRO3(""); }, errc::LengthFacet);
  CatchError([&] { p.GroTonPRO4(""); }, errc::PatternMismatch);
  CatchError([&] { p.IMONumPRO2(""); }, errc::PatternMismatch);

  MEAOFPRO200 means;
  EXPECT_EQ(means.ElementName(), "MEAOFPRO200");
  EXPECT_EQ(means.DIPRecIDMEAOFPRO1(), "");
  EXPECT_EQ(means.DesMeaofProMEAOFPRO2(), "");
  // The decimal child exists before anything is set, so it can be dereferenced without an explicit
  // Let.
  ASSERT_NE(means.QuaMEAOFPRO3(), nullptr);
  EXPECT_EQ(means.QuaMEAOFPRO3()->Lexical(), "0");

  FUECON300 fuel;
  EXPECT_EQ(fuel.ElementName(), "FUECON300");
  EXPECT_EQ(fuel.RelCodFUECON2(), "");
  ASSERT_NE(fuel.QuaFUECON3(), nullptr);
  EXPECT_EQ(fuel.QuaFUECON3()->Lexical(), "0");
  EXPECT_EQ(fuel.NatProCodFUECON4(), "");
  EXPECT_EQ(fuel.InvNumFUECON123(), "");

  // No entry of the three classes is optional.
  for (const xmlbind::ClassDescription* d : {&p.ClassInfo(), &means.ClassInfo(), &fuel.ClassInfo()}) {
    SCOPED_TRACE(d->ClassElementName());
    EXPECT_EQ(d->ClassNamespace(), "");
    // Entries are numbered from 1 through EntryCount inclusive. Every entry of these classes also
    // carries the same whitespace setting, 1.
    for (int32_t k = 1; k <= d->EntryCount(); ++k) {
      EXPECT_FALSE(d->EntryAt(k).optional) << d->EntryAt(k).xmlName;
      EXPECT_EQ(d->EntryAt(k).whitespace, 1) << d->EntryAt(k).xmlName;
    }
  }
  for (const std::pair<xmlbind::ElementObject*, std::string>& c :
       std::vector<std::pair<xmlbind::ElementObject*, std::string>>{
           {&p, "PROV100"}, {&means, "MEAOFPRO200"}, {&fuel, "FUECON300"}}) {
    // A class accepts only its exact element name for substitution. The same name with "Col"
    // appended is refused for each class.
    EXPECT_TRUE(c.first->IsSuitableSubstitution(c.second));
    EXPECT_FALSE(c.first->IsSuitableSubstitution(c.second + "Col"));
  }
}

TEST(ProvisionCollections, BothListsExistFromTheStartWithTheirBounds) {
  PROV100 p;
  auto means = p.MEAOFPRO200();
  auto fuel = p.FUECON300();
  ASSERT_NE(means, nullptr);
  ASSERT_NE(fuel, nullptr);
  // The getter hands back the same list object on every call, so items added through one handle
  // can be seen through the other.
  EXPECT_EQ(p.MEAOFPRO200(), means);
  EXPECT_EQ(p.FUECON300(), fuel);

  // Each list reports its own class id, 49 here and 45 for fuel. The items it creates report
  // different ids, 20 and 12, so list and item are separate classes.
  EXPECT_EQ(means->Meta().classId, 49);
  EXPECT_EQ(means->ElementName(), "MEAOFPRO200");
  EXPECT_EQ(means->ElementNamespace(), "");
  // Both lists allow 0 to 99 items. The bound is only checked when the block is written; AddNew
  // does not enforce it.
  EXPECT_EQ(means->MinOccurs(), 0);
  EXPECT_EQ(means->MaxOccurs(), 99);
  EXPECT_EQ(means->Count(), 0);
  EXPECT_TRUE(means->IsSuitableSubstitution("MEAOFPRO200"));
  EXPECT_FALSE(means->IsSuitableSubstitution("MEAOFPRO200Col"));

  EXPECT_EQ(fuel->Meta().classId, 45);
  EXPECT_EQ(fuel->ElementName(), "FUECON300");
  EXPECT_EQ(fuel->ElementNamespace(), "");
  EXPECT_EQ(fuel->MinOccurs(), 0);
  EXPECT_EQ(fuel->MaxOccurs(), 99);
  EXPECT_TRUE(fuel->IsSuitableSubstitution("FUECON300"));
  EXPECT_FALSE(fuel->IsSuitableSubstitution("FUECON300Col"));

  auto m = means->AddNew();
  EXPECT_EQ(m->ElementName(), "MEAOFPRO200");
  EXPECT_EQ(m->Meta().classId, 20);
  auto f = std::make_shared<FUECON300>();
  f->PrivateSetElementName("Fuel");
  fuel->Add(f);
  // Add renames the item to the list's element name, which overrides the "Fuel" name set a moment
  // earlier.
  EXPECT_EQ(f->ElementName(), "FUECON300");
  EXPECT_EQ(fuel->AddNew()->Meta().classId, 12);
}

TEST(ProvisionCollections, EachListIsCountedWhenTheBlockIsWritten) {
  auto p = Provisions(99, 99);
  // Ninety-nine items in each list pass, so the upper bound is inclusive.
  EXPECT_NO_THROW(Compact(*p));

  p->MEAOFPRO200()->AddNew();  // accepted while filling
  ExpectError([&] { Compact(*p); }, errc::ItemCount, "CheckItemCount",
              "The collection MEAOFPRO200 holds 100 items; it must hold 0 to 99");
  // Items are numbered from 1, so Remove(100) drops the hundredth item and brings the count back
  // to 99. The fuel list can then be pushed over its own bound.
  p->MEAOFPRO200()->Remove(100);
  p->FUECON300()->AddNew();
  ExpectError([&] { Compact(*p); }, errc::ItemCount, "CheckItemCount",
              "The collection FUECON300 holds 100 items; it must hold 0 to 99");
  p->FUECON300()->Clear();
  p->MEAOFPRO200()->Clear();
  // Empty lists pass the check and write nothing.
  EXPECT_EQ(Compact(*p),
            "<PROV100><ShiNamPRO1>MS Nordstern</ShiNamPRO1><IMONumPRO2>IMO 9321483</IMONumPRO2>"
            "<ShiFlaPRO3>MT</ShiFlaPRO3><GroTonPRO4>45000</GroTonPRO4></PROV100>");
}

TEST(ProvisionDocuments, EachBlockIsWrittenInEntryOrderAndReadBack) {
  auto p = Provisions(2, 2);
  // Compact writes the block on one line, which lets the expected text be compared whole.
  const std::string written = Compact(*p);
  EXPECT_EQ(written,
            "<PROV100><ShiNamPRO1>MS Nordstern</ShiNamPRO1><IMONumPRO2>IMO 9321483</IMONumPRO2>"
            "<ShiFlaPRO3>MT</ShiFlaPRO3><GroTonPRO4>45000</GroTonPRO4>"
            "<MEAOFPRO200><DIPRecIDMEAOFPRO1>DIP-1</DIPRecIDMEAOFPRO1>"
            "<DesMeaofProMEAOFPRO2>Water tank 1</DesMeaofProMEAOFPRO2><QuaMEAOFPRO3>1.5</QuaMEAOFPRO3></MEAOFPRO200>"
            "<MEAOFPRO200><DIPRecIDMEAOFPRO1>DIP-2</DIPRecIDMEAOFPRO1>"
            "<DesMeaofProMEAOFPRO2>Water tank 2</DesMeaofProMEAOFPRO2><QuaMEAOFPRO3>2.5</QuaMEAOFPRO3></MEAOFPRO200>"
            "<FUECON300><RelCodFUECON2>R1</RelCodFUECON2><QuaFUECON3>100</QuaFUECON3>"
            "<NatProCodFUECON4>27101941</NatProCodFUECON4><InvNumFUECON123>INV-1</InvNumFUECON123></FUECON300>"
            "<FUECON300><RelCodFUECON2>R2</RelCodFUECON2><QuaFUECON3>200</QuaFUECON3>"
            "<NatProCodFUECON4>27101942</NatProCodFUECON4><InvNumFUECON123>INV-2</InvNumFUECON123></FUECON300>"
            "</PROV100>");

  // Read back through the factory, the first list stops at the first fuel
  // entry and the second takes the rest.
  auto loaded = std::dynamic_pointer_cast<PROV100>(GetClassFactory()->FromXml(written));
  ASSERT_NE(loaded, nullptr);
  // Both lists come back with two items each, so reading split the repeated elements between the
  // two lists at the element where the name changes.
  ASSERT_EQ(loaded->MEAOFPRO200()->Count(), 2);
  ASSERT_EQ(loaded->FUECON300()->Count(), 2);
  EXPECT_EQ(loaded->MEAOFPRO200()->Item(2)->QuaMEAOFPRO3()->Lexical(), "2.5");
  EXPECT_EQ(loaded->MEAOFPRO200()->Item(2)->ElementName(), "MEAOFPRO200");
  EXPECT_EQ(loaded->FUECON300()->Item(1)->InvNumFUECON123(), "INV-1");
  EXPECT_EQ(loaded->FUECON300()->Item(2)->ElementName(), "FUECON300");
  // Writing the loaded block again reproduces the original text byte for byte.
  EXPECT_EQ(Compact(*loaded), written);

  // The list entries on their own.
  for (const std::shared_ptr<xmlbind::ElementObject>& item :
       std::vector<std::shared_ptr<xmlbind::ElementObject>>{p->MEAOFPRO200()->Item(1), p->FUECON300()->Item(2)}) {
    SCOPED_TRACE(item->Meta().className);
    // An item written alone becomes its own root element. The factory reads that element back into
    // an object of the same class id.
    const std::string own = Compact(*item);
    auto back = std::dynamic_pointer_cast<xmlbind::ElementObject>(GetClassFactory()->FromXml(own));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Meta().classId, item->Meta().classId);
    EXPECT_EQ(Compact(*back), own);
  }

  // Fuel entries before the means of provisioning are out of entry order.
  PROV100 target;
  CatchError(
      [&] {
        target.FromXml("<PROV100><ShiNamPRO1>S</ShiNamPRO1><IMONumPRO2>I</IMONumPRO2><ShiFlaPRO3>MT</ShiFlaPRO3>"
                       "<GroTonPRO4>1</GroTonPRO4>"
                       "<FUECON300><RelCodFUECON2>R1</RelCodFUECON2><QuaFUECON3>1</QuaFUECON3>"
                       "<NatProCodFUECON4>N</NatProCodFUECON4><InvNumFUECON123>I</InvNumFUECON123></FUECON300>"
                       "<MEAOFPRO200><DIPRecIDMEAOFPRO1>D</DIPRecIDMEAOFPRO1>"
                       "<DesMeaofProMEAOFPRO2>W</DesMeaofProMEAOFPRO2><QuaMEAOFPRO3>1</QuaMEAOFPRO3></MEAOFPRO200>"
                       "</PROV100>");
      },
      errc::UnexpectedElement);
  // The fuel item read before the error stays in the target and the means list stays empty, so a
  // failed read is not rolled back.
  EXPECT_EQ(target.FUECON300()->Count(), 1);
  EXPECT_EQ(target.MEAOFPRO200()->Count(), 0);
}
