// ResourceLoader: loads packaged assets by resource path ("Houses/House_3", "Materials/Brick")
// from one root folder, by kind (the asset type). The file is found by trying the kind's
// extensions in order (.json for templates and data assets; .png, .wav, ... for the kinds that
// render and audio register). A load yields the asset only when the path holds one of the
// requested kind; otherwise it yields none and writes an error line. Paths that are empty,
// absolute, contain "..", a backslash or NUL, or resolve outside the root (symlinks included)
// are refused.
//
// Loaded assets are cached by path and kind and shared. Asynchronous loads read and decode on
// a worker thread; the hand-over (building a template's objects, reading a data asset's fields,
// completing the request) runs on the main thread in Poll, which the engine calls every frame
// once the loader is attached (AttachTo), either as soon as the worker is done or, for
// fixed-step runs, always in the frame after the request (HandOver). Everything but the
// worker's decoding is main thread.
// The newest live loader is Current() unless SetCurrent says otherwise.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/connection.h"
#include "platform/core/field_codec.h"
#include "platform/data/asset_worker.h"
#include "platform/data/file_kind.h"
#include "platform/data/resource_request.h"

namespace engine {

class Engine;

class ResourceLoader {
  public:
    using Decoder = FileKind::Decoder;

    ResourceLoader();  // root: "resources" beside the program
    explicit ResourceLoader(std::filesystem::path root);
    ~ResourceLoader();
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    static ResourceLoader* Current();
    static void SetCurrent(ResourceLoader* loader);
    static std::filesystem::path DefaultRoot();
    // Adds a kind read from files with these extensions; decode runs on the worker thread.
    static void RegisterFileKind(std::type_index kind, std::vector<std::string> extensions, Decoder decode);

    const std::filesystem::path& root() const { return rootDir; }

    std::shared_ptr<Asset> Load(std::string_view path, std::type_index kind);
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
    }

    // A request that is done after a later Poll (at once when refused or already cached); see
    // HandOver for which one.
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, std::type_index kind);
    template <class T>
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAsync(path, typeid(T));
    }

    // When an asynchronous load is handed over. AsSoonAsRead: at the first Poll after the
    // worker is done, so in a frame that depends on the wall clock (the window). NextFrame: at
    // the first Poll of a later frame than the request's, waiting for the worker if need be, so
    // that fixed-step runs keep one timeline for the same seed and steps (headless, tests).
    enum class HandOver { AsSoonAsRead, NextFrame };
    void SetHandOver(HandOver when) { handOver = when; }
    HandOver handOverMode() const { return handOver; }
    // Told, at each Poll that handed loads over, the last worker ticket it handed over: what a
    // recording keeps so that a replay hands the same loads over in the same frames.
    void SetHandOverListener(std::function<void(uint64_t ticket)> listener) {
        handOverListener = std::move(listener);
    }
    // In place of the hand-over mode: each Poll hands over the work through the ticket this
    // returns (0: none), waiting for the worker if need be. A replay's recorded hand-overs.
    void SetHandOverScript(std::function<uint64_t()> script) { handOverScript = std::move(script); }
    // Whether the worker also readies what it read for drawing (decodes textures), so the first
    // draw does not. On by default; a run that never draws turns it off and decodes nothing.
    void SetPrepareOffMainThread(bool on) { prepareOffMainThread = on; }

    // Hands finished asynchronous loads over. Main thread, once per frame.
    void Poll();
    // Makes the engine call Poll at the start of each frame (input phase) while this loader lives
    // (one engine at a time: attaching again leaves the previous one).
    void AttachTo(Engine& engine);
    size_t PendingCount() const { return pending.size(); }

    // For asset fields of data files: like Load, but a missing, refused or wrong-kind asset is
    // not written as an error line; the reason goes to problem for the caller's own line.
    std::shared_ptr<Asset> LoadReferenced(std::string_view path, std::type_index kind, std::string& problem);
    // Reads and parses a JSON resource (a scene). False after writing the error line.
    bool ReadJson(std::string_view path, Json& out);

    // Whether a file of that kind is under the path (refused paths never are); reads nothing.
    bool Exists(std::string_view path, std::type_index kind) const;
    const std::filesystem::path& canonicalRootDir() const { return canonicalRoot; }

    // Every resource path under the root holding a file of that kind, sorted. JSON kinds are
    // told apart by content; object files under "Scenes/" are scenes, not templates.
    std::vector<std::string> List(std::type_index kind) const;
    std::vector<std::string> ListScenes() const;

    // Writes an error line and keeps it (the newest 1000 lines are kept).
    void Report(std::string line);
    const std::vector<std::string>& Errors() const { return errors; }
    void ClearErrors() { errors.clear(); }
    void ClearCache() { cache.clear(); }

  private:
    using Key = std::pair<std::string, std::type_index>;
    // Why a load failed: the full error line, and the short reason quoted by a referrer.
    struct Failure {
        std::string line;
        std::string reason;
        bool own = false;  // the file itself is broken: always written as its own line
    };
    struct Fetched {
        std::shared_ptr<Asset> decoded;
        std::string file;  // the file read, relative to the root, with its extension
        Failure failure;   // set when decoded is none
    };

    // What the worker read and decoded ahead for the files a JSON file refers to (the icons and
    // textures of a template's choices), so that its hand-over builds it without decoding on the
    // main thread. Any JSON kind may take a prefetched JSON file.
    struct Prefetched {
        std::string path;
        std::type_index kind = typeid(void);
        bool anyJson = false;
        Fetched fetched;
    };
    static constexpr size_t kMostPrefetched = 256;  // references followed per asynchronous load

    // Worker thread: fetches every file the strings of a decoded JSON file name, and the files
    // those name in turn (a template's customizations, then their sprites and textures).
    static void Prefetch(const std::filesystem::path& canonicalRoot, const Asset& decoded,
                         const AssetWorker& worker, bool prepare, std::vector<Prefetched>& out);
    // The prefetched file for a load, or nothing.
    Fetched TakePrefetched(const std::string& path, const FileKind& kind) const;

    // Finds, reads and decodes one file: the name joined by ResourcePath::Join, a regular file
    // within the kind's size cap, opened without blocking. Pure: safe on the worker thread.
    static Fetched Fetch(const std::filesystem::path& canonicalRoot, const std::string& path,
                         const FileKind& kind);
    // Reads and parses a JSON resource without writing any line (listing by content).
    bool PeekJson(const std::string& path, Json& out) const;
    std::shared_ptr<Asset> LoadImpl(std::string_view path, std::type_index kind, std::string* quietProblem);
    std::shared_ptr<Asset> Finish(const Key& key, const FileKind& kind, Fetched fetched,
                                  std::string* quietProblem);
    void Fail(Failure failure, std::string* quietProblem);
    void FinishAsync(const Key& key, const FileKind& kind, Fetched fetched);
    std::vector<std::pair<std::string, std::string>> Files() const;  // (resource path, extension)

    std::filesystem::path rootDir;
    std::filesystem::path canonicalRoot;
    std::map<Key, std::shared_ptr<Asset>> cache;
    struct Pending {
        std::shared_ptr<ResourceRequest> request;
        uint64_t frame = 0;   // the frame it was asked in
        uint64_t ticket = 0;  // its work on the worker
    };
    std::map<Key, Pending> pending;
    std::vector<Key> loading;            // synchronous loads in progress: a reference cycle is refused
    std::vector<Prefetched> prefetched;  // during the hand-over of one asynchronous load
    std::vector<std::string> errors;
    std::vector<std::vector<std::string>*> sinks;  // collectors of the lines of one load
    HandOver handOver = HandOver::AsSoonAsRead;
    bool prepareOffMainThread = true;
    std::function<void(uint64_t)> handOverListener;
    std::function<uint64_t()> handOverScript;
    AssetWorker worker;
    Connection pollHook;  // last: goes first, so no Poll reaches a loader being torn down

    friend class ErrorSink;
};

}  // namespace engine
