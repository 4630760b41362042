// The library file as an in-process component: its type library with every
// identifier it fixes, the version block, registration and creation by class
// identifier, and calls by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ComponentChecks.hpp"
#include "Dravolin/Dravolin.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace xmlbind;
namespace fs = std::filesystem;

namespace {

// Reads the type library out of the built component file named by DRAVOLIN_LIBRARY through the
// test helper. Every test in this file goes through this one accessor, so all of them inspect the
// same file that the build produced.
const TypeLibrary& Lib() { return test::TypeLibraryOf(DRAVOLIN_LIBRARY); }

using test::MemberNames;

// Every identifier of the library: the type library, each class with its
// default interface, each collection's event interface, the class
// enumeration and the code lists.
const std::vector<test::FixedId> kFixedIds = {
    {"library", "{9316756C-8CFE-4B07-8738-5A83B386A700}"},
    {"EnumConversions", "{BB32DFEC-C874-4F3A-BD4C-502F8C218BEF}"},
    {"_EnumConversions", "{F8660A02-F2B4-4E1E-8CC4-FBFF1026D4E9}"},
    {"ClassFactory", "{1E125B13-5C13-48CA-B8F5-97572FA3DBD1}"},
    {"_ClassFactory", "{3547887A-5B18-466B-AB04-7DD621BD5533}"},
    {"Enumerations", "{8D464879-562C-4D1A-9A46-7F49ED7A4D9A}"},
    {"_Enumerations", "{678605C8-E6D3-48BE-9BC5-1E36B791323F}"},
    {"CARTRA100", "{AA5F44EF-F2BF-4DC1-A427-6280CF90CEFB}"},
    {"_CARTRA100", "{05708BB5-D0B6-49D7-B0E0-D73DFBF4BD23}"},
    {"CC015B", "{8BC3D971-E690-4268-86FC-5245700AA084}"},
    {"_CC015B", "{1DB71838-D25B-49DC-B272-32EB713E8B8C}"},
    {"CC015BA", "{C863A3D1-36A3-41EA-8B43-5E6F6491E8EA}"},
    {"_CC015BA", "{70A6D86D-49C3-411D-B3FE-66793E58CC44}"},
    {"CodeList", "{F3E6A51C-380C-476B-8EE5-FBB3389C78A5}"},
    {"_CodeList", "{A3B8FBA1-3D69-43AD-9469-843BEFF8CCC4}"},
    {"Condition", "{CE5FD53E-EE41-4C0A-A33A-372F5DF49F31}"},
    {"_Condition", "{A9B9AB5D-1CE0-4952-8213-291DB2BE310A}"},
    {"CONNR2", "{E60681BC-C645-43A7-9426-BFD23204443C}"},
    {"_CONNR2", "{7ED5C9CA-36F1-4424-AA75-91E05D11DC3B}"},
    {"CONRESERS", "{0CF8292A-400A-4E58-8BF3-D32B9C7FA0B5}"},
    {"_CONRESERS", "{C21CF9F2-5DC1-4AEB-8A0A-AD0D60087A39}"},
    {"CUSOFFDEPEPT", "{461B649D-ADB8-4554-A749-78DA70C3976C}"},
    {"_CUSOFFDEPEPT", "{CC973C1A-65B5-46F7-B183-6BA9D69AB69B}"},
    {"CUSOFFDESEST", "{25E2B0C3-1828-43CD-BC24-719287FC6F3A}"},
    {"_CUSOFFDESEST", "{6058DDBF-AAD5-4E77-93F2-BA7195480FD2}"},
    {"CUSOFFTRARNS", "{29D5A14D-15B7-4239-8F5F-73F3313F09F4}"},
    {"_CUSOFFTRARNS", "{6AECE0BC-AB81-4E9F-8EB2-87D0FEDC343C}"},
    {"Description", "{EC7B1FCC-2B4B-416A-8F80-A82ABDDFB51D}"},
    {"_Description", "{6ED57E87-A1FA-4D7A-9FFF-7C74BE4C2A86}"},
    {"GOOITEGDS", "{ADDA0CD2-3624-45AB-A58C-B7A3141A94E0}"},
    {"_GOOITEGDS", "{BA724E4E-B90D-4746-B4A3-C1AF44B6B118}"},
    {"GUAGUA", "{0EB54F9F-D008-4CDC-B16D-E0F549B77A72}"},
    {"_GUAGUA", "{8B60DCAD-3D42-42CB-83D8-8EEE6173EB95}"},
    {"GUAREFREF", "{B4BA6FA1-517C-4CEF-A34D-EB6390F3D407}"},
    {"_GUAREFREF", "{EAAB8BAC-E925-410D-ACF1-226456D2A60A}"},
    {"HEAHEA", "{59B4B9E7-D044-430C-A829-81E1D0ADE34C}"},
    {"_HEAHEA", "{2B51F444-FE6E-41E4-93DC-4D12C845C15C}"},
    {"ITI", "{E5D0519B-689D-47E5-A4D1-836259901F74}"},
    {"_ITI", "{A8149A11-529A-4B1D-9BD5-898BEF0549B2}"},
    {"PACGS2", "{0DB5323E-C4EF-49EB-9D67-0505E699D45C}"},
    {"_PACGS2", "{5C6C85E0-0A47-4D30-BF9D-837885BA8429}"},
    {"PREADMREFAR2", "{017F7440-2CC7-4EC4-8440-01BF89CF1639}"},
    {"_PREADMREFAR2", "{DD1E046C-8CD8-4CAD-81F1-FDCBCD568FFC}"},
    {"PRODOCDC2", "{A09357D1-6CA3-4C5A-917E-8B048492E690}"},
    {"_PRODOCDC2", "{3837DE63-DCF3-4165-9D5A-A8A4BD531F22}"},
    {"REPREP", "{B0FA0B0B-E346-48BA-9FBC-3A22D6F5311A}"},
    {"_REPREP", "{1CB0793F-649F-435A-89C5-6C70F104D6DD}"},
    {"Rule", "{A0842833-8C06-4EFE-BD51-DA39269DFC2B}"},
    {"_Rule", "{4C80DA1D-DAA3-454F-8FE8-319756FB7745}"},
    {"SEAIDSID", "{CBC9D756-BFBE-4676-BF14-016FB92F102A}"},
    {"_SEAIDSID", "{F8DE50B5-2E11-4DFB-9E06-6D20442C31A9}"},
    {"SEAINFSLI", "{7973CD4D-984B-45CF-B125-E2AA0100223A}"},
    {"_SEAINFSLI", "{523AC7CE-6200-44D0-BBFE-EDB158799F9A}"},
    {"SGICODSD2", "{C67792B7-4388-4D85-A2A6-7BB96CE86F85}"},
    {"_SGICODSD2", "{60910E9D-32D7-4798-9476-26FC42A0486F}"},
    {"SPEMENMT2", "{8539E4E2-5E8E-432E-8579-DAFBDD99C1C4}"},
    {"_SPEMENMT2", "{43F80262-68C8-4055-84CA-35AE7669AF14}"},
    {"TRAAUTCONTRA", "{B85688CE-80C3-4DE3-B14B-3420100F7206}"},
    {"_TRAAUTCONTRA", "{5EF1B193-C5C9-4D45-A6B3-154C83903D31}"},
    {"TRACONCE1", "{20A84F41-43B1-4B37-8CB7-516A3AA053D3}"},
    {"_TRACONCE1", "{57C9E90A-2863-4970-ACB5-B4298A08A560}"},
    {"TRACONCE2", "{4BA03476-C01B-4E0B-86FC-234020F2C351}"},
    {"_TRACONCE2", "{BF5A80FC-D98A-4D5D-A318-65F8BB4F9306}"},
    {"TRACONCO1", "{3746CDBF-99B7-416A-AFF6-F9FE02A28E31}"},
    {"_TRACONCO1", "{35FD97B8-AAF9-4A33-9B4A-62A22D8907CB}"},
    {"TRACONCO2", "{0BA83CB7-214A-4902-BB9D-AF9CBB24F748}"},
    {"_TRACONCO2", "{3F14B8A3-6C91-4485-B10B-C0DCA9F6FEEA}"},
    {"TRACONSEC029", "{6A40E994-943C-4F2B-AAA8-BADBE3C54C89}"},
    {"_TRACONSEC029", "{C1F72950-91F8-4EA5-8CCC-C082C7D1ECB3}"},
    {"TRACONSECGOO013", "{82623D18-29BA-473C-85AE-D77CC6F5F744}"},
    {"_TRACONSECGOO013", "{67A0E8A6-40D3-46D6-A36B-ADB2F3F5EC94}"},
    {"TRACORSEC037", "{49D98592-114B-4DD3-8B06-2D969536E6B1}"},
    {"_TRACORSEC037", "{E913A3AA-07F9-44E4-A6B5-DA633BCC6051}"},
    {"TRACORSECGOO021", "{05DDC1F1-72D3-4C05-B82B-BBB27F763B18}"},
    {"_TRACORSECGOO021", "{4333567B-DDD4-4D67-8765-E69042FB7547}"},
    {"TRAPRIPC1", "{845D6DF5-9034-4D1B-BBCB-4657ADF725F7}"},
    {"_TRAPRIPC1", "{B92ACD5F-51D3-4452-98B8-9EA4A1B6455E}"},
    {"VALLIMECVLE", "{9EC39312-D5DD-4F85-BB0E-5CC134A9D6BF}"},
    {"_VALLIMECVLE", "{09EA523D-A5A4-4C33-AE3C-C2546CC753D1}"},
    {"VALLIMNONECLIM", "{5969AA00-D656-4373-B94D-910EC2FA3035}"},
    {"_VALLIMNONECLIM", "{85CC6DA9-8C13-47E6-969F-6C8CE9FF15DA}"},
    {"CONNR2Col", "{84550827-CFF8-45D3-90B2-5E5470E62B68}"},
    {"_CONNR2Col", "{FA739568-4D62-40E5-BE97-BB5346AC2840}"},
    {"CUSOFFTRARNSCol", "{8044508B-5A29-492B-82C9-2FBB7C3B62C8}"},
    {"_CUSOFFTRARNSCol", "{83836CD4-5DB5-4C1B-884F-76B94040F8F7}"},
    {"GOOITEGDSCol", "{DF3C4759-5553-4A3E-9C77-FE751264798F}"},
    {"_GOOITEGDSCol", "{7E85FF7A-3D53-4982-966B-BADE19418EF9}"},
    {"GUAGUACol", "{675A55D9-808E-42A8-80B8-9D9FDCB2B066}"},
    {"_GUAGUACol", "{5DDACC66-5D84-4C76-BC73-08AECE1C533F}"},
    {"GUAREFREFCol", "{65A8AC5C-E2EE-42BD-B82A-3EEA0C6BEA7F}"},
    {"_GUAREFREFCol", "{86238572-AB39-482D-9D7F-6FD133D6A72F}"},
    {"ITICol", "{0F6092BC-000E-412D-8235-D055E30C930A}"},
    {"_ITICol", "{8F973972-F8D2-4E74-AD73-4D7D916AB884}"},
    {"PACGS2Col", "{B3A7C633-1B1A-4962-B45D-D25B6A4FA9F8}"},
    {"_PACGS2Col", "{2BD40027-CE80-4D86-ADC9-CCE2B366DB06}"},
    {"PREADMREFAR2Col", "{C68915BE-F1EF-4C61-A14F-DBAFC3AE3781}"},
    {"_PREADMREFAR2Col", "{AE30432A-F518-4FBD-8AF3-23B3DA26B96C}"},
    {"PRODOCDC2Col", "{30D57FCB-F264-4604-9C3B-12852921CD61}"},
    {"_PRODOCDC2Col", "{2A14F102-73D1-4A1E-B5E2-D20287073B31}"},
    {"SEAIDSIDCol", "{10766405-73BA-45FF-AACF-5AFD59E3016B}"},
    {"_SEAIDSIDCol", "{DAE2DB46-D128-4F9A-952D-6D8C0589E7C6}"},
    {"SGICODSD2Col", "{BD3ADB82-FA4B-4CF2-B177-72A777D218C3}"},
    {"_SGICODSD2Col", "{12627DE7-CAFF-4D8E-A989-D37E9C55AE6B}"},
    {"SPEMENMT2Col", "{5F080B0A-F851-4220-B31C-1FF79CD1C789}"},
    {"_SPEMENMT2Col", "{66225AC9-A68A-462F-BA69-974DC95826FD}"},
    {"VALLIMNONECLIMCol", "{C72A75D1-A198-4246-BF65-2FD8F045EC29}"},
    {"_VALLIMNONECLIMCol", "{C3D7CE3D-D2D2-48D9-A029-77EA97EB8BF6}"},
    {"__CONNR2Col", "{0168BD72-A83D-4D09-9104-407C383CA9F3}"},
    {"__CUSOFFTRARNSCol", "{7286BD67-51B0-4678-9EFD-6FAFE72C4065}"},
    {"__GOOITEGDSCol", "{67D267F1-A7E9-46E9-AC56-98DD40B2BFC6}"},
    {"__GUAGUACol", "{4DC96A74-8F7A-407F-A0CC-FC7C3A9479EF}"},
    {"__GUAREFREFCol", "{8FF356DC-F22E-40AB-9F1C-87C5B754C0FA}"},
    {"__ITICol", "{08B7A382-13BA-4DD6-B6CD-E9612F8F2003}"},
    {"__PACGS2Col", "{C3B40AF2-07AF-4E5B-BB83-9507CC3ECD44}"},
    {"__PREADMREFAR2Col", "{85371813-FE8D-4A8D-BB0A-ED54B2F2F0B0}"},
    {"__PRODOCDC2Col", "{594ED7FB-A020-48C1-A54D-87CB8F068154}"},
    {"__SEAIDSIDCol", "{79EB8E79-84C4-4104-85ED-9B51D2F61A58}"},
    {"__SGICODSD2Col", "{5FB7CA0A-EEBC-4A8E-9484-4905E7066B53}"},
    {"__SPEMENMT2Col", "{F2661ED5-C884-45CD-A134-311879184015}"},
    {"__VALLIMNONECLIMCol", "{8338369E-B58E-4C0E-A4E1-E96F812AA559}"},
    {"Dravolin_Classes", "{554DC5D9-4A79-463D-AE82-B4C7EFDD452E}"},
    {"ActionCodes", "{C9F6CF3A-4DB1-4F04-8F5C-FCD80D7BAD54}"},
    {"AddressType", "{EAA16DAE-48A9-4133-A5EB-97D8587F7702}"},
    {"BusinessFunctionalityCode", "{35DBADC9-6A7F-48CB-A0B0-49FD9CCE66B0}"},
    {"ControllingAgencies", "{FBA6560A-1916-475D-80AA-B65E3DD07D75}"},
    {"CountryCodesGnagementNonEc", "{036CB28E-4C50-46AC-BCDB-85135D21F401}"},
    {"CsiReturnedCode", "{FF67612A-B49A-49C3-B7FA-019A27EE0D7B}"},
    {"CsMisStatus", "{9D63A2DA-43D8-42E5-A8DC-FD53376852E2}"},
    {"CsMisStatusExplanationCode", "{0BF3BD21-0678-4CD9-91CE-24E90B2705FE}"},
    {"DayInTheWeek", "{30D6D05B-3807-46D5-B003-D10CBC6FBBBF}"},
    {"ErrorCodesForEdiNck", "{EF7C91DE-413C-444B-835C-C4A0FBD181DA}"},
    {"FirstLast", "{FE94CCA3-214F-4A5E-BC57-A48B4EFA1066}"},
    {"Flag", "{092B5E3C-AA21-4757-9163-58B4D8149005}"},
    {"FunctionalErrorCodes", "{6E3CB1E9-9256-47FA-B871-D1A2D20CC3BB}"},
    {"InterchangeSeceSegmentTags", "{0AA6AE81-B88F-42DA-B3D3-731F3DA326E4}"},
    {"MessageServiceSegmentTags", "{169A2073-042A-4E57-8014-868F1C872FA7}"},
    {"MessageTypes", "{B4F8EE30-30E5-4CFF-981B-FCA959643903}"},
    {"ModificationType", "{4E57819D-69C7-46CA-B7F1-1641C537C663}"},
    {"MonthOfYear", "{D772C4CB-4AD9-4754-A787-9D4509D2F519}"},
    {"MrnFollowUpQuiesRoleARoleB", "{D6B2781C-BFD7-44C1-9266-E533ED072D9A}"},
    {"NctsUnEdifactMessageTypes", "{620846D1-CBAA-4D42-9666-1B157F1BC645}"},
    {"PrefixSuffixLevel", "{084EFD07-D06C-4D64-82A3-2F56870A3E4A}"},
    {"ReleaseNumbers", "{BDCF8B14-8211-4C3A-B993-B63ED57FC5AF}"},
    {"SecurityIndicator", "{7CA3C7EA-E764-4C57-BE8F-A6764C677D64}"},
    {"SensitiveGoodsCode", "{498BE4B7-5501-41FD-8910-D623D6CC5BF9}"},
    {"SyntaxIdentifier", "{5F6D5EC0-6B5E-4E93-AB28-8932746B4AC8}"},
    {"SyntaxVersionNumber", "{18548B3D-0D03-415D-80DC-2B73BA2BE03E}"},
    {"SystemUnavailabilityType", "{61507EE6-9228-4F07-BA8D-211C59E5926A}"},
    {"VersionNumbers", "{6DD0BF06-C3D2-449D-BCD5-AF3CF9CCFAD7}"},
};

}  // namespace

// Pins the library's header: name, version 1.0, locale, platform, help string and an empty help
// file. It then pins its four imports, of which only the first and third are checked by
// identifier. After that come the counts of classes, interfaces and enumerations that the tests
// below rely on.
TEST(TypeLibrary, IdentityAndCounts) {
  const TypeLibrary& lib = Lib();
  EXPECT_EQ(lib.name, "Dravolin");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 1033);
  EXPECT_EQ(lib.platform, "win32");
  EXPECT_EQ(lib.helpString, "Tarvo Transit - CC015");
  EXPECT_EQ(lib.helpFile, "");
  // ASSERT rather than EXPECT, so a shorter import list ends the test before imports[2] is indexed
  // out of range.
  ASSERT_EQ(lib.imports.size(), 4u);
  EXPECT_EQ(lib.imports[0].libid.ToString(), "{00020430-0000-0000-C000-000000000046}");
  EXPECT_EQ(lib.imports[2].libid.ToString(), "{F5078F18-C551-11D3-89B9-0000F81FE221}");

  // 37 element classes, 13 collections and the three frame classes, each with
  // its dual interface; 13 event interfaces; the class enumeration and 28
  // code lists.
  EXPECT_EQ(lib.classes.size(), 53u);
  // Passes the helper the 53 dual interfaces, one per class, and the 13 event interfaces, one per
  // collection. The helper checks the interface list against those two counts.
  test::ExpectInterfaceKinds(lib, 53u, 13u);
  // 29 enumerations: the 28 code lists that follow Dravolin_Classes in kFixedIds, plus
  // Dravolin_Classes itself.
  EXPECT_EQ(lib.enums.size(), 29u);
  // The class enumeration has 51 values, two fewer than the 53 classes, so index 50 below is its
  // last value and index 3 its fourth.
  EXPECT_EQ(lib.FindEnum("Dravolin_Classes")->values.size(), 51u);
  // MessageTypes has 139 values, so index 136 is the third from the end. Pinning an entry near the
  // tail catches values that were dropped or reordered anywhere before it.
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values.size(), 139u);
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values[136].name, "MessageTypes_IK28");
  EXPECT_EQ(lib.FindEnum("ReleaseNumbers")->values[0].name, "ReleaseNumbers_96B");
  EXPECT_EQ(lib.FindEnum("CountryCodesGnagementNonEc")->values[7].name, "CountryCodesGnagementNonEc_TR");
  EXPECT_EQ(lib.FindEnum("Dravolin_Classes")->values[3].name, "ClsName_CC015BA");
  EXPECT_EQ(lib.FindEnum("Dravolin_Classes")->values[50].name, "ClsName_VALLIMNONECLIMCol");
}

// Every class identifier, interface identifier and enumeration identifier in the library must
// equal the one written in kFixedIds. The sums below then prove that the table covers the library
// completely and has nothing extra.
TEST(TypeLibrary, EveryIdentifierIsTheFixedOne) {
  const TypeLibrary& lib = Lib();
  // 149 = 1 library + 53 classes + 66 interfaces (53 dual and 13 event) + 29 enumerations. The
  // ASSERT stops the test early if the table is edited to a different length.
  ASSERT_EQ(kFixedIds.size(), 149u);
  // The helper returns how many entries it matched as classes, as interfaces and as enumerations;
  // the next two checks use these counts.
  const test::TypeCounts counts = test::ExpectFixedIds(lib, kFixedIds);
  // Nothing of the library is left to a derived identifier.
  EXPECT_EQ(1u + counts.classes + counts.interfaces + counts.enums, kFixedIds.size());
  // TypeCount() must also be 148. Together with the line before, this means the library has no
  // type that is missing from the table.
  EXPECT_EQ(kFixedIds.size(), 1u + lib.TypeCount());
  test::ExpectDistinctIdentifiers(lib);
}

// Checks class flags, the interfaces of the twin root and of a collection, event members, and the
// exact member order of several interfaces. Vector comparison is order-sensitive, so each list is
// checked for both content and order.
TEST(TypeLibrary, ClassesInterfacesAndMembers) {
  const TypeLibrary& lib = Lib();
  // EnumConversions carries no flags, unlike the class factory and Enumerations. Those two carry
  // the same three flags in this exact order.
  EXPECT_TRUE(lib.FindClass("EnumConversions")->flags.empty());
  EXPECT_EQ(lib.FindClass("ClassFactory")->flags, (std::vector<std::string>{"cancreate", "appobject", "predeclid"}));
  EXPECT_EQ(lib.FindClass("Enumerations")->flags, (std::vector<std::string>{"cancreate", "appobject", "predeclid"}));
  // Enumerations exposes nothing through its default interface, so its identity and flags are all
  // that this test pins for it.
  EXPECT_TRUE(lib.FindInterface("_Enumerations")->members.empty());
  // CC015BA has three interfaces with its own default interface first. Its member list must equal
  // _CC015B's name for name and in the same order.
  const auto* twin = lib.FindClass("CC015BA");
  ASSERT_NE(twin, nullptr);
  ASSERT_EQ(twin->interfaces.size(), 3u);
  EXPECT_EQ(twin->interfaces[0].name, "_CC015BA");
  EXPECT_EQ(MemberNames(*lib.FindInterface("_CC015BA")), MemberNames(*lib.FindInterface("_CC015B")));

  // A collection class has four interfaces. Index 0 is its default, 1 is XmlCollectionBase and 3
  // is the event source; index 2 is not pinned here.
  const auto* col = lib.FindClass("CONNR2Col");
  ASSERT_EQ(col->interfaces.size(), 4u);
  EXPECT_EQ(col->interfaces[0].name, "_CONNR2Col");
  EXPECT_EQ(col->interfaces[1].name, "XmlCollectionBase");
  EXPECT_EQ(col->interfaces[3].name, "__CONNR2Col");
  EXPECT_TRUE(col->interfaces[3].isSource);
  // A second collection's event interface has the single member OnCollectionChange, which shows
  // the event shape is not special to CONNR2Col.
  const auto& event = lib.FindInterface("__GOOITEGDSCol")->members;
  ASSERT_EQ(event.size(), 1u);
  EXPECT_EQ(event[0].name, "OnCollectionChange");

  // Member order: the element name, each member followed by its validity
  // flag, then the five document methods.
  EXPECT_EQ(MemberNames(*lib.FindInterface("_TRAAUTCONTRA")),
            (std::vector<std::string>{"ElementName", "TINTRA59", "TinTypTRA1009", "IsValidTinTypTRA1009",
                                      "ToXmlFile", "ToXml", "ToXmlStream", "FromXml", "FromXmlFile"}));
  // In this interface SenQuaSD23 is listed with no validity flag after it, so the flag-per-member
  // order above does not hold for every member.
  EXPECT_EQ(MemberNames(*lib.FindInterface("_SGICODSD2")),
            (std::vector<std::string>{"ElementName", "SenGooCodSD22", "IsValidSenGooCodSD22", "SenQuaSD23",
                                      "ToXmlFile", "ToXml", "ToXmlStream", "FromXml", "FromXmlFile"}));
  const auto root = MemberNames(*lib.FindInterface("_CC015B"));
  // 56 names: ElementName, 50 member and validity-flag names together, and the five document
  // methods. The ASSERT guards the indexes used below.
  ASSERT_EQ(root.size(), 1u + 38u + 12u + 5u);
  EXPECT_EQ(root[1], "SynIdeMES1");
  // Index 4 holds a member and index 5 its validity flag, which shows the pairing inside the root
  // interface.
  EXPECT_EQ(root[4], "SenIdeCodQuaMES4");
  EXPECT_EQ(root[5], "IsValidSenIdeCodQuaMES4");
  // root.size() - 6 is the last name before the five document methods: index 50 of 56.
  EXPECT_EQ(root[root.size() - 6], "TRACONSEC029");
  auto conversions = MemberNames(*lib.FindInterface("_EnumConversions"));
  // 56 = 28 code lists × 2. Each list has a ToString and a FromString, in that order. So the first
  // pair belongs to ActionCodes and the last name to VersionNumbers, the last code list in
  // kFixedIds.
  ASSERT_EQ(conversions.size(), 56u);
  EXPECT_EQ(conversions.front(), "ActionCodesToString");
  EXPECT_EQ(conversions[1], "ActionCodesFromString");
  EXPECT_EQ(conversions.back(), "VersionNumbersFromString");
  // The class factory's default interface lists its eight methods in this order, with no validity
  // flags or element name.
  EXPECT_EQ(MemberNames(*lib.FindInterface("_ClassFactory")),
            (std::vector<std::string>{"CreateClass", "CreateNamedClass", "CreateClassCollection",
                                      "CreateEnumCollection", "EnumConverter", "FromXml", "FromXmlFile",
                                      "FromXmlElement"}));
}

// The dispatch identifiers recorded in the type library must match those that the live objects
// answer. The objects are reached through the thread's class factory from GetClassFactory().
TEST(TypeLibrary, DispatchIdentifiersAgreeWithTheObjects) {
  test::ExpectDispatchIdsAgree(Lib(), *Dravolin::GetClassFactory());
}

// Pins the version resource fields by name and value, then reads the block directly for two checks
// that concern only whether a field is present.
TEST(VersionBlock, VersionOneTenSelfRegistering) {
  // Both numeric and text versions are pinned, so a change in one without the other fails here.
  test::ExpectVersionFields(DRAVOLIN_LIBRARY, {{"FileVersion", "1.10.0.0"},
                                               {"ProductVersion", "1.10.0.0"},
                                               {"FileVersionText", "1.10"},
                                               {"ProductVersionText", "1.10"},
                                               {"ProductName", "Dravolin"},
                                               {"InternalName", "Dravolin"},
                                               {"OriginalFilename", "Dravolin.dll"},
                                               {"Translation", "0x0409 1200"},
                                               {"FileType", "dynamic-link library"},
                                               {"FileOS", "32-bit Windows"}});
  // count() is used because only presence matters: OLESelfRegister must exist whatever its value,
  // and CompanyName must be absent.
  VersionBlock block = VersionBlock::Read(DRAVOLIN_LIBRARY);
  EXPECT_TRUE(block.fields.count("OLESelfRegister"));
  EXPECT_FALSE(block.fields.count("CompanyName"));
}

// 52 creatable classes, one fewer than the 53 in the library. The callback runs with the module
// and host that the helper set up, and creates the class factory through the host by its class
// identifier.
TEST(Registration, RegistersAndCreatesEveryCreatableClass) {
  test::ExpectRegistersEveryCreatableClass(DRAVOLIN_LIBRARY, 52u, [](ComponentModule&, ComponentHost& host) {
    // A factory made by class identifier is not the thread's.
    auto factory = host.CreateInstance(Lib().FindClass("ClassFactory")->clsid);
    // static_pointer_cast gives both sides the Dispatchable pointer type, so EXPECT_NE compares
    // object addresses. It fails if creation by identifier handed back the same instance as
    // GetClassFactory().
    EXPECT_NE(factory, std::static_pointer_cast<Dispatchable>(Dravolin::GetClassFactory()));
  });
}
