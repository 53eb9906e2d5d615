// Speed of the board's rule alone, of a swipe with its spawn, and of a frame of a busy board.
#include "board/BoardRule.h"
#include "board/GameControl.h"
#include "board/GameNumber.h"
#include "board/NumberDisplay.h"
#include "support/TestGame.h"

#include <benchmark/benchmark.h>

namespace {

void setBoard(mt::World& w, const int (&v)[16]) {
    auto* board = w.findObjectOfType<game::GameControl>();
    for (int i = 0; i < 16; ++i)
        board->Number_arr[i]->SetNum(v[i]);
    for (int i = 0; i < 16; ++i)
        board->NumberDisplay_arr[i]->ShowNum();
}

// The rule on a board that merges on every line, the four ways round: what a search pays a move.
void BM_RuleSwipe(benchmark::State& state) {
    const int32_t rows[16] = {2, 2, 4, 4, 8, 8, 16, 16, 2, 2, 4, 4, 8, 8, 16, 16};
    game::rule::Cells start{};
    for (size_t k = 0; k < start.size(); ++k)
        start[k].num = rows[k];
    for (auto _ : state)
        for (int d = 0; d < 4; ++d) {
            game::rule::Cells cells = start;
            benchmark::DoNotOptimize(
                game::rule::swipe(cells, static_cast<game::rule::Direction>(d), 65536));
            benchmark::DoNotOptimize(cells);
        }
}
BENCHMARK(BM_RuleSwipe);

// A swipe that merges on every row, and the frames until its spawn has landed.
void BM_SwipeWithSpawn(benchmark::State& state) {
    test::TestGame g(3);
    g.open("Play_limit");
    g.frames(60);
    const int rows[16] = {2, 2, 4, 4, 8, 8, 16, 16, 2, 2, 4, 4, 8, 8, 16, 16};
    for (auto _ : state) {
        state.PauseTiming();
        setBoard(g.world(), rows);
        state.ResumeTiming();
        g.swipe(1, 0);
        g.frames(7);
    }
}
BENCHMARK(BM_SwipeWithSpawn);

// One frame with every tile sliding and merge effects playing.
void BM_BusyFrame(benchmark::State& state) {
    test::TestGame g(3);
    g.open("Play_limit");
    g.frames(60);
    const int rows[16] = {2, 2, 4, 4, 8, 8, 16, 16, 2, 2, 4, 4, 8, 8, 16, 16};
    for (auto _ : state) {
        state.PauseTiming();
        setBoard(g.world(), rows);
        g.swipe(1, 0);
        state.ResumeTiming();
        g.frames(1);
    }
}
BENCHMARK(BM_BusyFrame);

} // namespace

BENCHMARK_MAIN();
