#include "planner/settings/ui/settings_dialogs.h"

#include <functional>

#include "common/text_literal.h"
#include "planner/ui/standard_buttons.h"
#include "platform/tui/controls.h"
#include "platform/tui/lists.h"
#include "platform/tui/window.h"

using namespace text_literals;

namespace {

using ColourChanged = std::function<void(int colour)>;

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

  void SetColour(int colour) {
    colour_ = colour % count_;
    SetCursor({(colour_ % kSelectorColumns) * kCellWidth + 1, colour_ / kSelectorColumns});
    DrawView();
  }

  void Draw(tui::DrawContext& context) override {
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
    Choose((colour_ + step + count_) % count_);
    event.Clear();
  }

 private:
  void Choose(int colour) {
    SetColour(colour);
    changed_(colour_);
  }

  int count_;
  int colour_ = 0;
  ColourChanged changed_;
};

// The monochrome attributes as radio buttons that report a choice at once.
class MonochromeSelector : public tui::RadioButtons {
 public:
  MonochromeSelector(const tui::Rect& bounds, ColourChanged changed)
      : tui::RadioButtons(bounds, Names()), changed_(std::move(changed)) {}

 protected:
  void Press(int item) override {
    tui::RadioButtons::Press(item);
    changed_(item);
  }

 private:
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const MonochromeAttribute& attribute : MonochromeAttributes()) names.push_back(attribute.name);
    return names;
  }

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
  void Draw(tui::DrawContext& context) override {
    static constexpr std::string_view kSample = "Text ";
    for (int y = 0; y < Size().y; ++y) {
      for (int x = 0; x < Size().x; ++x) context.Put(x, y, kSample[x % kSample.size()], attribute_);
    }
  }

 private:
  std::uint8_t attribute_ = 0;
};

// The colour dialog: the group and item lists choose a palette entry of the copy, the selectors
// change it. The lists tell of a new focus through their scroll bars' broadcast.
class ColourDialog : public tui::Dialog {
 public:
  ColourDialog(const ::Palette& palette, bool monochrome) : tui::Dialog({0, 0, 61, 18}, "Farben"), palette_(palette) {
    options_ |= tui::kOfCentered;
    SetHelpContext(hc::kColourDialog);
    group_bar_ = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{18, 3, 19, 15}));
    groups_ = Insert(std::make_unique<tui::ListBox>(tui::Rect{3, 3, 18, 15}, 1, group_bar_));
    Insert(std::make_unique<tui::Label>(tui::Rect{2, 2, 10, 3}, "~G~ruppe", groups_));
    item_bar_ = Insert(std::make_unique<tui::ScrollBar>(tui::Rect{41, 3, 42, 15}));
    items_ = Insert(std::make_unique<tui::ListBox>(tui::Rect{21, 3, 41, 15}, 1, item_bar_));
    Insert(std::make_unique<tui::Label>(tui::Rect{20, 2, 26, 3}, "~W~ahl", items_));
    if (monochrome) {
      monochrome_ = Insert(std::make_unique<MonochromeSelector>(
          tui::Rect{44, 3, 59, 8}, [this](int item) { SetEntry(MonochromeAttributes()[item].attribute); }));
      Insert(std::make_unique<tui::Label>(tui::Rect{44, 2, 51, 3}, "~F~arbe", monochrome_));
    } else {
      foreground_ = Insert(std::make_unique<ColourSelector>(
          tui::Rect{45, 3, 57, 7}, 16, [this](int colour) { SetEntry((Entry() & 0xF0) | colour); }));
      Insert(std::make_unique<tui::Label>(tui::Rect{44, 2, 57, 3}, "~V~ordergrund", foreground_));
      background_ = Insert(std::make_unique<ColourSelector>(
          tui::Rect{45, 9, 57, 11}, 8, [this](int colour) { SetEntry((Entry() & 0x0F) | colour << 4); }));
      Insert(std::make_unique<tui::Label>(tui::Rect{44, 8, 57, 9}, "~H~intergrund", background_));
    }
    sample_ = Insert(std::make_unique<ColourSample>(tui::Rect{44, 12, 58, 14}));
    Insert(std::make_unique<tui::Button>(tui::Rect{36, 15, 46, 17}, buttons::kOk.Titled("O~K~")));
    Insert(std::make_unique<tui::Button>(tui::Rect{48, 15, 58, 17}, buttons::kCancel));

    std::vector<std::string> names;
    for (const ColourGroup& group : ColourGroups()) names.push_back(group.name);
    groups_->SetItems(names);
    ShowGroup(0);
    groups_->Select();
  }

  const ::Palette& palette() const { return palette_; }

  void HandleEvent(tui::Event& event) override {
    tui::Dialog::HandleEvent(event);
    if (event.what != tui::kEvBroadcast || event.message.command != tui::kCmScrollBarChanged) return;
    if (event.message.info == group_bar_ && groups_->FocusedItem() != group_) ShowGroup(groups_->FocusedItem());
    if (event.message.info == item_bar_) ShowItem();
  }

 private:
  const ColourItem& Item() const { return ColourGroups()[group_].items[items_->FocusedItem()]; }
  std::uint8_t Entry() const { return palette_[Item().entry - 1]; }

  void ShowGroup(int group) {
    group_ = group;
    std::vector<std::string> names;
    for (const ColourItem& item : ColourGroups()[group].items) names.push_back(item.name);
    items_->SetItems(names);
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
    sample_->SetAttribute(attribute);
  }

  void SetEntry(int attribute) {
    palette_[Item().entry - 1] = static_cast<std::uint8_t>(attribute);
    sample_->SetAttribute(static_cast<std::uint8_t>(attribute));
  }

  ::Palette palette_;
  int group_ = 0;
  tui::ScrollBar* group_bar_;
  tui::ListBox* groups_;
  tui::ScrollBar* item_bar_;
  tui::ListBox* items_;
  ColourSelector* foreground_ = nullptr;
  ColourSelector* background_ = nullptr;
  MonochromeSelector* monochrome_ = nullptr;
  ColourSample* sample_;
};

}  // namespace

void RunColourDialog(tui::Program& program, const SettingsStore& store) {
  Palette& active = store.settings->palettes[program.PaletteKind()];
  ColourDialog dialog(active, program.PaletteKind() == kMonochromePalette);
  if (program.desktop()->ExecView(&dialog) == kCmCancel) return;
  active = dialog.palette();
  ApplySettingsToScreen(program, *store.settings);
  store.Save();
}
