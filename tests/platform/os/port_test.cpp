/*
 * Checks how a port name is resolved to a device, a file or a command, and that output arrives
 * there. After a leading "|" the rest is run as a command fed by Write. Close must come before the
 * result is read, and it is Close that reports a failed command.
 */
#include "platform/os/port.h"

#include <gtest/gtest.h>

#include "platform/os/file.h"
#include "tests/support/temp_dir.h"

// Port names count from 1 and Linux devices from 0, so "lpt3" gives /dev/lp2; "LPT4" has no device
// and stays a file name.
TEST(Port, DeviceNamesMapToLinuxDevices) {
  struct Case {
    const char* port;
    bool pipe;
    const char* target;
  };
  // clang-format off
  const Case cases[] = {
      {"LPT1", false, "/dev/lp0"},   {"lpt3", false, "/dev/lp2"},   {"COM1", false, "/dev/ttyS0"},
      {"COM4", false, "/dev/ttyS3"}, {"LPT4", false, "LPT4"},       {"LISTE.PRN", false, "LISTE.PRN"},
      {"|lp -d büro", true, "lp -d büro"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const os::PortTarget target = os::ResolvePort(c.port);
    EXPECT_EQ(target.is_pipe, c.pipe) << c.port;
    EXPECT_EQ(target.path_or_command, c.target) << c.port;
  }
}

TEST(Port, WritesFilesAndPipes) {
  TempDir dir;
  os::OutputPort port;
  ASSERT_EQ(port.Open(dir.File("LISTE.PRN")), os::kOk);
  EXPECT_EQ(port.Write("abc"), os::kOk);
  EXPECT_EQ(port.Close(), os::kOk);
  EXPECT_EQ(dir.Read("LISTE.PRN"), "abc");

  ASSERT_EQ(port.Open("|cat > " + dir.File("piped")), os::kOk);
  EXPECT_EQ(port.Write("xyz"), os::kOk);
  EXPECT_EQ(port.Close(), os::kOk);
  EXPECT_EQ(dir.Read("piped"), "xyz");

  ASSERT_EQ(port.Open("|exit 3"), os::kOk);  // a failing command is a failed print
  port.Write(std::string(200000, 'x'));      // its pipe breaks: no signal ends us
  EXPECT_EQ(port.Close(), os::kWriteError);
  EXPECT_EQ(port.Open(dir.File("no/dir/LISTE.PRN")), os::kPathNotFound);
}
