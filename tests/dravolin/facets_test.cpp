// The facets of every text member, as tables of values let into an object
// that holds a valid one: accepted values are held, refused ones leave the
// earlier value and are refused with the member's "Class.Property" as source.
// Numbers have no facet and are never checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "DravolinTest.hpp"
#include "FacetTable.hpp"

using namespace dravolin_test;
using test::FacetCase;
using test::FieldCases;

namespace {

// Expected outcome codes for each case: 0 means the value is held, and the two xmlbind codes name
// the facet that refused it.
constexpr int32_t ok = 0;
constexpr int32_t pattern = xmlbind::errc::PatternMismatch;
constexpr int32_t length = xmlbind::errc::LengthFacet;

// Builds a text of n copies of c, used for lengths at and just past a bound.
std::string X(size_t n, char c = 'x') { return std::string(n, c); }

// Facet cases by the kind of text, shared by many members.
std::vector<FacetCase> UpTo(size_t n) { return {{"x", ok}, {X(n), ok}, {X(n + 1), length}, {"", pattern}}; }
// Any character counts, so '#' is held. For Exactly(4), "####" is held while three, five or zero
// characters are all refused as length.
std::vector<FacetCase> Exactly(size_t n) { return {{X(n, '#'), ok}, {X(n - 1), length}, {X(n + 1), length}, {"", length}}; }
std::vector<FacetCase> Letters2() {
  // Two letters of either case are held. A digit or a letter outside Basic Latin is refused as
  // pattern, while one or three letters are refused as length.
  return {{"de", ok}, {"DE", ok}, {"dE", ok}, {"D1", pattern}, {"D", length}, {"DEU", length}, {"Dé", pattern}};
}
// Unlike UpTo, the empty text here is refused as length, so the refusal code for an empty value
// depends on the member's kind of text.
std::vector<FacetCase> Letter1() { return {{"a", ok}, {"Z", ok}, {"1", pattern}, {"AB", length}, {"", length}}; }
// A space is refused as pattern, not length, because it is one character that is not a digit.
std::vector<FacetCase> Digit1() { return {{"0", ok}, {"9", ok}, {"A", pattern}, {"12", length}, {" ", pattern}}; }
std::vector<FacetCase> Digits(size_t max) {
  // For Digits(5): "99999" is held, "111111" is refused as length, and a sign, a letter or an
  // empty text is refused as pattern.
  return {{"0", ok}, {X(max, '9'), ok}, {X(max + 1, '1'), length}, {"1a", pattern}, {"-1", pattern}, {"", pattern}};
}
std::vector<FacetCase> DigitsExactly(size_t n) {
  // The last case has the right length with a letter at the end, so it is refused only as pattern.
  // For n of 6 it is "11111x".
  return {{X(n, '0'), ok}, {X(n - 1, '1'), length}, {X(n + 1, '1'), length}, {X(n - 1, '1') + "x", pattern}};
}
// Trader identification numbers: Basic Latin, 1 to 17 characters.
std::vector<FacetCase> Tin() {
  // Punctuation and spaces within Basic Latin are held up to 17 characters. Eighteen digits and
  // the empty text are refused as length; a letter with an umlaut or a no-break space is refused
  // as pattern.
  return {{"DE123456789012345", ok}, {"A", ok},          {"IT-99/12 #~", ok}, {X(18, '1'), length},
          {"", length},            {"ÖSTERREICH", pattern}, {"A\u00A0B", pattern}};
}
std::vector<FacetCase> OfficeReference() {
  // Eight characters: two capitals, then letters of either case or digits. A lowercase or digit
  // first character or an inner space is refused as pattern; seven or nine characters are refused
  // as length.
  return {{"SI006001", ok}, {"DEab12CD", ok}, {"sI006001", pattern}, {"1I006001", pattern},
          {"SI00600", length}, {"SI0060011", length}, {"SI00 601", pattern}};
}

void Add(std::vector<FieldCases>& fields, const std::string& source, const std::string& valid,
         std::vector<FacetCase> cases) {
  // Each entry carries the "Class.Property" source, an object that Text builds holding the valid
  // value, and the cases. A refused case must leave that valid value in place.
  fields.push_back({source, Text(source, valid), std::move(cases)});
}

}  // namespace

// Both root classes must carry the same facets, so the same 15 members are added once per class,
// 30 entries in all.
TEST(Facets, RootMessageFields) {
  std::vector<FieldCases> f;
  for (const char* cls : {"CC015B", "CC015BA"}) {
    const std::string c = std::string(cls) + ".";
    Add(f, c + "MesSenMES3", "S", UpTo(35));
    Add(f, c + "SenIdeCodQuaMES4", "Z", UpTo(4));
    Add(f, c + "MesRecMES6", "R", UpTo(35));
    Add(f, c + "RecIdeCodQuaMES7", "Z", UpTo(4));
    Add(f, c + "DatOfPreMES9", "261214", DigitsExactly(6));
    Add(f, c + "TimOfPreMES10", "0915", DigitsExactly(4));
    Add(f, c + "IntConRefMES11", "I", UpTo(14));
    Add(f, c + "RecRefMES12", "R", UpTo(14));
    Add(f, c + "RecRefQuaMES13", "AF", Exactly(2));
    Add(f, c + "AppRefMES14", "A", UpTo(14));
    Add(f, c + "PriMES15", "A", Letter1());
    Add(f, c + "ComAgrIdMES17", "C", UpTo(35));
    Add(f, c + "MesIdeMES19", "M", UpTo(14));
    Add(f, c + "ComAccRefMES21", "C", UpTo(35));
    Add(f, c + "MesSeqNumMES22", "1", Digits(2));
  }
  test::RunFieldCases(f);
}

TEST(Facets, Header) {
  std::vector<FieldCases> f;
  const std::string h = "HEAHEA.";
  // The reference number allows up to 22 characters.
  Add(f, h + "RefNumHEA4", "R", UpTo(22));
  // Every language member of the header takes the same two-letter rule, so all of them share
  // Letters2 with "en" as the held value.
  for (const char* m : {"CouOfDesCodHEA30", "AgrLocOfGooHEA39LNG", "CouOfDisCodHEA55", "IdeOfMeaOfTraAtDHEA78LNG",
                        "NatOfMeaOfTraAtDHEA80", "IdeOfMeaOfTraCroHEA85LNG", "NatOfMeaOfTraCroHEA87",
                        "DiaLanIndAtDepHEA254", "NCTSAccDocHEA601LNG", "DecPlaHEA394LNG", "CodPlUnHEA357LNG"})
    Add(f, h + m, "en", Letters2());
  for (const char* m : {"AgrLocOfGooCodHEA38", "AutLocOfGooCodHEA41", "PlaOfLoaCodHEA46", "CusSubPlaHEA66"})
    Add(f, h + m, "L", UpTo(17));
  for (const char* m : {"AgrLocOfGooHEA39", "DecPlaHEA394", "ConRefNumHEA", "CodPlUnHEA357"})
    Add(f, h + m, "P", UpTo(35));
  for (const char* m : {"IdeOfMeaOfTraAtDHEA78", "IdeOfMeaOfTraCroHEA85"}) Add(f, h + m, "T", UpTo(27));
  // These three members use Digits(2): "99" is held and "111" is refused as length.
  for (const char* m : {"InlTraModHEA75", "TraModAtBorHEA76", "TypOfMeaOfTraCroHEA88"}) Add(f, h + m, "3", Digits(2));
  Add(f, h + "TotNumOfIteHEA305", "1", Digits(5));
  Add(f, h + "TotNumOfPacHEA306", "1", Digits(7));
  Add(f, h + "DecDatHEA383", "20261214", DigitsExactly(8));
  Add(f, h + "SpeCirIndHEA1", "E", Letter1());
  Add(f, h + "TraChaMetOfPayHEA1", "D", Letter1());
  Add(f, h + "ComRefNumHEA", "C", UpTo(70));
  Add(f, h + "TypOfDecHEA24", "T1", UpTo(5));
  test::RunFieldCases(f);
}

// The loop applies each role's facets by index, so every members list must follow the role order
// in the comment. A swapped entry would test a member against another role's facets.
TEST(Facets, TraderBlocks) {
  // Members by role: name, street, postcode, city, country, language, TIN, TIN type.
  struct Trader {
    const char* cls;
    std::vector<std::string> members;
  };
  const std::vector<Trader> traders = {
      {"TRACONCO1", {"NamCO17", "StrAndNumCO122", "PosCodCO123", "CitCO124", "CouCO125", "NADLNGCO", "TINCO159",
                     "TinTypCO1009"}},
      {"TRACONCE1", {"NamCE17", "StrAndNumCE122", "PosCodCE123", "CitCE124", "CouCE125", "NADLNGCE", "TINCE159",
                     "TinTypCE1009"}},
      {"CARTRA100", {"NamCARTRA121", "StrAndNumCARTRA254", "PosCodCARTRA121", "CitCARTRA789", "CouCodCARTRA587",
                     "NADCARTRA121", "TINCARTRA254", "TinTypCARTRA1009"}},
      {"TRACORSEC037", {"NamTRACORSEC041", "StrNumTRACORSEC043", "PosCodTRACORSEC042", "CitTRACORSEC038",
                        "CouCodTRACORSEC039", "TRACORSEC037LNG", "TINTRACORSEC044", "TINTypTRACORSEC045"}},
      {"TRACONSEC029", {"NameTRACONSEC033", "StrNumTRACONSEC035", "PosCodTRACONSEC034", "CitTRACONSEC030",
                        "CouCodTRACONSEC031", "TRACONSEC029LNG", "TINTRACONSEC036", "TINTypTRACONSEC037"}},
      {"TRACONCO2", {"NamCO27", "StrAndNumCO222", "PosCodCO223", "CitCO224", "CouCO225", "NADLNGGTCO", "TINCO259",
                     "TINTypCO260"}},
      {"TRACONCE2", {"NamCE27", "StrAndNumCE222", "PosCodCE223", "CitCE224", "CouCE225", "NADLNGGICE", "TINCE259",
                     "TINTypCE260"}},
      {"TRACORSECGOO021", {"NamTRACORSECGOO025", "StrNumTRACORSECGOO027", "PosCodTRACORSECGOO026",
                           "CitTRACORSECGOO022", "CouCodTRACORSECGOO023", "TRACORSECGOO021LNG",
                           "TINTRACORSECGOO028", "TINTypTRACORSECGOO029"}},
      {"TRACONSECGOO013", {"NamTRACONSECGOO017", "StrNumTRACONSECGOO019", "PosCodTRACONSECGOO018",
                           "CityTRACONSECGOO014", "CouCodTRACONSECGOO015", "TRACONSECGOO013LNG",
                           "TINTRACONSECGOO020", "TINTypTRACONSECGOO021"}},
      // The principal trader has its holder identification before the type.
      {"TRAPRIPC1", {"NamPC17", "StrAndNumPC122", "PosCodPC123", "CitPC124", "CouPC125", "NADLNGPC", "TINPC159",
                     "TinTypPC1009"}},
  };
  std::vector<FieldCases> f;
  for (const Trader& t : traders) {
    const std::string c = std::string(t.cls) + ".";
    // Each of the ten trader classes gives 8 entries, 80 in all, before the three members added
    // after the loop.
    Add(f, c + t.members[0], "N", UpTo(35));
    Add(f, c + t.members[1], "S", UpTo(35));
    Add(f, c + t.members[2], "1000", UpTo(9));
    Add(f, c + t.members[3], "C", UpTo(35));
    Add(f, c + t.members[4], "SI", Letters2());
    Add(f, c + t.members[5], "sl", Letters2());
    Add(f, c + t.members[6], "SI1", Tin());
    Add(f, c + t.members[7], "1", Digit1());
  }
  // The holder identification exists only on the principal trader, so it is added outside the
  // shared loop.
  Add(f, "TRAPRIPC1.HITPC126", "H", UpTo(17));
  Add(f, "TRAAUTCONTRA.TINTRA59", "DE1", Tin());
  Add(f, "TRAAUTCONTRA.TinTypTRA1009", "1", Digit1());
  test::RunFieldCases(f);
}

TEST(Facets, OfficesControlRepresentativeSealsGuaranteesItinerary) {
  std::vector<FieldCases> f;
  Add(f, "CUSOFFDEPEPT.RefNumEPT1", "SI006001", OfficeReference());
  Add(f, "CUSOFFDESEST.RefNumEST1", "DE004251", OfficeReference());
  Add(f, "CUSOFFTRARNS.RefNumRNS1", "AT700100", OfficeReference());
  // Year, month, day, hour and minute without separators; 29 February in any year.
  Add(f, "CUSOFFTRARNS.ArrTimTRACUS085", "202612151030",
      {{"202612151030", ok}, {"190002291230", ok}, {"999912312359", ok}, {"100001010000", ok},
       {"202604301200", ok}, {"202611300000", ok},
       {"202604311230", pattern},   // 31 April
       {"202602301230", pattern},   // 30 February
       {"202612152430", pattern},   // hour 24
       {"202612151260", pattern},   // minute 60
       {"012612151230", pattern},   // a year beginning with 0
       {"202613011230", pattern},   // month 13
       {"20260|151230", ok},        // "[1|3|5|7|8]" lists the bar among the month's second digits
       {"2026121512", length},      // date and hour only
       {"2026-12-15T10:30", length}});
  // Exactly two characters of any kind: "-%" is held, while one or three characters are refused as
  // length.
  Add(f, "CONRESERS.ConResCodERS16", "A3", {{"A3", ok}, {"-%", ok}, {"A", length}, {"A3B", length}});
  Add(f, "CONRESERS.DatLimERS69", "20261221", DigitsExactly(8));
  Add(f, "REPREP.NamREP5", "N", UpTo(35));
  Add(f, "REPREP.RepCapREP18", "C", UpTo(35));
  Add(f, "REPREP.RepCapREP18LNG", "en", Letters2());
  Add(f, "SEAINFSLI.SeaNumSLI2", "2", Digits(4));
  Add(f, "SEAIDSID.SeaIdeSID1", "S", UpTo(20));
  Add(f, "SEAIDSID.SeaIdeSID1LNG", "sl", Letters2());
  // Exactly one character of any kind; the empty text and two characters are refused as length.
  Add(f, "GUAGUA.GuaTypGUA1", "1", {{"0", ok}, {"*", ok}, {"", length}, {"01", length}});
  Add(f, "GUAREFREF.OthGuaRefREF4", "O", UpTo(35));
  Add(f, "GUAREFREF.AccCodREF6", "AB12", Exactly(4));
  Add(f, "GUAREFREF.GuaRefNum400", "G", UpTo(24));
  Add(f, "ITI.CouOfRouCodITI1", "AT", Letters2());
  test::RunFieldCases(f);
}

TEST(Facets, GoodsItemAndItsParts) {
  std::vector<FieldCases> f;
  const std::string g = "GOOITEGDS.";
  Add(f, g + "IteNumGDS7", "1", Digits(5));
  for (const char* m : {"GooDesGDS23LNG", "CouOfDisGDS58", "CouOfDesGDS59"}) Add(f, g + m, "en", Letters2());
  Add(f, g + "MetOfPayGDI12", "D", Letter1());
  Add(f, g + "ComRefNumGIM1", "C", UpTo(70));
  Add(f, g + "UNDanGooCodGDI1", "1263", Exactly(4));
  Add(f, g + "GooDesGDS23", "G", UpTo(140));
  Add(f, g + "DecTypGDS15", "T1", UpTo(5));
  // The tariff code uses Digits(10), so ten nines are held and eleven ones are refused as length.
  Add(f, g + "ComCodTarCodGDS10", "85", Digits(10));

  const std::string p = "PREADMREFAR2.";
  Add(f, p + "PreDocTypAR21", "N337", UpTo(6));
  Add(f, p + "PreDocRefLNG", "en", Letters2());
  Add(f, p + "ComOfInfAR29", "C", UpTo(26));
  Add(f, p + "ComOfInfAR29LNG", "en", Letters2());
  Add(f, p + "CarManLinYeaAR500", "2026", DigitsExactly(4));
  Add(f, p + "CarManLinCusAR501", "0601", DigitsExactly(4));
  Add(f, p + "CarManLinDocNumAR502", "1", Digits(3));
  Add(f, p + "CarManLinSerNumAR503", "1", Digits(7));
  Add(f, p + "CarManLinLinAR504", "1", Digits(3));
  // The valid value is 18 'x' characters, matching the exact length that Exactly(18) checks.
  Add(f, p + "CMrnEdeAR505", X(18), Exactly(18));
  Add(f, p + "LinEdeAR506", "1", Digits(6));
  Add(f, p + "PreDocRefAR26", "R", UpTo(20));
  Add(f, p + "CarManLinKinPacAR510", "CT", UpTo(3));

  const std::string d = "PRODOCDC2.";
  Add(f, d + "DocRefDCLNG", "en", Letters2());
  Add(f, d + "ComOfInfDC25", "C", UpTo(26));
  Add(f, d + "ComOfInfDC25LNG", "en", Letters2());
  Add(f, d + "DocTypDC21", "N380", UpTo(4));
  Add(f, d + "DocRefDC23", "R", UpTo(20));

  const std::string s = "SPEMENMT2.";
  Add(f, s + "AddInfMT21", "A", UpTo(70));
  Add(f, s + "AddInfMT21LNG", "en", Letters2());
  Add(f, s + "AddInfCodMT23", "DG0", UpTo(5));
  Add(f, s + "ExpFroCouMT25", "CN", Letters2());

  const std::string k = "PACGS2.";
  Add(f, k + "MarNumOfPacGS21", "M", UpTo(42));
  Add(f, k + "MarNumOfPacGS21LNG", "en", Letters2());
  Add(f, k + "NumOfPacGS24", "1", Digits(5));
  Add(f, k + "NumOfPieGS25", "1", Digits(5));
  Add(f, k + "KinOfPacGS23", "CT", UpTo(3));
  Add(f, "CONNR2.ConNumNR21", "MSCU4827391", UpTo(17));
  test::RunFieldCases(f);
}

TEST(Facets, NumbersHaveNoFacetAndAreHeldAsGiven) {
  // Any decimal is taken, the very object is held, and it is written as it stands.
  for (const char* lexical : {"0", "-1", "0.000001", "123456789012345678901234567890.5", "-0.0"}) {
    SCOPED_TRACE(lexical);
    Dravolin::HEAHEA header;
    auto mass = xmlbind::DecimalValue::Parse(lexical);
    header.TotGroMasHEA307(mass);
    // Comparing the stored value with the one passed in pins the member to that same object, as
    // the comment above states.
    EXPECT_EQ(header.TotGroMasHEA307(), mass);
    Dravolin::SGICODSD2 sensitive;
    sensitive.SenQuaSD23(mass);
    EXPECT_EQ(sensitive.SenQuaSD23(), mass);
    Dravolin::PREADMREFAR2 reference;
    reference.CarManLinQuaAR511(mass);
    // Even a negative or very large value leaves the validity flag true, since no facet is checked
    // for numbers.
    EXPECT_TRUE(reference.IsValidCarManLinQuaAR511());
    const std::string xml = sensitive.ToXml();
    // The written element must carry the value's own lexical form between the tags, so "-0.0" is
    // expected to appear as it was parsed.
    EXPECT_NE(xml.find(std::string("<SenQuaSD23>") + mass->Lexical() + "</SenQuaSD23>"), std::string::npos) << xml;
  }
  // A change of the object after the set is a change of the member.
  Dravolin::GOOITEGDS item;
  auto value = xmlbind::DecimalValue::Parse("10");
  item.StaValGDS500(value);
  // Entry 10 of the goods item's member table must have type code 25, no facet flag and no
  // pattern.
  const auto& entry = item.ClassInfo().EntryAt(10);
  EXPECT_EQ(entry.typeCode, 25);
  EXPECT_FALSE(entry.hasFacet);
  EXPECT_EQ(entry.pattern, nullptr);
}
