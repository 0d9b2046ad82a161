/*
 * Checks that a held KORVADEX_ASSERT lets the program go on and a broken one ends it.
 */
#include "common/contract.h"

#include <gtest/gtest.h>

namespace {

TEST(Contract, AHeldContractIsCheckedOnceAndTheProgramGoesOn) {
  int checks = 0;
  // A second evaluation would leave checks at 2.
  KORVADEX_ASSERT(++checks == 1);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(BrokenContractMessage(), nullptr);
}

TEST(ContractDeathTest, ABrokenContractEndsTheProgramWithItsConditionAndPlace) {
  const int pages = 0;
  EXPECT_DEATH(KORVADEX_ASSERT(pages > 0), "^Interner Fehler: .*contract_test.cpp:[0-9]+: pages > 0\n$");
}

}  // namespace
