// A throw-away resource root for tests that load files through the ResourceLoader.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace tinttown_test {

// The folder lives exactly as long as the object, so declare it before whatever reads from it.
class ScratchResources {
  public:
    ScratchResources() {
        std::random_device rd;
        // Two random numbers in the name keep tests running at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("tinttown_res_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~ScratchResources() {
        // With an error code, remove_all reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A copy would delete the folder while the other object still used it.
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

    const std::filesystem::path& path() const { return dir; }
    void Write(const std::string& rel, const std::string& text) const {
        Write(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        auto p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps line endings as given. An existing file is replaced.
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

  private:
    std::filesystem::path dir;
};

}  // namespace tinttown_test
