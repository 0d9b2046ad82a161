/*
 * Holds the view tree: views draw through a clipped context, and groups own their children, keep
 * one of them current and pass events down. Colours, global positions and the end of a modal run
 * are found by walking up the owners. Redraw requests, posted commands and delayed destruction go
 * to the Program at the root, and a tree without one skips the first two. The order of a group's
 * children is its drawing order, last in front, and also the order SelectNext walks. ExecView
 * joins this to the event loop by inserting a view for the length of a modal run.
 */
#include "platform/tui/view.h"

#include <algorithm>

#include "common/text.h"
#include "platform/tui/program.h"

namespace tui {

// ---- DrawContext ----------------------------------------------------------------------------

void DrawContext::Put(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  // Coordinates are relative to the view. Cells outside the clip or the screen are dropped, so
  // callers may draw past their own edges.
  const Point p = origin_ + Point{x, y};
  if (!clip_.Contains(p) || !screen_->Inside(p)) return;
  screen_->At(p) = {ch, attr};
}

void DrawContext::Fill(const Rect& area, std::uint8_t ch, std::uint8_t attr) {
  for (int y = area.a.y; y < area.b.y; ++y) {
    for (int x = area.a.x; x < area.b.x; ++x) Put(x, y, ch, attr);
  }
}

// Returns the column after the text, clipped characters included, so that the next piece can be
// appended there.
int DrawContext::Text(int x, int y, std::string_view text, std::uint8_t attr) {
  for (const char c : text) Put(x++, y, static_cast<std::uint8_t>(c), attr);
  return x;
}

// Each ~ switches between the two attributes and takes up no column: "~F~ile" drawn at column 5
// returns 9.
int DrawContext::HotText(int x, int y, std::string_view text, std::uint8_t attr, std::uint8_t hot_attr) {
  bool hot = false;
  for (const char c : text) {
    if (c == '~') {
      hot = !hot;
      continue;
    }
    Put(x++, y, static_cast<std::uint8_t>(c), hot ? hot_attr : attr);
  }
  return x;
}

void DrawContext::Shade(int x, int y, std::uint8_t attr) {
  const Point p = origin_ + Point{x, y};
  if (!clip_.Contains(p) || !screen_->Inside(p)) return;
  // Only the attribute changes; the character underneath stays readable.
  screen_->At(p).attr = attr;
}

std::uint8_t DrawContext::Color(std::uint8_t index) const { return view_->MapColor(index); }

// The width on screen, without the ~ marks: 4 for "~F~ile". It has to agree with what HotText
// draws.
int TitleLength(std::string_view title) {
  return static_cast<int>(title.size() - std::count(title.begin(), title.end(), '~'));
}

// The character after the first ~, in upper case: 'X' for "E~x~it". A title without a ~, or with
// its first one at the very end, gives 0.
char HotKeyOf(std::string_view title) {
  const auto tilde = title.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= title.size()) return 0;
  return UpperCaseChar(title[tilde + 1]);
}

bool MatchesHotKey(const KeyEvent& key, std::string_view title, bool plain) {
  const char hot = HotKeyOf(title);
  if (hot == 0) return false;
  // The letter codes must be consecutive from kKeyAltA: kKeyAltA + 3 stands for 'D'. Alt keys
  // match whatever `plain` says.
  if (key.code >= kKeyAltA && key.code < kKeyAltA + 26) return hot == static_cast<char>('A' + key.code - kKeyAltA);
  if (key.code >= kKeyAlt0 && key.code < kKeyAlt0 + 10) return hot == static_cast<char>('0' + key.code - kKeyAlt0);
  // Without Alt a key counts only if the caller allows it and it is a character from 32 up, which
  // keeps control characters out.
  return plain && key.code == kKeyNone && key.ch >= 32 && UpperCaseChar(static_cast<char>(key.ch)) == hot;
}

// ---- View -----------------------------------------------------------------------------------

View::View(const Rect& bounds) : bounds_(bounds) {}

View::~View() = default;

void View::Draw(DrawContext& context) { context.Fill(Extent(), ' ', context.Color(1)); }

void View::HandleEvent(Event& event) {
  if (event.what == kEvMouseDown && (options_ & kOfSelectable) && !GetState(kSfDisabled) && !Selected()) {
    Select();
    // Without kOfFirstClick the click that selects a view is used up by doing so, and a second one
    // is needed to act on it. Overrides that call this first have to check whether the event is
    // still there.
    if (!(options_ & kOfFirstClick)) event.Clear();
  }
}

// Each palette on the way up turns the index into one for the next owner, and the palette of the
// Program turns it into the attribute. Colour 1 of the menu bar becomes entry 2 of the application
// palette. A view with an empty palette passes the index on unchanged.
std::uint8_t View::MapColor(std::uint8_t index) const {
  for (const View* view = this; view != nullptr; view = view->owner_) {
    const std::string_view palette = view->Palette();
    if (!palette.empty()) {
      // Palettes count from 1, so 0 is as invalid as an index past the end.
      if (index == 0 || index > palette.size()) return kErrorAttribute;
      index = static_cast<std::uint8_t>(palette[index - 1]);
    }
  }
  return index;
}

bool View::Valid(std::uint16_t) { return true; }

std::uint16_t View::HelpContext() const { return help_context_; }

void View::ChangeBounds(const Rect& bounds) {
  bounds_ = bounds;
  DrawView();
}

void View::OnSelected(bool) { DrawView(); }

// Moving and growing both go through ChangeBounds, so a class that overrides it sees either.
void View::MoveTo(Point origin) { ChangeBounds({origin, origin + Size()}); }

void View::GrowTo(Point size) { ChangeBounds({Origin(), Origin() + size}); }

Point View::MakeGlobal(Point local) const {
  for (const View* view = this; view != nullptr; view = view->owner_) local = local + view->Origin();
  return local;
}

// Subtracts the global position of the view's own corner: with the corner at column 10, global
// column 12 is local column 2.
Point View::MakeLocal(Point global) const { return global - MakeGlobal({0, 0}); }

bool View::MouseInView(Point global) const { return Extent().Contains(MakeLocal(global)); }

void View::SetState(std::uint16_t flag, bool enable) {
  state_ = enable ? (state_ | flag) : (state_ & ~flag);
  // The flag is already off at this point, so SelectNext passes over this view. If no other child
  // can be selected, the view stays current though hidden.
  if (flag == kSfVisible && !enable && owner_ != nullptr && owner_->Current() == this) owner_->SelectNext(false);
  DrawView();
}

void View::Select() {
  if (!(options_ & kOfSelectable) || owner_ == nullptr) return;
  // Raising comes before the focus change. Views without kOfTopSelect keep their place in the
  // order when selected.
  if (options_ & kOfTopSelect) owner_->MakeFront(this);
  owner_->SetCurrent(this);
}

bool View::Selected() const { return owner_ != nullptr && owner_->Current() == this; }

// Every view from here to the root must be the current one of its owner, and the root must be a
// Program. Selected looks at the nearest owner only.
bool View::Focused() const {
  const View* view = this;
  for (; view->owner_ != nullptr; view = view->owner_) {
    if (view->owner_->Current() != view) return false;
  }
  return dynamic_cast<const Program*>(view) != nullptr;
}

// Gives nullptr while the tree is not attached to a Program; callers test for that. The const_cast
// lets const methods such as DrawView reach the root.
Program* View::program() const {
  const View* view = this;
  while (view->owner_ != nullptr) view = view->owner_;
  return dynamic_cast<Program*>(const_cast<View*>(view));
}

void View::Destroy() {
  // Looked up before Remove, which cuts the link to the owner that the search needs.
  Program* root = program();
  if (owner_ == nullptr) return;
  std::unique_ptr<View> self = owner_->Remove(this);
  // The Program keeps the view until the current event is done. Without a Program it is freed when
  // this method returns, so callers must not use it afterwards.
  if (root != nullptr && self != nullptr) root->DisposeLater(std::move(self));
}

void View::EndModal(std::uint16_t command) {
  // Ends the innermost modal run around this view; without one nothing happens. The cast below
  // relies on the flag being set on groups only, as ModalScope does.
  for (View* view = this; view != nullptr; view = view->owner_) {
    if (view->GetState(kSfModal)) {
      static_cast<Group*>(view)->SetEndState(command);
      return;
    }
  }
}

void View::DrawView() const {
  if (Program* root = program()) root->Invalidate();
}

bool View::CommandEnabled(std::uint16_t command) const {
  const Program* root = program();
  return root == nullptr || root->CommandEnabled(command);
}

void View::PostCommand(std::uint16_t command, void* info) const {
  // There is a single put-back slot: a second command posted before the loop fetches the first
  // replaces it.
  if (Program* root = program()) root->PutEvent(Event::Command(command, info));
}

void* View::Message(View* receiver, std::uint16_t what, std::uint16_t command, void* info) {
  if (receiver == nullptr) return nullptr;
  Event event;
  event.what = what;
  event.message = {command, info};
  receiver->HandleEvent(event);
  // A receiver answers by clearing the event, and the result is the info pointer as it then
  // stands. A message nobody handled gives nullptr.
  return event.what == kEvNothing ? event.message.info : nullptr;
}

// Runs its own input loop until the button is released, so the caller gets control back only after
// the drag. std::clamp requires that min_size does not exceed max_size and that the limits are not
// empty.
void View::DragView(Event& event, bool drag_move, const Rect& limits, Point min_size, Point max_size) {
  Program* root = program();
  if (root == nullptr) return;
  SetState(kSfDragging, true);
  const Point grab = MakeLocal(event.mouse.where);
  const Point size_at_grab = Size();
  for (;;) {
    Event next = root->GetRawEvent();
    if (next.what == kEvNothing && root->WaitEndsForLackOfInput()) break;
    if (!(next.what & kEvMouse)) continue;
    // Bounds are relative to the owner, so the mouse position is converted to the owner's
    // coordinates.
    const Point mouse = owner_ != nullptr ? owner_->MakeLocal(next.mouse.where) : next.mouse.where;
    if (drag_move) {
      Point origin = mouse - grab;
      // At least one column stays inside the limits, and the top line stays within them. A view 20
      // wide in limits from 0 to 80 may start anywhere from -19 to 79.
      origin.x = std::clamp(origin.x, limits.a.x - Size().x + 1, limits.b.x - 1);
      origin.y = std::clamp(origin.y, limits.a.y, limits.b.y - 1);
      MoveTo(origin);
    } else {
      // The grabbed cell keeps its distance from the lower right corner.
      Point size = mouse - Origin() + (size_at_grab - grab);
      size.x = std::clamp(size.x, min_size.x, max_size.x);
      size.y = std::clamp(size.y, min_size.y, max_size.y);
      GrowTo(size);
    }
    // Checked at the end, so the position of the release still counts.
    if (next.what == kEvMouseUp) break;
  }
  SetState(kSfDragging, false);
  event.Clear();
}

void View::DragViewByKeyboard(const Rect& limits, Point min_size, Point max_size) {
  Program* root = program();
  if (root == nullptr) return;
  // Esc restores these bounds, undoing moves and size changes alike; Enter keeps what has been
  // reached.
  const Rect saved = bounds_;
  SetState(kSfDragging, true);
  for (;;) {
    Event next = root->GetRawEvent();
    if (next.what == kEvNothing && root->WaitEndsForLackOfInput()) break;
    if (next.what != kEvKeyDown) continue;
    Rect r = bounds_;
    const int dx = next.key.code == kKeyLeft || next.key.code == kKeyShiftLeft     ? -1
                   : next.key.code == kKeyRight || next.key.code == kKeyShiftRight ? 1
                                                                                   : 0;
    const int dy = next.key.code == kKeyUp || next.key.code == kKeyShiftUp       ? -1
                   : next.key.code == kKeyDown || next.key.code == kKeyShiftDown ? 1
                                                                                 : 0;
    // Works only as long as the codes of all four Shift+arrow keys lie between these two.
    const bool resize = next.key.code >= kKeyShiftUp && next.key.code <= kKeyShiftRight;
    if (next.key.code == kKeyEnter) break;
    if (next.key.code == kKeyEsc) {
      ChangeBounds(saved);
      break;
    }
    if (resize) {
      const Point size{std::clamp(r.Width() + dx, min_size.x, max_size.x),
                       std::clamp(r.Height() + dy, min_size.y, max_size.y)};
      GrowTo(size);
    } else if (dx != 0 || dy != 0) {
      r = r.Moved(dx, dy);
      // The same limits as in DragView, but a step that would break them is dropped rather than
      // clamped.
      if (r.a.x >= limits.a.x - r.Width() + 1 && r.a.x < limits.b.x && r.a.y >= limits.a.y && r.a.y < limits.b.y) {
        MoveTo(r.a);
      }
    }
  }
  SetState(kSfDragging, false);
}

// ---- Group ----------------------------------------------------------------------------------

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
  current_ = nullptr;
  children_.clear();
}

// Takes ownership and puts the view in front of its siblings. The owner is set first, as
// SetCurrent below calls into the view, which may need its owner.
void Group::InsertView(std::unique_ptr<View> view) {
  View* raw = view.get();
  raw->owner_ = this;
  if (raw->options_ & kOfCentered) {
    Point origin = raw->Origin();
    // A view 20 wide in a group 80 wide starts at column 30. The bounds are written directly,
    // since the size stays the same and no children need a new layout.
    if (raw->options_ & kOfCenterX) origin.x = (Size().x - raw->Size().x) / 2;
    if (raw->options_ & kOfCenterY) origin.y = (Size().y - raw->Size().y) / 2;
    raw->bounds_ = {origin, origin + raw->Size()};
  }
  children_.push_back(std::move(view));
  // Windows come to the front selected; in a dialog the first control gets the focus.
  if ((raw->options_ & kOfSelectable) && raw->Visible() && ((raw->options_ & kOfTopSelect) || current_ == nullptr)) {
    SetCurrent(raw);
  }
  DrawView();
}

// Hands ownership back to the caller, or returns nullptr if `view` is not a child.
std::unique_ptr<View> Group::Remove(View* view) {
  auto it = std::find_if(children_.begin(), children_.end(), [view](const auto& child) { return child.get() == view; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<View> removed = std::move(*it);
  children_.erase(it);
  removed->owner_ = nullptr;
  if (current_ == view) {
    // Reset before a successor is chosen, so that SetCurrent does not report the loss of focus to
    // the removed view a second time.
    current_ = nullptr;
    removed->OnSelected(false);
    View* next = FirstThat([](View* v) { return (v->options() & kOfSelectable) && v->Visible(); });
    SetCurrent(next);
  }
  DrawView();
  return removed;
}

void Group::MakeFront(View* view) {
  auto it = std::find_if(children_.begin(), children_.end(), [view](const auto& child) { return child.get() == view; });
  if (it == children_.end()) return;
  // Moves one view to the end and keeps the order of the others: B in A B C D gives A C D B.
  std::rotate(it, it + 1, children_.end());
  DrawView();
}

void Group::MakeBack(View* view) {
  auto it = std::find_if(children_.begin(), children_.end(), [view](const auto& child) { return child.get() == view; });
  if (it == children_.end()) return;
  // The counterpart of MakeFront: C in A B C D gives C A B D.
  std::rotate(children_.begin(), it, it + 1);
  DrawView();
}

void Group::SetCurrent(View* view) {
  if (current_ == view) return;
  View* old = current_;
  // Changed before the callbacks, so that Selected already gives the new answer inside OnSelected.
  // The old view is told first.
  current_ = view;
  if (old != nullptr) old->OnSelected(false);
  if (view != nullptr) view->OnSelected(true);
  DrawView();
}

void Group::SelectNext(bool backwards) {
  if (children_.empty()) return;
  const int count = static_cast<int>(children_.size());
  // Also the starting point when no child is current.
  int index = 0;
  for (int i = 0; i < count; ++i) {
    if (children_[i].get() == current_) index = i;
  }
  for (int step = 1; step <= count; ++step) {
    // Adding count keeps the index from going negative: one step back from 0 with 4 children gives
    // 3. The last step returns to the starting child, so that one is tried after all others.
    View* candidate = children_[((index + (backwards ? -step : step)) % count + count) % count].get();
    if ((candidate->options() & kOfSelectable) && candidate->Visible() && !candidate->GetState(kSfDisabled)) {
      candidate->Select();
      return;
    }
  }
}

View* Group::ViewAt(Point global) const {
  return FirstThat([global](View* v) { return v->Visible() && v->MouseInView(global); });
}

void Group::Draw(DrawContext& context) { DrawChildren(context); }

void Group::DrawChildren(DrawContext& context) {
  for (const auto& child : children_) {
    if (!child->Visible()) continue;
    const Point origin = context.origin() + child->Origin();
    // A child is confined to its own bounds and to what is visible of this group, at any depth of
    // nesting.
    const Rect clip = context.clip().Intersection({origin, origin + child->Size()});
    if (!clip.Empty()) {
      DrawContext child_context(context.screen(), child.get(), origin, clip);
      child->Draw(child_context);
    }
    // Drawn before the next child, so the shadow falls on views behind this one and is covered by
    // those in front. For columns 10 to 29 and rows 5 to 14 it darkens columns 30 and 31 in rows 6
    // to 14, and columns 12 to 31 in row 15.
    if (child->GetState(kSfShadow)) {
      const Rect& r = child->Bounds();
      for (int y = r.a.y + 1; y <= r.b.y; ++y) {
        for (int x = (y == r.b.y ? r.a.x + 2 : r.b.x); x < r.b.x + 2; ++x) context.Shade(x, y, 0x08);
      }
    }
  }
}

void Group::RouteToChildren(Event& event) {
  if (event.what & (kEvKeyDown | kEvCommand)) {
    const auto phase = [&](std::uint16_t option) {
      // Collected first, because a handler may reorder or remove children while the list is
      // walked. The current view is left out, as it has its own turn between the phases.
      std::vector<View*> views;
      for (const auto& child : children_) {
        if ((child->options() & option) && child.get() != current_) views.push_back(child.get());
      }
      for (View* view : views) {
        if (event.what == kEvNothing) return;
        view->HandleEvent(event);
      }
    };
    // Keys and commands go to the pre-processing views, then the current one, then the
    // post-processing ones, until someone clears the event. A view with both options is asked
    // twice.
    phase(kOfPreProcess);
    if (event.what != kEvNothing && current_ != nullptr && !current_->GetState(kSfDisabled))
      current_->HandleEvent(event);
    if (event.what != kEvNothing) phase(kOfPostProcess);
  } else if (event.what & kEvMouse) {
    // A disabled view still catches the mouse: the event is not passed to a view behind it.
    if (View* target = ViewAt(event.mouse.where); target != nullptr && !target->GetState(kSfDisabled)) {
      target->HandleEvent(event);
    }
  } else if (event.what & kEvBroadcast) {
    // Broadcasts reach hidden and disabled children too, and stop at the first one that clears the
    // event.
    std::vector<View*> views;
    for (const auto& child : children_) views.push_back(child.get());
    for (View* view : views) {
      if (event.what == kEvNothing) return;
      view->HandleEvent(event);
    }
  }
}

void Group::HandleEvent(Event& event) {
  // May select this group; if that uses up the click, the children do not see it.
  View::HandleEvent(event);
  if (event.what != kEvNothing) RouteToChildren(event);
}

// Stops at the first child that refuses, so later ones are not asked.
bool Group::Valid(std::uint16_t command) {
  for (const auto& child : children_) {
    if (!child->Valid(command)) return false;
  }
  return true;
}

std::uint16_t Group::HelpContext() const {
  // The innermost context that is set wins; this group's own is the fallback.
  const std::uint16_t inner = current_ != nullptr ? current_->HelpContext() : kHcNoContext;
  return inner != kHcNoContext ? inner : help_context_;
}

void Group::ChangeBounds(const Rect& bounds) {
  // Children react to a change of size only, not to a move. If the width goes from 80 to 100, a
  // child with only kGfGrowHiX gets 20 columns wider, and one with kGfGrowLoX as well moves 20 to
  // the right at the same width.
  const Point delta = bounds.Size() - Size();
  bounds_ = bounds;
  for (const auto& child : children_) {
    const std::uint8_t grow = child->grow_mode();
    if (grow == 0 || (delta.x == 0 && delta.y == 0)) continue;
    Rect r = child->Bounds();
    if (grow & kGfGrowLoX) r.a.x += delta.x;
    if (grow & kGfGrowHiX) r.b.x += delta.x;
    if (grow & kGfGrowLoY) r.a.y += delta.y;
    if (grow & kGfGrowHiY) r.b.y += delta.y;
    child->ChangeBounds(r);
  }
  DrawView();
}

namespace {

// A view without owner that a modal run borrows: inserted into `group` for the run, handed back
// to its caller on every way out of it, an exception included, and the focus given back to the
// view that had it, unless that went away meanwhile.
class BorrowedView {
 public:
  // Notes the focused view now, before inserting the borrowed one changes it.
  BorrowedView(Group* group, View* view) : group_(group), view_(view), previous_(group->Current()) {}
  // Until this is called the destructor does nothing, so a view that already belonged to a group
  // stays there.
  void MarkInserted() { inserted_ = true; }
  ~BorrowedView() {
    if (!inserted_) return;
    group_->Remove(view_).release();  // the caller keeps it
    const auto& children = group_->Children();
    // The old pointer is only compared here; it may be used once it is found among the children.
    // Remove has already chosen some successor, which Select then replaces.
    const bool still_here =
        std::any_of(children.begin(), children.end(), [this](const auto& child) { return child.get() == previous_; });
    if (previous_ != nullptr && still_here) previous_->Select();
  }
  BorrowedView(const BorrowedView&) = delete;
  BorrowedView& operator=(const BorrowedView&) = delete;

 private:
  Group* group_;
  View* view_;
  View* previous_;
  bool inserted_ = false;
};

}  // namespace

// Runs `view` modally and returns its end command. A view that is not a group, or a group outside
// a Program, gives kCmCancel without a run. A view that already has an owner runs where it is and
// remains there.
std::uint16_t Group::ExecView(View* view) {
  auto* modal = dynamic_cast<Group*>(view);
  Program* root = program();
  if (modal == nullptr || root == nullptr) return kCmCancel;
  BorrowedView borrowed(this, view);
  if (view->owner_ == nullptr) {
    children_.reserve(children_.size() + 1);  // so that inserting cannot throw and free the view
    InsertView(std::unique_ptr<View>(view));
    borrowed.MarkInserted();
  }
  // InsertView leaves the focus alone if another child has it and the view lacks kOfTopSelect, so
  // the view is selected explicitly.
  view->Select();
  return root->RunModal(modal);
}

}  // namespace tui
