#include "web/browser_storage.h"

#include <emscripten.h>

#include <string>

#include "platform/core/log.h"

namespace web {
namespace {

int failedCopies = 0;

// FS.syncfs(false) writes the in-memory files to IndexedDB; only one runs at a time, and a copy
// asked for meanwhile runs when it ends so the newest state always lands.
// clang-format off
EM_JS(void, StartCopy, (), {
    if (Module.tinttownSyncing) { Module.tinttownSyncAgain = true; return; }
    Module.tinttownSyncing = true;
    FS.syncfs(false, function(err) {
        Module.tinttownSyncing = false;
        if (err) Module.ccall('tinttown_web_sync_failed', null, ['string'], [String(err)]);
        if (Module.tinttownSyncAgain) { Module.tinttownSyncAgain = false; _tinttown_web_sync_again(); }
    });
});
// clang-format on

}  // namespace

void BrowserStorage::Tick(double now) {
    if (throttle.Due(now)) Copy();
}

void BrowserStorage::SyncNow() {
    throttle.Made(emscripten_get_now() / 1000.0);
    Copy();
}

void BrowserStorage::Copy() {
    StartCopy();
}

}  // namespace web

extern "C" {
EMSCRIPTEN_KEEPALIVE void tinttown_web_sync_failed(const char* why) {
    if (web::failedCopies++ == 0)
        engine::Log::Error(std::string("Cannot save to the browser's storage: ") +
                           (why ? why : "unknown error") + "; the game goes on and tries again");
}
EMSCRIPTEN_KEEPALIVE void tinttown_web_sync_again() {
    web::BrowserStorage::Copy();
}
}
