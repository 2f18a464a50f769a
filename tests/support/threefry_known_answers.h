// The Threefry known-answer vectors of tests/data/threefry_kat_vectors.txt, as published
// with Random123: one line a vector, the name, the rounds, then the counter, key and
// expected words in hexadecimal.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct KnownAnswer {
    std::string line;
    std::string name;  // threefry2x32, threefry2x64 or threefry4x64
    int rounds = 0;
    std::vector<uint64_t> words;  // counter, key, expected
};

inline std::vector<KnownAnswer> read_known_answers() {
    std::ifstream file(QELRNG_TEST_DATA_DIR "/threefry_kat_vectors.txt");
    std::vector<KnownAnswer> answers;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        KnownAnswer answer{line, {}, 0, {}};
        std::istringstream fields(line);
        fields >> answer.name >> answer.rounds;
        for (uint64_t word; fields >> std::hex >> word;) answer.words.push_back(word);
        answers.push_back(answer);
    }
    return answers;
}
