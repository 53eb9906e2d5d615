// monstile-synth IN.txt OUT.wav: renders one sound description to a 22050 Hz mono WAV.
#include "song.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: monstile-synth IN.txt OUT.wav\n";
        // Status 2 marks wrong usage; an input that cannot be opened or a SynthError gives 1.
        return 2;
    }
    const std::string in = argv[1];
    const std::string out = argv[2];

    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::cerr << in << ": cannot open\n";
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();

    try {
        // The output path is first used once parsing and rendering have succeeded, so a faulty
        // description leaves an existing OUT.wav as it was.
        synth::Song song = synth::parseSong(text.str());
        std::vector<float> samples = synth::renderSong(song);
        synth::writeWav(out, synth::toPcm16(samples));
        return 0;
    } catch (const synth::SynthError& e) {
        std::cerr << in;
        if (e.line() > 0) {
            std::cerr << ':' << e.line();
        }
        std::cerr << ": " << e.what() << '\n';
    }
    return 1;
}
