/*
 * Checks the version line and the refusal of system versions below 3, both written to a stream.
 */
#include "planner/app/banner.h"

#include <sstream>

#include <gtest/gtest.h>

TEST(Banner, IsTheVersionLineBetweenLineBreaks) {
  std::ostringstream out;
  WriteBanner(out);
  EXPECT_EQ(out.str(), "\nKorvadex Version 1.0 \n\n");
}

TEST(Banner, SystemVersionBelowThreeIsRefused) {
  struct Case {
    int major;
    bool passes;
    const char* written;
  };
  // 3 is the lowest version here that passes, and passing writes nothing.
  const Case cases[] = {
      {2, false, "Sorry, Korvadex benötigt eine DOS-Version ab 3.0 !\n\n"}, {3, true, ""}, {6, true, ""}};
  for (const Case& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(CheckSystemVersion(c.major, out), c.passes) << c.major;
    EXPECT_EQ(out.str(), c.written) << c.major;
  }
}
