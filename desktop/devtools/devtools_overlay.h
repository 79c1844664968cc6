// InspectorOverlay: the live inspector drawn with Dear ImGui over the game window. F1 shows or
// hides it. It is a thin view of engine::InspectorModel (which does every lookup and edit): the
// scene tree, the selected object's components and their registered fields (edited in place:
// Enter applies a typed value, a refused one shows its reason), the preference store (edit a
// value, delete or add a key), the time scale, a frame-time graph and the coin balance.
//
// The runtime hands it every SDL event first: while it is shown and ImGui wants the mouse or the
// keyboard, those events stay with it and the game never sees them; window events always pass.
// It draws inside the engine's render phase, after the scene and before the frame is read back,
// so edits made there land in the same frame's store commit and screenshots include it.
// Uses ImGui's SDL2 and OpenGL 3 back ends as Debian ships them; owns the ImGui context.
#pragma once
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {
class Engine;
}

namespace desktop {

class InspectorOverlay {
  public:
    InspectorOverlay();
    ~InspectorOverlay();
    InspectorOverlay(const InspectorOverlay&) = delete;
    InspectorOverlay& operator=(const InspectorOverlay&) = delete;

    // Needs the window's GL context current. coins tells the balance to show (empty: none). False
    // with the reason when ImGui's back ends cannot start.
    bool Init(SDL_Window* window, engine::Engine& engine, std::function<std::string()> coins,
              std::string* why);
    void Shutdown();

    // True when the event was the F1 toggle or belongs to the overlay (the game skips it).
    bool HandleEvent(const SDL_Event& event);
    // Builds and draws the overlay when shown; nothing otherwise.
    void Draw();

    bool shown() const { return visible; }
    void SetShown(bool s) { visible = s; }
    // Selects the first object of that name as soon as one exists (a level's house spawns late).
    void SelectWhenFound(std::string name);

  private:
    struct View;
    std::unique_ptr<View> view;  // the model and the widgets' state, alive between Init and Shutdown
    bool visible = false;
};

}  // namespace desktop
