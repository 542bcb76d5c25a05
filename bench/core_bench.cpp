// The converter in-process, on generated scores, into a sink that keeps
// nothing: what it costs per input byte and per output byte, with no
// processes or pipes around it. bench/run measures the real program.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "converter/convert.hpp"
#include "io/memory_stream.hpp"

namespace {

class null_sink final : public vemra::byte_sink {
  public:
    int write(const char*, std::size_t size) override {
        bytes += size;
        return 0;
    }
    std::size_t bytes = 0;
};

// Rows of 96 ticks with 1, 2 or 3 notes each.
std::string chords(int rows) {
    std::string text;
    for (int row = 0; row < rows; ++row) {
        for (int note = 0; note <= row % 3; ++note) {
            text += std::to_string(row * 96) + ' ' +
                    std::to_string(36 + (row * 7 + note * 5) % 60) + '\n';
        }
    }
    return text;
}

void convert(benchmark::State& state, const std::string& input, std::vector<std::string> args) {
    // The range picks the event loop: 0 the plain one, else the fast one
    // with the scanner of vector level range - 1.
    vemra::loop_choice loop;
    loop.fast = state.range(0) > 0;
    if (loop.fast) loop.level = static_cast<vemra::vector_level>(state.range(0) - 1);
    state.SetLabel(loop.fast ? vemra::name_of(loop.level) : "plain");
    std::size_t out = 0;
    for (auto _ : state) {
        vemra::string_source in(input);
        null_sink sink;
        null_sink err;
        benchmark::DoNotOptimize(vemra::run(args, in, sink, err, loop));
        out = sink.bytes;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(static_cast<std::size_t>(state.iterations()) *
                                                      (input.size() + out)));
    state.counters["out_bytes"] = static_cast<double>(out);
}

// The plain loop, and the fast one at every level this processor runs.
void loops(benchmark::internal::Benchmark* b) {
    b->Arg(0);
    for (const vemra::vector_level level : vemra::runnable_vector_levels())
        b->Arg(static_cast<int>(level) + 1);
}

void dense(benchmark::State& state) {
    static const std::string input = chords(200000);
    convert(state, input, {});
}
BENCHMARK(dense)->Unit(benchmark::kMillisecond)->Apply(loops);

void letter_names(benchmark::State& state) {
    static const std::string input = [] {
        std::string text;
        const char* names[] = {"C4", "E4", "G#4", "Bb3", "F#5", "A2"};
        for (int i = 0; i < 400000; ++i)
            text += std::to_string(i / 2 * 96) + ' ' + names[i % 6] + '\n';
        return text;
    }();
    convert(state, input, {"-K2"});
}
BENCHMARK(letter_names)->Unit(benchmark::kMillisecond)->Apply(loops);

void sparse(benchmark::State& state) {
    convert(state, std::string("2000000 60\n"), {"-T1", "-D4"});
}
BENCHMARK(sparse)->Unit(benchmark::kMillisecond)->Apply(loops);

void long_lines(benchmark::State& state) {
    static const std::string input = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i) {
            std::string line = std::to_string(i * 96) + " 60";
            while (line.size() < 299) line += " 1234";
            line.resize(299);
            text += line + '\n';
        }
        return text;
    }();
    convert(state, input, {});
}
BENCHMARK(long_lines)->Unit(benchmark::kMillisecond)->Apply(loops);

}  // namespace
