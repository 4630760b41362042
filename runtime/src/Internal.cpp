#include "Internal.hpp"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Text.hpp"

namespace xmlbind::detail {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string MemberName(const ClassMeta& meta, int32_t entry) {
  for (int32_t i = 0; i < meta.memberCount; ++i) {
    const MemberSpec& m = meta.members[i];
    if (m.entry == entry && m.kind != MemberKind::Flag) return m.name;
  }
  return meta.entries[entry - 1].property;
}

std::string Quote(std::string_view value) {
  constexpr size_t kShown = 64;
  std::string out = "'";
  if (IsValidUtf8(value)) {
    size_t pos = 0, count = 0;
    while (pos < value.size() && count < kShown) {
      DecodeUtf8(value, pos);
      ++count;
    }
    out.append(value.substr(0, pos));
    if (pos < value.size()) out.append("...");
  } else {
    out.append("(not UTF-8)");
  }
  out.push_back('\'');
  return out;
}

void InitLibxml() {
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
}

namespace {

void IgnoreError(void*, xmlErrorPtr) {}
void IgnoreGeneric(void*, const char*, ...) {}

}  // namespace

LibxmlErrorScope::LibxmlErrorScope(Handler handler, void* context) noexcept
    : savedHandler_(xmlStructuredError),
      savedContext_(xmlStructuredErrorContext),
      savedGeneric_(xmlGenericError),
      savedGenericContext_(xmlGenericErrorContext) {
  // Messages without a structured handler of their own fall back to the
  // generic one, which prints; both are taken over.
  xmlSetStructuredErrorFunc(context, handler != nullptr ? handler : &IgnoreError);
  xmlSetGenericErrorFunc(nullptr, &IgnoreGeneric);
}

LibxmlErrorScope::~LibxmlErrorScope() {
  xmlSetStructuredErrorFunc(savedContext_, savedHandler_);
  xmlSetGenericErrorFunc(savedGenericContext_, savedGeneric_);
}

const XmlNode& ParseText(XmlDocument& document, std::string_view text) {
  document.KeepSpaceBetweenElements(false);
  if (!document.LoadXml(text))
    throw Error(errc::ParseFailed, "XmlObjectBase", "Failed to parse XML\r\n" + document.ParseErrorReason());
  return *document.DocumentElement();
}

const XmlNode& ParseFileBytes(XmlDocument& document, const std::string& fileName, const std::string& bytes) {
  document.KeepSpaceBetweenElements(false);
  if (!document.LoadBytes(bytes.data(), bytes.size()))
    throw Error(errc::ParseFailed, "XmlObjectBase",
                "Failed to parse XML File " + fileName + "\r\n" + document.ParseErrorReason());
  return *document.DocumentElement();
}

const XmlNode& ParseFile(XmlDocument& document, const std::string& fileName) {
  document.KeepSpaceBetweenElements(false);
  if (!document.Load(fileName))
    throw Error(errc::ParseFailed, "XmlObjectBase",
                "Failed to parse XML File " + fileName + "\r\n" + document.ParseErrorReason());
  return *document.DocumentElement();
}

}  // namespace xmlbind::detail
