// The library file as an in-process component: its type library with every
// fixed identifier, its version block, registration into a registry file,
// creation of every class by class identifier, calls by name, and when it
// may be unloaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ComponentChecks.hpp"
#include "Fyrlanta/Fyrlanta.hpp"
#include "TestSupport.hpp"
#include "xmlbind/Component.hpp"

using namespace xmlbind;
namespace fs = std::filesystem;

namespace {

// Each test that registers gets a registry file of its own.
using FyrlantaComponent = test::RegistryTest;

// Every test reads the library's type library through this helper, which reads it from the file at
// FYRLANTA_LIBRARY.
const TypeLibrary& Lib() { return test::TypeLibraryOf(FYRLANTA_LIBRARY); }

using test::MemberNames;

// Every identifier that the library fixes: the classes with their default
// interfaces, the collections' event interfaces and the enumerations.
const std::vector<test::FixedId> kFixedIds = {
    {"EnumConversions", "{96D61773-7614-4E4A-96C9-1253A075FCB4}"},
    {"_EnumConversions", "{94D3C4E1-AF61-42B0-BD5D-8DEB08596D9D}"},
    {"ClassFactory", "{24BC5EC0-C0CA-4661-8843-85CCB6D2A6B1}"},
    {"_ClassFactory", "{F5E5DAF1-84DC-414D-A26F-E097D10F38DA}"},
    {"Enumerations", "{DAA8ABE1-6878-4DDF-939A-F17124814F5C}"},
    {"_Enumerations", "{F34A1779-8062-4E42-879F-615BA7FA4EED}"},
    {"ADDREFGOOITEMESType", "{D7A46AB6-80C0-4CB2-A1EB-A897C3501202}"},
    {"_ADDREFGOOITEMESType", "{0BB326F8-36DD-44D0-B5A7-B3BBBA696722}"},
    {"CodeList", "{545D9EAC-B8A1-4872-B834-4C25847597BD}"},
    {"_CodeList", "{53A83F9C-89E0-4761-A1BE-F6C17AD4D88E}"},
    {"Condition", "{EF56AB2C-9478-456E-B18B-375956E92DB6}"},
    {"_Condition", "{47799BAB-31BD-473E-AB8A-11FD75D42C34}"},
    {"CONPERDECMESType", "{B32EE021-EE20-4660-9AFC-65BFFF916651}"},
    {"_CONPERDECMESType", "{F12566BA-3B79-469A-86CD-4E3C4767DDE4}"},
    {"Description", "{975BA1F7-CDF0-4A03-8C3D-4DF78A8244E7}"},
    {"_Description", "{2794D240-5E46-4917-9381-FB54E0797283}"},
    {"IE15_ADDCONEXPMESType", "{218F658B-B046-49AF-9B8C-AB08D43750E0}"},
    {"_IE15_ADDCONEXPMESType", "{C964C85B-924C-40E3-B1FF-141C89EBE57F}"},
    {"IE15_ADDCONIMPMESType", "{D8803356-20F6-4F16-A1A7-174EE1C2759C}"},
    {"_IE15_ADDCONIMPMESType", "{B864D9A7-70C0-4F64-A88E-8CB3F77A8B7C}"},
    {"IE15_ADDDECMESType", "{5DAF695D-4E38-4F18-A105-6CB991A164CF}"},
    {"_IE15_ADDDECMESType", "{BFC183AB-0390-4C01-8C57-450C882D6C33}"},
    {"IE15_ADDFISREFType", "{F6795A4F-F0C7-40DC-81B7-7B40037E80D6}"},
    {"_IE15_ADDFISREFType", "{3045B391-13CF-4962-ACFF-063BA72E59F5}"},
    {"IE15_ADDPROGOOITEMESType", "{A586FAC6-2F3D-4D14-822E-BA40FD7DAF6A}"},
    {"_IE15_ADDPROGOOITEMESType", "{F4524EE3-C90B-4071-AACC-9C6CCB2D0F34}"},
    {"IE15_AddType", "{E4C86F62-E013-4521-9DC6-0B44CDB2701F}"},
    {"_IE15_AddType", "{A4A0AD09-24B2-4D84-9360-DB4E94E6023A}"},
    {"IE15_COMCODGODITMType", "{E274D718-722F-4072-BB54-150C7287680C}"},
    {"_IE15_COMCODGODITMType", "{1FD10E6C-657D-48C3-9435-1699B48A681A}"},
    {"IE15_CONEXPMESType", "{D76D8721-570B-4CB5-A10D-4C462C6B4F68}"},
    {"_IE15_CONEXPMESType", "{88DA050A-78E5-4E07-9DF6-D79602119569}"},
    {"IE15_CONIMPMESType", "{B1738EF0-AD85-4CCF-B38E-FF8A287A6956}"},
    {"_IE15_CONIMPMESType", "{B4C9388A-9789-46C3-989C-AC2F0337B1D1}"},
    {"IE15_CONNR2Type", "{515FBB79-F6F7-477D-AFFF-6F3AFA14F70D}"},
    {"_IE15_CONNR2Type", "{D78C0D80-F0ED-4AF4-8257-6C484F2C42BF}"},
    {"IE15_CONPERREPMESType", "{F61F5973-99BB-4BBC-8A71-BAA86D99E5CE}"},
    {"_IE15_CONPERREPMESType", "{C278D5FD-AFC1-4C9A-8DC1-1027754FB8BC}"},
    {"IE15_EXPType", "{408AA48D-9029-4F41-BA68-9598861079A8}"},
    {"_IE15_EXPType", "{D5D8DC24-EE1D-4204-A3D6-9855D1C4C4C7}"},
    {"IE15_GOOITEGDSType", "{52E1A3D2-A17A-43A3-8566-BB9666478716}"},
    {"_IE15_GOOITEGDSType", "{3EFC155E-0816-447A-BB4B-6C0500102ACE}"},
    {"IE15_HEAHEAType", "{9F504F7F-92F4-474D-908E-08E118293A16}"},
    {"_IE15_HEAHEAType", "{6BA12067-6454-47E7-B116-65E930E1656F}"},
    {"IE15_MESDECLType", "{1E2EF746-5056-4C5A-AB71-FA151E9C7FB6}"},
    {"_IE15_MESDECLType", "{D4E3EA40-C8DF-4AEE-B65D-5E2641B1FC34}"},
    {"IE15_PACGS2Type", "{32B6446E-1AD2-4A2A-AB94-AF7422800F87}"},
    {"_IE15_PACGS2Type", "{BDF590E5-E49D-46C3-817F-6C6D71CFAEB3}"},
    {"IE15_PREADMREFAR2Type", "{CDF50DBA-7CAF-4074-9581-082736923423}"},
    {"_IE15_PREADMREFAR2Type", "{6D205AA5-FEC7-4508-BED0-F499BB369911}"},
    {"IE15_PRODOCDC2Type", "{4D5E6D04-BD92-4F5C-895F-CB45AC21DE1E}"},
    {"_IE15_PRODOCDC2Type", "{086B5CCD-5973-4C1C-A9A5-8652716111FE}"},
    {"IE15_REL800Type", "{989E84C4-4E78-4CC5-8BA4-42983429442B}"},
    {"_IE15_REL800Type", "{2ADDF9FF-4F6A-4621-9419-7A6D2F8DFB68}"},
    {"IE15_REPREPType", "{50086813-345D-428D-84A4-4E1987541BEB}"},
    {"_IE15_REPREPType", "{AEB8A48B-FBB1-4659-BF90-D009323E9DBB}"},
    {"IE15_SPEMENMT2Type", "{5B557130-4717-4E3D-8044-93D083F9C781}"},
    {"_IE15_SPEMENMT2Type", "{520A6939-13D0-4976-AC7D-BEF5E9B6038D}"},
    {"IE15_TRADATType", "{2B7BAC73-9D7D-426C-8CFA-3697D3D709FF}"},
    {"_IE15_TRADATType", "{46296389-2A13-4610-8870-FCE55B41140C}"},
    {"IE15_TRADOCGOOITEMESType", "{92F2A437-2628-4445-A486-84B8749D9192}"},
    {"_IE15_TRADOCGOOITEMESType", "{E035214A-BE62-4E60-BAA8-B14FB974B49E}"},
    {"IE15A", "{E015B63C-55D6-4031-B080-C7950834AD42}"},
    {"_IE15A", "{9EF66B25-F123-4EFB-BD59-68B38D65EFDE}"},
    {"IE15AA", "{A053EA09-C694-4857-BD53-FAF576C0BFF7}"},
    {"_IE15AA", "{5A9DBE78-5F94-452B-B039-9F92C8AF5510}"},
    {"IMPCUSOFFType", "{96496E2A-C729-4916-90F7-2309E8E71133}"},
    {"_IMPCUSOFFType", "{C0E5C597-E5AB-4F3B-8B8E-37619F3D010D}"},
    {"Rule", "{6D29505B-BCFA-4E0B-87F0-3D626D59081A}"},
    {"_Rule", "{0ABCB01F-E0AE-4DC8-9646-564BE395E920}"},
    {"TAXADDELE100Type", "{BCB9A379-9675-4D8B-AFFF-168613430EC9}"},
    {"_TAXADDELE100Type", "{1BC1C736-47F1-4B86-A092-042EFFAE6E9C}"},
    {"TRAANDINSCOSDESType", "{557D1F25-1DC6-4384-8874-2212CB4D9963}"},
    {"_TRAANDINSCOSDESType", "{C3075772-2EFA-4063-9FF9-C7A18C99B727}"},
    {"ADDREFGOOITEMESTypeCol", "{4E31EDAE-3654-4B11-A3DC-1BC354946BDE}"},
    {"_ADDREFGOOITEMESTypeCol", "{F217BDF6-1ADA-4DD0-A21A-EE37D4F18242}"},
    {"IE15_ADDPROGOOITEMESTypeCol", "{CB4E00CA-664F-431E-854F-4B8EE4CF67D3}"},
    {"_IE15_ADDPROGOOITEMESTypeCol", "{1DC3D3C8-38E2-497B-A39B-994266632048}"},
    {"IE15_CONNR2TypeCol", "{14D94D19-C890-47C6-A375-13170935B4B8}"},
    {"_IE15_CONNR2TypeCol", "{CC8FF4C6-6833-4011-A975-35367EB797E0}"},
    {"IE15_GOOITEGDSTypeCol", "{83B48636-290B-4053-93A2-49DA37F4F5C7}"},
    {"_IE15_GOOITEGDSTypeCol", "{82C65BF0-1FE2-4E3E-87AC-6788F387C1E1}"},
    {"IE15_PACGS2TypeCol", "{1F138357-8505-45F3-BCB2-390704BB95BF}"},
    {"_IE15_PACGS2TypeCol", "{1249FDBF-6D36-4530-BF81-60FE6D5F282B}"},
    {"IE15_PREADMREFAR2TypeCol", "{B8215A62-6BB8-41BA-BFD8-81AF8E0730EB}"},
    {"_IE15_PREADMREFAR2TypeCol", "{D4AE2AEA-09D6-4474-8CB5-2DCE4D822626}"},
    {"IE15_PRODOCDC2TypeCol", "{23D0D910-4917-43F9-B1E3-D9AD1784AB12}"},
    {"_IE15_PRODOCDC2TypeCol", "{8BAE8EF1-0FD6-4EA2-8112-ED3747DEEA19}"},
    {"IE15_SPEMENMT2TypeCol", "{3CDBDA38-B3E2-4F1D-9C3C-7FBC03691B96}"},
    {"_IE15_SPEMENMT2TypeCol", "{45991C3A-B71D-4FAB-AE2E-B902D0E0D380}"},
    {"IE15_TRADOCGOOITEMESTypeCol", "{BD078C68-0A62-4014-A8F0-5743277797D1}"},
    {"_IE15_TRADOCGOOITEMESTypeCol", "{935C67D7-A0B5-4347-A0D8-E145BE580541}"},
    {"TAXADDELE100TypeCol", "{788D4ECF-313D-4E18-A243-6B6D4B71DE1D}"},
    {"_TAXADDELE100TypeCol", "{0E3C8A9B-97A0-4650-AA53-12B4C9816704}"},
    {"TRAANDINSCOSDESTypeCol", "{DD795F8E-1454-485D-A162-1F785DEEDF4F}"},
    {"_TRAANDINSCOSDESTypeCol", "{227C23BB-FD40-4477-9537-9EA9DC93ACAA}"},
    {"__ADDREFGOOITEMESTypeCol", "{FCB44089-6761-411A-A38F-FBCCD0689723}"},
    {"__IE15_ADDPROGOOITEMESTypeCol", "{FF53FC3E-38B1-4F35-8AFC-6C04C2DD4A7E}"},
    {"__IE15_CONNR2TypeCol", "{63AD4055-CEF4-4D6E-954F-E7DC5785C3A3}"},
    {"__IE15_GOOITEGDSTypeCol", "{073658DD-294D-4A51-B3AA-BBCBF0C45F0B}"},
    {"__IE15_PACGS2TypeCol", "{0F9CA0A7-012B-4B62-99DA-70540133253B}"},
    {"__IE15_PREADMREFAR2TypeCol", "{E95BC148-EFBA-40B4-BED3-818EADA15A9B}"},
    {"__IE15_PRODOCDC2TypeCol", "{36B8DDB7-581F-4D54-8526-DB2F81CF96EC}"},
    {"__IE15_SPEMENMT2TypeCol", "{0D02CD75-136F-4164-8CF0-92C64B6B9305}"},
    {"__IE15_TRADOCGOOITEMESTypeCol", "{86DA30AE-D7A5-4BA4-802D-B09B71DC474B}"},
    {"__TAXADDELE100TypeCol", "{3D5CFB8B-5E52-4040-B1DA-CFB79849F170}"},
    {"__TRAANDINSCOSDESTypeCol", "{4CF9F843-6450-41DC-B13C-30015A3FC688}"},
    {"Fyrlanta_Classes", "{21CA5A9B-D045-4436-AA94-FF5748711EB3}"},
    {"BusinessFunctionalityCode", "{62617945-F958-46FC-8124-298B5C2B7A8B}"},
    {"DayInTheWeek", "{A6B4C19A-2C59-4196-9EB1-9226198382B2}"},
    {"EoriAeoErrorCode", "{B3BB7F49-BFD4-4984-8015-BDDF4D8E8DFA}"},
    {"Flag", "{2D313E55-7014-49F3-8679-2DAA820C2F03}"},
    {"FunctionalErrorCodes", "{C9CDB9E5-3C6D-4875-BA6A-803CEE020593}"},
    {"MessageTypes", "{A6FBAC88-D74A-4C38-8713-1A9D6C693EE0}"},
    {"ModificationType", "{D01AD4B8-5D3B-4E12-9026-92C00F67AA32}"},
    {"MonthOfYear", "{4344743A-DFE5-4A07-BE35-D997B7BECEB0}"},
    {"PrefixSuffixLevel", "{C5D8676D-21BC-40AC-97D8-8963164C3BAA}"},
    {"SystemUnavailabilityType", "{83B8CA2D-1B54-4755-8184-CEDEDD0D6A09}"},
    {"XmlErrorCodes", "{2D678CC6-1D4A-4E88-AC0E-8336A47D53AA}"},
};

}  // namespace

// ------------------------------------------------------------------ type library

TEST(FyrlantaTypeLibrary, IdentityAndEveryFixedIdentifier) {
  // Checks the library's name, its library identifier, version 1.0, its locale identifier 0x409
  // and its help string.
  const TypeLibrary& lib = Lib();
  EXPECT_EQ(lib.name, "Fyrlanta");
  EXPECT_EQ(lib.libid.ToString(), "{1F4DAB47-01C3-423F-8315-B948A6F64DB7}");
  EXPECT_EQ(lib.major, 1);
  EXPECT_EQ(lib.minor, 0);
  EXPECT_EQ(lib.lcid, 0x409);
  EXPECT_EQ(lib.helpString, "Tarvo IMP - IE15 (E-Commerce) 1.22.1");

  // ExpectFixedIds checks each name in kFixedIds against its identifier and counts the matches by
  // kind. Those counts must equal the library's totals: 48 classes plus 59 interfaces plus 12
  // enumerations make 119 types.
  const test::TypeCounts counts = test::ExpectFixedIds(lib, kFixedIds);
  // Every published type has its identifier fixed: none is derived.
  EXPECT_EQ(counts.classes, 48u);
  EXPECT_EQ(counts.interfaces, 59u);
  EXPECT_EQ(counts.enums, 12u);
  EXPECT_EQ(lib.classes.size(), 48u);
  EXPECT_EQ(lib.interfaces.size(), 59u);
  EXPECT_EQ(lib.enums.size(), 12u);
  EXPECT_EQ(lib.TypeCount(), 119u);
  // No two types in the library may share an identifier.
  test::ExpectDistinctIdentifiers(lib);
}

// Checks that classes come in a fixed order, that their numbers in Fyrlanta_Classes follow that
// order, and that each class has the expected flags and interfaces.
TEST(FyrlantaTypeLibrary, ClassesInTheirOrderWithKindsAndInterfaces) {
  const TypeLibrary& lib = Lib();
  // The frame classes first, then the element and collection classes in the
  // order of their identifiers.
  ASSERT_EQ(lib.classes.size(), 48u);
  EXPECT_EQ(lib.classes[0].name, "EnumConversions");
  EXPECT_EQ(lib.classes[1].name, "ClassFactory");
  EXPECT_EQ(lib.classes[2].name, "Enumerations");
  // Fyrlanta_Classes holds ClsName_NONE plus one value per class after the three frame classes: 48
  // - 3 = 45, and 45 + 1 = 46 values.
  const TypeLibrary::Enum& ids = *lib.FindEnum("Fyrlanta_Classes");
  ASSERT_EQ(ids.values.size(), 46u);
  EXPECT_EQ(ids.values[0].name, "ClsName_NONE");
  // Value k names classes[k + 2]. For example, value 1 is ClsName_ followed by the name of
  // classes[3], the first element class.
  for (size_t k = 1; k < ids.values.size(); ++k) {
    EXPECT_EQ(ids.values[k].value, static_cast<int32_t>(k));
    EXPECT_EQ("ClsName_" + lib.classes[k + 2].name, ids.values[k].name);
  }

  // The converter class carries no flags. The factory and the enumeration class carry the three
  // global flags, and every other class carries only cancreate.
  EXPECT_TRUE(lib.FindClass("EnumConversions")->flags.empty());
  const std::vector<std::string> global = {"cancreate", "appobject", "predeclid"};
  EXPECT_EQ(lib.FindClass("ClassFactory")->flags, global);
  EXPECT_EQ(lib.FindClass("Enumerations")->flags, global);
  for (size_t k = 3; k < lib.classes.size(); ++k) {
    const auto& c = lib.classes[k];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.flags, std::vector<std::string>{"cancreate"});
    ASSERT_GE(c.interfaces.size(), 3u);
    EXPECT_EQ(c.interfaces[0].name, "_" + c.name);
    EXPECT_TRUE(c.interfaces[0].isDefault);
    // Classes from index 37 on are the collections, 48 - 37 = 11 of them, matching the 11 event
    // interfaces counted later. Each collection adds a fourth interface, __ followed by its name,
    // which is both a source and a default.
    const bool collection = k >= 37;
    // The second and third interfaces are compared as a set, so their order is left free here. The
    // next test fixes that order.
    std::set<std::string> others = {c.interfaces[1].name, c.interfaces[2].name};
    if (collection) {
      EXPECT_EQ(others, (std::set<std::string>{"XmlObjectBase", "XmlCollectionBase"}));
      ASSERT_EQ(c.interfaces.size(), 4u);
      EXPECT_EQ(c.interfaces[3].name, "__" + c.name);
      EXPECT_TRUE(c.interfaces[3].isSource);
      EXPECT_TRUE(c.interfaces[3].isDefault);
    } else {
      EXPECT_EQ(others, (std::set<std::string>{"XmlObjectBase", "XmlGeneratedClass"}));
      EXPECT_EQ(c.interfaces.size(), 3u);
    }
  }
  EXPECT_EQ(lib.FindClass("IE15_ADDPROGOOITEMESTypeCol")->interfaces[3].name, "__IE15_ADDPROGOOITEMESTypeCol");
}

// Only the two root classes list XmlObjectBase before XmlGeneratedClass. Every other element class
// lists them the other way round.
TEST(FyrlantaTypeLibrary, TheRootsListXmlObjectBaseBeforeXmlGeneratedClass) {
  // Each interface is turned into its name, with (default) appended when it is the default, so a
  // whole class can be compared as one vector.
  auto listed = [](const TypeLibrary::CoClass& c) {
    std::vector<std::string> names;
    for (const auto& i : c.interfaces) names.push_back(i.name + (i.isDefault ? " (default)" : ""));
    return names;
  };
  const TypeLibrary& lib = Lib();
  for (const std::string root : {"IE15A", "IE15AA"}) {
    EXPECT_EQ(listed(*lib.FindClass(root)),
              (std::vector<std::string>{"_" + root + " (default)", "XmlObjectBase", "XmlGeneratedClass"}));
  }
  // Every other element class (after the three frame classes, before the
  // collections) keeps XmlGeneratedClass first.
  size_t others = 0;
  // Indices 3 to 36 are the 34 element classes. Leaving out the two roots gives the 32 counted
  // below.
  for (size_t k = 3; k < 37; ++k) {
    const auto& c = lib.classes[k];
    if (c.name == "IE15A" || c.name == "IE15AA") continue;
    EXPECT_EQ(listed(c), (std::vector<std::string>{"_" + c.name + " (default)", "XmlGeneratedClass", "XmlObjectBase"}))
        << c.name;
    ++others;
  }
  EXPECT_EQ(others, 32u);
}

TEST(FyrlantaTypeLibrary, InterfacesListTheirMembersInOrder) {
  const TypeLibrary& lib = Lib();
  size_t dual = 0, events = 0;
  // Each interface is either dual or an event interface: 48 + 11 = 59.
  for (const auto& i : lib.interfaces) (i.dual ? dual : events)++;
  EXPECT_EQ(dual, 48u);
  EXPECT_EQ(events, 11u);

  // The five document methods come after each element interface's own members. The class factory's
  // list does not end with them.
  const std::vector<std::string> documents = {"ToXmlFile", "ToXml", "ToXmlStream", "FromXml", "FromXmlFile"};
  // Takes its vector by value, so each call appends the document methods to its own copy.
  auto withDocuments = [&](std::vector<std::string> names) {
    names.insert(names.end(), documents.begin(), documents.end());
    return names;
  };
  EXPECT_EQ(MemberNames(*lib.FindInterface("_IE15A")),
            withDocuments({"ElementName", "MesSenMES3", "MesRecMES6", "DatOfPreMES9", "TimOfPreMES10", "PriMES15",
                           "IsValidPriMES15", "TesIndMES18", "IsValidTesIndMES18", "MesIdeMES19", "MesTypMES20",
                           "CorIdeMES25", "IsValidCorIdeMES25", "HEAHEA", "CONEXPMES", "CONIMPMES", "REPREP",
                           "ADDFISREF", "GOOITEGDS", "TRADAT", "IMPCUSOFF", "MESDECL"}));
  // The twin root exposes the same members, in the same order, as IE15A.
  EXPECT_EQ(MemberNames(*lib.FindInterface("_IE15AA")), MemberNames(*lib.FindInterface("_IE15A")));
  EXPECT_EQ(MemberNames(*lib.FindInterface("_CodeList")),
            withDocuments({"ElementName", "Name_", "Type_", "IsValidType"}));
  EXPECT_EQ(MemberNames(*lib.FindInterface("_Description")), withDocuments({"ElementName", "value"}));
  EXPECT_EQ(MemberNames(*lib.FindInterface("_IE15_EXPType")),
            withDocuments({"ElementName", "Nam", "IsValidNam", "IDETYPGOOCONEXP", "IsValidIDETYPGOOCONEXP", "IdeNum",
                           "IsValidIdeNum", "Add"}));
  EXPECT_EQ(MemberNames(*lib.FindInterface("_IE15_GOOITEGDSType")),
            withDocuments({"ElementName",
                           "IteNumGDS7",
                           "DesOfGooGOOITEMES",
                           "RefNumUcrGOOITEMES",
                           "IsValidRefNumUcrGOOITEMES",
                           "GroMasGOOITEMES",
                           "NetMasGOOITEMES",
                           "IsValidNetMasGOOITEMES",
                           "ProReqGDI1",
                           "IsValidProReqGDI1",
                           "PreProGDI1",
                           "IsValidPreProGDI1",
                           "CouOfOriGDI1",
                           "IsValidCouOfOriGDI1",
                           "Pre4046",
                           "IsValidPre4046",
                           "SupUniGOOITEMES",
                           "IsValidSupUniGOOITEMES",
                           "IteAmoInvGOOITEMES",
                           "IsValidIteAmoInvGOOITEMES",
                           "IntrValGOOITEMES",
                           "CurGOOITEMES",
                           "ADDPROGOOITEMES",
                           "PREADMREFAR2",
                           "PRODOCDC2",
                           "SPEMENMT2",
                           "EXP",
                           "COMCODGODITM",
                           "CONNR2",
                           "PACGS2",
                           "TAXADDELE100",
                           "ADDREFGOOITEMES",
                           "TRADOCGOOITEMES",
                           "TRAANDINSCOSDES",
                           "REL800"}));
  EXPECT_EQ(MemberNames(*lib.FindInterface("_ClassFactory")),
            (std::vector<std::string>{"CreateClass", "CreateNamedClass", "CreateClassCollection",
                                      "CreateEnumCollection", "EnumConverter", "FromXml", "FromXmlFile",
                                      "FromXmlElement"}));
  // The enumeration class exposes no members of its own.
  EXPECT_TRUE(lib.FindInterface("_Enumerations")->members.empty());

  auto conversions = MemberNames(*lib.FindInterface("_EnumConversions"));
  // Two conversions for each of 11 enumerations, ToString then FromString, gives 22. The
  // enumerations follow their order in kFixedIds after Fyrlanta_Classes, which gets no pair. For
  // example, MessageTypes is the sixth and takes indices 10 and 11.
  ASSERT_EQ(conversions.size(), 22u);
  EXPECT_EQ(conversions[0], "BusinessFunctionalityCodeToString");
  EXPECT_EQ(conversions[1], "BusinessFunctionalityCodeFromString");
  EXPECT_EQ(conversions[2], "DayInTheWeekToString");
  EXPECT_EQ(conversions[11], "MessageTypesFromString");
  EXPECT_EQ(conversions[21], "XmlErrorCodesFromString");

  const auto& goods = *lib.FindInterface("_IE15_GOOITEGDSTypeCol");
  EXPECT_EQ(MemberNames(goods),
            (std::vector<std::string>{"Add", "AddNew", "Item", "Count", "Remove", "Clear", "NewEnum"}));
  // Item has dispatch identifier 0, which makes it the default member. NewEnum has -4, the
  // enumerator identifier of the dispatch convention.
  EXPECT_EQ(goods.members[2].dispid, 0);
  EXPECT_EQ(goods.members[2].type, "_IE15_GOOITEGDSType");
  EXPECT_EQ(goods.members[6].dispid, -4);
  // The collection's event interface has a single event, OnCollectionChange, with identifier 1.
  const auto& event = lib.FindInterface("__IE15_GOOITEGDSTypeCol")->members;
  ASSERT_EQ(event.size(), 1u);
  EXPECT_EQ(event[0].name, "OnCollectionChange");
  EXPECT_EQ(event[0].dispid, 1);

  // The document methods' optional parameters and their defaults.
  const auto& root = lib.FindInterface("_IE15A")->members;
  // Finds a member of _IE15A by exact name. Every name passed below must exist there, since the
  // result is dereferenced without a check.
  auto method = [&](const char* name) {
    return *std::find_if(root.begin(), root.end(), [&](const auto& m) { return m.name == name; });
  };
  const auto toXmlFile = method("ToXmlFile");
  ASSERT_EQ(toXmlFile.parameters.size(), 6u);
  // Parameter 0 has no default. The next four parameters default to True, 2, 0 and 2.
  EXPECT_EQ(toXmlFile.parameters[1].defaultValue, "True");
  EXPECT_EQ(toXmlFile.parameters[2].defaultValue, "2");
  EXPECT_EQ(toXmlFile.parameters[3].defaultValue, "0");
  EXPECT_EQ(toXmlFile.parameters[4].defaultValue, "2");
  const auto toXml = method("ToXml");
  // ToXml takes two fewer parameters than ToXmlFile. Its EOL parameter at index 2 defaults to 1.
  ASSERT_EQ(toXml.parameters.size(), 4u);  // no encoding
  EXPECT_EQ(toXml.parameters[2].name, "EOL");
  EXPECT_EQ(toXml.parameters[2].defaultValue, "1");
  EXPECT_EQ(method("ToXmlStream").parameters[3].defaultValue, "1");
  // Properties for child lists, children and code lists return the collection, class or
  // enumeration type by name.
  EXPECT_EQ(method("GOOITEGDS").type, "_IE15_GOOITEGDSTypeCol");
  EXPECT_EQ(method("TesIndMES18").type, "Flag");
  EXPECT_EQ(method("MesTypMES20").type, "MessageTypes");
  EXPECT_EQ(method("HEAHEA").type, "_IE15_HEAHEAType");

  // Enumerations carry their members.
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values.size(), 212u);
  EXPECT_EQ(lib.FindEnum("MessageTypes")->values[202].name, "MessageTypes_IE15A");
  EXPECT_EQ(lib.FindEnum("EoriAeoErrorCode")->values[1].name, "EoriAeoErrorCode_GENMinusINusSEQUENCE");
  EXPECT_EQ(lib.FindEnum("XmlErrorCodes")->values.size(), 16u);
}

TEST(FyrlantaTypeLibrary, DispatchIdentifiersAgreeWithTheObjects) {
  // Compares every dispatch identifier in the type library with the identifiers that objects from
  // the class factory answer.
  test::ExpectDispatchIdsAgree(Lib(), *Fyrlanta::GetClassFactory());
}

TEST(FyrlantaVersionBlock, ReadableWithoutLoadingTheCode) {
  // The version fields are read from the library file itself, without loading its code, and
  // compared one by one.
  test::ExpectVersionFields(FYRLANTA_LIBRARY, {{"FileVersion", "1.22.0.1"},
                                               {"ProductVersion", "1.22.0.1"},
                                               {"FileVersionText", "1.22.0001"},
                                               {"ProductVersionText", "1.22.0001"},
                                               {"ProductName", "Fyrlanta"},
                                               {"InternalName", "Fyrlanta"}});
  // Only the presence of the OLESelfRegister field is checked, not its value.
  EXPECT_TRUE(VersionBlock::Read(FYRLANTA_LIBRARY).fields.count("OLESelfRegister"));
}

// ------------------------------------------------------------------ registration

TEST(FyrlantaRegistration, RegisterCreateEveryClassThenUnregister) {
  // Every class but the converter.
  test::ExpectRegistersEveryCreatableClass(FYRLANTA_LIBRARY, 47u, [](ComponentModule& module, ComponentHost& host) {
    // The twin root made by identifier is the twin, under the root's name.
    auto twin = host.CreateInstance(Lib().FindClass("IE15AA")->clsid);
    // Creating by the IE15AA class identifier returns an object that reports the element name
    // IE15A.
    EXPECT_EQ(std::get<std::string>(twin->Invoke("ElementName", InvokeKind_PropertyGet)), "IE15A");
    // Despite that name, the created object is an IE15AA.
    EXPECT_NE(std::dynamic_pointer_cast<Fyrlanta::IE15AA>(twin), nullptr);

    // The library refuses the converter's class object as it refuses an unknown identifier.
    test::ExpectClassObjectsRefused(module, Lib(), "IE15A");
  });
}

TEST(FyrlantaRegistration, UnregisterRemovesOnlyThisLibrarysEntries) {
  // Registers, and checks that unregistering leaves every entry that belongs to another library.
  test::ExpectUnregisterRemovesOnlyItsOwnEntries(FYRLANTA_LIBRARY);
}

TEST_F(FyrlantaComponent, RegistrationRecordsEveryDefaultAndEventInterfaceAndRemovesThem) {
  // registry_ is the fixture's own registry file, so registration here touches no other test's
  // file.
  ComponentModule module(FYRLANTA_LIBRARY);
  // Removing what was never registered succeeds and creates nothing.
  EXPECT_EQ(module.UnregisterServer(), hr::Ok);
  EXPECT_FALSE(fs::exists(registry_));

  Registry registry(registry_);
  // An interface of another library, with identifiers derived from text. It must survive this
  // library's registration and removal.
  const Registry::InterfaceEntry other{Guid::Derive("another library interface"), "_Other",
                                       Guid::Derive("another library")};
  registry.Register({}, {other}, {});
  ASSERT_EQ(module.RegisterServer(), hr::Ok);

  const std::string libid = "{1F4DAB47-01C3-423F-8315-B948A6F64DB7}";
  ASSERT_TRUE(registry.FindTypeLibrary(*Guid::Parse(libid)).has_value());
  std::vector<Guid> published;
  for (const test::FixedId& fixed : kFixedIds) {
    // Names starting with _ are the 48 default interfaces. Those starting with __ are the 11 event
    // interfaces: 59 in all.
    if (fixed.name[0] != '_') continue;  // the default interfaces and, with "__", the event interfaces
    SCOPED_TRACE(fixed.name);
    published.push_back(*Guid::Parse(fixed.id));
    const auto entry = registry.FindInterface(published.back());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, fixed.name);
    EXPECT_EQ(entry->libid.ToString(), libid);
  }
  EXPECT_EQ(published.size(), 59u);
  // Nothing besides them: every interface of the type library, and the other library's.
  EXPECT_EQ(registry.Interfaces().size(), 60u);
  for (const auto& itf : Lib().interfaces) {
    EXPECT_EQ(registry.FindInterface(itf.iid), (Registry::InterfaceEntry{itf.iid, itf.name, Lib().libid})) << itf.name;
  }

  // Registering again changes nothing.
  const std::string once = test::ReadFile(registry_);
  ASSERT_EQ(module.RegisterServer(), hr::Ok);
  EXPECT_EQ(test::ReadFile(registry_), once);

  // Removal deletes the 59 interfaces, every class and the type library, and leaves only the other
  // library's interface.
  ASSERT_EQ(module.UnregisterServer(), hr::Ok);
  for (const Guid& iid : published) EXPECT_FALSE(registry.FindInterface(iid).has_value()) << iid.ToString();
  EXPECT_EQ(registry.Interfaces(), std::vector<Registry::InterfaceEntry>{other});
  EXPECT_TRUE(registry.Classes().empty());
  EXPECT_TRUE(registry.TypeLibraries().empty());
  // A second removal still returns Ok and changes nothing.
  EXPECT_EQ(module.UnregisterServer(), hr::Ok);
  EXPECT_EQ(registry.Interfaces(), std::vector<Registry::InterfaceEntry>{other});
}

TEST_F(FyrlantaComponent, ConcurrentRegistrationsLeaveOneCompleteRecord) {
  ComponentModule module(FYRLANTA_LIBRARY);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  // Four threads each register three times, 12 registrations in all, racing on the same registry
  // file.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 3; ++round)
        if (module.RegisterServer() != hr::Ok) ++failures;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  Registry registry(registry_);
  // The file ends up holding a single record: 47 classes, 59 interfaces and one type library, with
  // no duplicates from the repeated runs.
  EXPECT_EQ(registry.Classes().size(), 47u);
  EXPECT_EQ(registry.Interfaces().size(), 59u);
  EXPECT_EQ(registry.TypeLibraries().size(), 1u);
  ASSERT_EQ(module.UnregisterServer(), hr::Ok);
  // After removal the file remains and holds only its header line. This differs from the
  // never-registered case, where no file is created.
  EXPECT_EQ(test::ReadFile(registry_), "xmlbind-registry 1\n");
}

// ------------------------------------------------------------------ calls by name

TEST(FyrlantaDispatch, DrivesADeclarationThroughTheFactoryByName) {
  // The factory is driven only through Invoke by name. The lowercase createclass shows that method
  // names are matched regardless of letter case.
  auto factory = std::static_pointer_cast<Dispatchable>(std::make_shared<Fyrlanta::ClassFactory>());
  auto root = std::get<std::shared_ptr<Dispatchable>>(
      factory->Invoke("createclass", InvokeKind_Method, {int32_t{Fyrlanta::ClsName_IE15AA}}));
  EXPECT_EQ(root->DispatchTypeName(), "IE15AA");
  root->Invoke("MesSenMES3", InvokeKind_PropertyPut, {std::string("GR094567812")});
  root->Invoke("mesrecmes6", InvokeKind_PropertyPut, {std::string("NECA.GR")});
  root->Invoke("MesTypMES20", InvokeKind_PropertyPut, {int32_t{Fyrlanta::MessageTypes_IE15A}});
  // Reading back MessageTypes_IE15A gives 202, its position in the enumeration's member list.
  EXPECT_EQ(std::get<int32_t>(root->Invoke("MESTYPMES20", InvokeKind_PropertyGet)), 202);
  // The optional test indicator stays absent until it is set by name.
  EXPECT_FALSE(std::get<bool>(root->Invoke("IsValidTesIndMES18", InvokeKind_PropertyGet)));
  root->Invoke("TesIndMES18", InvokeKind_PropertyPut, {int32_t{Fyrlanta::Flag_1}});
  EXPECT_TRUE(std::get<bool>(root->Invoke("IsValidTesIndMES18", InvokeKind_PropertyGet)));
  // A put that breaks a facet surfaces through Invoke as LengthFacet, labelled with the class and
  // member.
  test::ExpectError([&] { root->Invoke("DatOfPreMES9", InvokeKind_PropertyPut, {std::string("20261213")}); },
                    errc::LengthFacet, "IE15AA.DatOfPreMES9", "", true);
  // Reading an absent optional member raises code 7, with a message telling the caller to set the
  // flag first.
  test::ExpectError([&] { root->Invoke("PriMES15", InvokeKind_PropertyGet); }, 7, "IE15AA.PriMES15",
                    "The Property PriMES15 is not valid. Set PriMES15Valid = true");

  // A child of another class is refused; one of its own class takes its place's name.
  auto office = std::get<std::shared_ptr<Dispatchable>>(
      factory->Invoke("CreateClass", InvokeKind_Method, {int32_t{Fyrlanta::ClsName_IMPCUSOFFType}}));
  // TRADAT refuses an IMPCUSOFFType object with WrongClass.
  test::ExpectError([&] { root->Invoke("TRADAT", InvokeKind_PropertyPutRef, {office}); }, errc::WrongClass,
                    "IE15AA.TRADAT", "", true);
  // The member of the object's own class accepts it and renames it IMPCUSOFF.
  root->Invoke("IMPCUSOFF", InvokeKind_PropertyPutRef, {office});
  EXPECT_EQ(std::get<std::string>(office->Invoke("ElementName", InvokeKind_PropertyGet)), "IMPCUSOFF");

  // The goods items: Item is the default member (0), NewEnum is -4, and the
  // change event reaches a subscriber.
  auto goods = std::get<std::shared_ptr<Dispatchable>>(root->Invoke("GOOITEGDS", InvokeKind_PropertyGet));
  int changes = 0;
  // Every change to the list calls the handler with the change event's identifier. Advise returns
  // the cookie that Unadvise needs.
  size_t cookie = goods->Advise([&](int32_t dispid) {
    EXPECT_EQ(dispid, kDispIdOnCollectionChange);
    ++changes;
  });
  // AddNew fires one change and names the new item GOOITEGDS.
  auto item = std::get<std::shared_ptr<Dispatchable>>(goods->Invoke("AddNew", InvokeKind_Method));
  EXPECT_EQ(std::get<std::string>(item->Invoke("ElementName", InvokeKind_PropertyGet)), "GOOITEGDS");
  // Adding a second item at index 1 places it first. The earlier item moves to index 2, which Item
  // then returns. This is the second change.
  goods->Invoke("Add", InvokeKind_Method,
                {std::dynamic_pointer_cast<Dispatchable>(std::make_shared<Fyrlanta::IE15_GOOITEGDSType>()),
                 int32_t{1}});
  EXPECT_EQ(std::get<int32_t>(goods->Invoke("Count", InvokeKind_PropertyGet)), 2);
  EXPECT_EQ(std::get<std::shared_ptr<Dispatchable>>(goods->Invoke(kDispIdItem, InvokeKind_PropertyGet, {int32_t{2}})),
            item);
  EXPECT_EQ(
      std::get<std::vector<std::shared_ptr<Dispatchable>>>(goods->Invoke(kDispIdNewEnum, InvokeKind_PropertyGet, {}))
          .size(),
      2u);
  // The refused Add of a wrong class raises WrongClass and fires no change. Only AddNew and Add
  // are counted.
  test::ExpectError([&] { goods->Invoke("Add", InvokeKind_Method, {office}); }, errc::WrongClass,
                    "IE15_GOOITEGDSTypeCol.Add", "", true);
  goods->Unadvise(cookie);
  // After Unadvise, Clear no longer reaches the handler, so the count stays at 2.
  goods->Invoke("Clear", InvokeKind_Method);
  EXPECT_EQ(changes, 2);

  // The converter's methods by name, as class descriptions name them.
  auto conv = std::get<std::shared_ptr<Dispatchable>>(factory->Invoke("EnumConverter", InvokeKind_PropertyGet));
  // Converter methods are also found regardless of letter case. They turn an enumeration number
  // into its text.
  EXPECT_EQ(std::get<std::string>(conv->Invoke("messagetypestostring", InvokeKind_Method, {int32_t{146}})), "IK28");
  EXPECT_EQ(std::get<int32_t>(conv->Invoke("EoriAeoErrorCodeFromString", InvokeKind_Method,
                                           {std::string("GEN-INVALID-BYTE-SEQUENCE")})),
            1);
  // 2 is outside the Flag list, so the conversion fails with code 9 and quotes the bad value.
  test::ExpectError([&] { conv->Invoke("FlagToString", InvokeKind_Method, {int32_t{2}}); }, 9, "FlagToString",
                    "Unknown enumeration value for Fyrlanta.Flag [2]");

  // The entry of Description names its member "Value"; look-ups ignore letter case.
  auto description = std::make_shared<Fyrlanta::Description>();
  Dispatchable& d = *description;
  // The interface names the member value while the class entry names its property Value. Name
  // lookup ignores case, so both resolve to one identifier.
  EXPECT_EQ(d.GetIDOfName("value"), d.GetIDOfName("Value"));
  d.Invoke("VALUE", InvokeKind_PropertyPut, {std::string("Parcel")});
  EXPECT_EQ(description->value(), "Parcel");
  EXPECT_EQ(description->ClassInfo().EntryAt(1).property, "Value");
  // An unknown name resolves to kDispIdUnknown rather than failing.
  EXPECT_EQ(d.GetIDOfName("nosuchmember"), kDispIdUnknown);

  // Documents by name: the factory loads what an object writes.
  auto rule = std::get<std::shared_ptr<Dispatchable>>(
      factory->Invoke("CreateClass", InvokeKind_Method, {int32_t{Fyrlanta::ClsName_Rule}}));
  rule->Invoke("Name_", InvokeKind_PropertyPut, {std::string("R0117")});
  // With false passed, the rule writes as a single empty rule element with its name attribute.
  std::string xml = std::get<std::string>(rule->Invoke("ToXml", InvokeKind_Method, {false}));
  EXPECT_EQ(xml, "<rule name=\"R0117\"/>");
  // FromXml on the class factory reads that text back into an object whose Name_ is R0117.
  auto back = std::get<std::shared_ptr<Dispatchable>>(factory->Invoke("FromXml", InvokeKind_Method, {xml}));
  EXPECT_EQ(std::get<std::string>(back->Invoke("name_", InvokeKind_PropertyGet)), "R0117");
}

// ------------------------------------------------------------------ unloading

TEST(FyrlantaUnloading, OnlyWhenNoObjectLivesAndNoLockIsHeld) {
  // Checks that the library reports it may be unloaded only when no created object is alive and no
  // lock is held.
  test::ExpectUnloadOnlyWhenNothingLives(FYRLANTA_LIBRARY, Fyrlanta::Library(), Fyrlanta::ClsName_IE15A, "IE15AA");
}
