// The classes that Galderix builds from the import declaration's sources
// behave in Galderix exactly as in the import declaration's library
// (Castrevy): the same element names, entries and members, the same answers
// and errors for the same calls, the same documents written and read. They
// differ only in their class ids and identifiers, and in the library name
// that the code-list conversions give in their errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "Galderix/Galderix.hpp"
#include "OptionalChecks.hpp"
#include "TestSupport.hpp"

using xmlbind::DecimalValue;
using xmlbind::InvokeKind_PropertyGet;
using xmlbind::InvokeKind_PropertyPut;
using xmlbind::InvokeKind_PropertyPutRef;
using xmlbind::Variant;
namespace errc = xmlbind::errc;

namespace {

// One library as seen by these tests.
struct Side {
  // The library's name, which also appears in the text of its code-list errors.
  std::string name;
  // The library's description of its classes, collections and code lists.
  const xmlbind::LibraryMeta& meta;
  // The factory that builds and reads objects of this library.
  std::shared_ptr<xmlbind::ClassFactoryBase> factory;
};

std::vector<Side> Sides() {
  // Castrevy comes first and Galderix second; the tests use Sides()[0] and [1] on that order.
  return {{"Castrevy", Castrevy::Library(), Castrevy::GetClassFactory()},
          {"Galderix", Galderix::Library(), Galderix::GetClassFactory()}};
}

const xmlbind::ClassMeta* FindClass(const xmlbind::LibraryMeta& lib, const std::string& name) {
  // A linear scan by class name that skips null slots; nullptr if no class of that name is found.
  for (int32_t i = 0; i < lib.elementClassCount; ++i)
    if (lib.elementClasses[i] != nullptr && name == lib.elementClasses[i]->className) return lib.elementClasses[i];
  return nullptr;
}

const xmlbind::CollectionMeta* FindCollection(const xmlbind::LibraryMeta& lib, const std::string& name) {
  // Same scan as FindClass, over the library's collections.
  for (int32_t i = 0; i < lib.collectionCount; ++i)
    if (lib.collections[i] != nullptr && name == lib.collections[i]->className) return lib.collections[i];
  return nullptr;
}

// Maps a null C string to "(none)" so that two optional description strings can be compared
// without building a std::string from null.
std::string Text(const char* s) { return s == nullptr ? "(none)" : s; }

// The shared element classes with their Galderix class ids and element names.
struct SharedClass {
  const char* name;
  int32_t galderixId;
  const char* elementName;
};
// Each shared class with the id Galderix gives it and the element name it writes. The ids are not
// consecutive, so each is listed. Several element names begin with a small letter even where the
// class name does not.
const std::vector<SharedClass> kSharedClasses = {
    {"CALTAXGOD", 1, "CALTAXGOD"},       {"CodeList", 2, "codeList"},      {"Condition", 4, "condition"},
    {"CONRESERS", 5, "CONRESERS"},       {"Description", 6, "description"}, {"ENTCUSOFF", 7, "ENTCUSOFF"},
    {"GRN", 9, "GRN"},                   {"IMPCUSOFF", 13, "IMPCUSOFF"},   {"PACGS2", 14, "PACGS2"},
    {"POSPAYGI400", 15, "POSPAYGI400"},  {"PREADMREFAR2", 16, "PREADMREFAR2"}, {"PRODOCDC2", 17, "PRODOCDC2"},
    {"REL800", 18, "REL800"},            {"Rule", 19, "rule"},             {"STATREP385", 20, "STATREP385"},
    {"TAXADDELE100", 21, "TAXADDELE100"}, {"TRAREP", 24, "TRAREP"},        {"WARIDGI700", 25, "WARIDGI700"},
};

struct SharedCollection {
  const char* name;
  int32_t galderixId;
  const char* item;
  int32_t galderixItemId;
};
// Each shared collection with its Galderix id, its item class and that item class's Galderix id,
// which must match kSharedClasses.
const std::vector<SharedCollection> kSharedCollections = {
    {"CALTAXGODCol", 26, "CALTAXGOD", 1},       {"GRNCol", 28, "GRN", 9},
    {"PACGS2Col", 29, "PACGS2", 14},            {"PREADMREFAR2Col", 30, "PREADMREFAR2", 16},
    {"PRODOCDC2Col", 31, "PRODOCDC2", 17},      {"TAXADDELE100Col", 32, "TAXADDELE100", 21},
};

// One call on a member, by name, and what it must give.
enum class Op { Let, SetDecimal, Get };
struct Step {
  const char* member;
  Op op;
  // Unused for a SetDecimal step, which carries the parsed decimal.
  Variant value;          // Let: the value given; Get: the value expected
  // The error number the call must raise.
  int32_t error = 0;      // 0: no error
};

std::string Show(const Variant& v) {
  // Renders each Variant alternative as text so that transcripts can be compared as strings. A
  // decimal shows its lexical form, so two separate objects of equal value compare equal.
  if (std::holds_alternative<std::monostate>(v)) return "(nothing)";
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* n = std::get_if<int32_t>(&v)) return std::to_string(*n);
  if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (const auto* d = std::get_if<std::shared_ptr<DecimalValue>>(&v)) return *d ? (*d)->Lexical() : "(null)";
  return "(object)";
}

// Runs the steps on obj and returns what each gave, one line per step.
std::vector<std::string> Transcript(xmlbind::ElementObject& obj, const std::vector<Step>& steps) {
  std::vector<std::string> lines;
  for (const Step& s : steps) {
    std::string line = std::string(s.member) + ": ";
    try {
      switch (s.op) {
        // Each Step calls its member through Invoke by name: a plain put for a Let, a by-reference
        // put for a SetDecimal, and a get for a Get.
        case Op::Let: obj.Invoke(s.member, InvokeKind_PropertyPut, {s.value}); line += "ok"; break;
        case Op::SetDecimal: obj.Invoke(s.member, InvokeKind_PropertyPutRef, {s.value}); line += "ok"; break;
        case Op::Get: line += Show(obj.Invoke(s.member, InvokeKind_PropertyGet)); break;
      }
      // Reaching this point means the call raised nothing, so the step must expect no error.
      EXPECT_EQ(s.error, 0) << obj.Meta().className << " " << line;
      if (s.op == Op::Get) {
        // The shown value must match the shown expected value exactly, so "12.50" and "12.5" would
        // differ.
        EXPECT_EQ(line, std::string(s.member) + ": " + Show(s.value));
      }
    } catch (const xmlbind::Error& e) {
      // The error's source and description become part of the line. When the transcripts are
      // compared, both libraries must then give the same error text as well as the same number.
      line += "error " + std::to_string(e.Number()) + " " + e.Source() + " " + e.Description();
      EXPECT_EQ(e.Number(), s.error) << obj.Meta().className << " " << line;
    }
    lines.push_back(line);
  }
  return lines;
}

// The text is the value put; error gives the expected error number.
Step Let(const char* member, std::string value, int32_t error = 0) { return {member, Op::Let, std::move(value), error}; }
// A bool put, as used for the IsValid flags.
Step LetFlag(const char* member, bool value, int32_t error = 0) { return {member, Op::Let, value, error}; }
// An int32 put, as a code-list item takes its value; no error is expected.
Step LetCode(const char* member, int32_t value) { return {member, Op::Let, value, 0}; }
// The decimal is parsed when the table is built and then handed over by reference.
Step SetDec(const char* member, const char* lexical) { return {member, Op::SetDecimal, DecimalValue::Parse(lexical), 0}; }
// The Variant is the value expected back, or is ignored when error is non-zero.
Step Get(const char* member, Variant expected, int32_t error = 0) { return {member, Op::Get, std::move(expected), error}; }

// Short names for the two facet error numbers used in the step table.
const int32_t P = errc::PatternMismatch, L = errc::LengthFacet;

// Calls on each shared class, with what each must give; every class ends in a
// state that can be written.
struct ClassSteps {
  // Name of the class the steps are run on in each library.
  const char* className;
  // Steps run in this order on one object, so each step sees the state the earlier ones left.
  std::vector<Step> steps;
};

std::vector<ClassSteps> StepTable() {
  // For example, in CodeList clearing IsValidType raises 8 and the flag stays true. In TRAREP, "
  // EL\t099 887  766 " reads back as "EL 099 887 766", "   " fails length, and 17 characters pass
  // while 18 fail.
  return {
      {"CodeList",
       {Get("Type_", std::string("technical")), Get("IsValidType", true), LetFlag("IsValidType", false, 8),
        Get("IsValidType", true), Let("Type_", " business "), LetFlag("IsValidType", true),
        Get("Type_", std::string(" business ")), Let("Name_", std::string(300, 'n')), Let("Name_", "CL 231 & <x>")}},
      {"Condition", {Get("Name_", std::string("")), Let("Name_", "C0131")}},
      {"Description", {Let("Value", "Import without statistics"), Get("value", std::string("Import without statistics"))}},
      {"Rule", {Let("Name_", "  R0411  "), Get("Name_", std::string("  R0411  "))}},
      {"CONRESERS",
       {Get("ConResCodERS16", std::string("")), Let("ConResCodERS16", "A"  , L), Let("ConResCodERS16", "A1"),
        Get("DatLimERS69", Variant{}, 7), Let("DatLimERS69", "2026032", L), Let("DatLimERS69", "2026032a", P),
        Get("IsValidDatLimERS69", false), Let("DatLimERS69", "20260321"), Get("DatLimERS69", std::string("20260321")),
        LetFlag("IsValidDatLimERS69", false), Get("DatLimERS69", Variant{}, 7), Let("DatLimERS69", "20260322")}},
      {"ENTCUSOFF",
       {Let("EnCusOffRefNum01", "GR00200", L), Let("EnCusOffRefNum01", "1R002000", P),
        Let("EnCusOffRefNum01", "GR-02000", P), Let("EnCusOffRefNum01", "gr00200a"),
        Get("EnCusOffRefNum01", std::string("gr00200a"))}},
      {"IMPCUSOFF", {Let("RefNumIMPCUSOFF", "GR0021000", L), Let("RefNumIMPCUSOFF", "GR002100")}},
      {"STATREP385",
       {Let("RepStatCodSTATREP386", "22", L), Let("RepStatCodSTATREP386", "a", P), Let("RepStatCodSTATREP386", "2")}},
      {"TRAREP",
       {Get("TINTRE1", Variant{}, 7), LetFlag("IsValidTINTRE1", true), Get("TINTRE1", std::string("")),
        // The identification number is the one entry under rule 2.
        Let("TINTRE1", "  EL\t099 887  766 "), Get("TINTRE1", std::string("EL 099 887 766")),
        Let("TINTRE1", "   ", L), Let("TINTRE1", std::string(18, 'T'), L), Let("TINTRE1", std::string(17, 'T')),
        Let("NamTRE1", std::string(36, 'n'), L), Let("NamTRE1", " Papadakis & Associates "),
        Get("NamTRE1", std::string(" Papadakis & Associates ")), Let("CouCodTRE1", "gr", P),
        Let("CouCodTRE1", "GR"), Let("TRAREPLNG", "el"), Let("SpeMenTRE410", "0050", L),
        Let("SpeMenTRE410", "00500"), Let("PosCodTRE1", std::string(10, '1'), L)}},
      {"CALTAXGOD",
       {Get("InRelTAXCALGI", Variant{}, 8), Get("TaxBasCTX1", Variant{}, 7), Let("TypOfTaxCTX1", "A0", L),
        Let("TypOfTaxCTX1", "A00"), SetDec("TaxBasCTX1", "1500.00"), Get("IsValidTaxBasCTX1", true),
        Let("RatOfTaxCTX1", std::string(16, '2'), L), Let("RatOfTaxCTX1", "2.7"), SetDec("AmoOfTaxTCL1", "-40.50"),
        Let("MetOfPayCTX1", "1", P), Let("MetOfPayCTX1", "A"), Let("CalTypTAXCALGI", std::string(71, 'c'), L),
        Let("CalTypTAXCALGI", "Ad valorem"), LetCode("InRelTAXCALGI", 1), Get("InRelTAXCALGI", int32_t{1}),
        LetFlag("IsValidInRelTAXCALGI", false), LetFlag("IsValidInRelTAXCALGI", true), Get("InRelTAXCALGI", int32_t{0}),
        Let("SusDueDatTAXCALGI", "2026041", L), Let("SusDueDatTAXCALGI", "2026041x", P),
        Let("SusDueDatTAXCALGI", "20260414")}},
      {"GRN",
       {Let("GrnNum1010", std::string(25, 'G'), L), Let("GrnNum1010", "26GR0021000000417A00001"),
        SetDec("GRNAmouGRN2", "12.50"), LetFlag("IsValidGRNAmouGRN2", true), Get("GRNAmouGRN2", DecimalValue::Parse("12.50"))}},
      {"PACGS2",
       {Get("KinOfPacGS23", std::string("")), Let("KinOfPacGS23", "CTNX", L), Let("KinOfPacGS23", "CT"),
        Let("NumOfPacGS24", "12a", P), Let("NumOfPacGS24", "012"), Get("NumOfPacGS24", std::string("012")),
        Let("NumOfPieGS25", "123456", L), Let("MarNumOfPacGS21LNG", "e1", P), Let("MarNumOfPacGS21", std::string(43, 'm'), L),
        Let("MarNumOfPacGS21", "SVP/BAT 00001")}},
      {"POSPAYGI400",
       {Let("PosEndDatPOSPAYGI401", "2026043", L), Let("PosEndDatPOSPAYGI401", "20260430"),
        Let("PosEndFlaPOSPAYGI402", "12", L), Let("PosEndFlaPOSPAYGI402", "1"), Let("PosPayCodPOSPAYGI404", "D012", L),
        Let("PosSusDatPOSPAYGI405", "2026033a", P), Get("PosSusDatPOSPAYGI405", Variant{}, 7)}},
      {"PREADMREFAR2",
       {Let("PreDocTypAR21", "N33700"), Let("PreDocTypAR21", "N337000", L), Let("PreDocTypAR21", "N337"),
        Let("PreDocCatPREADMREF21", "1", P), Let("PreDocCatPREADMREF21", "X"), Let("PreDocIteAR1005", "1a", P),
        SetDec("PreDocQuaAR1006", "8400.000"), Let("PreDocSupAR1007", "123456789012", L), Let("PreDocSupAR1007", "12"),
        Let("PreDocBilOfLadTyp10", "OBX", L), Let("PreDocMrnAR1004", std::string(19, 'M'), L)}},
      {"PRODOCDC2",
       {Let("DocTypDC21", "N3800", L), Let("DocTypDC21", "N380"), Let("DocRefDC23", std::string(36, 'r'), L),
        Let("DocRefDC23", "INV-SVP-2026-0417"), Let("DocRefDCLNG", "EN"), Let("DocInfDC1008LNG", "E", L)}},
      {"REL800", {Get("RelRelCod02", std::string("")), Let("RelRelCod02", "C071", L), Let("RelRelCod02", "", P),
                  Let("RelRelCod02", "C07")}},
      {"TAXADDELE100",
       {Let("SupUniCodTAXADDELE101", "NARXX1", L), Let("SupUniCodTAXADDELE101", "NAR"),
        SetDec("AmoOfSupUniTAXADDELE100", "12"), Get("AmoOfSupUniTAXADDELE100", DecimalValue::Parse("12"))}},
      {"WARIDGI700",
       {Get("WartypWARIDGI10", Variant{}, 7), Get("WarIdeWARIDEGI19", std::string("")), Let("WartypWARIDGI10", "RR", L),
        Let("WartypWARIDGI10", "1", P), Let("WartypWARIDGI10", "r"), Let("AutCouWARIDGI20", "gr", P),
        Let("AutCouWARIDGI20", "GR"), Let("WarIdeWARIDEGI19", std::string(20, 'w'), L),
        Let("WarIdeWARIDEGI19", "GR0021R000145")}},
  };
}

}  // namespace

// ---------------------------------------------------------------- descriptions

TEST(SharedClasses, AreDescribedAlikeInBothLibraries) {
  // Taken by index, relying on the order Sides() gives.
  const Side castrevy = Sides()[0];
  const Side galderix = Sides()[1];
  for (const SharedClass& shared : kSharedClasses) {
    SCOPED_TRACE(shared.name);
    const xmlbind::ClassMeta* c = FindClass(castrevy.meta, shared.name);
    const xmlbind::ClassMeta* g = FindClass(galderix.meta, shared.name);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(g, nullptr);
    // Only the Galderix id is fixed here; the Castrevy ids are not compared.
    EXPECT_EQ(g->classId, shared.galderixId);
    EXPECT_STREQ(g->elementName, shared.elementName);
    // Element names and namespaces must be the same in both libraries.
    EXPECT_STREQ(c->elementName, g->elementName);
    EXPECT_STREQ(c->ns, g->ns);
    // The entries are compared in the same position in each class, so the order of entries must
    // match too.
    ASSERT_EQ(c->entryCount, g->entryCount);
    for (int32_t i = 0; i < c->entryCount; ++i) {
      const xmlbind::EntrySpec& a = c->entries[i];
      const xmlbind::EntrySpec& b = g->entries[i];
      SCOPED_TRACE(a.xmlName);
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.optional, b.optional);
      EXPECT_STREQ(a.xmlName, b.xmlName);
      // Text() lets an entry with no namespace, property, pattern or method on both sides compare
      // as equal.
      EXPECT_EQ(Text(a.ns), Text(b.ns));
      EXPECT_EQ(Text(a.property), Text(b.property));
      EXPECT_EQ(Text(a.validProperty), Text(b.validProperty));
      EXPECT_EQ(a.typeCode, b.typeCode);
      EXPECT_EQ(a.whitespace, b.whitespace);
      EXPECT_EQ(Text(a.pattern), Text(b.pattern));
      EXPECT_EQ(a.minLength, b.minLength);
      EXPECT_EQ(a.maxLength, b.maxLength);
      EXPECT_EQ(a.length, b.length);
      EXPECT_EQ(Text(a.minInclusive), Text(b.minInclusive));
      EXPECT_EQ(Text(a.maxInclusive), Text(b.maxInclusive));
      EXPECT_EQ(Text(a.toStringMethod), Text(b.toStringMethod));
      EXPECT_EQ(Text(a.fromStringMethod), Text(b.fromStringMethod));
      EXPECT_EQ(a.contentMark, b.contentMark);
      EXPECT_EQ(Text(a.defaultText), Text(b.defaultText));
    }
    // Members are compared by position, each with its name, kind and the index of the entry it
    // serves.
    ASSERT_EQ(c->memberCount, g->memberCount);
    for (int32_t i = 0; i < c->memberCount; ++i) {
      EXPECT_STREQ(c->members[i].name, g->members[i].name);
      EXPECT_EQ(c->members[i].kind, g->members[i].kind);
      EXPECT_EQ(c->members[i].entry, g->members[i].entry);
    }
  }
  // Galderix's one entry under whitespace rule 2 is the representative's identification number.
  int rule2 = 0;
  // Class ids run from 1, so the class with id n sits at index n - 1. Every Galderix element class
  // is scanned, not only the shared ones.
  for (int32_t id = 1; id <= galderix.meta.elementClassCount; ++id) {
    const xmlbind::ClassMeta& m = *galderix.meta.elementClasses[id - 1];
    for (int32_t i = 0; i < m.entryCount; ++i)
      if (m.entries[i].whitespace == 2) {
        ++rule2;
        // Any entry under rule 2 that is found must be TRAREP's TINTRE1.
        EXPECT_EQ(std::string(m.className) + "." + m.entries[i].xmlName, "TRAREP.TINTRE1");
      }
  }
  // Together with the check above, TINTRE1 is shown to be the only entry under rule 2.
  EXPECT_EQ(rule2, 1);
}

TEST(SharedClasses, TheContentMarksThatTheirHoldersWouldGiveThem) {
  // A holder's entry for a class with a mandatory member carries -1, for one
  // whose members are all optional 0.
  const std::vector<std::pair<const char*, int32_t>> marks = {
      {"CALTAXGOD", -1},   {"GRN", 0},        {"PACGS2", -1},    {"POSPAYGI400", 0}, {"PREADMREFAR2", -1},
      {"PRODOCDC2", -1},   {"REL800", -1},    {"TAXADDELE100", 0}, {"WARIDGI700", -1}, {"CONRESERS", -1},
      {"ENTCUSOFF", -1},   {"IMPCUSOFF", -1}, {"STATREP385", -1}, {"TRAREP", 0}};
  for (const auto& [name, mark] : marks) {
    SCOPED_TRACE(name);
    const xmlbind::ClassMeta* m = FindClass(Galderix::Library(), name);
    ASSERT_NE(m, nullptr);
    // The mark is -1 as soon as any entry is mandatory, and 0 if none is. For example, GRN's
    // entries are all optional, which gives 0.
    int32_t computed = 0;
    for (int32_t i = 0; i < m->entryCount; ++i)
      if (!m->entries[i].optional) computed = -1;
    EXPECT_EQ(computed, mark);
  }
  // The one holder of IMPCUSOFF says so.
  EXPECT_EQ(Galderix::IA15A().ClassInfo().EntryAt(18).contentMark, -1);
}

// ---------------------------------------------------------------- behaviour

TEST(SharedClasses, BehaveIdenticallyInBothLibraries) {
  for (const ClassSteps& table : StepTable()) {
    SCOPED_TRACE(table.className);
    std::vector<std::vector<std::string>> transcripts;
    std::vector<std::string> documents;
    for (const Side& side : Sides()) {
      SCOPED_TRACE(side.name);
      const xmlbind::ClassMeta* meta = FindClass(side.meta, table.className);
      ASSERT_NE(meta, nullptr);
      // The object is built by the class id from that library's own description, so each side
      // tests its own class.
      auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(side.factory->CreateClass(meta->classId));
      ASSERT_NE(obj, nullptr);
      // The object's description is the library's own instance, compared by address.
      EXPECT_EQ(&obj->Meta(), meta);
      EXPECT_EQ(obj->ElementName(), meta->elementName);
      EXPECT_TRUE(obj->IsSuitableSubstitution(table.className));
      EXPECT_EQ(obj->TargetNamespace(), "");

      // Every optional item of a new object is absent, with the same error.
      std::vector<std::string> transcript;
      // A separate object, so the absent-item checks do not disturb the object the steps run on.
      auto fresh = std::dynamic_pointer_cast<xmlbind::ElementObject>(side.factory->CreateClass(meta->classId));
      for (int32_t i = 0; i < meta->entryCount; ++i) {
        const xmlbind::EntrySpec& e = meta->entries[i];
        // Mandatory entries and attributes are skipped; only optional elements are expected to
        // refuse reading while absent.
        if (!e.optional || e.kind == xmlbind::EntryKind::SimpleAttribute) continue;
        const std::string property = e.property;
        // An absent code-list item raises 8; any other absent item raises 7.
        const int32_t number = e.kind == xmlbind::EntryKind::OptionalEnumElement ? 8 : 7;
        const xmlbind::Error error = test::CatchError([&] { fresh->Invoke(property, InvokeKind_PropertyGet); }, number);
        EXPECT_EQ(error.Source(), std::string(table.className) + "." + property);
        EXPECT_EQ(error.Description(),
                  test::NotValidSentence(property));
        // The whole message goes into the transcript, so it must match word for word between the
        // libraries.
        transcript.push_back(error.what());
      }
      const std::vector<std::string> steps = Transcript(*obj, table.steps);
      transcript.insert(transcript.end(), steps.begin(), steps.end());
      transcripts.push_back(transcript);

      // What the steps left is written, and each library reads it back alike.
      const std::string text = obj->ToXml();
      auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(side.factory->FromXml(text));
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(&loaded->Meta(), meta);
      EXPECT_EQ(loaded->ToXml(), text);
      documents.push_back(text);
    }
    ASSERT_EQ(transcripts.size(), 2u);
    // Both libraries must give the same absent-item errors followed by the same step results, line
    // for line.
    EXPECT_EQ(transcripts[0], transcripts[1]);
    EXPECT_EQ(documents[0], documents[1]);
    // Each library reads the other's document into its own class.
    for (const Side& side : Sides()) {
      // Both read Castrevy's document, which equals Galderix's by the check above. Each must build
      // its own class and write the text unchanged.
      auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(side.factory->FromXml(documents[0]));
      ASSERT_NE(loaded, nullptr);
      EXPECT_EQ(loaded->Meta().library, &side.meta);
      EXPECT_EQ(loaded->ToXml(), documents[0]);
    }
  }
}

TEST(SharedClasses, CodeListErrorsNameEachItsOwnLibrary) {
  // A tax line whose flag is out of its list fails when written, in the
  // conversion of the library that built it.
  for (const Side& side : Sides()) {
    SCOPED_TRACE(side.name);
    auto line = std::dynamic_pointer_cast<xmlbind::ElementObject>(
        side.factory->CreateClass(FindClass(side.meta, "CALTAXGOD")->classId));
    // 2 is accepted by the put; it is refused only when converted to text.
    line->Invoke("InRelTAXCALGI", InvokeKind_PropertyPut, {int32_t{2}});
    // The error comes from the conversion run while writing, and its description names the side's
    // library and the value 2.
    test::ExpectError([&] { line->ToXml(); }, 9, "FlagToString",
                      "Unknown enumeration value for " + side.name + ".Flag [2]");
    // A tax line whose code-list item has the text "yes", which the conversion refuses while
    // reading.
    const std::string document =
        "<CALTAXGOD><TypOfTaxCTX1>A00</TypOfTaxCTX1><AmoOfTaxTCL1>1</AmoOfTaxTCL1><MetOfPayCTX1>A</MetOfPayCTX1>"
        "<InRelTAXCALGI>yes</InRelTAXCALGI></CALTAXGOD>";
    test::ExpectError([&] { side.factory->FromXml(document); }, 9, "FlagFromString",
                      "Unknown enumeration value for " + side.name + ".Flag [yes]", true);
  }

  // The lists themselves are the same: names, codes and member names.
  const xmlbind::LibraryMeta& c = Castrevy::Library();
  const xmlbind::LibraryMeta& g = Galderix::Library();
  ASSERT_EQ(c.codeListCount, g.codeListCount);
  // The code lists are compared by position, so both libraries must list them in the same order.
  for (int32_t i = 0; i < c.codeListCount; ++i) {
    const xmlbind::CodeListMeta& a = *c.codeLists[i];
    const xmlbind::CodeListMeta& b = *g.codeLists[i];
    SCOPED_TRACE(a.name);
    EXPECT_STREQ(a.name, b.name);
    ASSERT_EQ(a.count, b.count);
    for (int32_t v = 0; v < a.count; ++v) {
      EXPECT_STREQ(a.codes[v], b.codes[v]);
      EXPECT_STREQ(a.memberNames[v], b.memberNames[v]);
    }
    auto cc = Castrevy::GetClassFactory()->EnumConverter();
    auto gc = Galderix::GetClassFactory()->EnumConverter();
    // Codes are indexed from 0, so a.count is one past the last valid value and both converters
    // must refuse it with error 9.
    const auto ce = test::CatchError([&] { cc->ToString(a, a.count); }, 9);
    const auto ge = test::CatchError([&] { gc->ToString(b, b.count); }, 9);
    EXPECT_EQ(ce.Source(), ge.Source());
    EXPECT_EQ(ge.Description(), "Unknown enumeration value for Galderix." + std::string(a.name) + " [" +
                                    std::to_string(a.count) + "]");
    // "Castrevy" and "Galderix" have the same length, so cutting the same length from both
    // descriptions leaves the list name and value, which must match.
    EXPECT_EQ(ce.Description().substr(std::string("Unknown enumeration value for Castrevy").size()),
              ge.Description().substr(std::string("Unknown enumeration value for Galderix").size()));
  }
}

TEST(SharedCollections, BehaveIdenticallyInBothLibrariesWithTheirOwnItemIds) {
  for (const SharedCollection& shared : kSharedCollections) {
    SCOPED_TRACE(shared.name);
    std::vector<std::string> transcripts;
    for (const Side& side : Sides()) {
      SCOPED_TRACE(side.name);
      const xmlbind::CollectionMeta* meta = FindCollection(side.meta, shared.name);
      ASSERT_NE(meta, nullptr);
      EXPECT_STREQ(meta->item->className, shared.item);
      EXPECT_EQ(meta->item, FindClass(side.meta, shared.item));
      // Only Galderix's ids are fixed by the table; Castrevy's ids may differ.
      if (side.name == "Galderix") {
        EXPECT_EQ(meta->classId, shared.galderixId);
        EXPECT_EQ(meta->item->classId, shared.galderixItemId);
      }
      // Built from the side's own collection id, with the item class name passed along.
      auto list = side.factory->CreateClassCollection(meta->classId, shared.item, "", 0, 99);
      int changes = 0;
      // Counts every change notification the list raises.
      list->OnCollectionChange([&] { ++changes; });
      // AddNew returns the new item inside a Variant; the item must belong to the side's library.
      auto first = std::get<std::shared_ptr<xmlbind::Dispatchable>>(list->Invoke("AddNew", xmlbind::InvokeKind_Method));
      EXPECT_EQ(std::dynamic_pointer_cast<xmlbind::ElementObject>(first)->Meta().library, &side.meta);
      // An item built on its own and given a name, then added to the list with an int32 of 1.
      auto own = side.factory->CreateNamedClass(meta->item->classId, "Elsewhere");
      list->Invoke("Add", xmlbind::InvokeKind_Method, {std::dynamic_pointer_cast<xmlbind::Dispatchable>(own), int32_t{1}});
      // Records the count, the changes so far, both element names and the two substitution answers
      // as one line, which must match between the libraries.
      std::string t = std::to_string(list->Count()) + " " + std::to_string(changes) + " " + own->ElementName() + " " +
                      list->ElementName() + " " + (list->IsSuitableSubstitution(shared.item) ? "item" : "-") +
                      (list->IsSuitableSubstitution(shared.name) ? " list" : " -");
      // The change count after Clear is recorded too.
      list->Clear();
      t += " after clear " + std::to_string(list->Count()) + " " + std::to_string(changes);
      transcripts.push_back(t);
    }
    ASSERT_EQ(transcripts.size(), 2u);
    EXPECT_EQ(transcripts[0], transcripts[1]);
    // Two adds give two items and two changes. The named item still writes the item's element
    // name, and so does the list. The list stands in for its item but not for its own class name.
    // After Clear the count is 0 and the changes have reached 4.
    EXPECT_EQ(transcripts[1], "2 2 " + std::string(shared.item) + " " + shared.item + " item - after clear 0 4");
  }
}
