#pragma once
// The table window of the party game: the normal table's meter and taps, with its own live instance.
#include "windows/game_deck_wnd.h"

namespace VUSK::UI {

class GamePartyDeckWnd final : public DeckWnd<GamePartyDeckWnd> {};

}  // namespace VUSK::UI
