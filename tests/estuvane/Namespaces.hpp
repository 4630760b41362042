// The Estuvane namespaces that the tests name, as the message defines them
// (on the library's placeholder host).
#pragma once

#include <string>

inline const std::string kIe = "http://excise.example/emcs/v1.03/ef15/ie";
inline const std::string kTms = "http://excise.example/emcs/v1.03/tms";
inline const std::string kDoc = "http://excise.example/emcs/v1.03/doc";
