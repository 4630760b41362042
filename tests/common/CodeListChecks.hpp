// Checks of a library's code-list conversions that every library's tests run
// alike. The lists' names, sizes and codes stay in each library's tests; the
// library's name is given as the error texts must spell it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xmlbind/xmlbind.hpp"

namespace test {

// Every member of the list converts to its code and back, through the
// converter and through the typed pair reached by name as the runtime
// reaches it.
void ExpectListConvertsBothWays(xmlbind::EnumConversionsBase& conv, const xmlbind::CodeListMeta& list);

// Out of range on both sides (the count, -1 and the smallest number), the
// empty text and a member's name are refused with error 9 from
// "<List>ToString" or "<List>FromString", whose description names the
// library, the list and the value as given.
void ExpectListRefusals(const xmlbind::EnumConversionsBase& conv, const xmlbind::CodeListMeta& list,
                        std::string_view library);

// Both of the above for every list of the converter's library.
void ExpectEveryListConvertsBothWays(xmlbind::EnumConversionsBase& conv, std::string_view library);

// The library's lists, in order, with the number of members each has.
void ExpectListSizes(const xmlbind::LibraryMeta& library, const std::vector<std::pair<std::string, int32_t>>& sizes);

}  // namespace test
