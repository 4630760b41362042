// Everything a generated library and its host need of the runtime.
#pragma once

#include "xmlbind/ClassDescription.hpp"
#include "xmlbind/Context.hpp"
#include "xmlbind/Document.hpp"
#include "xmlbind/Error.hpp"
#include "xmlbind/Factory.hpp"
#include "xmlbind/Meta.hpp"
#include "xmlbind/ObjectModel.hpp"
#include "xmlbind/OutputWriter.hpp"
#include "xmlbind/Runtime.hpp"
#include "xmlbind/Text.hpp"
#include "xmlbind/Values.hpp"
