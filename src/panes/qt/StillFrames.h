#pragma once

#include <QString>

namespace heronfarm {

// A script for the game pages, a function of one argument: a function that tells whether the
// current call comes from the player's own code. Called before the player loads, it makes the
// player's frames reach the page's shown canvas only when they could look different, so that a
// still scene is not drawn again.
QString StillFrameScript();

}  // namespace heronfarm
