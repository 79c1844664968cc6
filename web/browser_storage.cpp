#include "web/browser_storage.h"

#include <emscripten.h>

#include "platform/core/log.h"

namespace web {
namespace {

int startedCopies = 0;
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
    if (lastSync >= 0 && now - lastSync < kInterval) return;
    lastSync = now;
    SyncNow();
}

void BrowserStorage::SyncNow() {
    ++startedCopies;
    StartCopy();
}

int BrowserStorage::started() {
    return startedCopies;
}
int BrowserStorage::failed() {
    return failedCopies;
}

}  // namespace web

extern "C" {
EMSCRIPTEN_KEEPALIVE void tinttown_web_sync_failed(const char* why) {
    if (web::failedCopies++ == 0)
        engine::Log::Error(std::string("Cannot save to the browser's storage: ") +
                           (why ? why : "unknown error") + "; the game goes on and tries again");
}
EMSCRIPTEN_KEEPALIVE void tinttown_web_sync_again() {
    web::BrowserStorage storage;
    storage.SyncNow();
}
}
