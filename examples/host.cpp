// The example host.
//
// Without arguments it builds an export declaration through the object model,
// writes it as XML, reads the text back through the class factory and prints
// what it read. Given a library name and a message file it loads the file
// through that library's class factory and writes the tree back to standard
// output. A failure prints the error's number, source and description and
// ends with a non-zero exit status.

#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "Orvantel/Orvantel.hpp"

namespace {

using Loader = std::function<std::string(const std::string& fileName)>;

// One loader per library: the file is read through the library's own factory
// and the loaded tree written back as text.
const std::map<std::string, Loader>& Libraries() {
  static const std::map<std::string, Loader> libraries = {
      {"Orvantel",
       [](const std::string& fileName) {
         auto obj = Orvantel::GetClassFactory()->FromXmlFile(fileName);
         return std::dynamic_pointer_cast<xmlbind::ElementObject>(obj)->ToXml();
       }},
  };
  return libraries;
}

std::shared_ptr<Orvantel::CC515C> BuildDeclaration() {
  using namespace Orvantel;
  using xmlbind::DateTimeValue;
  using xmlbind::DecimalValue;
  using xmlbind::IntegerValue;

  auto declaration = std::make_shared<CC515C>();
  declaration->MessageSender("DE0001EXPORTER");
  declaration->MessageRecipient("NTA.DE");
  declaration->PreparationDateAndTime(DateTimeValue::ParseDateTime("2026-12-13T09:30:00"));
  declaration->MessageIdentification("MSG-2026-000001");
  declaration->MessageType(MessageTypes_CC515C);
  declaration->PhaseID(PhaseIDtype_AES1FullStop0);

  auto op = declaration->ExportOperation();
  op->LRN("LRN-2026-000001");
  op->DeclarationType("EX");
  op->AdditionalDeclarationType("A");
  op->Security("0");
  op->TotalAmountInvoiced(DecimalValue::Parse("15250.00"));
  op->InvoiceCurrency("EUR");

  auto authorisation = declaration->Authorisation()->AddNew();
  authorisation->SequenceNumber(IntegerValue::Parse("1"));
  authorisation->Type_("C512");
  authorisation->ReferenceNumber("DE/AEO/2026/0042");

  declaration->CustomsOfficeOfExport()->ReferenceNumber("DE004058");
  declaration->CustomsOfficeOfExitDeclared()->ReferenceNumber("NL000396");

  auto exporter = declaration->Exporter();
  exporter->IdentificationNumber("DE123456789012345");
  exporter->Name_("Nordhafen Maschinenbau GmbH");
  auto address = std::make_shared<AddressType05>();
  address->StreetAndNumber("Kaiserkai 12");
  address->Postcode("20457");
  address->City("Hamburg");
  address->Country("DE");
  exporter->Address(address);

  auto declarant = declaration->Declarant();
  declarant->IdentificationNumber("DE123456789012345");
  auto contact = std::make_shared<ContactPersonType01>();
  contact->Name_("Jana Vogt");
  contact->PhoneNumber("+49 40 5550100");
  contact->EMailAddress("customs@nordhafen.example");
  declarant->ContactPerson(contact);

  auto exchange = std::make_shared<CurrencyExchangeType03>();
  exchange->InternalCurrencyUnit("EUR");
  exchange->ExchangeRate(DecimalValue::Parse("1.0000"));
  declaration->CurrencyExchange(exchange);
  return declaration;
}

int Run(int argc, char** argv) {
  if (argc == 1) {
    auto declaration = BuildDeclaration();
    std::string written = declaration->ToXml();
    auto read = std::dynamic_pointer_cast<Orvantel::CC515C>(Orvantel::GetClassFactory()->FromXml(written));
    std::cout << read->ToXml() << "\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " [<library> <message file>]\nlibraries:";
    for (const auto& [name, loader] : Libraries()) std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
  }
  auto library = Libraries().find(argv[1]);
  if (library == Libraries().end()) {
    std::cerr << "unknown library " << argv[1] << "\n";
    return 2;
  }
  std::cout << library->second(argv[2]) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const xmlbind::Error& e) {
    std::cerr << "Error " << e.Number() << "\nSource: " << e.Source() << "\nDescription: " << e.Description() << "\n";
    return 1;
  }
}
