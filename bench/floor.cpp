// The floor of the window measurements: a window and a renderer made as the game makes them,
// that only clear and present.
//
//   monstile_floor busy [FRAMES]     median milliseconds of a clear and a present
//   monstile_floor startup           presents one frame and ends
//   monstile_floor hold [FRAMES]     presents frames, then prints its peak resident memory
//   monstile_floor picture [FRAMES]  as hold, drawing one small blended picture each frame:
//                                    what the rasteriser's texturing code costs any program
//   monstile_floor title [SECONDS]   presents 30 frames a second: the share of a core it takes
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

long peakKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "busy";
    int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024,
                                     768, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_Texture* picture = nullptr;
    if (mode == "picture") {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return 1;
        SDL_FillRect(s, nullptr, 0x80ff8000);
        picture = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        if (!picture) return 1;
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    }
    auto present = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        SDL_SetRenderDrawColor(r, 24, 20, 38, 255);
        SDL_RenderClear(r);
        if (picture) {
            const SDL_Rect at{16, 16, 64, 64};
            SDL_RenderCopy(r, picture, nullptr, &at);
        }
        SDL_RenderPresent(r);
    };
    if (mode == "startup") {
        present();
        if (const char* t0 = std::getenv("BENCH_T0")) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            const double ns = double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::atof(t0);
            std::printf("first frame %.1f ms after launch\n", ns / 1e6);
        }
    } else if (mode == "title") {
        const double seconds = argc > 2 ? std::atof(argv[2]) : 5;
        auto cpu = [] {
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                   double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        };
        double c0 = cpu();
        auto t0 = std::chrono::steady_clock::now();
        auto wall = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        int n = 0;
        while (wall() < seconds) {
            present();
            ++n;
            double next = n / 30.0;
            if (next > wall()) SDL_Delay(static_cast<Uint32>((next - wall()) * 1000));
        }
        std::printf("floor: %.1f frames a second, %.1f%% of a core\n", n / wall(),
                    100 * (cpu() - c0) / wall());
    } else if (mode == "hold" || mode == "picture") {
        for (int i = 0; i < frames; ++i)
            present();
        std::printf("floor: peak %ld KiB\n", peakKiB());
    } else {
        std::vector<double> t;
        for (int i = 0; i < frames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            present();
            t.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        std::sort(t.begin(), t.end());
        std::printf("floor: clear and present %.2f ms\n", t[t.size() / 2]);
    }
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
