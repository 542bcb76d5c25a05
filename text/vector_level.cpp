#include "text/vector_level.hpp"

namespace vemra {

namespace {

bool runs_avx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // BMI1 and BMI2 come with AVX2 on every such processor, but ask: the
    // AVX2 code is built to count trailing zeros and shift with them.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

}  // namespace

std::vector<vector_level> runnable_vector_levels() {
    std::vector<vector_level> levels{vector_level::portable};
#if defined(__x86_64__)
    levels.push_back(vector_level::sse2);
    if (runs_avx2()) levels.push_back(vector_level::avx2);
#endif
    return levels;
}

vector_level best_vector_level() {
    static const vector_level best = runnable_vector_levels().back();
    return best;
}

const char* name_of(vector_level level) {
    switch (level) {
        case vector_level::portable:
            return "portable";
        case vector_level::sse2:
            return "sse2";
        case vector_level::avx2:
            return "avx2";
    }
    return "?";
}

}  // namespace vemra
