// Hermostyn's and Isvardel's builds of the customs-status classes, named for
// the checks of ../hermostyn/SharedClasses.hpp.
#pragma once

#include <cstdint>
#include <memory>

#include "Hermostyn/Hermostyn.hpp"
#include "Isvardel/Isvardel.hpp"

namespace status {

// Gathers the element types and class ids that checks written as templates need, so the same
// checks can be instantiated once for each library.
struct HermostynLib {
  using CUSOFF = Hermostyn::CUSOFF;
  using TRADETPER = Hermostyn::TRADETPER;
  using MESSPLR = Hermostyn::MESSPLR;
  using SEAIDGODITM = Hermostyn::SEAIDGODITM;
  using SEAIDGODITMCol = Hermostyn::SEAIDGODITMCol;
  // These are the class-name ids of the seal list and of a single seal in the Hermostyn build.
  static constexpr int32_t kSealsId = Hermostyn::ClsName_SEAIDGODITMCol;
  static constexpr int32_t kSealId = Hermostyn::ClsName_SEAIDGODITM;
  // This returns the factory that creates Hermostyn objects from text or from a class id.
  static std::shared_ptr<xmlbind::ClassFactoryBase> Factory() { return Hermostyn::GetClassFactory(); }
};

// The same set of names as HermostynLib, bound to the Isvardel build, so a check can switch
// library by its template argument alone.
struct IsvardelLib {
  using CUSOFF = Isvardel::CUSOFF;
  using TRADETPER = Isvardel::TRADETPER;
  using MESSPLR = Isvardel::MESSPLR;
  using SEAIDGODITM = Isvardel::SEAIDGODITM;
  using SEAIDGODITMCol = Isvardel::SEAIDGODITMCol;
  static constexpr int32_t kSealsId = Isvardel::ClsName_SEAIDGODITMCol;
  static constexpr int32_t kSealId = Isvardel::ClsName_SEAIDGODITM;
  static std::shared_ptr<xmlbind::ClassFactoryBase> Factory() { return Isvardel::GetClassFactory(); }
};

}  // namespace status
