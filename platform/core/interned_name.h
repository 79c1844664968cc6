// InternedName: an object's name, held once however many objects bear it. A street of ten
// thousand lots has a few dozen distinct names among its hundred thousand objects, so each
// object keeps a pointer to one shared, counted text instead of a string of its own. Copies share
// the text; the last holder to go frees it. Main thread only, like the objects that hold them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class InternedName {
  public:
    InternedName() = default;  // the empty name
    explicit InternedName(std::string_view text);
    InternedName(const InternedName& other) : entry(other.entry) {
        if (entry) ++entry->holders;
    }
    InternedName(InternedName&& other) noexcept : entry(std::exchange(other.entry, nullptr)) {}
    InternedName& operator=(const InternedName& other) {
        InternedName copy(other);
        std::swap(entry, copy.entry);
        return *this;
    }
    InternedName& operator=(InternedName&& other) noexcept {
        std::swap(entry, other.entry);
        return *this;
    }
    ~InternedName() { Release(); }

    const std::string& str() const { return entry ? entry->text : Empty(); }

    // Distinct names held now (for tests).
    static size_t DistinctCount();

  private:
    struct Entry {
        std::string text;
        uint32_t holders = 1;
    };
    static const std::string& Empty();
    void Release();

    Entry* entry = nullptr;
};

}  // namespace engine
