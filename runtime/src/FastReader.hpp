// A reader of documents of the common shape, for binding straight from its
// events: UTF-8 text, an optional XML declaration, elements and attributes
// with ASCII names in namespaces, character data with the predefined entities
// and character references, CDATA sections and comments. It checks every
// well-formedness and namespace rule such a document must keep, and answers
// "not read" for anything else: a document type declaration, a processing
// instruction, a non-ASCII name, an attribute value holding a reference or a
// line end, a depth, name or attribute count near libxml2's limits, and every
// document that is not well-formed. Such a document is read by libxml2, which
// gives the reason when there is one; so the reader need not say why.
#pragma once

#include <cstddef>
#include <string_view>

namespace xmlbind::detail {

struct EventAttribute {
  std::string_view local, ns, value;
};

// Receives the events of one document in order. Character data may come in
// several pieces; comments are not reported. A sink stops the reading by
// throwing.
class EventSink {
 public:
  virtual void StartElement(std::string_view local, std::string_view ns, const EventAttribute* attributes,
                            size_t count) = 0;
  virtual void EndElement() = 0;
  virtual void Characters(std::string_view text) = 0;
  virtual void CData(std::string_view text) = 0;

 protected:
  ~EventSink() = default;
};

// True when text was read whole and every event was handed to sink; false
// when the text is not of the common shape or not well-formed (events may
// have been handed over up to that point). With utf8Declared, an encoding
// that the XML declaration names must be UTF-8 (bytes read as they are);
// without, any encoding name is passed over (text already decoded).
bool ReadCommonDocument(std::string_view text, bool utf8Declared, EventSink& sink);

}  // namespace xmlbind::detail
