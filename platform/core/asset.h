// Asset: base of every loaded data asset (materials, textures, sprites, clips, templates,
// the game's own data assets). Assets are shared and read-only at run time; the resource
// loader caches them by path and hands out shared pointers.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Asset {
  public:
    virtual ~Asset() = default;
    // Work an asset can do before it is first used, off the main thread: the loader's worker
    // calls it for asynchronous loads, so their first use on the main thread does not stall.
    virtual void PrepareOffMainThread() const {}
    // The loader has set name and path (an asset holding another names it after itself).
    virtual void Named() {}
    std::string name;  // the file name without extension
    std::string path;  // the resource path it was loaded from ("Materials/Brick")
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace engine
