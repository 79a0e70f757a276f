// A plain mutation driver for the fuzz target, for compilers without
// libFuzzer (gcc): it starts from the files of the folders given and the
// hostile table, and for a bounded time feeds the target each seed and then
// random mutations of them (bytes flipped, inserted, removed or repeated,
// JSON tokens put in, parts of two inputs spliced). An input that takes longer
// than --timeout seconds is a hang: it is saved and the driver fails.
//
//   mutation_driver [--seconds N] [--runs N] [--seed S] [--timeout T] [--artifacts DIR] FOLDER...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hostile_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kTokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "true", "false", "0", "-1", "1e400", "1e-400",
                         "4294967297", "\"\\u0000\"", "\"\\ud800\"", "\"kind\"", "\"group\"", "\"items\"",
                         "\"image\"", "\"uid\"", "\"layer\"", "\"pages\"", "\"spreads\"", "\"masters\"", "\"basedOn\"",
                         "\"master\"", "\"transform\"", "\"bounds\"", "\"story\"", "\"stories\"", "\"extensions\"",
                         "\"/dev/zero\"", "\"../\"", "[1e-9, 0, 0, 1e-9, 0, 0]", "[10, 0, 0, 10, 0, 0]",
                         "\xff", "\xc3\xa9", "\x1b[2J"};

std::string Mutate(std::string input, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    int steps = 1 + static_cast<int>(pick(4));
    for (int s = 0; s < steps; ++s) {
        size_t at = pick(input.size() + 1);
        switch (pick(7)) {
        case 0:  // flip a byte
            if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1u << pick(8));
            break;
        case 1:  // a random byte
            input.insert(at, 1, static_cast<char>(rng()));
            break;
        case 2:  // remove a run
            if (!input.empty()) input.erase(pick(input.size()), 1 + pick(16));
            break;
        case 3:  // a token of the format or of JSON
            input.insert(at, kTokens[pick(std::size(kTokens))]);
            break;
        case 4: {  // repeat a part
            if (input.empty()) break;
            size_t from = pick(input.size()), length = 1 + pick(std::min<size_t>(64, input.size() - from));
            std::string part = input.substr(from, length);
            for (size_t k = 1 + pick(8); k > 0; --k) input.insert(at, part);
            break;
        }
        case 5: {  // splice another input in
            const std::string& other = corpus[pick(corpus.size())];
            if (other.empty()) break;
            size_t from = pick(other.size());
            input = input.substr(0, at) + other.substr(from, pick(other.size() - from + 1));
            break;
        }
        default:  // a digit changed
            for (size_t i = at; i < input.size(); ++i)
                if (input[i] >= '0' && input[i] <= '9') {
                    input[i] = static_cast<char>('0' + pick(10));
                    break;
                }
        }
    }
    if (input.size() > (1u << 20)) input.resize(1u << 20);
    return input;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 60, timeout = 20;
    uint64_t runs = UINT64_MAX, seed = static_cast<uint64_t>(std::random_device{}());
    fs::path artifacts = fs::current_path();
    std::vector<std::string> corpus;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mutation_driver: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--seconds") seconds = std::atof(next().c_str());
        else if (arg == "--runs") runs = std::strtoull(next().c_str(), nullptr, 10);
        else if (arg == "--seed") seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (arg == "--timeout") timeout = std::atof(next().c_str());
        else if (arg == "--artifacts") artifacts = next();
        else if (fs::is_directory(arg)) {
            for (auto& entry : fs::recursive_directory_iterator(arg)) {
                if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                corpus.push_back(text.str());
                names.push_back(entry.path().string());
            }
        } else {
            std::fprintf(stderr, "mutation_driver: %s is neither an option nor a folder\n", arg.c_str());
            return 2;
        }
    }
    for (auto& [what, text] : qvfuzz::HostileSeeds()) {
        corpus.push_back(text);
        names.push_back("hostile: " + what);
    }
    std::printf("mutation_driver: %zu seeds, seed %llu, %.0f s\n", corpus.size(), static_cast<unsigned long long>(seed),
                seconds);
    std::fflush(stdout);
    std::mt19937_64 rng(seed);
    const auto start = Clock::now();
    uint64_t done = 0;
    double slowest = 0;
    auto run = [&](const std::string& input) {
        // Saved first: should the target crash, the input that did it is there.
        fs::path last = artifacts / "mutation-driver-last-input";
        std::ofstream(last, std::ios::binary | std::ios::trunc) << input;
        auto before = Clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        double took = std::chrono::duration<double>(Clock::now() - before).count();
        slowest = std::max(slowest, took);
        if (took > timeout) {
            fs::path hang = artifacts / "mutation-driver-hang";
            fs::rename(last, hang);
            std::fprintf(stderr, "mutation_driver: an input took %.1f s (more than %.0f): %s\n", took, timeout,
                         hang.string().c_str());
            std::exit(1);
        }
        ++done;
    };
    for (size_t i = 0; i < corpus.size(); ++i) run(corpus[i]);
    while (done < runs && std::chrono::duration<double>(Clock::now() - start).count() < seconds)
        run(Mutate(corpus[static_cast<size_t>(rng() % corpus.size())], corpus, rng));
    fs::remove(artifacts / "mutation-driver-last-input");
    std::printf("mutation_driver: %llu inputs in %.0f s, slowest %.2f s: no crash, hang or refusal out of form\n",
                static_cast<unsigned long long>(done),
                std::chrono::duration<double>(Clock::now() - start).count(), slowest);
    return 0;
}
