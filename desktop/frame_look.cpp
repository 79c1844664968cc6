/*
 * Boils a drawn frame down to one 64-bit number by feeding its camera, meshes, lights, texts,
 * particle count and UI items to a running hash in a fixed order. DesktopRuntime compares it with
 * the last frame's number. Meshes, materials and sprites go in by address, so the number means
 * something only within one run.
 */
#include "desktop/frame_look.h"

#include <cstring>
#include <string_view>

#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace desktop {
namespace {

// FNV-1a over raw bytes: plenty for "did anything change", and cheap for a few hundred items.
class Fingerprint {
  public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void Add(const T& value) {
        // Hashes the object's own memory, so it suits plain values and pointers; a string would
        // give its internals, which is why Text exists.
        Bytes(&value, sizeof value);
    }
    void Text(std::string_view s) {
        // The length goes first so that neighbours can't blur: "ab" then "c" feeds 2ab1c, "a" then
        // "bc" feeds 1a2bc.
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h; }

  private:
    uint64_t h = 0xcbf29ce484222325ull;
};

void AddMaterial(Fingerprint& f, const engine::Material* m) {
    // The address tells materials apart, and the fields below catch one edited in place.
    f.Add(m);
    if (!m) return;
    f.Add(m->mainTexture.get());
    f.Add(m->mainTextureScale);
    f.Add(m->mainTextureOffset);
    if (m->shader != "outline") f.Add(m->color);
}

}  // namespace

uint64_t FrameLook(const engine::RenderFrame& frame, const std::vector<engine::UiDrawItem>& ui) {
    Fingerprint f;
    f.Add(frame.hasCamera);
    f.Add(frame.view);
    f.Add(frame.projection);
    f.Add(frame.background);
    f.Add(frame.draws.size());
    for (const engine::DrawItem& d : frame.draws) {
        f.Add(d.mesh);
        f.Add(d.range.firstIndex);
        f.Add(d.range.indexCount);
        f.Add(d.world);
        AddMaterial(f, d.material);
    }
    for (const engine::LightItem& l : frame.lights) {
        f.Add(l.position);
        f.Add(l.direction);
        f.Add(l.color);
        f.Add(l.intensity);
    }
    for (const engine::TextItem& t : frame.texts) {
        f.Add(t.world);
        if (t.text) {
            f.Text(t.text->text);
            f.Add(t.text->color);
        }
    }
    // Particles are bursts (purchase and coin feedback), never an idle loop: any live one counts.
    f.Add(frame.particles.size());
    f.Add(ui.size());
    for (const engine::UiDrawItem& item : ui) {
        f.Add(item.corners);
        f.Add(item.color);
        f.Add(item.clipped);
        // An unclipped item's rectangle is not in use, so a change in it does not count.
        if (item.clipped) f.Add(item.clipRect);
        const engine::Graphic* g = item.graphic.get();
        f.Add(g);
        if (const auto* text = dynamic_cast<const engine::Text*>(g)) {
            f.Text(text->text);
        } else if (const auto* image = dynamic_cast<const engine::Image*>(g)) {
            f.Add(image->sprite.get());
            f.Add(image->fillAmount());
        }
    }
    return f.value();
}

}  // namespace desktop
