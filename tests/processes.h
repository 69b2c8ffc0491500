#pragma once
// Tests that start programs (popen, fork) skip where a process cannot start another: the web
// build's tests run as one node process each.
#include <gtest/gtest.h>

// Tests of work on other threads skip there too: the web build has one thread, and its services
// do that work on the main thread instead.
#ifdef __EMSCRIPTEN__
#define DD_NEEDS_PROCESSES() \
    GTEST_SKIP() << "starts programs (popen, fork): not possible under node"
#define DD_NEEDS_THREADS() GTEST_SKIP() << "checks work on other threads: the web build has one"
#else
#define DD_NEEDS_PROCESSES() static_cast<void>(0)
#define DD_NEEDS_THREADS() static_cast<void>(0)
#endif
