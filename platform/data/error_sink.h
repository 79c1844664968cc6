// ErrorSink: while alive, collects every error line a resource loader writes, including those
// of nested loads (a template's assets); the scene loader and validation build their results
// from it. Sinks nest; each sees the lines written during its lifetime.
#pragma once
#include <string>
#include <vector>

#include "platform/data/resource_loader.h"

namespace engine {

class ErrorSink {
  public:
    ErrorSink(ResourceLoader& loader, std::vector<std::string>& lines);
    ~ErrorSink();
    ErrorSink(const ErrorSink&) = delete;
    ErrorSink& operator=(const ErrorSink&) = delete;

  private:
    ResourceLoader& loader;
    std::vector<std::string>* lines;
};

}  // namespace engine
