/*
 * Draws the controls of a dialog and turns keys and clicks into changes of their state or into
 * posted commands. The Draw methods choose palette entries from the state of the moment, such as
 * focus or an enabled command, while the HandleEvent methods change that state and clear an event
 * they have used, so that no other view acts on it again. Buttons, labels and clusters also answer
 * hot keys while another control has the focus; they share one test that leaves letters to an
 * input line being typed in. An input line must bring its scroll position up to date after each
 * change of text or cursor, before it is drawn.
 */
#include "platform/tui/controls.h"

#include <algorithm>

#include "platform/tui/program.h"

namespace tui {

namespace {

constexpr std::uint8_t kShadowLower = 0xDC;  // ▄
constexpr std::uint8_t kShadowUpper = 0xDF;  // ▀
constexpr std::uint8_t kLeftArrow = 0x11;    // ◄
constexpr std::uint8_t kRightArrow = 0x10;   // ►
constexpr std::uint8_t kSectionSign = 21;    // §, typed as Ctrl+U

// True when the focused control of the dialog takes letters itself.
bool FocusTakesLetters(const View* view) {
  // Looks at the owner's current control, not at the view passed in. A view without an owner, or
  // an owner without a current control, gives false.
  const Group* owner = view->owner();
  return owner != nullptr && dynamic_cast<const InputLine*>(owner->Current()) != nullptr;
}

}  // namespace

// ---- Button ---------------------------------------------------------------------------------

Button::Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags) {
  // Post-processing goes with the hot key test in HandleEvent, which accepts keys while another
  // control has the focus.
  options_ |= kOfSelectable | kOfFirstClick | kOfPostProcess;
}

Button::Button(const Rect& bounds, const ButtonDef& button)
    : Button(bounds, std::string(button.title), button.command, button.flags) {
  help_context_ = button.help_context;
}

void Button::Draw(DrawContext& context) {
  const bool disabled = !CommandEnabled(command_);
  const bool focused = Focused();
  // Disabled wins over focused, and focused over default. A focused default button therefore takes
  // entries 3 and 7, and a disabled one shows its hot letter in the plain face colour.
  const std::uint8_t face = context.Color(disabled ? 4 : focused ? 3 : (flags_ & kBfDefault) ? 2 : 1);
  const std::uint8_t hot = disabled ? face : context.Color(focused ? 7 : (flags_ & kBfDefault) ? 6 : 5);
  const std::uint8_t shadow = context.Color(8);
  const int w = Size().x;
  // The face is one column narrower than the button and one row high; the shadow lies below
  // and to the right.
  context.Fill({0, 0, w - 1, 1}, ' ', face);
  // Centres within the face, not the whole width: 12 columns and a title of 6 give (11 - 6) / 2 =
  // 2. A title that is too long starts at column 0.
  const int x = std::max(0, (w - 1 - TitleLength(title_)) / 2);
  context.HotText(x, 0, title_, face, hot);
  context.Put(w - 1, 0, kShadowLower, shadow);
  // The first cell below the face stays blank, so the shadow appears shifted one column to the
  // right.
  context.Put(0, 1, ' ', shadow);
  for (int i = 1; i < w; ++i) context.Put(i, 1, kShadowUpper, shadow);
}

void Button::Press() {
  // The kCmDefault branch of HandleEvent calls this without a test of its own, so this check is
  // what keeps a disabled default button quiet.
  if (!CommandEnabled(command_)) return;
  PostCommand(command_);
}

void Button::HandleEvent(Event& event) {
  if (event.what == kEvMouseDown) {
    if (!CommandEnabled(command_)) {
      // A click on a disabled button is used up before the base class sees it.
      event.Clear();
      return;
    }
    View::HandleEvent(event);
    Press();
    event.Clear();
    return;
  }
  View::HandleEvent(event);
  if (event.what == kEvKeyDown) {
    // Space arrives as a character with no key code, Enter as a key code.
    const bool own_key =
        Focused() && (event.key.code == kKeyEnter || (event.key.code == kKeyNone && event.key.ch == ' '));
    if (own_key || MatchesHotKey(event.key, title_, !FocusTakesLetters(this))) {
      if (CommandEnabled(command_)) {
        Select();
        Press();
      }
      // Cleared even when the command is disabled, so the key does not go on to another control.
      event.Clear();
    }
  } else if (event.what == kEvBroadcast && event.message.command == kCmDefault && (flags_ & kBfDefault)) {
    Press();
    event.Clear();
  } else if (event.what == kEvBroadcast && event.message.command == kCmCommandSetChanged) {
    // The face depends on whether the command is enabled. The event is not cleared, as other views
    // may have to redraw for it too.
    DrawView();
  }
}

// ---- StaticText -----------------------------------------------------------------------------

StaticText::StaticText(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {}

// Wraps at blanks and keeps the line breaks of the text. With width 10, "one two three" gives "one
// two" and "three", since adding " three" would make 13. An empty line in the text stays an empty
// line, but a break at the very end adds none.
std::vector<std::string> StaticText::Layout(std::string_view text, int width) {
  std::vector<std::string> lines;
  // Without a positive width the branch that cuts long words would never advance, and the loop
  // would not end.
  if (width <= 0) return lines;
  std::size_t pos = 0;
  bool line_start = true;  // at the start of a line of the text (after a line break)
  bool centre = false;     // the current line of the text is centred, all its wrapped parts
  std::string part;
  const auto finish = [&] {
    while (!part.empty() && part.back() == ' ') part.pop_back();  // end blanks neither show nor centre
    // A part of 7 characters in a width of 20 is indented by (20 - 7) / 2 = 6.
    const int indent = centre ? std::max(0, (width - static_cast<int>(part.size())) / 2) : 0;
    lines.push_back(std::string(static_cast<std::size_t>(indent), ' ') + part);
    part.clear();
  };
  while (pos < text.size()) {
    if (line_start) {
      // A \x03 at the start of a line centres it and is not shown itself; elsewhere it is an
      // ordinary character.
      centre = text[pos] == '\x03';
      if (centre) ++pos;
      line_start = false;
      // Goes back to the loop test, because the \x03 may have been the last character.
      continue;
    }
    if (text[pos] == '\r' || text[pos] == '\n') {
      finish();
      ++pos;
      line_start = true;
      continue;
    }
    // The next word with the blanks before it.
    std::size_t end = pos;
    while (end < text.size() && text[end] == ' ') ++end;
    // Must be worked out here, while end stands just after the blanks and has not yet moved over
    // the word.
    const bool blanks_only = end == text.size() || text[end] == '\r' || text[end] == '\n';
    while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n') ++end;
    const std::string_view word = text.substr(pos, end - pos);
    // The blanks before a word count towards the width and are kept, so wider gaps inside a line
    // survive.
    if (static_cast<int>(part.size() + word.size()) <= width) {
      part += word;
      pos = end;
    } else if (blanks_only) {  // blanks at the end of a full part: no part of their own
      pos = end;
    } else if (part.empty()) {  // a word longer than the line is cut
      // With width 5, "abcdefgh" gives "abcde"; "fgh" is taken up by the next round and can share
      // its line with the words that follow.
      part = std::string(word.substr(0, static_cast<std::size_t>(width)));
      pos += static_cast<std::size_t>(width);
      finish();
    } else {
      // The word itself is not consumed: only its leading blanks are skipped, and the next round
      // places it in an empty part.
      finish();
      while (pos < text.size() && text[pos] == ' ') ++pos;
    }
  }
  if (!part.empty()) finish();
  return lines;
}

void StaticText::Draw(DrawContext& context) {
  const std::uint8_t colour = context.Color(1);
  context.Fill(Extent(), ' ', colour);
  const std::vector<std::string> lines = Layout(text_, Size().x);
  // Lines below the view's height are not shown.
  for (int y = 0; y < static_cast<int>(lines.size()) && y < Size().y; ++y) context.Text(0, y, lines[y], colour);
}

// ---- Label ----------------------------------------------------------------------------------

Label::Label(const Rect& bounds, std::string text, View* link) : View(bounds), text_(std::move(text)), link_(link) {
  options_ |= kOfPreProcess | kOfPostProcess;
}

void Label::Draw(DrawContext& context) {
  // The label lights up with the focus of its linked control, not its own. Without a link it stays
  // unlit and HandleEvent does nothing further.
  const bool lit = link_ != nullptr && link_->Focused();
  const std::uint8_t colour = context.Color(lit ? 2 : 1);
  context.Fill(Extent(), ' ', colour);
  context.HotText(1, 0, text_, colour, context.Color(lit ? 4 : 3));
}

void Label::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (link_ == nullptr) return;
  if (event.what == kEvMouseDown ||
      (event.what == kEvKeyDown && MatchesHotKey(event.key, text_, !FocusTakesLetters(this)))) {
    link_->Select();
    // Coming to an input line through its label selects its text, also when it had the focus.
    if (auto* input = dynamic_cast<InputLine*>(link_)) input->SelectAll();
    event.Clear();
  }
}

// ---- InputLine ------------------------------------------------------------------------------

InputLine::InputLine(const Rect& bounds, int max_length) : View(bounds), max_length_(max_length) {
  options_ |= kOfSelectable | kOfFirstClick;
  state_ |= kSfCursorVisible;
}

void InputLine::SetText(std::string text) {
  // The limit counts bytes, and a longer text is cut without notice.
  if (static_cast<int>(text.size()) > max_length_) text.resize(static_cast<std::size_t>(max_length_));
  text_ = std::move(text);
  cursor_index_ = static_cast<int>(text_.size());
  // When the line is selected, the new text is marked whole, so the next character typed replaces
  // it.
  select_all_ = Selected();
  Scroll();
  DrawView();
}

void InputLine::OnSelected(bool selected) {
  if (selected) {
    SelectAll();
  } else {
    select_all_ = false;
  }
  View::OnSelected(selected);
}

void InputLine::SelectAll() {
  // An empty text has nothing to mark.
  select_all_ = !text_.empty();
  cursor_index_ = static_cast<int>(text_.size());
  Scroll();
  DrawView();
}

void InputLine::Scroll() {
  // The text shows in the cells between the arrows; the cursor may also stand on the right
  // arrow's cell, so a text that just fits is shown whole with the cursor after it. A text
  // that has become shorter scrolls back as far as it can.
  const int room = Size().x - 2;
  if (cursor_index_ < first_) first_ = cursor_index_;
  if (cursor_index_ - first_ > room) first_ = cursor_index_ - room;
  first_ = std::clamp(first_, 0, std::max(0, static_cast<int>(text_.size()) - room));
  cursor_ = {cursor_index_ - first_ + 1, 0};
}

void InputLine::Draw(DrawContext& context) {
  const bool focused = Focused();
  const std::uint8_t colour = context.Color(focused ? 2 : 1);
  const std::uint8_t selected = context.Color(3);
  const std::uint8_t arrows = context.Color(4);
  const int room = Size().x - 2;
  context.Fill(Extent(), ' ', colour);
  // Both limits guard substr: a start beyond the end would throw, and a line narrower than two
  // cells would turn a negative room into a huge count.
  const std::string shown =
      text_.substr(static_cast<std::size_t>(std::min<int>(first_, static_cast<int>(text_.size()))),
                   static_cast<std::size_t>(std::max(room, 0)));
  context.Text(1, 0, shown, focused && select_all_ ? selected : colour);
  if (first_ > 0) context.Put(0, 0, kLeftArrow, arrows);
  // With room 10 and 15 characters, the arrow shows while first_ is below 5.
  if (static_cast<int>(text_.size()) - first_ > room) context.Put(Size().x - 1, 0, kRightArrow, arrows);
}

void InputLine::DeleteSelection() {
  // A selection is the whole text or nothing, so callers need not test before calling.
  if (!select_all_) return;
  text_.clear();
  cursor_index_ = 0;
  select_all_ = false;
}

void InputLine::Insert(std::uint8_t ch) {
  // The filter is asked before the selection is deleted, so a refused character leaves the text as
  // it was.
  if (accept_ && !accept_(ch)) return;
  DeleteSelection();
  // At the end of the text overwriting has nothing to replace, so the character is inserted as
  // usual, within the length limit.
  if (overwrite_ && cursor_index_ < static_cast<int>(text_.size())) {
    text_[static_cast<std::size_t>(cursor_index_)] = static_cast<char>(ch);
  } else if (static_cast<int>(text_.size()) < max_length_) {
    text_.insert(text_.begin() + cursor_index_, static_cast<char>(ch));
  } else {
    // The text is full: the cursor must not move, though HandleEvent still uses up the key.
    return;
  }
  ++cursor_index_;
}

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  // Tested after the base class has handled the event, so that a click which selects the line
  // there also places the cursor below.
  if (!Selected()) return;
  if (event.what == kEvMouseDown) {
    const int x = MakeLocal(event.mouse.where).x;
    // Reverses the sum in Scroll: with first_ 5, a click in cell 3 gives index 7. A click beyond
    // the text goes to its end.
    cursor_index_ = std::clamp(first_ + x - 1, 0, static_cast<int>(text_.size()));
    select_all_ = false;
  } else if (event.what == kEvKeyDown) {
    const int length = static_cast<int>(text_.size());
    const KeyEvent key = event.key;
    // The section sign has a code below 32 and would otherwise be dropped as a control character.
    if (key.code == kKeyNone && (key.ch >= 32 || key.ch == kSectionSign)) {
      Insert(key.ch);
    } else {
      switch (key.code) {
        case kKeyLeft: cursor_index_ = std::max(0, cursor_index_ - 1); break;
        case kKeyRight: cursor_index_ = std::min(length, cursor_index_ + 1); break;
        case kKeyHome: cursor_index_ = 0; break;
        case kKeyEnd: cursor_index_ = length; break;
        case kKeyIns:
          overwrite_ = !overwrite_;
          SetState(kSfCursorInsert, overwrite_);
          break;
        case kKeyBackspace:
          if (select_all_) {
            DeleteSelection();
          } else if (cursor_index_ > 0) {
            // The cursor steps back first, then the character it now stands on goes: from index 3,
            // character 2 is erased.
            text_.erase(static_cast<std::size_t>(--cursor_index_), 1);
          }
          break;
        case kKeyDel:
          if (select_all_) {
            DeleteSelection();
          } else if (cursor_index_ < length) {
            text_.erase(static_cast<std::size_t>(cursor_index_), 1);
          }
          break;
        // Returns before anything has changed and leaves the event uncleared, so other views can
        // still use the key.
        default: return;  // not ours
      }
      // Moving the cursor or pressing Ins drops the selection but keeps the text; the two deleting
      // keys have dealt with it already.
      if (key.code != kKeyBackspace && key.code != kKeyDel) select_all_ = false;
    }
  } else {
    return;
  }
  // Clicks and keys both end here. Draw relies on first_, so Scroll has to come before it.
  Scroll();
  DrawView();
  event.Clear();
}

// ---- Cluster --------------------------------------------------------------------------------

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items) : View(bounds), items_(std::move(items)) {
  options_ |= kOfSelectable | kOfFirstClick | kOfPreProcess | kOfPostProcess;
  state_ |= kSfCursorVisible;
}

void Cluster::Draw(DrawContext& context) {
  const bool focused = Focused();
  const std::uint8_t normal = context.Color(1);
  const std::uint8_t hot = context.Color(3);
  context.Fill(Extent(), ' ', normal);
  // Item i sits in row i, which HandleEvent relies on to find the clicked item; items beyond the
  // height are not drawn.
  for (int i = 0; i < static_cast<int>(items_.size()) && i < Size().y; ++i) {
    const bool lit = focused && i == selected_;
    const std::uint8_t colour = lit ? context.Color(2) : normal;
    context.Fill({0, i, Size().x, i + 1}, ' ', colour);
    context.Text(1, i, Icon(Mark(i)), colour);
    context.HotText(5, i, items_[i], colour, lit ? context.Color(4) : hot);
  }
  // The icon starts at column 1, so the cursor stands on its second character, in the row of the
  // selected item.
  cursor_ = {2, selected_};
}

void Cluster::HandleEvent(Event& event) {
  if (event.what == kEvMouseDown) {
    View::HandleEvent(event);
    const int item = MakeLocal(event.mouse.where).y;
    // A click below the last item changes nothing but is still used up.
    if (item >= 0 && item < static_cast<int>(items_.size())) {
      selected_ = item;
      Press(item);
    }
    event.Clear();
    return;
  }
  View::HandleEvent(event);
  if (event.what != kEvKeyDown) return;
  // Hot keys reach the cluster from anywhere in the dialog.
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    // Items are tried in order, so of two with the same hot key the first one answers.
    if (MatchesHotKey(event.key, items_[i], Focused() || !FocusTakesLetters(this))) {
      Select();
      selected_ = i;
      Press(i);
      event.Clear();
      return;
    }
  }
  if (!Focused()) return;
  const int count = static_cast<int>(items_.size());
  switch (event.key.code) {
    case kKeyUp:
    case kKeyLeft:
      // Adding count - 1 steps back without going negative: with 3 items, 0 leads to (0 + 2) % 3 =
      // 2, and going down from 2 leads to 0.
      selected_ = (selected_ + count - 1) % count;
      // The arrows only report the move through MovedTo; Space, a click or a hot key goes through
      // Press.
      MovedTo(selected_);
      break;
    case kKeyDown:
    case kKeyRight:
      selected_ = (selected_ + 1) % count;
      MovedTo(selected_);
      break;
    case kKeyNone:
      // Other characters stay uncleared, so they can still serve as hot keys elsewhere in the
      // dialog.
      if (event.key.ch != ' ') return;
      Press(selected_);
      break;
    default: return;
  }
  DrawView();
  event.Clear();
}

}  // namespace tui
