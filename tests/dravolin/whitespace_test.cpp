// Whitespace rule 2 belongs to the eleven trader identification numbers: their
// Let and the reading of a document both collapse white space before the
// facets are checked. Every other text, the numbers' types included, keeps
// its white space (rule 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "DravolinTest.hpp"
#include "TestSupport.hpp"

using namespace dravolin_test;

namespace {

// Each identification number with the member beside it that keeps rule 1
// (its type).
struct Tin {
  const char* cls;
  const char* tin;
  const char* type;
  int32_t tinEntry;
};

const Tin kTins[] = {
    {"TRAPRIPC1", "TINPC159", "TinTypPC1009", 7},
    {"TRACONCO1", "TINCO159", "TinTypCO1009", 7},
    {"TRACONCE1", "TINCE159", "TinTypCE1009", 7},
    {"CARTRA100", "TINCARTRA254", "TinTypCARTRA1009", 7},
    {"TRAAUTCONTRA", "TINTRA59", "TinTypTRA1009", 1},
    {"TRACORSEC037", "TINTRACORSEC044", "TINTypTRACORSEC045", 7},
    {"TRACONSEC029", "TINTRACONSEC036", "TINTypTRACONSEC037", 7},
    {"TRACONCO2", "TINCO259", "TINTypCO260", 7},
    {"TRACONCE2", "TINCE259", "TINTypCE260", 7},
    {"TRACORSECGOO021", "TINTRACORSECGOO028", "TINTypTRACORSECGOO029", 7},
    {"TRACONSECGOO013", "TINTRACONSECGOO020", "TINTypTRACONSECGOO021", 7},
};

}  // namespace

TEST(WhitespaceRule2, EveryIdentificationNumberCollapsesWhiteSpaceOnLet) {
  for (const Tin& t : kTins) {
    SCOPED_TRACE(t.cls);
    auto obj = New(t.cls);
    EXPECT_EQ(obj->ClassInfo().EntryAt(t.tinEntry).xmlName, t.tin);
    EXPECT_EQ(obj->ClassInfo().EntryAt(t.tinEntry).whitespace, 2);
    // Leading, trailing and repeated white space go before the check.
    Let(*obj, t.tin, std::string(" \t DE 1234\n\n5678\r\n9 "));
    EXPECT_EQ(GetText(*obj, t.tin), "DE 1234 5678 9");
    // Seventeen characters padded with white space still fit.
    Let(*obj, t.tin, std::string("   DE123456789012345   "));
    EXPECT_EQ(GetText(*obj, t.tin), "DE123456789012345");
    // White space only collapses to the empty text, which the minimum length refuses.
    test::ExpectError([&] { Let(*obj, t.tin, std::string(" \t\n ")); }, xmlbind::errc::LengthFacet,
                      std::string(t.cls) + "." + t.tin, "", true);
    EXPECT_EQ(GetText(*obj, t.tin), "DE123456789012345");
    // Eighteen characters once collapsed are too many.
    test::ExpectError([&] { Let(*obj, t.tin, std::string("DE 1234567890123456")); }, xmlbind::errc::LengthFacet,
                      std::string(t.cls) + "." + t.tin, "", true);

    // The type beside it keeps rule 1: padding is kept and refused by its pattern.
    EXPECT_EQ(obj->ClassInfo().EntryAt(t.tinEntry + 1).whitespace, 1);
    test::ExpectError([&] { Let(*obj, t.type, std::string(" 1")); }, xmlbind::errc::LengthFacet,
                      std::string(t.cls) + "." + t.type, "", true);
    Let(*obj, t.type, std::string("1"));
    EXPECT_EQ(GetText(*obj, t.type), "1");
  }
}

TEST(WhitespaceRule2, EveryIdentificationNumberCollapsesWhiteSpaceWhenRead) {
  auto& factory = *Dravolin::GetClassFactory();
  for (const Tin& t : kTins) {
    SCOPED_TRACE(t.cls);
    const std::string cls = t.cls, tin = t.tin;
    auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(
        factory.FromXml("<" + cls + "><" + tin + ">\n    SI  4587\t9612\n  </" + tin + "></" + cls + ">"));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(GetText(*obj, tin), "SI 4587 9612");
    // Written back collapsed, it reads back the same.
    const std::string written = obj->ToXml(false, xmlbind::OutputFormatting_Compact);
    EXPECT_EQ(written, "<" + cls + "><" + tin + ">SI 4587 9612</" + tin + "></" + cls + ">");

    // Padded to more than seventeen characters in the document, it still fits.
    EXPECT_NO_THROW(factory.FromXml("<" + cls + "><" + tin + ">   DE123456789012345   </" + tin + "></" + cls + ">"));
    // White space alone is refused once collapsed.
    test::ExpectError([&] { factory.FromXml("<" + cls + "><" + tin + ">  </" + tin + "></" + cls + ">"); },
                      xmlbind::errc::LengthFacet, cls + "." + tin, "", true);
  }
}

TEST(WhitespaceRule2, ResetsGiveTheRuleTwoDefault) {
  Dravolin::TRACONSEC029 trader;
  trader.TINTRACONSEC036("  AT U12345678 ");
  EXPECT_EQ(trader.TINTRACONSEC036(), "AT U12345678");
  trader.IsValidTINTRACONSEC036(false);
  trader.IsValidTINTRACONSEC036(true);
  EXPECT_EQ(trader.TINTRACONSEC036(), "");
  Dravolin::TRAAUTCONTRA authorised;  // the one mandatory number holds its default at once
  EXPECT_EQ(authorised.TINTRA59(), "");
}

TEST(WhitespaceRule1, OtherTextsKeepTheirWhiteSpaceOnLetAndWhenRead) {
  Dravolin::TRAPRIPC1 principal;
  principal.NamPC17("  Transluka\t\tLogistika  ");
  EXPECT_EQ(principal.NamPC17(), "  Transluka\t\tLogistika  ");
  principal.HITPC126(" SI/KP ");
  EXPECT_EQ(principal.HITPC126(), " SI/KP ");

  auto loaded = std::dynamic_pointer_cast<Dravolin::TRAPRIPC1>(Dravolin::GetClassFactory()->FromXml(
      "<TRAPRIPC1><NamPC17> Koper  Port </NamPC17><TINPC159> SI  1 </TINPC159></TRAPRIPC1>"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->NamPC17(), " Koper  Port ");
  EXPECT_EQ(loaded->TINPC159(), "SI 1");

  // The goods item's texts all keep rule 1: a padded country is refused.
  test::ExpectError(
      [&] {
        Dravolin::GetClassFactory()->FromXml(
            "<GOOITEGDS><IteNumGDS7>1</IteNumGDS7><CouOfDisGDS58> SI</CouOfDisGDS58></GOOITEGDS>");
      },
      xmlbind::errc::LengthFacet, "GOOITEGDS.CouOfDisGDS58", "", true);
}
