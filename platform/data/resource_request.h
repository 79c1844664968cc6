// ResourceRequest: one asynchronous load. The loader's worker reads and decodes the file; the
// result is handed over on the main thread in ResourceLoader::Poll, and only then does isDone()
// turn true. A routine waits for it with `co_await *request;`. The caller keeps the request
// alive (shared_ptr) while it waits; the loader keeps it until the hand-over.
#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "platform/core/asset.h"

namespace engine {

class ResourceRequest {
  public:
    ResourceRequest(std::string path, std::type_index kind)
        : requestPath(std::move(path)), requestKind(kind) {}

    bool isDone() const { return done; }
    // The loaded asset once done; none when the load failed or is still pending.
    std::shared_ptr<Asset> asset() const { return result; }
    template <class T>
    std::shared_ptr<T> As() const {
        return std::dynamic_pointer_cast<T>(result);
    }
    const std::string& path() const { return requestPath; }
    std::type_index kind() const { return requestKind; }

    // The hand-over (the loader, on the main thread).
    void Complete(std::shared_ptr<Asset> loaded) {
        result = std::move(loaded);
        done = true;
    }

  private:
    std::string requestPath;
    std::type_index requestKind;
    std::shared_ptr<Asset> result;
    bool done = false;
};

}  // namespace engine
