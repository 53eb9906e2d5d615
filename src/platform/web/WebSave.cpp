/*
 * Two flags fold any number of commits into one write at a time: a commit sets dirty, the frame's
 * end trades it for writing, and the JavaScript callback clears writing, raising dirty again after
 * a failure.
 */
#include "platform/web/WebSave.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace mt::web {

namespace {
bool dirty = false;
bool writing = false;
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void monstile_save_done(int ok) {
    writing = false;
    if (!ok) dirty = true; // tried again at the next frame's end
}

void saveWritten() {
    dirty = true;
}

void flushSave() {
    if (!dirty || writing) return;
    dirty = false;
    writing = true;
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) console.warn('Monstile: the save could not be written back', err);
                Module._monstile_save_done(err ? 0 : 1);
            });
    });
}

bool savePending() {
    return dirty || writing;
}

} // namespace mt::web
#endif
