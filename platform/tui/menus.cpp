/*
 * Builds menus as trees of items, runs them from a bar, and shows keys, a hint and a note in a
 * status line. A key, press or command on the bar leads to Execute, whose Session reads raw events
 * in a loop of its own and opens and closes boxes until a command is chosen or the menus are left.
 * The command number returns through Execute to HandleEvent, which posts it once the boxes are
 * gone; 0 means none. The boxes point into the menu tree, so it must not change during a run.
 */
#include "platform/tui/menus.h"

#include <algorithm>

#include "platform/tui/program.h"

namespace tui {

namespace {

constexpr std::uint8_t kSubmenuArrow = 0x10;  // ►

// Colours of menus (indices into the menu palette).
enum MenuColour : std::uint8_t {
  kNormal = 1,
  kDisabled = 2,
  kShortcut = 3,
  kSelected = 4,
  kSelectedDisabled = 5,
  kSelectedShortcut = 6
};

// Sub sets no command, so an item with a submenu counts as enabled without asking.
bool ItemEnabled(const View& view, const MenuItem& item) {
  return item.submenu != nullptr || view.CommandEnabled(item.command);
}

// Disabled items count as selectable, so their hint can still be shown. The result is used as an
// index unchecked, so a menu that is opened needs at least one item.
int FirstSelectable(const Menu& menu) {
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    if (!menu.items[i].IsSeparator()) return i;
  }
  return 0;
}

// A pull-down menu drawn in a single-line box.
class MenuBox : public View {
 public:
  // The menu is only pointed to and must outlive the box.
  MenuBox(const Rect& bounds, const Menu* menu, int selected) : View(bounds), menu_(menu), selected_(selected) {
    state_ |= kSfShadow;
  }

  // Adds up what Draw puts into a row. A title of 4 cells with the key text F3 needs 4 + 4 + 2 + 2
  // = 12, so the box is 14 wide: the title in columns 3 to 6, two blanks, the key in 9 and 10. The
  // paddings here and the offsets in Draw must change together.
  static Point SizeFor(const Menu& menu) {
    int width = 10;
    for (const MenuItem& item : menu.items) {
      int needed = TitleLength(item.name) + 4;
      if (!item.key_text.empty()) needed += static_cast<int>(item.key_text.size()) + 2;
      if (item.submenu) needed += 2;
      width = std::max(width, needed);
    }
    return {width + 2, static_cast<int>(menu.items.size()) + 2};
  }

  std::string_view Palette() const override { return "\x02\x03\x04\x05\x06\x07"; }

  void Draw(DrawContext& context) override {
    const int w = Size().x;
    const std::uint8_t normal = context.Color(kNormal);
    context.Fill(Extent(), ' ', normal);
    Line(context, 0, 0xDA, 0xC4, 0xBF);
    Line(context, Size().y - 1, 0xC0, 0xC4, 0xD9);
    for (int i = 0; i < static_cast<int>(menu_->items.size()); ++i) {
      const MenuItem& item = menu_->items[i];
      // Row 0 is the frame, so item i sits on row i + 1; ItemAt reverses this.
      const int y = i + 1;
      if (item.IsSeparator()) {
        Line(context, y, 0xC3, 0xC4, 0xB4);
        continue;
      }
      const bool enabled = ItemEnabled(*this, item);
      const bool lit = i == selected_;
      const std::uint8_t colour =
          context.Color(lit ? (enabled ? kSelected : kSelectedDisabled) : (enabled ? kNormal : kDisabled));
      const std::uint8_t hot = enabled ? context.Color(lit ? kSelectedShortcut : kShortcut) : colour;
      context.Put(0, y, 0xB3, normal);
      context.Put(w - 1, y, 0xB3, normal);
      // Filling from frame to frame makes the highlight span the box; it has to precede the texts,
      // which it would erase.
      context.Fill({1, y, w - 1, y + 1}, ' ', colour);
      context.HotText(3, y, item.name, colour, hot);
      if (!item.key_text.empty())
        context.Text(w - 3 - static_cast<int>(item.key_text.size()), y, item.key_text, colour);
      if (item.submenu) context.Put(w - 3, y, kSubmenuArrow, colour);
    }
  }

  // The item at a screen position, or -1.
  int ItemAt(Point global) const {
    const Point local = MakeLocal(global);
    const int item = local.y - 1;
    // The frame counts as outside. Disabled items are returned, and Choose turns them down.
    if (local.x <= 0 || local.x >= Size().x - 1 || item < 0 || item >= static_cast<int>(menu_->items.size())) return -1;
    return menu_->items[item].IsSeparator() ? -1 : item;
  }

  const Menu* menu() const { return menu_; }
  int selected() const { return selected_; }
  void SetSelected(int item) {
    selected_ = item;
    DrawView();
  }
  // Steps in a circle past separators. Adding count keeps the sum from going negative: with 5
  // items, up from item 0 gives (0 - 1 + 5) % 5 = 4. The loop makes at most count steps, so a menu
  // of separators alone cannot hang it.
  void Move(int step) {
    const int count = static_cast<int>(menu_->items.size());
    int item = selected_;
    for (int i = 0; i < count; ++i) {
      item = (item + step + count) % count;
      if (!menu_->items[item].IsSeparator()) break;
    }
    SetSelected(item);
  }

 private:
  void Line(DrawContext& context, int y, std::uint8_t left, std::uint8_t middle, std::uint8_t right) {
    const std::uint8_t normal = context.Color(kNormal);
    context.Put(0, y, left, normal);
    for (int x = 1; x < Size().x - 1; ++x) context.Put(x, y, middle, normal);
    context.Put(Size().x - 1, y, right, normal);
  }

  const Menu* menu_;
  int selected_;
};

}  // namespace

// ---- Menu -----------------------------------------------------------------------------------

Menu& Menu::Item(std::string name, std::uint16_t command, std::uint16_t help_context, std::string key_text,
                 KeyEvent key) {
  MenuItem item;
  item.name = std::move(name);
  item.command = command;
  item.help_context = help_context;
  item.key_text = std::move(key_text);
  item.key = key;
  items.push_back(std::move(item));
  return *this;
}

Menu& Menu::Sub(std::string name, std::uint16_t help_context, Menu submenu) {
  MenuItem item;
  item.name = std::move(name);
  item.help_context = help_context;
  // Shared ownership means that copies of this menu refer to the same submenu instead of
  // duplicating it.
  item.submenu = std::make_shared<Menu>(std::move(submenu));
  items.push_back(std::move(item));
  return *this;
}

// An item left at its defaults stands for the dividing line.
Menu& Menu::Separator() {
  items.emplace_back();
  return *this;
}

// ---- MenuBar --------------------------------------------------------------------------------

MenuBar::MenuBar(const Rect& bounds, Menu menu) : View(bounds), menu_(std::move(menu)) {
  options_ |= kOfPostProcess;
  grow_mode_ = kGfGrowHiX;
}

// A title takes its length plus a blank on either side, starting at column 1: after titles of 4
// and 6 cells, which begin at 1 and 7, the next begins at 15. Draw, TopItemAt and OpenTop share
// this sum, so presses and boxes line up with the titles.
int MenuBar::ItemX(int index) const {
  int x = 1;
  for (int i = 0; i < index; ++i) x += TitleLength(menu_.items[i].name) + 2;
  return x;
}

int MenuBar::TopItemAt(Point global) const {
  const Point local = MakeLocal(global);
  if (local.y != 0) return -1;
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    if (local.x >= ItemX(i) && local.x < ItemX(i) + TitleLength(menu_.items[i].name) + 2) return i;
  }
  return -1;
}

void MenuBar::Draw(DrawContext& context) {
  const std::uint8_t normal = context.Color(kNormal);
  context.Fill(Extent(), ' ', normal);
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    const bool lit = i == open_index_;
    const std::uint8_t colour = context.Color(lit ? kSelected : kNormal);
    const int x = ItemX(i);
    context.Put(x, 0, ' ', colour);
    const int end =
        context.HotText(x + 1, 0, menu_.items[i].name, colour, context.Color(lit ? kSelectedShortcut : kShortcut));
    context.Put(end, 0, ' ', colour);
  }
}

// A key that carries only a character has the code kKeyNone and is not matched, so typing does not
// open a menu. When two titles match, the later one wins, as the loop runs on.
int MenuBar::TopItemOfHotKey(const KeyEvent& key) const {
  int top = -1;
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    if (key.code != kKeyNone && MatchesHotKey(key, menu_.items[i].name, false)) top = i;
  }
  return top;
}

// Searches depth first in menu order and returns the first match even if its command is disabled;
// HandleEvent checks that. Items without a key are left out, so an empty key cannot match them.
const MenuItem* MenuBar::FindShortcut(const Menu& menu, const KeyEvent& key) const {
  for (const MenuItem& item : menu.items) {
    if (item.submenu) {
      if (const MenuItem* found = FindShortcut(*item.submenu, key)) return found;
    } else if (item.HasKey() && item.key == key) {
      return &item;
    }
  }
  return nullptr;
}

// Execute returns only when the menus have closed, so opening and choosing happen within one call.
// The event that opened a menu is cleared even if nothing was chosen, while a shortcut of a
// disabled command or a press beside the titles is left to others.
void MenuBar::HandleEvent(Event& event) {
  View::HandleEvent(event);
  std::uint16_t command = 0;
  if (event.what == kEvMouseDown) {
    const int index = TopItemAt(event.mouse.where);
    if (index < 0) return;
    command = Execute(index);
  } else if (event.what == kEvCommand && event.message.command == kCmMenu) {
    command = Execute(0);
  } else if (event.what == kEvKeyDown) {
    if (const int top = TopItemOfHotKey(event.key); top >= 0) {
      command = Execute(top);
    } else if (const MenuItem* item = FindShortcut(menu_, event.key)) {
      if (!CommandEnabled(item->command)) return;
      command = item->command;
    } else {
      return;
    }
  } else {
    return;
  }
  event.Clear();
  if (command != 0) PostCommand(command);
}

// One run of Execute: the pull-down boxes open on the screen and how the run ends.
class MenuBar::Session {
 public:
  Session(MenuBar& bar, Program& root) : bar_(bar), root_(root) {}

  // Opens the pull-down menu `index` and runs the menus until a command is chosen or they are
  // left; every box is closed again afterwards.
  void Run(int index);
  std::uint16_t result() const { return result_; }
  int help_wanted() const { return help_wanted_; }

 private:
  int TopCount() const { return static_cast<int>(bar_.menu_.items.size()); }
  void CloseLevel();
  void Open(const Menu& menu, Point origin);
  void OpenTop(int top);
  bool OpenSub();
  void Choose();
  void ShowSelection();
  void HandleKey(const KeyEvent& key);
  void HandleHotKey(const KeyEvent& key);
  void HandleMouse(const Event& event);

  MenuBar& bar_;
  Program& root_;
  std::vector<MenuBox*> boxes_;  // the open pull-down boxes, the innermost last
  std::uint16_t result_ = 0;
  // An int, because -1 has to differ from every 16-bit help context, 0 included.
  int help_wanted_ = -1;  // the help context F1 asked for
  bool done_ = false;
};

// ShowSelection comes before each wait, so that the status line matches the highlight and F1 finds
// the right help context. The loop also ends when no box is open, as after Esc in the last one or
// when the bar's item has no submenu.
void MenuBar::Session::Run(int index) {
  OpenTop(index);
  while (!done_ && !boxes_.empty()) {
    ShowSelection();
    const Event event = root_.GetRawEvent();
    if (event.what == kEvNothing) {
      // Getting no event may be just a pause, so the program is asked whether to stop waiting. If
      // so, result_ is still 0 and no command follows.
      done_ = root_.WaitEndsForLackOfInput();
    } else if (event.what == kEvKeyDown) {
      HandleKey(event.key);
    } else if (event.what == kEvMouseDown || event.what == kEvMouseUp) {
      HandleMouse(event);
    }
  }
  while (!boxes_.empty()) CloseLevel();
}

// The program holds the boxes from Insert to Remove and boxes_ has bare pointers, so both are
// dropped together. Do not use a pointer to the innermost box after this call.
void MenuBar::Session::CloseLevel() {
  root_.Remove(boxes_.back());
  boxes_.pop_back();
}

// Opens a box for `menu` at `origin`, moved where needed so that it fits between the menu bar
// and the status line.
void MenuBar::Session::Open(const Menu& menu, Point origin) {
  const Point size = MenuBox::SizeFor(menu);
  // On an 80 by 25 screen a box of 20 by 10 starts at column 60 and row 14 at the latest, as 25 -
  // 1 - 10 spares the last row. The inner max keeps the range ordered for a box larger than the
  // screen, which then starts at the upper left.
  origin.x = std::clamp(origin.x, 0, std::max(0, root_.Size().x - size.x));
  origin.y = std::clamp(origin.y, 1, std::max(1, root_.Size().y - 1 - size.y));
  boxes_.push_back(root_.Insert(std::make_unique<MenuBox>(Rect{origin, origin + size}, &menu, FirstSelectable(menu))));
}

// Closes every box and opens the pull-down menu of the bar's item `top`.
void MenuBar::Session::OpenTop(int top) {
  while (!boxes_.empty()) CloseLevel();
  // Draw lights the title by this index, and Left and Right count from it.
  bar_.open_index_ = top;
  const MenuItem& item = bar_.menu_.items[top];
  if (item.submenu) Open(*item.submenu, {bar_.ItemX(top) - 1, 1});
  bar_.DrawView();
}

// Opens the submenu of the innermost box's highlighted item beside it; false when it has none.
bool MenuBar::Session::OpenSub() {
  MenuBox* box = boxes_.back();
  const MenuItem& item = box->menu()->items[box->selected()];
  if (!item.submenu) return false;
  // Overlaps the parent by two columns, with the top frame on the highlighted row: from a box at
  // 5, 1 that is 14 wide, item 2 opens its submenu at 17, 4.
  Open(*item.submenu, box->Origin() + Point{box->Size().x - 2, box->selected() + 1});
  return true;
}

// Chooses the highlighted item: opens its submenu, or ends the run with its command when enabled.
void MenuBar::Session::Choose() {
  MenuBox* box = boxes_.back();
  const MenuItem& item = box->menu()->items[box->selected()];
  // A disabled command gives 0 too, so the menu stays open.
  result_ = OpenSub() ? 0 : bar_.CommandEnabled(item.command) ? item.command : 0;
  done_ = result_ != 0;
}

// The status line shows the keys and hint of the highlighted item.
void MenuBar::Session::ShowSelection() {
  MenuBox* box = boxes_.back();
  bar_.session_help_ = box->menu()->items[box->selected()].help_context;
  if (root_.status_line() != nullptr) root_.status_line()->Update(bar_.session_help_);
  root_.Invalidate();
}

void MenuBar::Session::HandleKey(const KeyEvent& key) {
  MenuBox* box = boxes_.back();
  switch (key.code) {
    case kKeyEsc:
      // Esc goes back one box at a time and leaves the menus with the outermost.
      CloseLevel();
      done_ = boxes_.empty();
      break;
    case kKeyUp: box->Move(-1); break;
    case kKeyDown: box->Move(1); break;
    case kKeyHome:
      box->SetSelected(FirstSelectable(*box->menu()));
      box->Move(0);
      break;
    case kKeyEnd:
      box->SetSelected(static_cast<int>(box->menu()->items.size()) - 1);
      box->Move(-1);
      box->Move(1);
      break;
    case kKeyLeft:
      // In a submenu Left only closes it. In the outermost box it goes to the title before, round
      // the end: with 5 titles, (0 + 5 - 1) % 5 = 4.
      if (boxes_.size() > 1) CloseLevel();
      else OpenTop((bar_.open_index_ + TopCount() - 1) % TopCount());
      break;
    case kKeyRight:
      // OpenTop closes all boxes, so Right on an item without a submenu reaches the next title
      // even from a nested box.
      if (!OpenSub()) OpenTop((bar_.open_index_ + 1) % TopCount());
      break;
    case kKeyEnter: Choose(); break;
    // Counts on the function key codes being consecutive.
    case kKeyF1 + 9:  // F10 leaves the menu
      done_ = true;
      break;
    case kKeyF1:
      // Without a help callback F1 is ignored and the menu stays open. Otherwise the context is
      // only noted here, and Execute makes the call after the run.
      if (bar_.help_ == nullptr) break;
      help_wanted_ = bar_.session_help_;
      done_ = true;
      break;
    default: HandleHotKey(key);
  }
}

// Alt with a hot key of the bar switches menus; a hot key of the open menu chooses.
void MenuBar::Session::HandleHotKey(const KeyEvent& key) {
  if (const int top = bar_.TopItemOfHotKey(key); top >= 0) {
    OpenTop(top);
    return;
  }
  MenuBox* box = boxes_.back();
  const auto& items = box->menu()->items;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (!items[i].IsSeparator() && MatchesHotKey(key, items[i].name, true)) {
      // Choose works on the highlighted item, so this comes first. A disabled item stays lit in
      // the open menu.
      box->SetSelected(i);
      Choose();
      return;
    }
  }
}

// A press on the bar opens that menu; on an item it selects it (closing the boxes opened beyond
// its own), and the release there chooses it; a press elsewhere closes the menus.
void MenuBar::Session::HandleMouse(const Event& event) {
  const int top = bar_.TopItemAt(event.mouse.where);
  int level = static_cast<int>(boxes_.size()) - 1;
  int item = -1;
  // Goes from the innermost box outwards, because a submenu lies over its parent; level ends at -1
  // when no box is hit.
  for (; level >= 0; --level) {
    if (boxes_[level]->MouseInView(event.mouse.where)) {
      item = boxes_[level]->ItemAt(event.mouse.where);
      break;
    }
  }
  if (top >= 0) {
    if (event.what == kEvMouseDown && top != bar_.open_index_) OpenTop(top);
  } else if (level < 0) {
    // Only a press closes the menus. The button that opened one may be released off the title, and
    // that must leave it open.
    done_ = event.what == kEvMouseDown;
  } else if (item >= 0) {
    while (static_cast<int>(boxes_.size()) - 1 > level) CloseLevel();
    // With the deeper boxes closed, the box that was hit is the innermost, on which Choose works.
    boxes_.back()->SetSelected(item);
    // The release chooses by itself, so pressing a title, dragging to an item and letting go picks
    // that item.
    if (event.what == kEvMouseUp) Choose();
  }
}

// Returns the chosen command, or 0 when there was none, the index is out of range or the bar has
// no program. The index check also rules out an empty bar, for which the modulo in HandleKey would
// divide by zero.
std::uint16_t MenuBar::Execute(int index) {
  Program* root = program();
  if (root == nullptr || index < 0 || index >= static_cast<int>(menu_.items.size())) return 0;
  Session session(*this, *root);
  session.Run(index);
  open_index_ = -1;
  session_help_ = 0;
  DrawView();
  // The help comes after the menu has closed, so that it is the help window's status line that shows.
  if (session.help_wanted() >= 0) help_(static_cast<std::uint16_t>(session.help_wanted()));
  return session.result();
}

// ---- StatusLine -----------------------------------------------------------------------------

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs) : View(bounds), defs_(std::move(defs)) {
  grow_mode_ = kGfGrowLoY | kGfGrowHiX | kGfGrowHiY;
}

// Both bounds are included and the first match wins, so a narrow range has to stand before a wider
// one that contains it. Without a match there are no items to draw or to press.
const StatusDef* StatusLine::Current() const {
  for (const StatusDef& def : defs_) {
    if (help_context_ >= def.min && help_context_ <= def.max) return &def;
  }
  return nullptr;
}

void StatusLine::Update(std::uint16_t help_context) {
  // An open menu calls this on every pass of its loop, so an unchanged context must not cost a
  // redraw.
  if (help_context == help_context_) return;
  help_context_ = help_context;
  DrawView();
}

void StatusLine::Draw(DrawContext& context) {
  const std::uint8_t normal = context.Color(kNormal);
  context.Fill(Extent(), ' ', normal);
  int x = 0;
  if (const StatusDef* def = Current()) {
    for (const StatusItem& item : def->items) {
      // An item without text takes no room, but its key still works in HandleEvent.
      if (item.text.empty()) continue;
      const bool enabled = CommandEnabled(item.command);
      const std::uint8_t colour = context.Color(enabled ? kNormal : kDisabled);
      // A title has a blank on either side: with 4 cells at x 0 it covers 1 to 4 and moves x to 6.
      // HandleEvent repeats this sum to place a press, so the two must change together.
      x = context.HotText(x + 1, 0, item.text, colour, enabled ? context.Color(kShortcut) : colour) + 1;
    }
  }
  const std::string hint = hint_ ? hint_(help_context_) : std::string();
  if (!hint.empty() && x + 2 < Size().x) {
    context.Put(x, 0, 0xB3, normal);
    context.Text(x + 2, 0, hint, normal);
  }
  // The note keeps the keys visible: it is cut to the room they leave.
  const int room = Size().x - x - 4;
  if (!note_.empty() && room > 0) {
    // At 80 cells and x 60, room is 16; a note that long starts at 63, has its divider at 61 and
    // leaves the last cell blank. It is drawn after the hint and covers whatever the hint put
    // there.
    const std::string note = note_.substr(0, static_cast<std::size_t>(room));
    const int note_x = Size().x - 1 - static_cast<int>(note.size());
    context.Fill({note_x - 2, 0, Size().x, 1}, ' ', normal);
    context.Put(note_x - 2, 0, 0xB3, normal);
    context.Text(note_x, 0, note, normal);
  }
}

void StatusLine::SetNote(std::string note) {
  if (note == note_) return;
  note_ = std::move(note);
  DrawView();
}

void StatusLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  const StatusDef* def = Current();
  if (def == nullptr) return;
  if (event.what == kEvKeyDown) {
    for (const StatusItem& item : def->items) {
      // A match with a disabled command is passed over: a later item with the same key may take
      // it, and otherwise the event stays uncleared.
      if (item.key == event.key && CommandEnabled(item.command)) {
        event.Clear();
        PostCommand(item.command);
        return;
      }
    }
  } else if (event.what == kEvMouseDown) {
    int x = 0;
    const int at = MakeLocal(event.mouse.where).x;
    for (const StatusItem& item : def->items) {
      if (item.text.empty()) continue;
      const int end = x + 1 + TitleLength(item.text) + 1;
      if (at >= x && at < end) {
        // A press on a disabled item is used up too, though no command follows.
        event.Clear();
        if (CommandEnabled(item.command)) PostCommand(item.command);
        return;
      }
      x = end;
    }
  }
}

}  // namespace tui
