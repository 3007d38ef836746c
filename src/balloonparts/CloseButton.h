#pragma once
// The close button of the balloons: a 20 x 20 cross at an anchor point that grows to 30 x 30
// about it while hovered and asks its balloon to close when pressed.
#include "balloonparts/CBaceLayeredDialog.h"
#include "skin/SkinServices.h"

// Built, not yet created: the caller creates it with the owner it wants. Its press posts
// UM_CLOSE_BALLOON (wParam 0) to `balloon`.
CBaceLayeredDialog* MakeCloseButton(Port& port, const SkinServices& services, WindowHandle balloon,
                                    int x, int y);
