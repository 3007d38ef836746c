// The main window's menus (the mascot's and the tray's) and what their commands do.
#include "app/CRssMobbitDlg.h"
#include "app/MenuIds.h"
#include "app/SizePresets.h"
#include "services/LoginStart.h"
#include "text/Literals.h"
#include "window/Messages.h"

// Both menus send their commands here. Whatever the command was, the run ends in KeepSettings, so
// a new case that changes a stored value needs no save of its own, but it must break rather than
// return.
void CRssMobbitDlg::OnCommand(std::uint16_t id, std::uint16_t code) {
  WakeForInput();
  switch (id) {
    case kIdHide:
      ShowWindow(false);
      behaviour_->OnHide();
      break;
    case kIdSizeBig:
    case kIdSizeMid:
    case kIdSizeMin:
      // Resize is given only numbers, so the preset's name is stored beside it; the check marks in
      // OnInitMenuPopup go by that name.
      for (const auto& preset : kPresets) {
        if (preset.command == id) {
          Resize(preset.width, preset.height);
          sizeName_ = preset.name;
        }
      }
      break;
    case kIdTopmost:
      ToggleTopmost();
      break;
    case kIdDoNotDisturb:
      doNotDisturb_ = !doNotDisturb_;
      // Asked at once so that the new choice counts now and not only at the next quiet poll.
      RefreshQuiet();
      break;
    case kIdHistory:
      behaviour_->OnHistoryCommand();
      break;
    case kIdTrayShow:
      ShowMascot();
      break;
    case kIdLoginStart:
    case kIdTrayLoginStart:
      ToggleLoginStart();
      break;
    case kIdTrayQuit:
    case kIdQuit:
      // Posted, so this handler, KeepSettings included, finishes before the close is handled.
      PostMessage(kWmClose);
      break;
    default:
      LayeredDialog::OnCommand(id, code);
  }
  KeepSettings();
}

// The marks are worked out afresh whenever a popup opens, so no command has to update them. The
// login state comes from the platform each time, as it can change outside this program.
void CRssMobbitDlg::OnInitMenuPopup(Menu& popup, int) {
  for (const auto& preset : kPresets) popup.Check(preset.command, sizeName_ == preset.name);
  popup.Check(kIdTopmost, WantsTopmost());
  popup.Check(kIdDoNotDisturb, doNotDisturb_);
  if (services_.loginStart != nullptr) {
    const bool enabled = services_.loginStart->IsEnabled();
    popup.Check(kIdLoginStart, enabled);
    popup.Check(kIdTrayLoginStart, enabled);
  }
}

void CRssMobbitDlg::ToggleTopmost() {
  // While lowered, the window is already not topmost, so switching off means only dropping the
  // wish to come back. Calling SetTopmost(false) instead would leave lowered_ set, and
  // QuietKeeper::Refresh would raise the window once the full-screen program ends.
  if (quiet_.Lowered()) {
    quiet_.ForgetLowered();
  } else if (IsTopmost()) {
    SetTopmost(false);
  } else {
    SetTopmost(true);
    // Over a full-screen program it goes below at once, and comes up when that ends.
    RefreshQuiet();
  }
}

void CRssMobbitDlg::ToggleLoginStart() {
  if (services_.loginStart == nullptr) return;
  const bool wanted = !services_.loginStart->IsEnabled();
  if (!services_.loginStart->SetEnabled(wanted)) {
    GetPort().WarningBox(Handle(), literals::kLoginStartFailed);
  }
}

Menu CRssMobbitDlg::MascotMenu(bool withLoginStart) {
  using literals::kMenuSizeLarge, literals::kMenuSizeMedium, literals::kMenuSizeSmall;
  Menu menu({
      MenuItem::Command(kIdHide, std::string(literals::kMenuHide)),
      MenuItem::Submenu(std::string(literals::kMenuSize),
                        {MenuItem::Command(kIdSizeBig, std::string(kMenuSizeLarge)),
                         MenuItem::Command(kIdSizeMid, std::string(kMenuSizeMedium)),
                         MenuItem::Command(kIdSizeMin, std::string(kMenuSizeSmall))}),
      MenuItem::Command(kIdTopmost, std::string(literals::kMenuTopmost)),
      MenuItem::Command(kIdHistory, std::string(literals::kMenuHistory)),
  });
  // Items are appended in the order they are shown, so this optional one must go in before the two
  // below. Should its command arrive without the service, ToggleLoginStart returns at once.
  if (withLoginStart) {
    menu.Items().push_back(
        MenuItem::Command(kIdLoginStart, std::string(literals::kMenuLoginStart)));
  }
  menu.Items().push_back(
      MenuItem::Command(kIdDoNotDisturb, std::string(literals::kMenuDoNotDisturb)));
  menu.Items().push_back(MenuItem::Command(kIdQuit, std::string(literals::kMenuQuit)));
  return menu;
}

// Login start and quit carry ids of their own here although their texts match the mascot's menu;
// OnCommand handles each pair in one case.
Menu CRssMobbitDlg::TrayMenu(bool withLoginStart) {
  Menu menu({MenuItem::Command(kIdTrayShow, std::string(literals::kMenuShow))});
  if (withLoginStart) {
    menu.Items().push_back(
        MenuItem::Command(kIdTrayLoginStart, std::string(literals::kMenuLoginStart)));
  }
  menu.Items().push_back(MenuItem::Command(kIdTrayQuit, std::string(literals::kMenuQuit)));
  return menu;
}
