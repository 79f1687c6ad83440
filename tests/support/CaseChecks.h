#pragma once

#include <gtest/gtest.h>

// What holds for every enumeration whose cases come from a table
// (CleanCategory, StorageCategory, LargeFileKind, ...), checked the same way
// for each.
namespace CaseChecks {

// allCases() lists caseCount cases in declaration order, and each is found
// again by its raw value.
template <typename Case>
void expectEveryCaseRoundTrips()
{
    int position = 0;
    for (const Case each : Case::allCases()) {
        EXPECT_EQ(static_cast<int>(each.value()), position++) << each << " is out of declaration order";
        EXPECT_EQ(Case::fromRawValue(each.rawValue()), each);
    }
    EXPECT_EQ(position, Case::caseCount);
}

} // namespace CaseChecks
