// Walks a written document along the class descriptions: lists every optional
// member that is missing and every list that does not hold the expected
// number of entries, and collects the classes met on the way.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xmlbind/xmlbind.hpp"

namespace test {

// expectedItems gives the number of entries a list of this element name must hold.
inline void CheckComplete(const xmlbind::XmlNode& element, const xmlbind::ClassMeta& meta,
                          const std::function<size_t(std::string_view listName)>& expectedItems,
                          const std::string& path, std::set<std::string>& classes, std::vector<std::string>& gaps) {
  using K = xmlbind::EntryKind;
  classes.insert(meta.className);
  const xmlbind::LibraryMeta& library = *meta.library;
  for (int32_t i = 0; i < meta.entryCount; ++i) {
    const xmlbind::EntrySpec& entry = meta.entries[i];
    const std::string where = path + "/" + entry.xmlName;
    if (entry.kind == K::SimpleAttribute || entry.kind == K::EnumAttribute) {
      if (element.getAttribute("", entry.xmlName) == nullptr) gaps.push_back(where);
      continue;
    }
    std::vector<const xmlbind::XmlNode*> found;
    for (const xmlbind::XmlNode* node = element.firstChild(); node != nullptr; node = node->nextSibling())
      if (node->nodeType() == xmlbind::NODE_ELEMENT && node->baseName() == entry.xmlName) found.push_back(node);
    const xmlbind::ClassMeta* childMeta = nullptr;
    size_t expected = 1;
    if (entry.kind == K::ChildElement || entry.kind == K::OptionalChildElement) {
      childMeta = library.elementClasses[entry.classId - 1];
    } else if (entry.kind == K::CollectionElement) {
      childMeta = library.collections[entry.classId - library.firstCollectionId]->item;
      expected = expectedItems(entry.xmlName);
    }
    if (found.size() != expected) {
      gaps.push_back(where + " x" + std::to_string(found.size()));
      continue;
    }
    if (childMeta != nullptr)
      for (const xmlbind::XmlNode* node : found) CheckComplete(*node, *childMeta, expectedItems, where, classes, gaps);
  }
}

}  // namespace test
