// Arbitrary bytes as korvadex.conf: reading never fails in a way that leaves the configuration
// unusable (the lead time stays in its range, a server never carries a password), and what was
// read writes back and reads again as the same reminder settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "planner/settings/user_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  UserConfig config;
  ParseUserConfig(text, &config);
  if (config.lead_minutes < 0 || config.lead_minutes > kMaxLeadMinutes) std::abort();
  if (config.server && config.server->find("password=") != std::string::npos) std::abort();
  UserConfig again;
  ParseUserConfig(WithReminderSettings(text, config), &again);
  if (again.reminders_on != config.reminders_on || again.lead_minutes != config.lead_minutes) std::abort();
  return 0;
}
