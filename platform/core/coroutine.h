// The coroutine support of the standard library, under one name whichever way the toolchain
// ships it: the C++20 header where it exists, else the older <experimental/coroutine> that some
// C++ libraries (the WebAssembly toolchain's among them) still offer alone. Code that needs the
// coroutine types includes this header and names them through engine::coro.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
