/*
 * Draws a debug window over the game in ImGui's immediate mode: each Draw of the shown overlay
 * rebuilds the widgets from what engine::InspectorModel reports, and a widget the user changed
 * calls the model at once. A View exists only between a successful Init and Shutdown, and the
 * public calls that need it return early without one. HandleEvent, Draw and Shutdown make the
 * View's ImGui context current before using it. SDL events reach ImGui through HandleEvent, which
 * goes by what ImGui decided in its last frame to tell whether the game should see them.
 */
#include "desktop/devtools/devtools_overlay.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/debug/devtools_model.h"

namespace desktop {

namespace {
constexpr int kFrameSamples = 180;  // three seconds at 60 fps
constexpr size_t kTextCapacity = 512;
const ImVec4 kErrorColor(1.f, 0.45f, 0.4f, 1.f);
const ImVec4 kInactiveColor(0.55f, 0.55f, 0.55f, 1.f);

// An edit box over a value text: Enter hands back what was typed.
bool EditText(const char* label, const std::string& value, std::string* typed) {
    // The buffer is filled from the value on each call; ImGui keeps its own copy of the text while
    // the box is being edited, so half-typed input survives until Enter.
    std::array<char, kTextCapacity> buf{};
    std::snprintf(buf.data(), buf.size(), "%s", value.c_str());
    if (!ImGui::InputText(label, buf.data(), buf.size(), ImGuiInputTextFlags_EnterReturnsTrue)) return false;
    *typed = buf.data();
    return true;
}
}  // namespace

struct InspectorOverlay::View {
    explicit View(engine::Engine& e) : model(e) {}
    engine::InspectorModel model;
    std::function<std::string()> coins;
    std::string pendingSelect;
    std::string lastError;  // the last refused edit, shown until the next edit succeeds
    std::array<float, kFrameSamples> frameMs{};
    // The ring's next slot to write, from 0 to kFrameSamples - 1; frameCount is how many slots
    // hold a sample.
    int frameAt = 0;
    int frameCount = 0;
    Uint64 lastCounter = 0;
    std::array<char, 128> newKey{};
    std::array<char, kTextCapacity> newValue{};
    // Index into the type list in Store, cast straight to PrefStore::Kind there, so both must keep
    // the same order.
    int newKind = 0;
    ImGuiContext* context = nullptr;

    void Report(bool ok, const std::string& why) {
        if (ok)
            lastError.clear();
        else
            lastError = why;
    }
    void RecordFrame();
    void Header();
    void SceneTree();
    void Components();
    void Store();
};

// A sample is the time between two Draw calls while shown, not the cost of drawing. The first call
// after opening only sets lastCounter, since 0 means there is no earlier frame to measure from.
void InspectorOverlay::View::RecordFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastCounter != 0) {
        frameMs[size_t(frameAt)] =
            float(double(now - lastCounter) * 1000.0 / double(SDL_GetPerformanceFrequency()));
        frameAt = (frameAt + 1) % kFrameSamples;
        frameCount = std::min(frameCount + 1, kFrameSamples);
    }
    lastCounter = now;
}

void InspectorOverlay::View::Header() {
    if (coins) ImGui::Text("Coins: %s", coins().c_str());
    float scale = model.timeScale();
    std::string why;
    ImGui::SetNextItemWidth(150);
    if (ImGui::SliderFloat("time scale", &scale, 0.f, 4.f, "%.2f"))
        Report(model.SetTimeScale(scale, &why), why);
    for (float preset : {0.f, 1.f, 2.f}) {
        ImGui::SameLine();
        char label[16];
        std::snprintf(label, sizeof label, "%gx", double(preset));
        if (ImGui::SmallButton(label)) Report(model.SetTimeScale(preset, &why), why);
    }
    // Oldest sample first, so the graph scrolls to the left.
    std::array<float, kFrameSamples> ordered{};
    float sum = 0, worst = 0;
    for (int i = 0; i < frameCount; ++i) {
        // Adding kFrameSamples keeps the index from going negative: with frameAt 5 and a full
        // ring, i = 0 gives (5 - 180 + 0 + 180) % 180 = 5, the slot written next and so the
        // oldest.
        float ms = frameMs[size_t((frameAt - frameCount + i + kFrameSamples) % kFrameSamples)];
        ordered[size_t(i)] = ms;
        sum += ms;
        worst = std::max(worst, ms);
    }
    const float mean = frameCount ? sum / float(frameCount) : 0.f;
    char overlay[64];
    std::snprintf(overlay, sizeof overlay, "%.1f ms mean, %.1f ms worst", double(mean), double(worst));
    ImGui::PlotLines("frame ms", ordered.data(), frameCount, 0, overlay, 0.f, std::max(33.4f, worst),
                     ImVec2(0, 60));
}

// Turns the model's flat rows into nested nodes. It relies on each parent coming right before its
// subtree, with depth telling the level.
void InspectorOverlay::View::SceneTree() {
    const auto rows = model.Tree();
    const engine::GameObject* chosen = model.selected();
    int skipBelow = -1;  // the depth of a closed node whose subtree is skipped
    int open = 0;        // tree levels pushed
    for (const auto& row : rows) {
        // After a closed node at depth 1, rows of depth 2 and more are passed over; the next row
        // at depth 1 or 0 ends the skipping.
        if (skipBelow >= 0 && row.depth > skipBelow) continue;
        skipBelow = -1;
        // Leaves the levels deeper than this row: with two open and a row at depth 1, one pop
        // makes it a sibling of the second node.
        for (; open > row.depth; --open) ImGui::TreePop();
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        // A leaf pushes no level even when TreeNodeEx returns true, which is why open counts only
        // nodes with children.
        if (!row.hasChildren) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (chosen && chosen->id() == row.id) flags |= ImGuiTreeNodeFlags_Selected;
        if (!row.active) ImGui::PushStyleColor(ImGuiCol_Text, kInactiveColor);
        const bool expanded = ImGui::TreeNodeEx(reinterpret_cast<void*>(uintptr_t(row.id.index)), flags, "%s",
                                                row.name.c_str());
        if (!row.active) ImGui::PopStyleColor();
        // A click on the arrow only opens or closes the node and leaves the selection as it was.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) model.Select(row.id);
        if (row.hasChildren) {
            if (expanded)
                ++open;
            else
                skipBelow = row.depth;
        }
    }
    for (; open > 0; --open) ImGui::TreePop();
}

void InspectorOverlay::View::Components() {
    engine::GameObject* go = model.selected();
    if (!go) {
        ImGui::TextDisabled("Select an object in the scene tree.");
        return;
    }
    bool active = go->activeSelf();
    if (ImGui::Checkbox(go->name().c_str(), &active)) model.SetActive(go->id(), active);
    std::string why;
    for (const auto& comp : model.SelectedComponents()) {
        // Keeps apart the widgets of components that share field names or a type.
        ImGui::PushID(int(comp.id.index));
        // Every object has a Transform: it stays folded so the components that differ show first.
        const ImGuiTreeNodeFlags flags = comp.type == "Transform" ? 0 : ImGuiTreeNodeFlags_DefaultOpen;
        if (ImGui::TreeNodeEx("component", flags, "%s", comp.type.c_str())) {
            if (comp.fields.empty()) ImGui::TextDisabled("no registered fields");
            for (const auto& f : comp.fields) {
                const char* label = f.name.c_str();
                if (f.editable && f.kind == engine::FieldKind::Bool) {
                    bool b = f.value == "true";
                    if (ImGui::Checkbox(label, &b))
                        Report(model.SetField(comp.id, f.name, b ? "true" : "false", &why), why);
                } else if (f.editable && !f.choices.empty()) {
                    // A value outside the choices gives an index one past the end, for which Combo
                    // shows no name. Combo returns true only after a pick, so at is a valid index
                    // when SetField uses it.
                    int at = int(std::find(f.choices.begin(), f.choices.end(), f.value) - f.choices.begin());
                    std::vector<const char*> names;
                    for (const auto& c : f.choices) names.push_back(c.c_str());
                    if (ImGui::Combo(label, &at, names.data(), int(names.size())))
                        Report(model.SetField(comp.id, f.name, f.choices[size_t(at)], &why), why);
                } else if (f.editable) {
                    std::string typed;
                    if (EditText(label, f.value, &typed))
                        Report(model.SetField(comp.id, f.name, typed, &why), why);
                } else {
                    ImGui::LabelText(label, "%s", f.value.c_str());
                }
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", engine::FieldKindName(f.kind));
            }
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

void InspectorOverlay::View::Store() {
    using Kind = engine::PrefStore::Kind;
    std::string why;
    // EndTable may be called only when BeginTable returned true, unlike End and EndChild, which
    // are needed either way.
    if (ImGui::BeginTable("prefs", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("key", ImGuiTableColumnFlags_WidthStretch, 3.f);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 2.f);
        ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed);
        for (const auto& e : model.StoreEntries()) {
            // The rows share the labels ##value and delete; the key on the id stack tells them
            // apart.
            ImGui::PushID(e.key.c_str());
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(e.key.c_str());
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", engine::PrefStore::KindName(e.kind));
            ImGui::TableNextColumn();
            ImGui::SetNextItemWidth(-1);
            std::string typed;
            if (EditText("##value", e.value, &typed))
                Report(model.SetStoreValue(e.key, e.kind, typed, &why), why);
            ImGui::TableNextColumn();
            if (ImGui::SmallButton("delete")) Report(model.DeleteStoreKey(e.key, &why), why);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::SetNextItemWidth(120);
    ImGui::InputText("##newkey", newKey.data(), newKey.size());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    const char* kinds[] = {"int", "float", "text"};
    ImGui::Combo("##newkind", &newKind, kinds, 3);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    ImGui::InputText("##newvalue", newValue.data(), newValue.size());
    ImGui::SameLine();
    if (ImGui::Button("set key")) {
        Report(model.SetStoreValue(newKey.data(), Kind(newKind), newValue.data(), &why), why);
        // Report has just cleared or set lastError, so the boxes are emptied after a success,
        // while a refused entry stays to be corrected.
        if (lastError.empty()) newKey[0] = newValue[0] = '\0';
    }
}

InspectorOverlay::InspectorOverlay() = default;
InspectorOverlay::~InspectorOverlay() {
    Shutdown();
}

// Builds in a local View and stores it only after both back ends have started, so after a failure
// view is null and the overlay stays inert. Each failure path undoes the earlier steps in reverse.
bool InspectorOverlay::Init(SDL_Window* window, engine::Engine& engine, std::function<std::string()> coins,
                            std::string* why) {
    Shutdown();
    IMGUI_CHECKVERSION();
    auto v = std::make_unique<View>(engine);
    v->coins = std::move(coins);
    v->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext())) {
        ImGui::DestroyContext(v->context);
        if (why) *why = "ImGui's SDL2 back end did not start";
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(v->context);
        if (why) *why = "ImGui's OpenGL 3 back end did not start";
        return false;
    }
    view = std::move(v);
    return true;
}

void InspectorOverlay::Shutdown() {
    if (!view) return;
    ImGui::SetCurrentContext(view->context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(view->context);
    view.reset();
}

// Has an effect only after a successful Init; without a View the name is dropped. An empty name
// asks for nothing.
void InspectorOverlay::SelectWhenFound(std::string name) {
    if (view) view->pendingSelect = std::move(name);
}

bool InspectorOverlay::HandleEvent(const SDL_Event& e) {
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1) {
        // Key repeat is ignored so a held F1 toggles once. The release is kept from the game as
        // well, and without a View both go through to it.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && view) visible = !visible;
        return view != nullptr;
    }
    if (!view) return false;
    ImGui::SetCurrentContext(view->context);
    // Releases reach ImGui while it is hidden too, so no key stays held in it for the next showing.
    if (visible || e.type == SDL_KEYUP) ImGui_ImplSDL2_ProcessEvent(&e);
    if (!visible) return false;
    // ImGui sets these flags in NewFrame, so the answer reflects the widgets of the last Draw.
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void InspectorOverlay::Draw() {
    if (!view) return;
    if (!visible) {
        view->lastCounter = 0;  // no gap in the graph for the time it was hidden
        return;
    }
    ImGui::SetCurrentContext(view->context);
    view->RecordFrame();
    // Tried in each shown frame until the model finds the name; while the overlay is hidden the
    // name just waits.
    if (!view->pendingSelect.empty() && view->model.SelectByName(view->pendingSelect))
        view->pendingSelect.clear();
    // The back ends go first: the SDL one supplies the display size and frame time that
    // ImGui::NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    // A game window of 540 by 960 gives min(420, 524) = 420 by max(200, 944) = 944. FirstUseEver
    // leaves later moves and resizes to the user.
    ImGui::SetNextWindowSize(ImVec2(std::min(420.f, screen.x - 16), std::max(200.f, screen.y - 16)),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    if (ImGui::Begin("Inspector (F1)")) {
        ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.5f);  // room for the field names
        view->Header();
        if (!view->lastError.empty()) {
            ImGui::PushTextWrapPos(0.f);
            ImGui::TextColored(kErrorColor, "%s", view->lastError.c_str());
            ImGui::PopTextWrapPos();
        }
        if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
            // A scrolling box of its own, so a long tree leaves room for the selection below.
            ImGui::BeginChild("tree", ImVec2(0, 200), /*border=*/true);
            view->SceneTree();
            ImGui::EndChild();
        }
        if (ImGui::CollapsingHeader("Selected object", ImGuiTreeNodeFlags_DefaultOpen)) view->Components();
        if (ImGui::CollapsingHeader("Preferences", ImGuiTreeNodeFlags_DefaultOpen)) view->Store();
        ImGui::PopItemWidth();
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
