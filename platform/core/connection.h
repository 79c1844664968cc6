// Connection: the handle a publisher (the engine's phase hooks, a ListenerEvent) hands out for
// one hook or listener. It is move-only and removes what it connected when it goes away or
// when Disconnect is called. The publisher may die first: the handle then does nothing. The
// publisher keeps a small shared cell that points at it (and follows it when it moves); the
// handle holds that cell weakly, so dropping a handle never touches a dead publisher.
//
// Connections keeps the connections of an object that lives on: a copy holds none, so a
// component that Instantiate copies starts without the originals' listeners.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class [[nodiscard]] Connection {
  public:
    // Removes entry `id` from the publisher that `cell` points at (null once it has died).
    using RemoveFn = void (*)(void* cell, uint64_t id);

    Connection() = default;
    Connection(std::weak_ptr<void> cell, RemoveFn remove, uint64_t id)
        : cell(std::move(cell)), remove(remove), id(id) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept
        : cell(std::move(other.cell)), remove(other.remove), id(other.id) {
        other.remove = nullptr;
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this == &other) return *this;
        Disconnect();
        cell = std::move(other.cell);
        remove = other.remove;
        id = other.id;
        other.remove = nullptr;
        return *this;
    }
    ~Connection() { Disconnect(); }

    // Removes the hook or listener now; later calls do nothing.
    void Disconnect() {
        RemoveFn fn = remove;
        remove = nullptr;
        if (!fn) return;
        if (std::shared_ptr<void> live = cell.lock()) fn(live.get(), id);
        cell.reset();
    }
    // Still connected to a live publisher.
    bool connected() const { return remove && !cell.expired(); }

  private:
    std::weak_ptr<void> cell;
    RemoveFn remove = nullptr;
    uint64_t id = 0;
};

class Connections {
  public:
    Connections() = default;
    Connections(const Connections&) {}
    Connections& operator=(const Connections&) { return *this; }  // keeps its own
    Connections(Connections&&) noexcept = default;
    Connections& operator=(Connections&&) noexcept = default;

    void Add(Connection c) { held.push_back(std::move(c)); }
    // Disconnects everything held.
    void Clear() { held.clear(); }
    size_t size() const { return held.size(); }

  private:
    std::vector<Connection> held;
};

}  // namespace engine
