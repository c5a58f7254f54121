#pragma once

// The coroutine library under its standard names. Some toolchains (the web build's libc++) ship
// it only as <experimental/coroutine>; there its names are brought into std, which is where the
// compiler of those toolchains also looks for them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
