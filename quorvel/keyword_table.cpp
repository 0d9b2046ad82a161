/*
 * Keeps the keyword entries in one sorted vector that binary search both looks up and extends, so
 * the order holds after each insertion and no later sort is needed.
 */
#include "quorvel/keyword_table.h"

#include <algorithm>

#include "common/text_literal.h"

namespace quorvel {
namespace {

using namespace text_literals;

bool IsKeywordCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return true;
  return "äöüÄÖÜß"_cp.view().find(c) != std::string_view::npos;
}

}  // namespace

bool KeywordTable::Add(std::string_view word, int page, std::string* error) {
  while (!word.empty() && !IsKeywordCharacter(word.back())) word.remove_suffix(1);
  if (word.empty()) return true;
  // Words that differ only behind the limit become the same keyword from here on.
  word = word.substr(0, help::kKeywordLimit);
  auto entry =
      std::lower_bound(entries_.begin(), entries_.end(), word,
                       [](const help::KeywordEntry& e, std::string_view w) { return help::KeywordLess(e.keyword, w); });
  if (entry == entries_.end() || !help::KeywordsEqual(entry->keyword, word)) {
    entry = entries_.insert(entry, help::KeywordEntry{std::string(word), {}});
  }
  std::vector<int>& pages = entry->pages;
  const auto place = std::lower_bound(pages.begin(), pages.end(), page);
  // A known page is accepted before the limit is tested, so a keyword with 20 pages can still
  // recur on one of them; only a new page fails.
  if (place != pages.end() && *place == page) return true;
  if (pages.size() >= static_cast<std::size_t>(help::kPagesPerKeyword)) {
    *error = "\x03Zuviele Verweise auf Stichwort "_cp.str() + entry->keyword + "!";
    return false;
  }
  pages.insert(place, page);
  return true;
}

}  // namespace quorvel
