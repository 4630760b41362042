/*
 * Builds an error whose what text reads "source: description (number)", for example "X: bad (9)".
 */
#include "xmlbind/Error.hpp"

#include <utility>

namespace xmlbind {

Error::Error(int32_t number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
  what_ = source_ + ": " + description_ + " (" + std::to_string(number_) + ")";
}

}  // namespace xmlbind
