// The framework's entries 1-63 of the application palette, by role. Views draw with indices of
// their own palettes; these names say which application entry an index ends up at, for the
// palette tables of the views and for tests that check colours.
#pragma once

#include <cstdint>

namespace tui {

enum PaletteEntry : std::uint8_t {
  kDesktopBackground = 1,
  // Menus and status line.
  kMenuNormal,
  kMenuDisabled,
  kMenuShortcut,
  kMenuSelected,
  kMenuSelectedDisabled,
  kMenuSelectedShortcut,
  // The blue window; the cyan (16-23) and gray (24-31) windows follow in the same order.
  kBlueFramePassive,
  kBlueFrameActive,
  kBlueFrameIcons,
  kBlueScrollBarPage,
  kBlueScrollBarControls,
  kBlueScrollerNormal,
  kBlueScrollerSelected,
  kBlueReserved,
  kCyanFramePassive = 16,
  kGrayFramePassive = 24,
  // Dialogs.
  kDialogFramePassive = 32,
  kDialogFrameActive,
  kDialogFrameIcons,
  kDialogScrollBarPage,
  kDialogScrollBarControls,
  kDialogStaticText,
  kDialogLabelNormal,
  kDialogLabelSelected,
  kDialogLabelShortcut,
  kDialogButtonNormal,
  kDialogButtonDefault,
  kDialogButtonSelected,
  kDialogButtonDisabled,
  kDialogButtonShortcut,
  kDialogButtonShadow,
  kDialogClusterNormal,
  kDialogClusterSelected,
  kDialogClusterShortcut,
  kDialogInputNormal,
  kDialogInputSelected,
  kDialogInputArrows,
  kDialogHistoryArrow,
  kDialogHistorySides,
  kDialogHistoryBarPage,
  kDialogHistoryBarControls,
  kDialogListNormal,
  kDialogListFocused,
  kDialogListSelected,
  kDialogListDivider,
  kDialogInfoPane,
  kDialogClusterDisabled,
  kDialogReserved,
};

}  // namespace tui
