// Comparing two data sets field by field, for the tests of the readers.
#pragma once

#include <gtest/gtest.h>

#include "core/Records.h"

namespace sn::test {

// Every field of the data set but the file names, which each load replaces.
inline void ExpectSameRecords(const TestDataSet& a, const TestDataSet& b) {
  EXPECT_EQ(a.brokenCount, b.brokenCount);
  EXPECT_EQ(a.runOutCount, b.runOutCount);
  EXPECT_EQ(a.analysisCount, b.analysisCount);
  EXPECT_EQ(a.brokenStress, b.brokenStress);
  EXPECT_EQ(a.brokenCycles, b.brokenCycles);
  EXPECT_EQ(a.brokenStressLog, b.brokenStressLog);
  EXPECT_EQ(a.brokenCyclesLog, b.brokenCyclesLog);
  EXPECT_EQ(a.runOutStress, b.runOutStress);
  EXPECT_EQ(a.runOutCycles, b.runOutCycles);
  EXPECT_EQ(a.runOutStressLog, b.runOutStressLog);
  EXPECT_EQ(a.runOutCyclesLog, b.runOutCyclesLog);
  EXPECT_EQ(a.maxCycles, b.maxCycles);
  EXPECT_EQ(a.minCycles, b.minCycles);
  EXPECT_EQ(a.maxStress, b.maxStress);
  EXPECT_EQ(a.minStress, b.minStress);
  EXPECT_EQ(a.minBrokenStress, b.minBrokenStress);
  EXPECT_EQ(a.lowestLevelCycles, b.lowestLevelCycles);
  EXPECT_EQ(a.estimateRunOutStress, b.estimateRunOutStress);
  EXPECT_EQ(a.estimateRunOutCycles, b.estimateRunOutCycles);
  EXPECT_EQ(a.loadOrder, b.loadOrder);
}

}  // namespace sn::test
