// Micro benchmarks of the pieces a batch run spends its time in: the number
// format, the number reader, and one whole cycle on the headless console.
#include <benchmark/benchmark.h>

#include "legwise/calculator/control.hpp"
#include "legwise/calculator/duration.hpp"
#include "legwise/calculator/entry.hpp"
#include "legwise/calculator/zones.hpp"
#include "legwise/console/items.hpp"
#include "legwise/console/number_format.hpp"
#include "support/headless.hpp"

namespace {

void formatWhole(benchmark::State& state) {
  char buf[legwise::kMaxNumberText];
  float v = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(legwise::formatNumber(v, buf));
    v = v < 3000 ? v + 1 : 0;
  }
}
BENCHMARK(formatWhole);

void formatFraction(benchmark::State& state) {
  char buf[legwise::kMaxNumberText];
  for (auto _ : state) benchmark::DoNotOptimize(legwise::formatNumber(2.0F / 3.0F, buf));
}
BENCHMARK(formatFraction);

void readNumberLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(legwise::parseNumberLine(" 1440 "));
}
BENCHMARK(readNumberLine);

void wholeCycle(benchmark::State& state) {
  const auto keys = legwise::typed("10\n30\np\nEST\n2\n6\n15\na\nPST\nn\n");
  for (auto _ : state) {
    legwise::ScriptedKeys source(keys);
    legwise::CycleState cycle;
    auto r = legwise::runHeadless(source,
                                  [&](legwise::Console& con) { legwise::runProgram(con, cycle); });
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(wholeCycle);

}  // namespace
