/*
 * Turns a resource path and an asset type into one shared asset. A load checks the path, looks in
 * the cache, takes a file the worker read ahead or runs Fetch, and then Finish checks the kind,
 * builds the asset and caches it. An asynchronous load runs Fetch and Prefetch on the worker and
 * returns a step, which Poll runs on the main thread so that building and completing happen there.
 * The cache, pending, loading and prefetched members have no lock: worker jobs must stay with the
 * static functions and their own copies. Problems end in Report or, for referenced assets, in a
 * reason handed back to the caller.
 */
#include "platform/data/resource_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/error_sink.h"
#include "platform/data/json_document.h"
#include "platform/data/json_kinds.h"
#include "platform/data/resource_path.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Plain pointers, not owned: each constructor adds its loader and each destructor takes it out
// again.
std::vector<ResourceLoader*> liveLoaders;  // newest last
ResourceLoader* current = nullptr;
constexpr size_t kKeptErrors = 1000;

// Joins the extensions for an error line: .png and .jpg give ".png, .jpg".
std::string Tried(const FileKind& kind) {
    std::string out;
    for (auto& e : kind.extensions) out += (out.empty() ? "" : ", ") + e;
    return out;
}

// Called once S_ISREG has failed, so the last return covers whatever type is left.
std::string FileTypeName(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    return "not a plain file";
}

// Any JSON resource, whatever it holds (scenes, and listing by content).
FileKind AnyJson() {
    // Goes straight to Fetch wherever it is used, so the kind check and the build step of Finish
    // do not run for it.
    FileKind kind;
    kind.name = "JSON file";
    kind.extensions = {".json"};
    kind.decode = JsonKinds::Decoder();
    kind.json = true;
    kind.maxBytes = FileKind::kMaxJsonBytes;
    return kind;
}

}  // namespace

ResourceLoader::ResourceLoader() : ResourceLoader(DefaultRoot()) {}

// canonicalRoot is made absolute here, so a later change of working directory does not move where
// files are read. weakly_canonical also accepts a root that does not exist yet, and each failing
// step falls back to the best path so far instead of throwing.
ResourceLoader::ResourceLoader(fs::path root) : rootDir(std::move(root)) {
    std::error_code ec;
    fs::path absolute = fs::absolute(rootDir, ec);
    if (ec) absolute = rootDir;
    canonicalRoot = fs::weakly_canonical(absolute, ec);
    if (ec) canonicalRoot = absolute.lexically_normal();
    liveLoaders.push_back(this);
    current = this;
}

ResourceLoader::~ResourceLoader() {
    // Stopped before anything else is taken down, since the jobs hold this pointer and look at the
    // worker member.
    worker.Stop();
    // Waiting routines must not hang on a loader that is gone.
    auto left = std::move(pending);
    // Walks a local map, so whatever Complete leads to cannot disturb the loop by changing
    // pending.
    for (auto& [key, entry] : left) entry.request->Complete(nullptr);
    std::erase(liveLoaders, this);
    // With loaders A, B and C alive and C current, destroying C makes B current, while destroying
    // A leaves C in place.
    if (current == this) current = liveLoaders.empty() ? nullptr : liveLoaders.back();
}

ResourceLoader* ResourceLoader::Current() {
    return current;
}
// Does not touch liveLoaders, and the next loader constructed takes over as current again.
void ResourceLoader::SetCurrent(ResourceLoader* loader) {
    current = loader;
}

// A program at /opt/game/run gets /opt/game/resources, whatever the working directory is. The
// working directory serves when the link cannot be read.
fs::path ResourceLoader::DefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec) / "resources";
    return exe.parent_path() / "resources";
}

void ResourceLoader::RegisterFileKind(std::type_index kind, std::vector<std::string> extensions,
                                      Decoder decode) {
    FileKind k;
    k.kind = kind;
    // "png" and ".png" both become ".png", and empty entries are dropped. The order is kept
    // because Fetch tries extensions in turn and the first file found wins.
    for (auto& e : extensions)
        if (!e.empty()) k.extensions.push_back(e.front() == '.' ? e : "." + e);
    k.decode = std::move(decode);
    FileKinds::Register(std::move(k));
}

void ResourceLoader::Report(std::string line) {
    Log::Error(line);
    // Sinks get copies, so this must come before the line is moved into errors below.
    for (auto* sink : sinks) sink->push_back(line);
    // At 1000 kept lines the oldest goes before the new one is added, so the list stays at 1000.
    if (errors.size() >= kKeptErrors) errors.erase(errors.begin());
    errors.push_back(std::move(line));
}

// Returns either a decoded asset or a filled failure. Refused and missing files leave own false,
// so a referrer may quote the reason; a file that exists but cannot be used sets own. The first
// extension that opens decides: a broken file is not passed over for the next extension.
ResourceLoader::Fetched ResourceLoader::Fetch(const fs::path& canonicalRoot, const std::string& path,
                                              const FileKind& kind) {
    Fetched out;
    for (const std::string& ext : kind.extensions) {
        std::string why;
        const fs::path file = ResourcePath::Join(canonicalRoot, path, ext, &why);
        if (file.empty()) {
            out.failure = {"Refused resource path " + ResourcePath::Quote(path) + ": " + why,
                           "refused: " + why};
            return out;
        }
        const std::string shown = path + ext;  // lines name the file itself
        // Non-blocking, so that a FIFO planted where a file should be is refused, not waited on;
        // Join resolved every link, so one appearing now is not followed.
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            // No file under this extension, so the next is tried. ENOTDIR arises when a folder
            // part of the path is a plain file. Other errors, such as a denied permission, end the
            // search, as a file may well be there.
            if (errno == ENOENT || errno == ENOTDIR) continue;
            out.failure = {shown + ": cannot open: " + std::strerror(errno), "", true};
            return out;
        }
        struct stat st {};
        std::vector<uint8_t> bytes;
        std::string problem;
        // Asks the open descriptor, not the path, so the type and size checked belong to the very
        // file that is read below.
        if (::fstat(fd, &st) != 0) {
            problem = std::string("cannot read: ") + std::strerror(errno);
        } else if (!S_ISREG(st.st_mode)) {
            problem = "not a regular file (" + FileTypeName(st.st_mode) + ")";
        } else if (static_cast<uintmax_t>(st.st_size) > kind.maxBytes) {
            // Checked before the buffer is sized, so an oversized file costs no memory. A file of
            // exactly maxBytes passes.
            problem = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(kind.maxBytes) +
                      " a " + (kind.json ? std::string("JSON") : kind.name) + " file may hold";
        } else {
            bytes.resize(static_cast<size_t>(st.st_size));
            size_t done = 0;
            // One read may return less than asked: if the first gives 4096 of 10000 bytes, the
            // next asks for 5904 at offset 4096. An empty file skips the loop and reaches the
            // decoder with no bytes.
            while (done < bytes.size()) {
                const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
                // A signal interrupted the read before any byte came, so it is simply repeated.
                if (n < 0 && errno == EINTR) continue;
                // Zero means the file shrank after fstat, and a negative value is a real error;
                // both leave done short and are caught after the loop.
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            if (done != bytes.size()) problem = "cannot read: the file ended early";
        }
        ::close(fd);
        if (!problem.empty()) {
            out.failure = {shown + ": " + problem, "", true};
            return out;
        }
        std::string error;
        // A kind without a decoder ends like a failed decode with no message: "cannot decode it".
        out.decoded = kind.decode ? kind.decode(bytes, error) : nullptr;
        out.file = shown;
        if (!out.decoded)
            out.failure = {shown + ": " + (error.empty() ? "cannot decode it" : error), "", true};
        return out;
    }
    // Reached when no extension led to a file.
    out.failure = {
        "No " + kind.name + " found at " + ResourcePath::Quote(path) + " (tried " + Tried(kind) + ")",
        "not found, tried " + Tried(kind)};
    return out;
}

// Uses the same Join as Fetch, so a path refused there counts as absent here, as does one whose
// state cannot be read.
bool ResourceLoader::Exists(std::string_view path, std::type_index kind) const {
    std::optional<FileKind> fileKind = FileKinds::Find(kind);
    if (!fileKind || !ResourcePath::Problem(path).empty()) return false;
    for (const std::string& ext : fileKind->extensions) {
        fs::path file = ResourcePath::Join(canonicalRoot, path, ext, nullptr);
        std::error_code ec;
        if (!file.empty() && fs::exists(file, ec)) return true;
    }
    return false;
}

// With quietProblem set, a failure that is not the file's own goes back as a reason and no line is
// written. A broken file is reported here even then, and quietProblem stays empty, which tells the
// caller that the line is already out.
void ResourceLoader::Fail(Failure failure, std::string* quietProblem) {
    if (quietProblem && !failure.own)
        *quietProblem = std::move(failure.reason);
    else
        Report(std::move(failure.line));
}

// Needs a decoded asset in fetched, since it is dereferenced without a test; both callers check
// first.
std::shared_ptr<Asset> ResourceLoader::Finish(const Key& key, const FileKind& kind, Fetched fetched,
                                              std::string* quietProblem) {
    std::shared_ptr<Asset> decoded = std::move(fetched.decoded);
    // A JSON file is decoded before anyone knows what it holds, so the kind is settled here from
    // its content.
    if (kind.otherKind) {
        if (std::string held = kind.otherKind(*decoded); !held.empty()) {
            std::string wanted = kind.name == "template" ? "a template" : "a " + kind.name;
            Fail({fetched.file + ": is " + held + ", not " + wanted, "it is " + held}, quietProblem);
            return nullptr;
        }
    }
    // If A's finish loads B and B's finish loads A, A is not in the cache yet but its key is in
    // loading, so the inner load fails instead of recursing forever. The key includes the kind, so
    // one path under two kinds is no cycle.
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        Fail({key.first + ": refers to itself through its assets", "it refers to itself through its assets"},
             quietProblem);
        return nullptr;
    }
    // finish may load other assets through this loader. Each nested load removes its own key, so
    // the pop below takes off exactly this one.
    loading.push_back(key);
    std::shared_ptr<Asset> asset = kind.finish ? kind.finish(*decoded, key.first, *this) : std::move(decoded);
    loading.pop_back();
    if (!asset) return nullptr;
    asset->path = key.first;
    // "Houses/House_3" is named "House_3". Without a slash rfind gives npos, and adding 1 wraps to
    // 0, so the whole path is the name.
    asset->name = key.first.substr(key.first.rfind('/') + 1);
    asset->Named();
    // Stored after a successful build, so a failed load is not remembered: asking again reads the
    // file and reports again.
    cache[key] = asset;
    return asset;
}

// A null quietProblem means that each failure becomes an error line; otherwise Fail decides
// between line and reason.
std::shared_ptr<Asset> ResourceLoader::LoadImpl(std::string_view path, std::type_index kind,
                                                std::string* quietProblem) {
    if (std::string why = ResourcePath::Problem(path); !why.empty()) {
        Fail({"Refused resource path " + ResourcePath::Quote(path) + ": " + why, "refused: " + why},
             quietProblem);
        return nullptr;
    }
    Key key{std::string(path), kind};
    if (auto it = cache.find(key); it != cache.end())
        return it->second;  // before any kind lookup: hits stay cheap
    std::optional<FileKind> fileKind = FileKinds::Find(kind);
    if (!fileKind) {
        std::string name = FileKinds::NameOf(kind);
        Fail({"No file kind is registered for " + name + " (loading " + ResourcePath::Quote(path) + ")",
              "no file kind is registered for " + name},
             quietProblem);
        return nullptr;
    }
    // prefetched is filled while an asynchronous load is handed over, so assets loaded from its
    // finish are found here without touching the disk. At other times this returns nothing and
    // Fetch reads the file.
    Fetched fetched = TakePrefetched(key.first, *fileKind);
    if (!fetched.decoded) fetched = Fetch(canonicalRoot, key.first, *fileKind);
    if (!fetched.decoded) {
        Fail(std::move(fetched.failure), quietProblem);
        return nullptr;
    }
    return Finish(key, *fileKind, std::move(fetched), quietProblem);
}

std::shared_ptr<Asset> ResourceLoader::Load(std::string_view path, std::type_index kind) {
    return LoadImpl(path, kind, nullptr);
}

std::shared_ptr<Asset> ResourceLoader::LoadReferenced(std::string_view path, std::type_index kind,
                                                      std::string& problem) {
    // Cleared so that text from an earlier call is not taken for this load's reason.
    problem.clear();
    return LoadImpl(path, kind, &problem);
}

// Bypasses the cache: each call reads and parses the file anew, and the caller owns the resulting
// tree.
bool ResourceLoader::ReadJson(std::string_view path, Json& out) {
    if (std::string why = ResourcePath::Problem(path); !why.empty()) {
        Report("Refused resource path " + ResourcePath::Quote(path) + ": " + why);
        return false;
    }
    Fetched fetched = Fetch(canonicalRoot, std::string(path), AnyJson());
    if (!fetched.decoded) {
        Report(std::move(fetched.failure.line));
        return false;
    }
    out = std::move(static_cast<JsonDocument&>(*fetched.decoded).json);
    return true;
}

// The request returned is never null. It is already completed when the path is refused, the asset
// is cached, the kind is unknown or the worker takes no more work.
std::shared_ptr<ResourceRequest> ResourceLoader::LoadAsync(std::string_view path, std::type_index kind) {
    auto request = std::make_shared<ResourceRequest>(std::string(path), kind);
    if (std::string why = ResourcePath::Problem(path); !why.empty()) {
        Report("Refused resource path " + ResourcePath::Quote(path) + ": " + why);
        request->Complete(nullptr);
        return request;
    }
    Key key{std::string(path), kind};
    if (auto it = cache.find(key); it != cache.end()) {
        request->Complete(it->second);
        return request;
    }
    if (auto it = pending.find(key); it != pending.end()) return it->second.request;  // one read for both
    std::optional<FileKind> fileKind = FileKinds::Find(kind);
    if (!fileKind) {
        Report("No file kind is registered for " + FileKinds::NameOf(kind) + " (loading \"" +
               std::string(path) + "\")");
        request->Complete(nullptr);
        return request;
    }
    // The job gets copies of the kind, the root and the prepare flag, so changes on the main
    // thread affect later requests only. What it returns is the main-thread half, run by Poll.
    uint64_t ticket = worker.Submit([this, key, kind = *fileKind, canon = canonicalRoot,
                                     prepare = prepareOffMainThread]() -> AssetWorker::MainStep {
        Fetched fetched = Fetch(canon, key.first, kind);
        if (fetched.decoded && prepare) fetched.decoded->PrepareOffMainThread();
        std::vector<Prefetched> ahead;
        if (kind.json && fetched.decoded) Prefetch(canon, *fetched.decoded, worker, prepare, ahead);
        return [this, key, kind, fetched = std::move(fetched), ahead = std::move(ahead)]() mutable {
            // Put in place just for this hand-over, so loads nested in FinishAsync find their
            // files, and cleared afterwards so a later load does not receive old content.
            prefetched = std::move(ahead);
            FinishAsync(key, kind, std::move(fetched));
            prefetched.clear();
        };
    });
    if (ticket == 0) {  // the loader is going away
        request->Complete(nullptr);
        return request;
    }
    // Poll runs the steps on this same thread, so the entry is in place before FinishAsync looks
    // for it, even if the worker finishes at once.
    pending[key] = {request, Time::frameCount(), ticket};
    return request;
}

namespace {
// Strings that may be resource paths ("Customizations/Walls/Brick"), each once, in file order.
void CollectReferences(const Json& json, std::vector<std::string>& out) {
    // A string counts when it contains a slash and is a valid path. A path without a slash is not
    // read ahead and is fetched when the hand-over asks for it.
    if (json.is_string()) {
        const std::string& s = json.get_ref<const std::string&>();
        if (s.find('/') != std::string::npos && ResourcePath::Problem(s).empty() &&
            std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    } else if (json.is_structured()) {
        // Iterating an object yields its values, so keys are not taken for paths.
        for (const Json& item : json) CollectReferences(item, out);
    }
}
}  // namespace

// Failures are dropped silently, since many strings are not paths at all. If a missing file is
// really wanted, the load on the main thread tries again and reports it.
void ResourceLoader::Prefetch(const fs::path& canonicalRoot, const Asset& decoded, const AssetWorker& worker,
                              bool prepare, std::vector<Prefetched>& out) {
    const auto* root = dynamic_cast<const JsonDocument*>(&decoded);
    if (!root) return;
    const std::vector<FileKind> kinds = FileKinds::All();
    const FileKind anyJson = AnyJson();
    std::vector<std::string> refs;
    CollectReferences(root->json, refs);
    // refs grows as fetched JSON files add theirs; each is looked at once.
    // A loader going away drops what this gathers: a quit does not wait for the rest.
    for (size_t i = 0; i < refs.size() && i < kMostPrefetched && !worker.Stopping(); ++i) {
        // A copy, because CollectReferences below may grow refs and move its strings while path is
        // still in use.
        const std::string path = refs[i];
        for (const FileKind& kind : kinds) {
            // The JSON kinds are served by the single anyJson fetch below, so the same file is not
            // parsed once for each of them.
            if (kind.json) continue;
            if (worker.Stopping()) return;
            Fetched fetched = Fetch(canonicalRoot, path, kind);
            if (!fetched.decoded) continue;
            if (prepare) fetched.decoded->PrepareOffMainThread();
            out.push_back({path, kind.kind, false, std::move(fetched)});
        }
        // A template naming "Customizations/Walls/Brick" gets that file here, and the textures it
        // names join the end of refs for later rounds. Since refs holds each string once, files
        // naming each other do not loop.
        Fetched fetched = Fetch(canonicalRoot, path, anyJson);
        if (!fetched.decoded) continue;
        if (const auto* doc = dynamic_cast<const JsonDocument*>(fetched.decoded.get()))
            CollectReferences(doc->json, refs);
        // The kind is left as void because the content has not been classified; TakePrefetched
        // matches such an entry with any JSON kind.
        out.push_back({path, typeid(void), true, std::move(fetched)});
    }
}

// The copy returned shares its decoded asset with the list. An empty result has no decoded asset,
// which sends LoadImpl on to Fetch.
ResourceLoader::Fetched ResourceLoader::TakePrefetched(const std::string& path, const FileKind& kind) const {
    for (const Prefetched& p : prefetched)
        if (p.path == path && (p.anyJson ? kind.json : p.kind == kind.kind)) return p.fetched;
    return {};
}

void ResourceLoader::FinishAsync(const Key& key, const FileKind& kind, Fetched fetched) {
    auto it = pending.find(key);
    if (it == pending.end()) return;
    std::shared_ptr<ResourceRequest> request = it->second.request;
    // Removed before the asset is built and the request completed, so a new LoadAsync for this key
    // from either does not join a request that is about to end.
    pending.erase(it);
    std::shared_ptr<Asset> asset;
    if (auto cached = cache.find(key); cached != cache.end()) {
        asset = cached->second;  // a synchronous load got there first: keep one instance
    } else if (!fetched.decoded) {
        Report(std::move(fetched.failure.line));
    } else {
        asset = Finish(key, kind, std::move(fetched), nullptr);
    }
    // Completed with null after a failure too, so whoever waits is released.
    request->Complete(std::move(asset));
}

// Each branch sets through to the last ticket handed over, with 0 for none. A script takes
// precedence over the mode.
void ResourceLoader::Poll() {
    uint64_t through = 0;
    if (handOverScript) {
        // Never past what was asked of the worker: a ticket it will not get would be waited for
        // forever (a replay that took another way).
        through = std::min(handOverScript(), worker.submitted());
        for (auto& step : worker.TakeThrough(through)) step();
    } else if (handOver == HandOver::AsSoonAsRead) {
        for (auto& step : worker.TakeFinished(&through)) step();
    } else {
        // Every request of an earlier frame is handed over now, however long its reading takes;
        // tickets rise with frames, so the newest due ticket covers them all.
        const uint64_t now = Time::frameCount();
        // In frame 12, with ticket 4 asked in frame 10, ticket 5 in frame 11 and ticket 6 in frame
        // 12, due becomes 5 and ticket 6 waits for the next frame.
        uint64_t due = 0;
        for (auto& [key, entry] : pending)
            if (entry.frame < now && entry.ticket > due) due = entry.ticket;
        auto steps = worker.TakeThrough(due);
        // When nothing was taken, through stays 0 and the listener is not called.
        if (!steps.empty()) through = due;
        for (auto& step : steps) step();
    }
    if (through > 0 && handOverListener) handOverListener(through);
}

// The hook captures this, so it must not outlive the loader; holding it in pollHook ties the two
// together.
void ResourceLoader::AttachTo(Engine& engine) {
    pollHook = engine.AddPhaseHook(FramePhase::Input, [this] { Poll(); });
}

std::vector<std::pair<std::string, std::string>> ResourceLoader::Files() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    fs::recursive_directory_iterator it(rootDir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::string fileName = p.filename().string();
        // Names starting with a dot are left out, and a folder of that sort is not entered.
        if (fileName.empty() || fileName.front() == '.') {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        std::string rel = p.lexically_relative(rootDir).generic_string();
        std::string ext = p.extension().string();
        // "Houses/House_3.json" has 19 characters and its extension 5, so the first 14 become the
        // path "Houses/House_3".
        out.emplace_back(rel.substr(0, rel.size() - ext.size()), ext);
    }
    // Directory order is unspecified. Sorting makes listings repeatable and puts files that differ
    // only in extension side by side, which List relies on.
    std::sort(out.begin(), out.end());
    return out;
}

// Stays silent on failure, so a listing leaves out a broken file without writing an error line.
bool ResourceLoader::PeekJson(const std::string& path, Json& out) const {
    Fetched fetched = Fetch(canonicalRoot, path, AnyJson());
    if (!fetched.decoded) return false;
    out = std::move(static_cast<JsonDocument&>(*fetched.decoded).json);
    return true;
}

std::vector<std::string> ResourceLoader::List(std::type_index kind) const {
    std::vector<std::string> out;
    std::optional<FileKind> fileKind = FileKinds::Find(kind);
    if (!fileKind) return out;
    for (auto& [path, ext] : Files()) {
        if (std::find(fileKind->extensions.begin(), fileKind->extensions.end(), ext) ==
            fileKind->extensions.end())
            continue;
        // JSON kinds share an extension, so each candidate file is read and parsed to learn what
        // it holds; this makes listing them far dearer than listing other kinds.
        if (fileKind->json) {
            Json doc;
            if (!PeekJson(path, doc)) continue;
            std::string held = JsonKinds::Classify(doc);
            bool scene = path.rfind("Scenes/", 0) == 0;
            // A scene has the same shape as a template and is classified as one, so the folder
            // tells them apart.
            if (held != fileKind->name || (held == "template" && scene)) continue;
        }
        // Icon.jpg and Icon.png give the same resource path; the sorted order makes comparing with
        // the last entry enough to list it once.
        if (out.empty() || out.back() != path) out.push_back(path);
    }
    return out;
}

std::vector<std::string> ResourceLoader::ListScenes() const {
    std::vector<std::string> out;
    for (auto& [path, ext] : Files()) {
        if (ext != ".json" || path.rfind("Scenes/", 0) != 0) continue;
        Json doc;
        // The counterpart of the test in List: object files under "Scenes/" land here and not
        // among the templates.
        if (PeekJson(path, doc) && JsonKinds::Classify(doc) == "template") out.push_back(path);
    }
    return out;
}

// Keeps the address of lines, so both the vector and the loader must outlive the sink. Until it is
// destroyed, each reported line is copied there as well as to the loader's own list.
ErrorSink::ErrorSink(ResourceLoader& loader, std::vector<std::string>& lines)
    : loader(loader), lines(&lines) {
    loader.sinks.push_back(&lines);
}

// Takes the address out again, so a later Report does not write to a vector that may be gone.
ErrorSink::~ErrorSink() {
    std::erase(loader.sinks, lines);
}

}  // namespace engine
