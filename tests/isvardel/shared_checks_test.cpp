// The checks of the customs-status classes (CUSOFF, TRADETPER, MESSPLR,
// SEAIDGODITM, SEAIDGODITMCol) run on Hermostyn's build and on Isvardel's.
#include <gtest/gtest.h>

#include "../hermostyn/SharedClasses.hpp"
#include "Libraries.hpp"

// Every test here runs one check template twice, with HermostynLib and then IsvardelLib, each
// under a SCOPED_TRACE naming the library so a failure shows which build broke.
TEST(SharedClasses, FacetsInBothLibraries) {
  {
    SCOPED_TRACE("Hermostyn");
    test::RunFieldCases(status::SharedFacetCases<status::HermostynLib>());
  }
  {
    SCOPED_TRACE("Isvardel");
    test::RunFieldCases(status::SharedFacetCases<status::IsvardelLib>());
  }
}

TEST(SharedClasses, MembersFlagsEntriesAndNamesInBothLibraries) {
  {
    SCOPED_TRACE("Hermostyn");
    status::ExpectSharedClassesBehave<status::HermostynLib>();
  }
  {
    SCOPED_TRACE("Isvardel");
    status::ExpectSharedClassesBehave<status::IsvardelLib>();
  }
}

TEST(SharedClasses, WrittenAndReadOnTheirOwnInBothLibraries) {
  {
    SCOPED_TRACE("Hermostyn");
    status::ExpectSharedClassesRoundTrip<status::HermostynLib>();
  }
  {
    SCOPED_TRACE("Isvardel");
    status::ExpectSharedClassesRoundTrip<status::IsvardelLib>();
  }
}

// A failed assertion inside a helper returns only from that helper, so the Isvardel block still
// runs after a Hermostyn failure.
TEST(SharedClasses, SealCollectionInBothLibraries) {
  {
    SCOPED_TRACE("Hermostyn");
    status::ExpectSealCollectionBehaves<status::HermostynLib>();
  }
  {
    SCOPED_TRACE("Isvardel");
    status::ExpectSealCollectionBehaves<status::IsvardelLib>();
  }
}

