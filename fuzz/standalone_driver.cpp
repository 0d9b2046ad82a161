// Drives a fuzz target without libFuzzer: every file named on the command line (or found in a
// named directory) is fed as it is, then `--runs N` inputs made by flipping, cutting and
// repeating bytes of those seeds, and random inputs. Deterministic, so a failure repeats.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string Mutate(std::string input, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    switch (random() % 5) {
      case 0:  // change one byte
        if (!input.empty()) input[random() % input.size()] = static_cast<char>(random());
        break;
      case 1:  // a boundary value somewhere
        if (!input.empty()) input[random() % input.size()] = "\x00\x01\x7f\x80\xff"[random() % 5];
        break;
      case 2:  // cut the end off
        if (!input.empty()) input.resize(random() % input.size());
        break;
      case 3:  // repeat a piece
        if (!input.empty()) {
          const std::size_t start = random() % input.size();
          input.insert(random() % input.size(), input.substr(start, random() % 64));
        }
        break;
      default:  // append random bytes
        for (int n = static_cast<int>(random() % 32); n > 0; --n) input.push_back(static_cast<char>(random()));
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 1000;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--runs" && i + 1 < argc) {
      runs = std::atol(argv[++i]);
    } else if (std::filesystem::is_directory(argument)) {
      for (const auto& entry : std::filesystem::directory_iterator(argument)) seeds.push_back(ReadFile(entry.path()));
    } else if (std::filesystem::exists(argument)) {
      seeds.push_back(ReadFile(argument));
    }
  }
  for (const std::string& seed : seeds) Run(seed);
  std::mt19937 random(20261216);
  for (long run = 0; run < runs; ++run) {
    if (!seeds.empty() && run % 4 != 0) {
      Run(Mutate(seeds[random() % seeds.size()], random));
    } else {
      std::string input(random() % 2048, '\0');
      for (char& c : input) c = static_cast<char>(random());
      Run(input);
    }
  }
  std::printf("%zu seeds, %ld generated inputs: no failure\n", seeds.size(), runs);
  return 0;
}
