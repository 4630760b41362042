// The customs-status classes that Isvardel builds from the same descriptions
// as Hermostyn (CUSOFF, TRADETPER, MESSPLR, SEAIDGODITM, SEAIDGODITMCol): the
// same scripted steps give the same results step by step in both builds, and
// each build keeps its own class ids, its own factory and its own library.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries.hpp"
#include "TestSupport.hpp"
#include "xmlbind/xmlbind.hpp"

namespace {

using status::HermostynLib;
using status::IsvardelLib;

// What a series of steps gave: each step's result, or the error it raised.
class Trace {
 public:
  // Runs one step and records "what -> result", or "what !! number source: description" when it
  // throws xmlbind::Error; any other exception escapes Step and ends the test. Lines are later
  // compared by position between the two builds, so both must take the steps in the same order.
  template <class F>
  void Step(const std::string& what, F&& f) {
    try {
      lines_.push_back(what + " -> " + f());
    } catch (const xmlbind::Error& e) {
      lines_.push_back(what + " !! " + std::to_string(e.Number()) + " " + e.Source() + ": " + e.Description());
    }
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// One text member of class C: setter and getter share the member's name and are told apart by the
// pointer types; the valid-flag pair stays null for members that have none, as for CUSOFF and
// SEAIDGODITM.
template <class C>
struct TextMember {
  const char* name;
  void (C::*let)(std::string_view);
  const std::string& (C::*get)() const;
  bool (C::*isValid)() const = nullptr;
  void (C::*setValid)(bool) = nullptr;
};

// Built once on first use. The inputs cover empty text, letter case, leading and trailing spaces,
// a line break, non-ASCII bytes, markup characters and strings of lengths 9 and 10, 20 to 22, and
// 35 and 36.
const std::vector<std::string>& Inputs() {
  static const std::vector<std::string> inputs = {
      "",  "1",  "GR",  "gr",  "GR004120", "GR00412", "185 36", " Piraeus ", "a\nb", "\xCE\xA0\xCE\xB5\xCE\xB9",
      std::string(9, '9'),  std::string(10, '9'), std::string(20, 's'), std::string(21, 'i'),
      std::string(22, 'i'), std::string(35, 'n'), std::string(36, 'n'), "<&>"};
  return inputs;
}

std::string Bool(bool b) { return b ? "true" : "false"; }

// Lets every input into every member of a new object, reading the member and
// its flag after each, and writes and reads the object at the end.
template <class L, class C>
void ScriptClass(Trace& t, const std::string& cls, const std::vector<TextMember<C>>& members) {
  // One object serves every member, so each member keeps the last input it accepted while later
  // members are scripted, and the final ToXml writes all of them together.
  auto obj = std::make_shared<C>();
  t.Step(cls + " ElementName", [&] { return obj->ElementName(); });
  for (const auto& m : members) {
    const std::string name = cls + "." + m.name;
    // Captures m by reference, so it reads whichever member the loop is on when the step runs.
    auto read = [&] { return std::string((obj.get()->*m.get)()); };
    t.Step(name + " new", read);
    if (m.isValid) t.Step(name + " flag", [&] { return Bool((obj.get()->*m.isValid)()); });
    for (const std::string& input : Inputs()) {
      t.Step(name + " <- " + input, [&] {
        (obj.get()->*m.let)(input);
        return std::string("stored");
      });
      t.Step(name + " read", read);
      if (m.isValid) t.Step(name + " flag", [&] { return Bool((obj.get()->*m.isValid)()); });
    }
    if (m.setValid) {
      // False is set twice in a row to record what setting an already cleared flag does; the
      // member is read after each change.
      for (bool v : {true, false, false, true}) {
        (obj.get()->*m.setValid)(v);
        t.Step(name + " flag set " + Bool(v), read);
      }
    }
  }
  t.Step(cls + " ToXml", [&] { return obj->ToXml(); });
  t.Step(cls + " read back", [&] {
    // Reads the written text through this build's own factory, recording the class it chose and a
    // compact rewrite.
    auto back = std::dynamic_pointer_cast<xmlbind::ElementObject>(L::Factory()->FromXml(obj->ToXml()));
    return std::string(back->Meta().className) + " " + back->ToXml(false, xmlbind::OutputFormatting_Compact);
  });
  // Probes include a lowercase class name, the collection's name and the empty string; the answers
  // are only compared between builds, not asserted.
  for (const char* probe : {"CUSOFF", "TRADETPER", "MESSPLR", "SEAIDGODITM", "tradetper", "SEAIDGODITMCol", ""})
    t.Step(cls + " answers to " + probe, [&] { return Bool(obj->IsSuitableSubstitution(probe)); });
  // The class description, entry by entry.
  for (const auto& e : obj->ClassInfo().Entries()) {
    t.Step(cls + " entry " + e.xmlName, [&] {
      return std::to_string(static_cast<int>(e.kind)) + " " + e.property + " " + e.validProperty + " " +
             std::to_string(e.typeCode) + " ws" + std::to_string(e.whitespace) + " " +
             (e.pattern ? e.pattern->Expression() : std::string("-")) + " " + std::to_string(e.minLength) + " " +
             std::to_string(e.maxLength) + " " + std::to_string(e.length) + " " + Bool(e.optional);
    });
  }
}

template <class L>
std::vector<std::string> SharedClassTrace() {
  using CUSOFF = typename L::CUSOFF;
  using TRADETPER = typename L::TRADETPER;
  using MESSPLR = typename L::MESSPLR;
  using SEAIDGODITM = typename L::SEAIDGODITM;
  Trace t;
  // CUSOFF's member has no valid flag, so only name, setter and getter are given.
  ScriptClass<L, CUSOFF>(t, "CUSOFF", {{"RefNumCUSOFF2077", &CUSOFF::RefNumCUSOFF2077, &CUSOFF::RefNumCUSOFF2077}});
  ScriptClass<L, TRADETPER>(
      t, "TRADETPER",
      {{"NamTDP", &TRADETPER::NamTDP, &TRADETPER::NamTDP, &TRADETPER::IsValidNamTDP, &TRADETPER::IsValidNamTDP},
       {"StrAndNumTDP", &TRADETPER::StrAndNumTDP, &TRADETPER::StrAndNumTDP, &TRADETPER::IsValidStrAndNumTDP,
        &TRADETPER::IsValidStrAndNumTDP},
       {"PosCodTDP", &TRADETPER::PosCodTDP, &TRADETPER::PosCodTDP, &TRADETPER::IsValidPosCodTDP,
        &TRADETPER::IsValidPosCodTDP},
       {"CitTDP", &TRADETPER::CitTDP, &TRADETPER::CitTDP, &TRADETPER::IsValidCitTDP, &TRADETPER::IsValidCitTDP},
       {"CouCodTDP", &TRADETPER::CouCodTDP, &TRADETPER::CouCodTDP, &TRADETPER::IsValidCouCodTDP,
        &TRADETPER::IsValidCouCodTDP},
       {"IdTypTDP", &TRADETPER::IdTypTDP, &TRADETPER::IdTypTDP},
       {"IdTDP", &TRADETPER::IdTDP, &TRADETPER::IdTDP}});
  ScriptClass<L, MESSPLR>(
      t, "MESSPLR",
      {{"NamePLR1", &MESSPLR::NamePLR1, &MESSPLR::NamePLR1, &MESSPLR::IsValidNamePLR1, &MESSPLR::IsValidNamePLR1},
       {"StrNumPLR2", &MESSPLR::StrNumPLR2, &MESSPLR::StrNumPLR2, &MESSPLR::IsValidStrNumPLR2,
        &MESSPLR::IsValidStrNumPLR2},
       {"PosCodPLR3", &MESSPLR::PosCodPLR3, &MESSPLR::PosCodPLR3, &MESSPLR::IsValidPosCodPLR3,
        &MESSPLR::IsValidPosCodPLR3},
       {"CityPLR4", &MESSPLR::CityPLR4, &MESSPLR::CityPLR4, &MESSPLR::IsValidCityPLR4, &MESSPLR::IsValidCityPLR4},
       {"CouCodPLR5", &MESSPLR::CouCodPLR5, &MESSPLR::CouCodPLR5, &MESSPLR::IsValidCouCodPLR5,
        &MESSPLR::IsValidCouCodPLR5},
       {"IDPLR7", &MESSPLR::IDPLR7, &MESSPLR::IDPLR7},
       {"IDTypePLR8", &MESSPLR::IDTypePLR8, &MESSPLR::IDTypePLR8}});
  ScriptClass<L, SEAIDGODITM>(
      t, "SEAIDGODITM", {{"SeaIdSEAIDGODITM", &SEAIDGODITM::SeaIdSEAIDGODITM, &SEAIDGODITM::SeaIdSEAIDGODITM}});

  // Documents read through the library's factory: the result written back
  // compactly, or the refusal.
  const char* documents[] = {
      "<CUSOFF><RefNumCUSOFF2077>GR004120</RefNumCUSOFF2077></CUSOFF>",
      "<CUSOFF><RefNumCUSOFF2077> GR004120</RefNumCUSOFF2077></CUSOFF>",
      "<CUSOFF/>",
      "<CUSOFF><RefNumCUSOFF2077>GR004120</RefNumCUSOFF2077><Extra/></CUSOFF>",
      "<CUSOFF code=\"1\"><RefNumCUSOFF2077>GR004120</RefNumCUSOFF2077></CUSOFF>",
      "<TRADETPER><CitTDP>Piraeus</CitTDP><IdTypTDP>1</IdTypTDP><IdTDP>GR1</IdTDP></TRADETPER>",
      "<TRADETPER><IdTDP>GR1</IdTDP><IdTypTDP>1</IdTypTDP></TRADETPER>",
      "<TRADETPER><NamTDP>A</NamTDP><NamTDP>B</NamTDP><IdTypTDP>1</IdTypTDP><IdTDP>GR1</IdTDP></TRADETPER>",
      "<TRADETPER>text<IdTypTDP>1</IdTypTDP><IdTDP>GR1</IdTDP></TRADETPER>",
      "<MESSPLR><!-- c --><IDPLR7>GR1</IDPLR7><IDTypePLR8><![CDATA[1]]></IDTypePLR8></MESSPLR>",
      "<MESSPLR><IDPLR7>GR1</IDPLR7><IDTypePLR8>12</IDTypePLR8></MESSPLR>",
      "<MESSPLR><CouCodPLR5>gr</CouCodPLR5><IDPLR7>GR1</IDPLR7><IDTypePLR8>1</IDTypePLR8></MESSPLR>",
      "<SEAIDGODITM><SeaIdSEAIDGODITM>S<b/></SeaIdSEAIDGODITM></SEAIDGODITM>",
      "<SEAIDGODITM><SeaIdSEAIDGODITM>&lt;seal&gt;</SeaIdSEAIDGODITM></SEAIDGODITM>",
      "<SEAIDGODITM xmlns=\"urn:seal\"><SeaIdSEAIDGODITM>S</SeaIdSEAIDGODITM></SEAIDGODITM>",
  };
  for (const char* document : documents) {
    t.Step(std::string("read ") + document, [&] {
      auto obj = std::dynamic_pointer_cast<xmlbind::ElementObject>(L::Factory()->FromXml(document));
      return std::string(obj->Meta().className) + " " + obj->ToXml(false, xmlbind::OutputFormatting_Compact);
    });
  }

  // The seal identities' collection.
  auto seals = std::dynamic_pointer_cast<typename L::SEAIDGODITMCol>(
      L::Factory()->CreateClassCollection(L::kSealsId, "SEAIDGODITM", "", 0, 2));
  // Counts change notifications; the expected lines show 2 after the first two insertions and 6
  // after Clear.
  int events = 0;
  seals->OnCollectionChange([&] { ++events; });
  auto count = [&] { return std::to_string(seals->Count()) + " items, " + std::to_string(events) + " events"; };
  t.Step("seals AddNew", [&] { return seals->AddNew()->ElementName() + ", " + count(); });
  t.Step("seals Add before 1", [&] {
    auto s = std::make_shared<SEAIDGODITM>();
    s->SeaIdSEAIDGODITM("first");
    // Inserted before position 1, so Item(1) reads back "first".
    seals->Add(s, 1);
    return seals->Item(1)->SeaIdSEAIDGODITM() + ", " + count();
  });
  // Giving both a before and an after position, a null object and index 0 are odd calls whose
  // outcome, result or refusal, is recorded.
  t.Step("seals Add both", [&] { return seals->Add(std::make_shared<SEAIDGODITM>(), 1, 1)->ElementName(); });
  t.Step("seals Add after 3",
         [&] { return seals->Add(std::make_shared<SEAIDGODITM>(), std::nullopt, 3)->ElementName(); });
  t.Step("seals Add none", [&] { return seals->Add(nullptr)->ElementName(); });
  t.Step("seals Item 0", [&] { return seals->Item(0)->ElementName(); });
  t.Step("seals Remove 3", [&] {
    seals->Remove(3);
    return count();
  });
  // AddNew takes a third seal without complaint; only ValidateCount refuses it, with error 1203
  // from CheckItemCount.
  t.Step("seals third", [&] {
    seals->AddNew();
    seals->ValidateCount(nullptr);
    return count();
  });
  // An empty list is within 0 to 2, so ValidateCount passes after Clear.
  t.Step("seals Clear", [&] {
    seals->Clear();
    seals->ValidateCount(nullptr);
    return count();
  });
  return t.Lines();
}

}  // namespace

// ---------------------------------------------------------------- step by step

TEST(SharedClasses, TheSameStepsGiveTheSameResultsInBothLibraries) {
  const std::vector<std::string> hermostyn = SharedClassTrace<HermostynLib>();
  const std::vector<std::string> isvardel = SharedClassTrace<IsvardelLib>();
  // Sizes are compared first so the loop below never indexes past the shorter trace.
  ASSERT_EQ(hermostyn.size(), isvardel.size());
  for (size_t i = 0; i < hermostyn.size(); ++i) EXPECT_EQ(isvardel[i], hermostyn[i]) << "step " << i;

  // The steps did reach the classes: some were taken, some refused.
  size_t refused = 0;
  for (const std::string& line : isvardel)
    if (line.find(" !! ") != std::string::npos) ++refused;
  EXPECT_GT(refused, 50u);
  EXPECT_LT(refused, isvardel.size() / 2);
  auto has = [&](const std::string& line) {
    for (const std::string& l : isvardel)
      if (l == line) return true;
    return false;
  };
  EXPECT_TRUE(has("TRADETPER.IdTypTDP <- 1 -> stored"));
  // The read after setting the flag to true returns empty text.
  EXPECT_TRUE(has("MESSPLR.CouCodPLR5 flag set true -> "));
  EXPECT_TRUE(has("seals Add before 1 -> first, 2 items, 2 events"));
  EXPECT_TRUE(has("seals third !! 1203 CheckItemCount: The collection SEAIDGODITM holds 3 items; it must hold 0 to 2"));
  EXPECT_TRUE(has("seals Clear -> 0 items, 6 events"));
}

// ---------------------------------------------------------------- each build stands alone

TEST(SharedClasses, EachBuildCarriesItsOwnIdsFactoryAndLibrary) {
  // Each row holds a new object from each build and the class id each build is expected to give
  // it; only TRADETPER differs, 16 in Hermostyn and 15 in Isvardel.
  struct Row {
    std::shared_ptr<xmlbind::ElementObject> hermostyn, isvardel;
    int32_t hermostynId, isvardelId;
  };
  const std::vector<Row> rows = {
      {std::make_shared<Hermostyn::CUSOFF>(), std::make_shared<Isvardel::CUSOFF>(), 3, 3},
      {std::make_shared<Hermostyn::MESSPLR>(), std::make_shared<Isvardel::MESSPLR>(), 9, 9},
      {std::make_shared<Hermostyn::SEAIDGODITM>(), std::make_shared<Isvardel::SEAIDGODITM>(), 14, 14},
      {std::make_shared<Hermostyn::TRADETPER>(), std::make_shared<Isvardel::TRADETPER>(), 16, 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.isvardel->Meta().className);
    EXPECT_STREQ(row.hermostyn->Meta().className, row.isvardel->Meta().className);
    EXPECT_EQ(row.hermostyn->Meta().classId, row.hermostynId);
    EXPECT_EQ(row.isvardel->Meta().classId, row.isvardelId);
    EXPECT_STREQ(row.hermostyn->Meta().library->name, "Hermostyn");
    EXPECT_STREQ(row.isvardel->Meta().library->name, "Isvardel");
    EXPECT_EQ(row.hermostyn->ClassInfo().Factory(), Hermostyn::GetClassFactory());
    EXPECT_EQ(row.isvardel->ClassInfo().Factory(), Isvardel::GetClassFactory());
    // Equal class names do not mean shared descriptions: each build has its own ClassInfo object.
    EXPECT_NE(&row.hermostyn->ClassInfo(), &row.isvardel->ClassInfo());
    // Each factory makes its own build under the id its library gives it.
    auto made =
        std::dynamic_pointer_cast<xmlbind::ElementObject>(Isvardel::GetClassFactory()->CreateClass(row.isvardelId));
    EXPECT_EQ(&made->Meta(), &row.isvardel->Meta());
    made =
        std::dynamic_pointer_cast<xmlbind::ElementObject>(Hermostyn::GetClassFactory()->CreateClass(row.hermostynId));
    EXPECT_EQ(&made->Meta(), &row.hermostyn->Meta());
  }
  // The same id is another class in the other library.
  EXPECT_NE(std::dynamic_pointer_cast<Hermostyn::TEMPSTOR>(Hermostyn::GetClassFactory()->CreateClass(15)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Isvardel::TRADETPER>(Isvardel::GetClassFactory()->CreateClass(15)), nullptr);

  // The seal collection is 19 in Isvardel and 20 in Hermostyn, and makes its library's seals.
  EXPECT_EQ(Isvardel::ClsName_SEAIDGODITMCol, 19);
  EXPECT_EQ(Hermostyn::ClsName_SEAIDGODITMCol, 20);
  // A goods item's seal collection, id 19 here, makes seals of the item's own library.
  Isvardel::GOOITEGDS item;
  auto seal = item.SEAIDGODITM()->AddNew();
  EXPECT_STREQ(seal->Meta().library->name, "Isvardel");
  EXPECT_EQ(item.SEAIDGODITM()->Meta().classId, 19);
  Hermostyn::GOOITEGDS other;
  EXPECT_STREQ(other.SEAIDGODITM()->AddNew()->Meta().library->name, "Hermostyn");

  // A message read through Isvardel holds Isvardel's builds.
  auto message = std::dynamic_pointer_cast<Isvardel::DC815A>(
      Isvardel::GetClassFactory()->FromXmlFile(std::string(EXAMPLES_DIR) + "/DC815A.xml"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->TRADETPER()->Meta().classId, 15);
  EXPECT_STREQ(message->MESSPLR()->Meta().library->name, "Isvardel");
  EXPECT_STREQ(message->GOOITEGDS()->Item(1)->SEAIDGODITM()->Item(1)->Meta().library->name, "Isvardel");
}
