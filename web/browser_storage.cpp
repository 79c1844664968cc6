/*
 * Asks the page's script for copies of the data dir, on frame ticks or on demand; both paths
 * restart one throttle, timed in seconds.
 */
#include "web/browser_storage.h"

#include <emscripten.h>

#include <string>

#include "platform/core/log.h"

namespace web {
namespace {

int failedCopies = 0;

}  // namespace

void BrowserStorage::Tick(double now, bool storeWrote) {
    if (storeWrote) {
        // Restarts the interval: after a store write at 10.0 s, unannounced changes wait until
        // 11.0 s.
        throttle.Made(now);
        Copy();
    } else if (throttle.Due(now)) {
        Copy();
    }
}

void BrowserStorage::SyncNow() {
    throttle.Made(emscripten_get_now() / 1000.0);
    Copy();
}

void BrowserStorage::Copy() {
    // web/pre.js: one copy at a time, the next right after.
    EM_ASM({
        if (Module.tinttownCopy) Module.tinttownCopy();
    });
}

}  // namespace web

extern "C" {
EMSCRIPTEN_KEEPALIVE void tinttown_web_sync_failed(const char* why) {
    if (web::failedCopies++ == 0)
        engine::Log::Error(std::string("Cannot save to the browser's storage: ") +
                           (why ? why : "unknown error") + "; the game goes on and tries again");
}
}
