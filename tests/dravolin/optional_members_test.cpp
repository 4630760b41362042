// Every optional member of every class: absent until set, error 7 (texts and
// numbers) or 8 (code lists) with the class's own name in the source while
// absent, present with its default once its validity flag is set, and reset
// by clearing the flag. The twin root raises under its own name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Dravolin/Dravolin.hpp"
#include "DravolinTest.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using namespace dravolin_test;
using test::ExpectError;

namespace {

// One row of the table: a class, the error code its getters raise while a member is absent, and
// those members. A class with both texts and code lists, such as CC015B, HEAHEA or SPEMENMT2, gets
// one row per code.
struct OptionalMembers {
  const char* className;
  int32_t error;
  std::vector<std::string> members;  // element and property names, which are the same here
};

// The table is built once, on the first call, and returned by reference. Rows for the same class
// are added together when the class-wide count is checked.
const std::vector<OptionalMembers>& Table() {
  static const std::vector<OptionalMembers> table = {
    {"CC015B", 7, {"SenIdeCodQuaMES4", "RecIdeCodQuaMES7", "RecRefMES12", "RecRefQuaMES13", "AppRefMES14",
                   "PriMES15", "ComAgrIdMES17", "ComAccRefMES21", "MesSeqNumMES22"}},
    {"CC015B", 8, {"AckReqMES16", "TesIndMES18", "FirAndLasTraMES23"}},
    {"HEAHEA", 7, {"CouOfDesCodHEA30", "AgrLocOfGooCodHEA38", "AgrLocOfGooHEA39", "AgrLocOfGooHEA39LNG",
                   "AutLocOfGooCodHEA41", "PlaOfLoaCodHEA46", "CouOfDisCodHEA55", "CusSubPlaHEA66", "InlTraModHEA75",
                   "TraModAtBorHEA76", "IdeOfMeaOfTraAtDHEA78", "IdeOfMeaOfTraAtDHEA78LNG", "NatOfMeaOfTraAtDHEA80",
                   "IdeOfMeaOfTraCroHEA85", "IdeOfMeaOfTraCroHEA85LNG", "NatOfMeaOfTraCroHEA87",
                   "TypOfMeaOfTraCroHEA88", "DiaLanIndAtDepHEA254", "TotNumOfPacHEA306", "DecPlaHEA394LNG",
                   "SpeCirIndHEA1", "TraChaMetOfPayHEA1", "ComRefNumHEA", "ConRefNumHEA", "CodPlUnHEA357",
                   "CodPlUnHEA357LNG"}},
    {"HEAHEA", 8, {"SecHEA358"}},
    {"TRAPRIPC1", 7, {"NamPC17", "StrAndNumPC122", "PosCodPC123", "CitPC124", "CouPC125", "NADLNGPC", "TINPC159",
                      "HITPC126", "TinTypPC1009"}},
    {"TRACONCO1", 7, {"NamCO17", "StrAndNumCO122", "PosCodCO123", "CitCO124", "CouCO125", "NADLNGCO", "TINCO159",
                      "TinTypCO1009"}},
    {"TRACONCE1", 7, {"NamCE17", "StrAndNumCE122", "PosCodCE123", "CitCE124", "CouCE125", "NADLNGCE", "TINCE159",
                      "TinTypCE1009"}},
    {"CARTRA100", 7, {"NamCARTRA121", "StrAndNumCARTRA254", "PosCodCARTRA121", "CitCARTRA789", "CouCodCARTRA587",
                      "NADCARTRA121", "TINCARTRA254", "TinTypCARTRA1009"}},
    {"TRAAUTCONTRA", 7, {"TinTypTRA1009"}},
    {"TRACORSEC037", 7, {"NamTRACORSEC041", "StrNumTRACORSEC043", "PosCodTRACORSEC042", "CitTRACORSEC038",
                         "CouCodTRACORSEC039", "TRACORSEC037LNG", "TINTRACORSEC044", "TINTypTRACORSEC045"}},
    {"TRACONSEC029", 7, {"NameTRACONSEC033", "StrNumTRACONSEC035", "PosCodTRACONSEC034", "CitTRACONSEC030",
                         "CouCodTRACONSEC031", "TRACONSEC029LNG", "TINTRACONSEC036", "TINTypTRACONSEC037"}},
    {"REPREP", 7, {"RepCapREP18", "RepCapREP18LNG"}},
    {"CUSOFFTRARNS", 7, {"ArrTimTRACUS085"}},
    {"SEAIDSID", 7, {"SeaIdeSID1LNG"}},
    {"GUAREFREF", 7, {"OthGuaRefREF4", "AccCodREF6", "GuaRefNum400"}},
    {"GOOITEGDS", 7, {"GooDesGDS23LNG", "GroMasGDS46", "NetMasGDS48", "CouOfDisGDS58", "CouOfDesGDS59",
                      "MetOfPayGDI12", "ComRefNumGIM1", "UNDanGooCodGDI1", "StaValGDS500", "DecTypGDS15",
                      "ComCodTarCodGDS10"}},
    {"PREADMREFAR2", 7, {"PreDocRefLNG", "ComOfInfAR29", "ComOfInfAR29LNG", "CarManLinYeaAR500", "CarManLinCusAR501",
                         "CarManLinDocNumAR502", "CarManLinSerNumAR503", "CarManLinLinAR504", "CMrnEdeAR505",
                         "LinEdeAR506", "NetMasEdeAR507", "AddUniEdeAR508", "PreDocRefAR26", "CarManLinKinPacAR510",
                         "CarManLinQuaAR511"}},
    {"PRODOCDC2", 7, {"DocRefDCLNG", "ComOfInfDC25", "ComOfInfDC25LNG", "DocRefDC23"}},
    {"SPEMENMT2", 7, {"AddInfMT21", "AddInfMT21LNG", "AddInfCodMT23", "ExpFroCouMT25"}},
    {"SPEMENMT2", 8, {"ExpFroECMT24"}},
    {"SGICODSD2", 8, {"SenGooCodSD22"}},
    {"PACGS2", 7, {"MarNumOfPacGS21", "MarNumOfPacGS21LNG", "NumOfPacGS24", "NumOfPieGS25"}},
    {"TRACONCO2", 7, {"NamCO27", "StrAndNumCO222", "PosCodCO223", "CitCO224", "CouCO225", "NADLNGGTCO", "TINCO259",
                      "TINTypCO260"}},
    {"TRACONCE2", 7, {"NamCE27", "StrAndNumCE222", "PosCodCE223", "CitCE224", "CouCE225", "NADLNGGICE", "TINCE259",
                      "TINTypCE260"}},
    {"TRACORSECGOO021", 7, {"NamTRACORSECGOO025", "StrNumTRACORSECGOO027", "PosCodTRACORSECGOO026",
                            "CitTRACORSECGOO022", "CouCodTRACORSECGOO023", "TRACORSECGOO021LNG",
                            "TINTRACORSECGOO028", "TINTypTRACORSECGOO029"}},
    {"TRACONSECGOO013", 7, {"NamTRACONSECGOO017", "StrNumTRACONSECGOO019", "PosCodTRACONSECGOO018",
                            "CityTRACONSECGOO014", "CouCodTRACONSECGOO015", "TRACONSECGOO013LNG",
                            "TINTRACONSECGOO020", "TINTypTRACONSECGOO021"}},
  };
  return table;
}

// Gives the expected message text for an absent member, so every check compares against one shared
// sentence.
std::string Sentence(const std::string& name) {
  return test::NotValidSentence(name);
}

// Reads a member by name; the text, number or code is what it holds by default.
void ExpectDefault(xmlbind::Dispatchable& obj, const std::string& member, int32_t error) {
  // Get reads the member through dispatch by name and returns a variant. A std::get of the wrong
  // alternative throws, and the test counts that as a failure.
  xmlbind::Variant v = Get(obj, member);
  // Code 8 marks a code-list member, so the variant holds an int32. Its default is 0, which is the
  // first enumeration member (Flag_0 below).
  if (error == 8) {
    EXPECT_EQ(std::get<int32_t>(v), 0) << member;
  } else if (const auto* decimal = std::get_if<std::shared_ptr<xmlbind::DecimalValue>>(&v)) {
    ASSERT_NE(*decimal, nullptr) << member;
    EXPECT_EQ((*decimal)->Lexical(), "0") << member;
  } else {
    // Anything else is text, whose default is the empty string.
    EXPECT_EQ(std::get<std::string>(v), "") << member;
  }
}

// For each member, the flag starts false and reading raises the error. Setting the flag gives the
// default, setting it again changes nothing, and clearing it raises the error again.
void CheckClass(const std::string& className, int32_t error, const std::vector<std::string>& members) {
  for (const std::string& member : members) {
    SCOPED_TRACE(className + "." + member);
    // A fresh object for every member, so a flag set for one member cannot hide the state of the
    // next.
    auto obj = New(className);
    // Each optional member has a flag property named "IsValid" plus the member name.
    const std::string flag = "IsValid" + member;
    EXPECT_FALSE(std::get<bool>(Get(*obj, flag)));
    // The source must be "Class.member" with the class actually constructed, so the twin is
    // reported under CC015BA.
    ExpectError([&] { Get(*obj, member); }, error, className + "." + member, Sentence(member));

    Let(*obj, flag, true);  // present with its default, unchecked
    EXPECT_TRUE(std::get<bool>(Get(*obj, flag)));
    ExpectDefault(*obj, member, error);
    Let(*obj, flag, true);  // unchanged: nothing happens
    ExpectDefault(*obj, member, error);

    // Clearing the flag must bring back the same error as a new object, not leave the default
    // readable.
    Let(*obj, flag, false);
    EXPECT_FALSE(std::get<bool>(Get(*obj, flag)));
    ExpectError([&] { Get(*obj, member); }, error, className + "." + member, Sentence(member));
  }
}

}  // namespace

TEST(OptionalMembers, EveryOptionalMemberIsAbsentUntilSetAndNamesItsClass) {
  // Each row is checked separately, so a class with two rows is covered once for each error code.
  for (const OptionalMembers& c : Table()) CheckClass(c.className, c.error, c.members);
}

TEST(OptionalMembers, TheTwinRootRaisesUnderItsOwnName) {
  // The twin has no rows of its own; it reuses CC015B's rows, and each error must name "CC015BA".
  for (const OptionalMembers& c : Table())
    if (std::string(c.className) == "CC015B") CheckClass("CC015BA", c.error, c.members);
}

TEST(OptionalMembers, NoOtherMemberIsOptional) {
  // The number of flagged entries of every class is that of the table: 168 in all.
  std::map<std::string, size_t> expected;
  size_t total = 0;
  for (const OptionalMembers& c : Table()) {
    expected[c.className] += c.members.size();
    total += c.members.size();
  }
  // The total guards the table itself: a row dropped or added changes the sum from 168.
  EXPECT_EQ(total, 168u);
  // The twin has as many optional entries as its root.
  expected["CC015BA"] = expected["CC015B"];
  const xmlbind::LibraryMeta& lib = Dravolin::Library();
  // Every element class, from id 1 to elementClassCount, read at index id - 1 as in the frame
  // test.
  for (int32_t id = 1; id <= lib.elementClassCount; ++id) {
    const xmlbind::ClassMeta& meta = *lib.elementClasses[id - 1];
    size_t flagged = 0;
    for (int32_t e = 0; e < meta.entryCount; ++e)
      if (meta.entries[e].optional) ++flagged;
    const bool annotation = std::string(meta.className) == "CodeList";  // its defaulted "type" attribute
    // For example, CodeList has no rows, so it must have exactly 0 + 1 flagged entries.
    EXPECT_EQ(flagged, expected[meta.className] + (annotation ? 1 : 0)) << meta.className;
  }
}

TEST(OptionalMembers, ALetMakesAMemberPresentAndARefusedOneLeavesItAbsent) {
  Dravolin::GUAREFREF ref;
  // A 3-character value is refused with the length facet, and the flag stays false; a 4-character
  // value is accepted and a 5-character one refused.
  ExpectError([&] { ref.AccCodREF6("ABC"); }, xmlbind::errc::LengthFacet, "GUAREFREF.AccCodREF6", "", true);
  EXPECT_FALSE(ref.IsValidAccCodREF6());
  ref.AccCodREF6("A-7!");
  EXPECT_TRUE(ref.IsValidAccCodREF6());
  EXPECT_EQ(ref.AccCodREF6(), "A-7!");
  // A refused Let keeps the earlier value and the flag.
  ExpectError([&] { ref.AccCodREF6("ABCDE"); }, xmlbind::errc::LengthFacet, "GUAREFREF.AccCodREF6", "", true);
  EXPECT_TRUE(ref.IsValidAccCodREF6());
  EXPECT_EQ(ref.AccCodREF6(), "A-7!");
  // Setting the flag to its value keeps the text; clearing and setting it again empties it.
  ref.IsValidAccCodREF6(true);
  EXPECT_EQ(ref.AccCodREF6(), "A-7!");
  ref.IsValidAccCodREF6(false);
  // Going false and then true again resets the member to the empty default.
  ref.IsValidAccCodREF6(true);
  EXPECT_EQ(ref.AccCodREF6(), "");

  // An optional code-list member set and reset comes back as its first member.
  Dravolin::SPEMENMT2 mention;
  // Setting a code-list member through its setter also sets its flag.
  mention.ExpFroECMT24(Dravolin::Flag_1);
  EXPECT_TRUE(mention.IsValidExpFroECMT24());
  mention.IsValidExpFroECMT24(false);
  mention.IsValidExpFroECMT24(true);
  // After a reset the member reads as its first enumeration member.
  EXPECT_EQ(mention.ExpFroECMT24(), Dravolin::Flag_0);
  // The reset member is still written, as its numeric form 0.
  EXPECT_NE(mention.ToXml().find("<ExpFroECMT24>0</ExpFroECMT24>"), std::string::npos);

  // An optional number holds the very object set; a reset gives a new zero.
  Dravolin::GOOITEGDS item;
  auto mass = xmlbind::DecimalValue::Parse("12.5");
  item.NetMasGDS48(mass);
  EXPECT_TRUE(item.IsValidNetMasGDS48());
  // The getter returns the same DecimalValue pointer that was passed in.
  EXPECT_EQ(item.NetMasGDS48(), mass);
  item.IsValidNetMasGDS48(false);
  ExpectError([&] { item.NetMasGDS48(); }, 7, "GOOITEGDS.NetMasGDS48", Sentence("NetMasGDS48"));
  item.IsValidNetMasGDS48(true);
  // A reset creates a new zero object rather than zeroing the one held before.
  EXPECT_NE(item.NetMasGDS48(), mass);
  EXPECT_EQ(item.NetMasGDS48()->Lexical(), "0");
  // The value passed in earlier still reads "12.5", so the reset did not change the caller's
  // object.
  EXPECT_EQ(mass->Lexical(), "12.5");
}
