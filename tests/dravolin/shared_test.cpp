// The container number and the annotation classes are built into Dravolin
// from the import declaration's descriptions. Run through each library's own
// factory and ids, they behave the same: one transcript of what they do must
// come out of both, and no text of theirs names a library.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Castrevy/Castrevy.hpp"
#include "Dravolin/Dravolin.hpp"
#include "TestSupport.hpp"

namespace {

// One row per library: its name, its factory and the ids it gives the six shared classes, so the
// same Transcript code can run against either library.
struct SharedIn {
  const char* library;
  std::shared_ptr<xmlbind::ClassFactoryBase> factory;  // the library's thread factory
  int32_t connr2, connr2Col, codeList, condition, description, rule;
};

// Row order matters: the first test takes row 0 as Dravolin and row 1 as Castrevy.
std::vector<SharedIn> Libraries() {
  return {
      {"Dravolin", Dravolin::GetClassFactory(), Dravolin::ClsName_CONNR2, Dravolin::ClsName_CONNR2Col,
       Dravolin::ClsName_CodeList, Dravolin::ClsName_Condition, Dravolin::ClsName_Description, Dravolin::ClsName_Rule},
      {"Castrevy", Castrevy::GetClassFactory(), Castrevy::ClsName_CONNR2, Castrevy::ClsName_CONNR2Col,
       Castrevy::ClsName_CodeList, Castrevy::ClsName_Condition, Castrevy::ClsName_Description,
       Castrevy::ClsName_Rule},
  };
}

std::shared_ptr<xmlbind::ElementObject> Create(const SharedIn& lib, int32_t id) {
  // dynamic_pointer_cast gives null when the created object is not an ElementObject.
  return std::dynamic_pointer_cast<xmlbind::ElementObject>(lib.factory->CreateClass(id));
}

std::string Text(xmlbind::Dispatchable& obj, const char* property) {
  // std::get throws std::bad_variant_access if the property returns anything but a string.
  return std::get<std::string>(obj.Invoke(property, xmlbind::InvokeKind_PropertyGet));
}

void Let(xmlbind::Dispatchable& obj, const char* property, xmlbind::Variant value) {
  // The value is moved in as the only argument of the PropertyPut call.
  obj.Invoke(property, xmlbind::InvokeKind_PropertyPut, {std::move(value)});
}

// Runs f and writes its outcome to the transcript: the error's number,
// source and description, or "ok".
template <class F>
void Outcome(std::vector<std::string>& t, const std::string& what, F&& f) {
  // Only xmlbind::Error is caught, so any other exception leaves Outcome and fails the test
  // instead of becoming a transcript line.
  try {
    f();
    t.push_back(what + ": ok");
  } catch (const xmlbind::Error& e) {
    // Error lines read "what: number source description", so the libraries must agree on all three
    // parts for the transcripts to be equal.
    t.push_back(what + ": " + std::to_string(e.Number()) + " " + e.Source() + " " + e.Description());
  }
}

std::vector<std::string> Transcript(const SharedIn& lib) {
  std::vector<std::string> t;

  // The container number.
  auto container = Create(lib, lib.connr2);
  // Entry 0 of the transcript, which the first test checks word for word.
  t.push_back("class " + std::string(container->Meta().className) + " element " + container->ElementName());
  t.push_back("substitutes CONNR2: " + std::to_string(container->IsSuitableSubstitution("CONNR2")));
  // Brackets keep an empty or padded value visible in the line.
  t.push_back("default: [" + Text(*container, "ConNumNR21") + "]");
  // Each Let records its own outcome, so a refused Let leaves the stored value unchanged and the
  // value read afterwards shows which Lets took effect.
  Outcome(t, "let 17", [&] { Let(*container, "ConNumNR21", std::string("MSCU4827391 ABC12")); });
  Outcome(t, "let 18", [&] { Let(*container, "ConNumNR21", std::string(18, '7')); });
  Outcome(t, "let empty", [&] { Let(*container, "ConNumNR21", std::string()); });
  Outcome(t, "let padded", [&] { Let(*container, "ConNumNR21", std::string(" TGHU 66 ")); });
  t.push_back("value: [" + Text(*container, "ConNumNR21") + "]");
  // The compact text is fed straight back to FromXml, so the round trip must give the same class
  // and number in both libraries.
  const std::string xml = container->ToXml(false, xmlbind::OutputFormatting_Compact);
  t.push_back("written: " + xml);
  auto loaded = std::dynamic_pointer_cast<xmlbind::ElementObject>(lib.factory->FromXml(xml));
  t.push_back("loaded: " + std::string(loaded->Meta().className) + " [" + Text(*loaded, "ConNumNR21") + "]");
  // Reading an 18-character number and a container with no number record whether the checks also
  // run on reading.
  Outcome(t, "load 18", [&] {
    lib.factory->FromXml("<CONNR2><ConNumNR21>" + std::string(18, 'x') + "</ConNumNR21></CONNR2>");
  });
  Outcome(t, "load without number", [&] { lib.factory->FromXml("<CONNR2/>"); });

  // The collection is made from the library's own collection id, so its class name and item class
  // name come from that library's metadata.
  auto list = lib.factory->CreateClassCollection(lib.connr2Col, "CONNR2", "", 0, 99);
  t.push_back("list " + std::string(list->Meta().className) + " of " + list->Meta().item->className);
  list->Invoke("AddNew", xmlbind::InvokeKind_Method);
  // Item is read by dispatch id at position 1, the first item; a failed cast is written as "none".
  auto added = std::dynamic_pointer_cast<xmlbind::ElementObject>(std::get<std::shared_ptr<xmlbind::Dispatchable>>(
      list->Invoke(xmlbind::kDispIdItem, xmlbind::InvokeKind_PropertyGet, {int32_t{1}})));
  t.push_back("added: " + (added ? added->ElementName() + " " + added->Meta().className : std::string("none")));

  // The annotation classes.
  auto codeList = Create(lib, lib.codeList);
  t.push_back("codeList " + codeList->ElementName() + " type [" + Text(*codeList, "Type_") + "] valid " +
              std::to_string(std::get<bool>(codeList->Invoke("IsValidType", xmlbind::InvokeKind_PropertyGet))));
  Outcome(t, "clear type", [&] { Let(*codeList, "IsValidType", false); });
  // Padding, an ampersand and angle brackets show in the written XML how each library escapes and
  // keeps white space.
  Let(*codeList, "Name_", std::string(" CL010 & <x> "));
  t.push_back("codeList written: " + codeList->ToXml(false, xmlbind::OutputFormatting_Compact));
  auto readList = lib.factory->FromXml("<codeList name=\"CL190\"/>");
  t.push_back("codeList read: " + Text(dynamic_cast<xmlbind::Dispatchable&>(*readList), "Type_"));
  Outcome(t, "CodeList key", [&] { lib.factory->FromXml("<CodeList name=\"x\"/>"); });

  // Only the stored length of each 5000-character name with a trailing space and tab is recorded,
  // which shows whether white space or length was cut without putting the text itself in the
  // transcript.
  for (int32_t id : {lib.condition, lib.rule}) {
    auto obj = Create(lib, id);
    Let(*obj, "Name_", std::string(5000, 'n') + " \t");
    t.push_back(std::string(obj->Meta().className) + " " + obj->ElementName() + " name " +
                std::to_string(Text(*obj, "Name_").size()));
  }
  auto description = Create(lib, lib.description);
  // Let uses Value and Text uses value; neither call is inside Outcome, so both spellings must
  // reach a property for the transcript to be completed.
  Let(*description, "Value", std::string("Phase-4 transit"));
  t.push_back("description " + description->ElementName() + " [" + Text(*description, "value") + "] entry " +
              description->ClassInfo().EntryAt(1).property);
  const std::string written = description->ToXml(false, xmlbind::OutputFormatting_Compact);
  t.push_back("description written: " + written);
  auto back = lib.factory->FromXml(written);
  t.push_back("description read: " + Text(dynamic_cast<xmlbind::Dispatchable&>(*back), "value"));
  return t;
}

}  // namespace

TEST(SharedClasses, BehaveTheSameInDravolinAndCastrevy) {
  const auto libraries = Libraries();
  const std::vector<std::string> dravolin = Transcript(libraries[0]);
  const std::vector<std::string> castrevy = Transcript(libraries[1]);
  EXPECT_EQ(dravolin, castrevy);
  // Error sources such as CONNR2.ConNumNR21 name only the class and the property, so any library
  // name in a line fails here.
  for (const std::string& line : dravolin) {
    EXPECT_EQ(line.find("Dravolin"), std::string::npos) << line;
    EXPECT_EQ(line.find("Castrevy"), std::string::npos) << line;
  }
  // Some of what both transcripts say.
  ASSERT_GE(dravolin.size(), 20u);
  EXPECT_EQ(dravolin[0], "class CONNR2 element CONNR2");
  EXPECT_EQ(dravolin[3], "let 17: ok");
  // rfind from position 0 matches only at the start, so this checks the number and the source and
  // leaves the description free.
  EXPECT_EQ(dravolin[4].rfind("let 18: " + std::to_string(xmlbind::errc::LengthFacet) + " CONNR2.ConNumNR21 ", 0), 0u)
      << dravolin[4];
  EXPECT_EQ(dravolin[7], "value: [ TGHU 66 ]");  // rule 1 keeps the padding
  EXPECT_EQ(dravolin[8], "written: <CONNR2><ConNumNR21> TGHU 66 </ConNumNR21></CONNR2>");
}

TEST(SharedClasses, EachLibraryKeepsItsOwnIdsAndFactory) {
  // Dravolin's ids are fixed numbers; 6 and 21 are checked again below.
  EXPECT_EQ(Dravolin::ClsName_CONNR2, 6);
  EXPECT_EQ(Dravolin::ClsName_CONNR2Col, 38);
  EXPECT_EQ(Dravolin::ClsName_CodeList, 4);
  EXPECT_EQ(Dravolin::ClsName_Condition, 5);
  EXPECT_EQ(Dravolin::ClsName_Description, 11);
  EXPECT_EQ(Dravolin::ClsName_Rule, 21);

  // A Dravolin goods item's container list makes Dravolin's container numbers.
  Dravolin::GOOITEGDS item;
  auto container = item.CONNR2()->AddNew();
  EXPECT_EQ(container->Meta().library, &Dravolin::Library());
  EXPECT_EQ(container->Meta().classId, 6);
  // Class info is shared per class: the added item and a newly made Dravolin::CONNR2 give the same
  // address, while Castrevy's CONNR2 has its own.
  EXPECT_EQ(&container->ClassInfo(), &Dravolin::CONNR2().ClassInfo());
  EXPECT_NE(static_cast<const void*>(&container->ClassInfo()),
            static_cast<const void*>(&Castrevy::CONNR2().ClassInfo()));
  EXPECT_EQ(Dravolin::CodeList().Meta().library, &Dravolin::Library());
  EXPECT_EQ(Dravolin::Rule().Meta().classId, 21);
}
