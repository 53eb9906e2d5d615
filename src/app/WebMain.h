// The game in a browser: the page's frames drive the engine, and the page's own scripts (the
// browser test among them) may ask the running game what it shows.
#pragma once

#include "platform/Engine.h"

#include <memory>

namespace game {

// Hands the engine to the browser's frame loop and returns at once; the engine lives as long
// as the page.
void playInBrowser(std::unique_ptr<mt::Engine> engine);

} // namespace game
