// FontSet: the faces text is drawn with: DejaVu Sans regular (required) and, when installed
// beside it, its bold, oblique and bold-oblique faces; a missing face falls back to regular.
// Owns the atlases. CPU only.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "desktop/text/font_atlas.h"
#include "platform/ui/text_label.h"

namespace desktop {

class FontSet {
  public:
    // Finds and reads the faces; `regularPath` overrides where the regular face is read from.
    // False with a clear reason when the regular face is missing or unreadable.
    bool Load(const std::string& regularPath, std::string* why);
    bool loaded() const { return faces[0] != nullptr; }
    // The face for a style (regular for one not installed); none before Load.
    FontAtlas* For(engine::FontStyle style) const;
    FontAtlas* regular() const { return faces[0].get(); }

  private:
    std::array<std::unique_ptr<FontAtlas>, 4> faces;  // in FontStyle order
};

}  // namespace desktop
