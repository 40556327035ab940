// Bringing a top-level X11 window to the front on behalf of the user, for a player that a
// later start asked to come up. Qt's own activation carries the time of the last input the
// player saw, which a window manager (or, without one, the X server) rightly refuses after the
// user has worked in another window since; a request made in the name of the user's new
// start is what desktop pagers and task bars send.
#pragma once

#include <cstdint>

// AXPencere: the X window id of a mapped top-level window (QWidget::winId on xcb). With a
// window manager: _NET_ACTIVE_WINDOW with the pager's source indication; without one: raised
// and given the input focus directly. Opens its own connection to $DISPLAY for the request;
// false when there is no display. Window thread.
bool X11PencereyiOneGetir(std::uint64_t AXPencere);
