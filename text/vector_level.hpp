// The instruction sets the fast scanners are built for, and which of them
// this processor runs. Every level gives the same results; a test holds each
// one that runs here to the plain readers.
#pragma once

#include <vector>

namespace vemra {

enum class vector_level {
    portable,  // plain C++, one byte at a time: any processor
    sse2,      // 16 bytes at a time: every x86-64 processor
    avx2,      // 32 bytes at a time: x86-64 processors with AVX2 (most since 2013-2015)
};

// The fastest level this processor runs, found once.
vector_level best_vector_level();

// Every level this build has and this processor runs, slowest first.
std::vector<vector_level> runnable_vector_levels();

const char* name_of(vector_level level);

}  // namespace vemra
