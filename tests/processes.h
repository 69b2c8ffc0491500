#pragma once
// Tests that start programs (popen, fork) skip where a process cannot start another: the web
// build's tests run as one node process each.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define DD_NEEDS_PROCESSES() GTEST_SKIP() << "starts programs (popen, fork): not possible under node"
#else
#define DD_NEEDS_PROCESSES() static_cast<void>(0)
#endif
