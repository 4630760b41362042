// Quick start: the smallest export declaration CC515C that writes and reads
// back, and a typed read of what was loaded. The README shows this file; the
// build compiles it (bin/quickstart) and CI runs it, in the source tree and
// as a program of its own against an installed copy.
#include <iostream>
#include <memory>

#include "Orvantel/Orvantel.hpp"

int main() {
  using namespace Orvantel;
  using xmlbind::DecimalValue;
  using xmlbind::IntegerValue;
  try {
    // A new declaration already holds its required children (ExportOperation,
    // GoodsShipment, ...) and empty lists; values are checked when they are set.
    auto declaration = std::make_shared<CC515C>();
    declaration->MessageSender("DE0001EXPORTER");
    declaration->MessageRecipient("NTA.DE");
    declaration->PreparationDateAndTime(xmlbind::DateTimeValue::ParseDateTime("2026-12-13T09:30:00"));
    declaration->MessageIdentification("MSG-2026-000042");
    declaration->MessageType(MessageTypes_CC515C);
    declaration->ExportOperation()->LRN("26DE0040580000042EX");
    declaration->ExportOperation()->DeclarationType("EX");
    declaration->ExportOperation()->AdditionalDeclarationType("A");
    declaration->CustomsOfficeOfExport()->ReferenceNumber("DE004058");
    declaration->CustomsOfficeOfExitDeclared()->ReferenceNumber("NL000396");
    declaration->Exporter()->IdentificationNumber("DE123456789012345");
    declaration->Declarant()->IdentificationNumber("DE734589120000001");

    // At least one goods item; lists count from 1.
    auto item = declaration->GoodsShipment()->GoodsItem()->AddNew();
    item->DeclarationGoodsItemNumber(IntegerValue::Parse("1"));
    item->Procedure()->RequestedProcedure("10");
    item->Procedure()->PreviousProcedure("00");
    item->Commodity()->DescriptionOfGoods("Centrifugal pumps, stainless steel");
    item->Commodity()->CommodityCode()->HarmonizedSystemSubHeadingCode("841370");
    item->Commodity()->CommodityCode()->CombinedNomenclatureCode("81");
    item->Commodity()->GoodsMeasure()->NetMass(DecimalValue::Parse("778.500"));
    auto packaging = item->Packaging()->AddNew();
    packaging->SequenceNumber(IntegerValue::Parse("1"));
    packaging->TypeOfPackages("PX");

    // An optional value is present once set, and its IsValid flag tells.
    declaration->CorrelationIdentifier("MSG-2026-000041");

    const std::string xml = declaration->ToXml();
    std::cout << xml << "\n";

    // Read it back through the library's class factory: the document's root
    // element chooses the class.
    auto loaded = std::dynamic_pointer_cast<CC515C>(GetClassFactory()->FromXml(xml));
    const auto first = loaded->GoodsShipment()->GoodsItem()->Item(1);
    std::cout << "Goods item " << first->DeclarationGoodsItemNumber()->Lexical() << ": "
              << first->Commodity()->DescriptionOfGoods() << ", net mass "
              << first->Commodity()->GoodsMeasure()->NetMass()->Lexical() << " kg\n";
    std::cout << "Correlation identifier "
              << (loaded->IsValidCorrelationIdentifier() ? loaded->CorrelationIdentifier() : "(none)") << "\n";

    // A value that breaks its facets is refused, and the old value stays.
    try {
      loaded->MessageSender(std::string(40, 'X'));
    } catch (const xmlbind::Error& e) {
      std::cout << "Refused: error " << e.Number() << " from " << e.Source() << "\n";
    }
    return loaded->ToXml() == xml ? 0 : 1;
  } catch (const xmlbind::Error& e) {
    std::cerr << "Error " << e.Number() << "\nSource: " << e.Source() << "\nDescription: " << e.Description() << "\n";
    return 1;
  }
}
