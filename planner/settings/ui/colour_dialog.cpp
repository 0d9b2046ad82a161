/*
 * Edits the palette of the current screen kind on a copy and puts the copy in force only when the
 * dialog is confirmed. ColourChoice holds that copy and the chosen group. A move in the lists
 * leads to ShowItem, which passes the entry's attribute to the selectors and the sample; a choice
 * in a selector or radio button comes back through a callback to SetEntry, which changes the copy
 * and the sample. The view pointers are null until Declare has built the views, and those of the
 * variant not built stay null.
 */
#include "planner/settings/ui/settings_dialogs.h"

#include <algorithm>
#include <functional>

#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/form.h"

using namespace text_literals;

namespace {

using ColourChanged = std::function<void(int colour)>;

// The bounds given to a selector must fit these two numbers: 4 columns of 3 cells fill the 12
// cells of both grids, and 16 or 8 colours need 4 or 2 rows.
constexpr int kSelectorColumns = 4;
constexpr int kCellWidth = 3;
constexpr std::uint8_t kBlock = 0xDB;   // █
constexpr std::uint8_t kMarker = 0x08;  // ◘ on the chosen colour

// A grid of colours, four to a row, each a block in its colour on the dialog's background; the
// arrows or a click choose one.
class ColourSelector : public tui::View {
 public:
  ColourSelector(const tui::Rect& bounds, int count, ColourChanged changed)
      : View(bounds), count_(count), changed_(std::move(changed)) {
    options_ |= tui::kOfSelectable | tui::kOfFirstClick;
    ShowCursor(true);
  }
  std::string_view Palette() const override { return "\x06"; }

  // Shows a colour without calling changed_, so displaying an entry never writes to it. The
  // remainder folds colours that the grid lacks: background 9 of attribute 0x9F appears as 1 in
  // the grid of 8, while the palette keeps 0x9F until a colour is chosen.
  void SetColour(int colour) {
    colour_ = colour % count_;
    // The cursor goes to the middle cell of the block, where the marker stands: colour 6 is in
    // column 2 of row 1, so x is 7.
    SetCursor({(colour_ % kSelectorColumns) * kCellWidth + 1, colour_ / kSelectorColumns});
    DrawView();
  }

  void Draw(tui::DrawContext& context) override {
    // Only the background half is kept, which leaves the low four bits free for the colour drawn.
    const std::uint8_t background = context.Color(1) & 0xF0;
    for (int colour = 0; colour < count_; ++colour) {
      const int x = (colour % kSelectorColumns) * kCellWidth;
      const int y = colour / kSelectorColumns;
      const auto attr = static_cast<std::uint8_t>(background | colour);
      context.Put(x, y, kBlock, attr);
      context.Put(x + 1, y, colour == colour_ ? kMarker : kBlock, attr);
      context.Put(x + 2, y, kBlock, attr);
    }
  }

  void HandleEvent(tui::Event& event) override {
    View::HandleEvent(event);
    if (event.what == tui::kEvMouseDown) {
      const tui::Point local = MakeLocal(event.mouse.where);
      // The reverse of the layout in Draw: a click at x 7, y 1 gives 1 * 4 + 7 / 3 = 6.
      const int colour = local.y * kSelectorColumns + local.x / kCellWidth;
      if (colour < count_) Choose(colour);
      event.Clear();
      return;
    }
    if (event.what != tui::kEvKeyDown || !Focused()) return;
    int step = 0;
    switch (event.key.code) {
      case tui::kKeyLeft: step = -1; break;
      case tui::kKeyRight: step = 1; break;
      case tui::kKeyUp: step = -kSelectorColumns; break;
      case tui::kKeyDown: step = kSelectorColumns; break;
      default: return;
    }
    // Adding count_ keeps the dividend from going negative, so moves wrap round: with 16 colours,
    // up from 1 gives (1 - 4 + 16) % 16 = 13, the same column in the bottom row.
    Choose((colour_ + step + count_) % count_);
    event.Clear();
  }

 private:
  // The path for the user's choices: unlike SetColour alone, it also reports the colour.
  void Choose(int colour) {
    SetColour(colour);
    changed_(colour_);
  }

  int count_;
  int colour_ = 0;
  ColourChanged changed_;
};

// The sample "Text " in the chosen attribute.
class ColourSample : public tui::View {
 public:
  explicit ColourSample(const tui::Rect& bounds) : View(bounds) {}
  void SetAttribute(std::uint8_t attribute) {
    attribute_ = attribute;
    DrawView();
  }
  // Each row starts the sample afresh; the 14 cells of a row in this dialog show "Text Text Text".
  void Draw(tui::DrawContext& context) override {
    static constexpr std::string_view kSample = "Text ";
    for (int y = 0; y < Size().y; ++y) {
      for (int x = 0; x < Size().x; ++x) context.Put(x, y, kSample[x % kSample.size()], attribute_);
    }
  }

 private:
  std::uint8_t attribute_ = 0;
};

// The names keep the order of ColourGroups(), so the number of a focused line is also the index of
// its group.
std::vector<std::string> GroupNames() {
  std::vector<std::string> names;
  for (const ColourGroup& group : ColourGroups()) names.push_back(group.name);
  return names;
}

std::vector<std::string> MonochromeNames() {
  std::vector<std::string> names;
  for (const MonochromeAttribute& attribute : MonochromeAttributes()) names.push_back(attribute.name);
  return names;
}

// The colour dialog's work on a copy of the palette: the group and item lists choose an entry,
// the selectors change it.
class ColourChoice {
 public:
  // Fills item_names_ before a form exists. The pointers are already null here, since member
  // initializers run before the constructor body, and ShowGroup stops after collecting the names.
  explicit ColourChoice(const ::Palette& palette) : palette_(palette) { ShowGroup(0); }

  // The form receives pointers to the name lists, and the callbacks capture `this`, so the object
  // must stay where it is and outlive the form.
  void Declare(tui::Form& form, bool monochrome) {
    form.HelpContext(hc::kColourDialog)
        .List({3, 3, 18, 15}, {18, 3, 19, 15}, &group_names_, nullptr,
              {.label = {{2, 2, 10, 3}, "~G~ruppe"},
               .focus_changed =
                   [this](int group) {
                     // A report for the group already shown is ignored, as ShowGroup would throw
                     // the item list back to its first line.
                     if (group != group_) ShowGroup(group);
                   }})
        .List({21, 3, 41, 15}, {41, 3, 42, 15}, &item_names_, nullptr,
              {.label = {{20, 2, 26, 3}, "~W~ahl"}, .focus_changed = [this](int) { ShowItem(); }, .handle = &items_});
    if (monochrome) {
      form.RadioButtons({44, 3, 59, 8}, MonochromeNames(), nullptr,
                        {.label = {{44, 2, 51, 3}, "~F~arbe"},
                         .changed = [this](std::uint32_t item) { SetEntry(MonochromeAttributes()[item].attribute); },
                         .handle = &monochrome_});
    } else {
      // Each selector replaces its own half of the attribute: foreground 14 turns 0x17 into 0x1E,
      // and background 2 then turns that into 0x2E.
      const auto set_foreground = [this](int colour) { SetEntry((Entry() & 0xF0) | colour); };
      const auto set_background = [this](int colour) { SetEntry((Entry() & 0x0F) | colour << 4); };
      foreground_ = form.Custom(std::make_unique<ColourSelector>(tui::Rect{45, 3, 57, 7}, 16, set_foreground),
                                {.label = {{44, 2, 57, 3}, "~V~ordergrund"}});
      background_ = form.Custom(std::make_unique<ColourSelector>(tui::Rect{45, 9, 57, 11}, 8, set_background),
                                {.label = {{44, 8, 57, 9}, "~H~intergrund"}});
    }
    // SetEntry uses sample_ without a null test, so the sample must exist before a colour can be
    // chosen.
    sample_ = form.Custom(std::make_unique<ColourSample>(tui::Rect{44, 12, 58, 14}));
    form.Button({36, 15, 46, 17}, buttons::kOk.Titled("O~K~")).Button({48, 15, 58, 17}, buttons::kCancel);
    ShowItem();
  }

  const ::Palette& palette() const { return palette_; }

 private:
  // The focused item; the first one before the list holds the names.
  const ColourItem& Item() const {
    // A negative focus counts as the first item, so the index stays usable.
    const int item = items_ != nullptr ? std::max(items_->FocusedItem(), 0) : 0;
    return ColourGroups()[group_].items[item];
  }
  std::uint8_t Entry() const { return palette_[Item().entry - 1]; }

  void ShowGroup(int group) {
    group_ = group;
    item_names_.clear();
    for (const ColourItem& item : ColourGroups()[group].items) item_names_.push_back(item.name);
    if (items_ == nullptr) return;  // the form shows the names when it opens
    items_->SetItems(item_names_);
    items_->FocusItem(0);
    ShowItem();
  }

  // Sets the selectors and the sample to the focused item's attribute.
  void ShowItem() {
    const std::uint8_t attribute = Entry();
    if (foreground_ != nullptr) foreground_->SetColour(attribute & 0x0F);
    if (background_ != nullptr) background_->SetColour(attribute >> 4);
    if (monochrome_ != nullptr) {
      const auto& attributes = MonochromeAttributes();
      for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].attribute == attribute) monochrome_->SetValue(static_cast<std::uint32_t>(i));
      }
    }
    if (sample_ != nullptr) sample_->SetAttribute(attribute);
  }

  // Writes to the copy only; the palette in the settings stays as it was until RunColourDialog
  // assigns the copy.
  void SetEntry(int attribute) {
    palette_[Item().entry - 1] = static_cast<std::uint8_t>(attribute);
    sample_->SetAttribute(static_cast<std::uint8_t>(attribute));
  }

  ::Palette palette_;
  const std::vector<std::string> group_names_ = GroupNames();
  std::vector<std::string> item_names_;
  int group_ = 0;
  tui::ListBox* items_ = nullptr;
  ColourSelector* foreground_ = nullptr;
  ColourSelector* background_ = nullptr;
  tui::RadioButtons* monochrome_ = nullptr;
  ColourSample* sample_ = nullptr;
};

}  // namespace

// `choice` is declared before `form`, so it is destroyed after the form that points into it. The
// copy must be assigned before ApplySettingsToScreen, which reads the palettes from the settings.
void RunColourDialog(tui::Program& program, const SettingsStore& store) {
  Palette& active = store.settings->palettes[program.PaletteKind()];
  ColourChoice choice(active);
  tui::Form form({61, 18}, "Farben");
  choice.Declare(form, program.PaletteKind() == kMonochromePalette);
  if (form.Run(program) == kCmCancel) return;
  active = choice.palette();
  ApplySettingsToScreen(program, *store.settings);
  store.Save();
}
