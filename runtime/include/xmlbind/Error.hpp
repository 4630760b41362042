// The one exception type of the binding libraries and the runtime, and the
// numbers of the runtime's own failures.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace xmlbind {

// Every failure is raised as an Error: a number, a source (who raised it) and
// a description. Nothing is ever reported through a return value.
class Error : public std::exception {
 public:
  Error(int32_t number, std::string source, std::string description);

  int32_t Number() const noexcept { return number_; }
  const std::string& Source() const noexcept { return source_; }
  const std::string& Description() const noexcept { return description_; }

  // "<source>: <description> (<number>)"
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
  std::string what_;
};

// Numbers raised by the runtime itself. The libraries' own numbers are
// 1, 2, 7, 8, 9 (class factory, absent items, conversions) and 103 (parse and
// load failures). This table is the single place where the runtime's numbers
// are defined; README.md refers to it.
namespace errc {

// Value checks: raised when a value is set, or read from a document.
inline constexpr int32_t PatternMismatch = 1101;    // value does not match the entry's pattern
inline constexpr int32_t LengthFacet = 1102;        // length, minLength or maxLength refused
inline constexpr int32_t BoundFacet = 1103;         // minInclusive or maxInclusive refused
inline constexpr int32_t InvalidLexical = 1104;     // not an integer, decimal, date, date-time or time
inline constexpr int32_t InvalidText = 1105;        // text that is not well-formed UTF-8
inline constexpr int32_t InvalidPattern = 1106;     // a pattern that does not compile

// Object model.
inline constexpr int32_t NullReference = 1201;      // an object was required, none was given
inline constexpr int32_t MandatoryChild = 1202;     // a mandatory child cannot be removed or replaced so
inline constexpr int32_t ItemCount = 1203;          // a collection holds fewer or more items than allowed
inline constexpr int32_t IndexOutOfRange = 1204;    // a collection position outside 1..Count
inline constexpr int32_t BadPosition = 1205;        // both Before and After given to Add
inline constexpr int32_t UnknownMember = 1206;      // a class description names a member that does not exist
inline constexpr int32_t WrongClass = 1207;         // an object of another class where a given class is needed
inline constexpr int32_t BadEntry = 1208;           // a class description entry that disagrees with itself
inline constexpr int32_t BadArgument = 1209;        // a call by name with arguments of the wrong number or kind

// Reading a document into objects.
inline constexpr int32_t MissingElement = 1301;     // a required element is missing
inline constexpr int32_t UnexpectedElement = 1302;  // an element that the class does not expect at that place
inline constexpr int32_t UnexpectedText = 1303;     // text where only elements belong
inline constexpr int32_t UnexpectedAttribute = 1304;// an attribute that the class does not have
inline constexpr int32_t MissingAttribute = 1305;   // a required attribute is missing
inline constexpr int32_t ElementInSimpleContent = 1306;  // an element inside a text value

// Writing a document.
inline constexpr int32_t InvalidCharacter = 1401;   // a character XML 1.0 cannot carry, or one the encoding cannot
inline constexpr int32_t InvalidName = 1402;        // an element or attribute name that is no XML name
inline constexpr int32_t FileWrite = 1403;          // the file could not be written; nothing was changed
inline constexpr int32_t BadOption = 1404;          // an unknown formatting, encoding or line-ending value

// Component layer.
inline constexpr int32_t RegistryFailed = 1501;     // the registry, a type library or a library file cannot be read or written

// Parse failures keep the number the libraries use for them.
inline constexpr int32_t ParseFailed = 103;

}  // namespace errc
}  // namespace xmlbind
