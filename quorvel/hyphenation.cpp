/*
 * Finds the places where a German word may be hyphenated, using rules and short word lists instead
 * of a dictionary. Hyphenate upper-cases a copy of the word, cuts it into runs of letters and
 * gives each run of four or more to a RunHyphenator. That one tries the exceptions, then splits
 * off prefixes, then walks through the alternating groups of vowels and consonants. ListMatch
 * answers whether an entry of a list stands at a position, and the steps build on it. Points are
 * offsets into the word until Hyphenate converts them at the end.
 */
#include "quorvel/hyphenation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/text.h"
#include "common/text_literal.h"

namespace quorvel {
namespace {

using namespace text_literals;

// Words beginning like this skip the prefix step. Without the entry ABER, the prefix AB would give
// AB-ER; with it the word stays whole.
constexpr auto kNoPrefix = "ABER ANA ANI EINI DEST GEI INI INS NACHT UNIV"_cp;
constexpr auto kPrefix1 = "AB AN AUF AUS BANK NACH UN VER VOR"_cp;
constexpr auto kPrefix2 =
    "ALT BERG BETT EIN ERD FEST FETT GELD HAUS LANG LEIT MACHT MAUS MENSCH NETZ NORD NÄCHST OBER OST REIT "
    "RÜCK SCHRIFT SCHUL SPIEL SÜD TEST TIEF WASCH WEIT WETT WEG WEST"_cp;
// The number in the name is where the point goes, not the length of the entry: KNOBL in kSplit4
// matches five letters but splits behind KNOB.
constexpr auto kSplit5 = "CHAUSSEE DURCH LETZTEND SPORT TRANS"_cp;
constexpr auto kSplit4 = "DORT HOCH KNOBL ZEIT ÜBER"_cp;
constexpr auto kSplit3 = "CHA DARB DARD DARL DARN DARR DART DONN EMPF ENT HIN HER MIT"_cp;
constexpr auto kSplit2 = "BEEH BEEI BEEN BEERD BEINH BEIRR BEOB BEUN BEUR DA ER GE IN KOOR LATERNE OKT UM UR"_cp;
constexpr auto kDiphthong = "AI AU AY EI EU EY ÄU"_cp;
constexpr auto kHiatus = "EA EÄ EÖ EÜ II IÄ IÖ IÜ OA OE UE UU"_cp;
constexpr auto kOnset =
    "BL BR CH CR DR FL FR GL GR KL KN KR PFL PF PH PL PR SCHL SCHM SCHN SCHR SCHW STR SPR SCH SP ST TH TR ZW"_cp;
// The first match wins, so a longer entry has to stand before its own beginning, as CHTS before
// CHT before CH.
constexpr auto kCoda =
    "BS B CHTS CHS CHT CKT CH CK D FF FS F GS G HRS HL HM HN HR HT H KT K LBST LSCH LCH LFS LKS LTS LB LD LF LG LK "
    "LL LP LS LT L MPF MTS MM MP MT M NSCH NDS NGS ND NF NG NK NN NS NT NZ N PF PP PT P RSCH RCH RKT RST RB RD RF RG "
    "RK RM RN RS RT RZ R SCH ST S TSCH TZT TS TT TZ T XT Z ß"_cp;
constexpr auto kEnding = "ATEI EITS GEIN IONS NSGE NTER TEIN UNGS"_cp;
constexpr auto kStem1 =
    "GABE GARTEN HAUS HEIT LADE LAND LER LICH LIG LOS PHA PREIS PUNKT RAND RAUM RECHT REICH RIBUT RIG RUF STEIN"_cp;
constexpr auto kStem2 =
    "AB ADAP ADR ALGO AKT AMT ANALY ANDER ANF ANGEB ANL ANSCH ANTWORT ANWALT ANZAHL APFEL APP ARBEIT ART ARZT AUF "
    "AUGE AUS AUTO EBENE ECK EIMER EIN ELEMENT ENERG ERFAHR ERHAL ERLEB ERKENN ERW ETW EXP INDU INF INH INS IMP OBER "
    "OPER ORDN ORDEN ORGA ORIENT ORT UHR UNFALL UNTER UMSATZ URLAUB URTEIL ÄRZT ÄNDER ÄMT ÖFEN ÖKO ÜB"_cp;
constexpr auto kNoStart = "ABE HEMPF KINGEN NUMBR NUMZUG SEINGA SUMZUG"_cp;

// Words whose hyphenation is given whole, with the offsets of their points from the run's start.
struct Exception {
  std::string_view word;
  // 0 marks an unused place.
  int offsets[5];
};
// By the rules GARTEN from kStem1 would match at offset 7 and give WERK-ZEU-GARTEN; the offsets 4
// and 8 give WERK-ZEUG-ARTEN.
const Exception kExceptions[] = {{"WERKZEUGARTEN", {4, 8, 0, 0, 0}}};

std::string_view Entries(WordList list) {
  switch (list) {
    case WordList::kNoPrefix: return kNoPrefix;
    case WordList::kPrefix1: return kPrefix1;
    case WordList::kPrefix2: return kPrefix2;
    case WordList::kSplit5: return kSplit5;
    case WordList::kSplit4: return kSplit4;
    case WordList::kSplit3: return kSplit3;
    case WordList::kSplit2: return kSplit2;
    case WordList::kDiphthong: return kDiphthong;
    case WordList::kHiatus: return kHiatus;
    case WordList::kOnset: return kOnset;
    case WordList::kCoda: return kCoda;
    case WordList::kEnding: return kEnding;
    case WordList::kStem1: return kStem1;
    case WordList::kStem2: return kStem2;
    case WordList::kNoStart: return kNoStart;
  }
  return {};
}

// kNoStart has to stay the last WordList value, or the table is too small for the lists behind it.
constexpr int kListCount = static_cast<int>(WordList::kNoStart) + 1;

// The entries of a list that the scan of ListMatch can reach for each character of the text:
// those beginning with that character, up to the first entry that begins with a greater one.
using Candidates = std::array<std::vector<std::string_view>, 256>;

// The candidates of each list, sorted out once at the first use, so that a test compares only
// the few entries that can match.
const Candidates& CandidatesOf(WordList list) {
  static const auto candidates = [] {
    std::array<Candidates, kListCount> lists;
    for (int i = 0; i < kListCount; ++i) {
      std::string_view entries = Entries(static_cast<WordList>(i));
      unsigned char greatest = 0;  // of the first characters so far
      while (!entries.empty()) {
        const std::size_t blank = entries.find(' ');
        const std::string_view entry = entries.substr(0, blank);
        // Takes the first character unchecked, so entries must be separated by exactly one blank.
        const unsigned char first = static_cast<unsigned char>(entry[0]);
        // An entry behind one with a greater first character is left out, so a list has to ascend
        // by first character, in code page order, for its entries to count.
        if (first >= greatest) lists[i][first].push_back(entry);
        greatest = std::max(greatest, first);
        entries = blank == std::string_view::npos ? std::string_view() : entries.substr(blank + 1);
      }
    }
    return lists;
  }();
  return candidates[static_cast<int>(list)];
}

unsigned char At(std::string_view text, int position) {
  // The 0 is no letter and begins no list entry, so scans stop and list tests fail outside the
  // text, also at negative positions.
  if (position < 0 || static_cast<std::size_t>(position) >= text.size()) return 0;
  return static_cast<unsigned char>(text[position]);
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == 0x8E || c == 0x99 || c == 0x9A || c == 0xE1; }

bool IsVowel(unsigned char c) {
  switch (c) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
    case 0x8E:
    case 0x99:
    case 0x9A: return true;
    default: return false;
  }
}

bool IsConsonant(unsigned char c) { return IsLetter(c) && !IsVowel(c); }

// The hyphenation of one letter run [start, end) of the upper-cased word.
class RunHyphenator {
 public:
  RunHyphenator(std::string_view text, int start, int end, HyphenPositions* points)
      : text_(text), start_(start), end_(end), points_(points) {}

  void Run() {
    if (ApplyException()) return;
    int q = start_;
    if (ListMatch(WordList::kNoPrefix, text_, q) == 0) q = SkipPrefixes(q);
    MainScan(q);
  }

 private:
  // Accepts a point with two letters before it (behind the last point) and two after it.
  void AddPoint(int a) {
    // In a run of five letters only 2 and 3 pass at first. Moving start_ then demands two letters
    // between neighbouring points.
    if (start_ + 1 < a && a < end_ - 1) {
      points_->Add(a);
      start_ = a;
    }
    point_tried_ = true;
  }

  bool ApplyException() {
    for (const Exception& exception : kExceptions) {
      // Only the beginning of the run has to match; the rest of a longer run gets no points.
      if (text_.substr(start_, exception.word.size()) != exception.word) continue;
      // AddPoint moves start_, while the offsets count from the start of the run.
      const int run_start = start_;
      for (const int offset : exception.offsets) {
        if (offset != 0) AddPoint(run_start + offset);
      }
      return true;
    }
    return false;
  }

  bool IsSyllableStart(int x) const {
    // A vowel here or right behind is enough, unless kNoStart objects.
    if (IsVowel(At(text_, x)) || IsVowel(At(text_, x + 1))) return ListMatch(WordList::kNoStart, text_, x) == 0;
    const int onset = ListMatch(WordList::kOnset, text_, x);
    // A consonant group must be a known onset with a vowel behind it. The test for C keeps CK
    // together: in WICKLUNG the KL is refused and the point falls before L, giving WICK-LUNG.
    return onset > 0 && IsVowel(At(text_, x + onset)) && At(text_, x - 1) != 'C';
  }

  // Moves q behind a prefix of n letters when a syllable starts there, adding the point.
  int Advance(int q, int n) {
    if (!IsSyllableStart(q + n)) return q;
    AddPoint(q + n);
    return q + n;
  }

  int SkipPrefixes(int q) {
    // Two rounds take off two prefixes in a row, such as UN and VER.
    for (int round = 0; round < 2; ++round) {
      if (const int length = ListMatch(WordList::kPrefix1, text_, q); length > 0) q = Advance(q, length);
    }
    if (const int length = ListMatch(WordList::kPrefix2, text_, q); length > 0 && At(text_, q + length) != 'E') {
      return Advance(q, length);
    }
    const struct {
      WordList list;
      int step;
    } splits[] = {{WordList::kSplit5, 5}, {WordList::kSplit4, 4}, {WordList::kSplit3, 3}, {WordList::kSplit2, 2}};
    // At most one split applies, and a match ends the search even if Advance refuses the point.
    for (const auto& split : splits) {
      if (ListMatch(split.list, text_, q) > 0) return Advance(q, split.step);
    }
    return q;
  }

  // Leading consonants are skipped, so each consonant group split later has a vowel before it. A
  // group at the end of the run is not split, as no vowel follows.
  void MainScan(int q) {
    while (IsConsonant(At(text_, q))) ++q;
    while (IsLetter(At(text_, q))) {
      int t = q;
      while (IsVowel(At(text_, q))) ++q;
      const int d = q - t;
      // Two vowels of kHiatus part after the first; the test for Q keeps the UE of QUELLE
      // together. Otherwise three or more vowels part behind a leading diphthong, as in BAU-ER.
      if (d >= 2 && ListMatch(WordList::kHiatus, text_, t) > 0 && At(text_, t - 1) != 'Q') {
        AddPoint(t + 1);
      } else if (d >= 3 && ListMatch(WordList::kDiphthong, text_, t) > 0) {
        AddPoint(t + 2);
      }
      t = q;
      while (IsConsonant(At(text_, q))) ++q;
      if (IsVowel(At(text_, q))) SplitConsonants(t);
    }
  }

  void SplitConsonants(int t) {
    // p is the first place in the group where a syllable can start, m the end of the longest
    // listed coda. If p lies before m, the letters between could go to either side, and a known
    // stem or ending decides. In LEHRAMT p is 3 and m is 4; AMT from kStem2 matches at 4, so the
    // result is LEHR-AMT and not LEH-RAMT.
    int p = t;
    while (p < end_ && !IsSyllableStart(p)) ++p;
    const int m = t + ListMatch(WordList::kCoda, text_, t);
    if (p < m) {
      for (int i = p; i <= m; ++i) {
        // The entries of kEnding have four letters, so a match at i - 4 means that the ending
        // closes right before i.
        if (ListMatch(WordList::kStem1, text_, i) > 0 ||
            (point_tried_ && ListMatch(WordList::kEnding, text_, i - 4) > 0) ||
            ListMatch(WordList::kStem2, text_, i) > 0) {
          p = i;
          break;
        }
      }
    }
    AddPoint(p);
  }

  std::string_view text_;
  int start_;  // the run's start, then the last accepted point
  int end_;    // the position behind the run's last letter
  HyphenPositions* points_;
  // Set by AddPoint even when it refuses the point; kEnding is consulted only from then on.
  bool point_tried_ = false;
};

}  // namespace

int ListMatch(WordList list, std::string_view text, int position) {
  for (const std::string_view entry : CandidatesOf(list)[At(text, position)]) {
    bool matches = true;
    // Starts at 1 because the candidates were already chosen by their first character.
    for (std::size_t i = 1; i < entry.size() && matches; ++i) {
      matches = At(text, position + static_cast<int>(i)) == static_cast<unsigned char>(entry[i]);
    }
    if (matches) return static_cast<int>(entry.size());
  }
  return 0;
}

HyphenPositions Hyphenate(std::string_view word) {
  // The upper-cased copy lives on the stack; positions read beyond it see the character 0.
  char copy[kMaxHyphenatedLength];
  // Characters beyond kMaxHyphenatedLength are cut off and get no points.
  const int length = static_cast<int>(std::min<std::size_t>(word.size(), kMaxHyphenatedLength));
  for (int i = 0; i < length; ++i) copy[i] = UpperCaseChar(word[i]);
  const std::string_view text(copy, static_cast<std::size_t>(length));
  HyphenPositions points;
  int position = 0;
  while (position < length) {
    if (!IsLetter(At(text, position))) {
      ++position;
      continue;
    }
    const int start = position;
    while (position < length && IsLetter(At(text, position))) ++position;
    // A shorter run cannot have two letters on both sides of a point.
    if (position - start >= 4) RunHyphenator(text, start, position, &points).Run();
  }
  // A hyphen before the character at index i is position i + 1.
  HyphenPositions positions;
  // VERSTAND has its point at offset 3, behind VER, and returns position 4.
  for (const int point : points) positions.Add(point + 1);
  return positions;
}

}  // namespace quorvel
