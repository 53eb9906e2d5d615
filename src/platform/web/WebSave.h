// The browser's copy of the save: the store's file lives on a mount that the page fills from
// the browser's database before the game starts, and writes back after every committed change.
#pragma once

namespace mt::web {

// The store committed a change: the next frame's end writes the mount back.
void saveWritten();
// At a frame's end: writes the mount back when something changed since the last write, one
// write at a time (a change during a write is written by the next one).
void flushSave();
// Writes in flight or waiting.
bool savePending();

} // namespace mt::web
