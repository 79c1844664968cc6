// The hover notifications of ZPointerEventSystem3D. A component on an object with a collider
// implements either or both (class Glow : public engine::Component, public IZPointerEnter ...).
#pragma once

namespace ZUtilities {

class IZPointerEnter {
  public:
    virtual ~IZPointerEnter() = default;
    // The pointer's ray started hitting this object.
    virtual void OnZPointerEnter() = 0;
};

class IZPointerExit {
  public:
    virtual ~IZPointerExit() = default;
    // The pointer's ray stopped hitting this object.
    virtual void OnZPointerExit() = 0;
};

}  // namespace ZUtilities
