// The planner program.
#include <iostream>

#include "planner/app/banner.h"
#include "platform/os/system.h"

int main() {
  WriteBanner(std::cout);
  if (!CheckSystemVersion(os::SystemMajorVersion(), std::cout)) return 0;
  std::cout << "Der Bildschirm des Planers ist noch nicht gebaut.\n";
  return 0;
}
