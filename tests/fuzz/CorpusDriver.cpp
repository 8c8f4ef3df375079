// Runs a fuzz target without libFuzzer, on the same command line: every file of the seed
// folders first, then mutations of them (bytes, splices, words of the dictionary) from a fixed
// seed, for a fixed time or number of inputs. The input that fails is written to a file, so
// the failure can be repeated by giving that file alone.
//   CorpusDriver [-max_total_time=S] [-runs=N] [-seed=N] [-dict=FILE] [-artifact_prefix=P]
//                FOLDER|FILE ...

#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

// The input being run and where it goes when the run dies; kept ready so the handler only writes.
const Bytes* g_current = nullptr;
std::string g_crashPath = "crash-input";

void writeCurrent()
{
    if (!g_current)
        return;
    const int fd = ::open(g_crashPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return;
    const char* p = reinterpret_cast<const char*>(g_current->data());
    size_t left = g_current->size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= size_t(n);
    }
    ::close(fd);
    static const char note[] = "\nthe failing input is in the file named above\n";
    ::write(2, g_crashPath.c_str(), g_crashPath.size());
    ::write(2, note, sizeof note - 1);
}

void onSignal(int signal)
{
    writeCurrent();
    std::raise(signal);
}

Bytes readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The words of an AFL dictionary: lines name="text" or "text", with \\, \" and \xNN.
std::vector<Bytes> readDictionary(const std::string& path)
{
    std::vector<Bytes> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open)
            continue;
        Bytes word;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                if (line[i + 1] == 'x' && i + 3 < close) {
                    word.push_back(uint8_t(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                    i += 3;
                } else {
                    word.push_back(uint8_t(line[++i]));
                }
            } else {
                word.push_back(uint8_t(line[i]));
            }
        }
        words.push_back(word);
    }
    return words;
}

class Mutator
{
public:
    Mutator(unsigned seed, const std::vector<Bytes>& corpus, std::vector<Bytes> words)
        : m_random(seed), m_corpus(corpus), m_words(std::move(words))
    {
        // Numbers at the edges of what readers take.
        for (const char* n : {"0", "-1", "1", "255", "256", "65535", "65536", "2147483647",
                              "-2147483648", "4294967296", "1e308", "-1e308", "1e-320", "NaN",
                              "99999999999999999999", "0.5", "-0"})
            m_words.emplace_back(n, n + std::strlen(n));
    }

    Bytes next()
    {
        Bytes input = m_corpus[pick(m_corpus.size())];
        const int steps = 1 + int(pick(6));
        for (int i = 0; i < steps; ++i)
            step(input);
        return input;
    }

private:
    size_t pick(size_t n) { return n == 0 ? 0 : size_t(m_random() % n); }

    void step(Bytes& input)
    {
        const size_t at = pick(input.size() + 1);
        switch (pick(9)) {
        case 0: // flip a bit
            if (at < input.size())
                input[at] ^= uint8_t(1u << pick(8));
            break;
        case 1: // any byte
            if (at < input.size())
                input[at] = uint8_t(m_random());
            break;
        case 2: // insert a byte
            input.insert(input.begin() + long(at), uint8_t(m_random()));
            break;
        case 3: { // erase a run
            const size_t n = std::min(input.size() - std::min(at, input.size()), 1 + pick(16));
            input.erase(input.begin() + long(at), input.begin() + long(at + n));
            break;
        }
        case 4: // cut short
            input.resize(at);
            break;
        case 5: { // a run of another seed, here
            const Bytes& other = m_corpus[pick(m_corpus.size())];
            const size_t from = pick(other.size());
            const size_t n = std::min(other.size() - from, 1 + pick(64));
            input.insert(input.begin() + long(at), other.begin() + long(from),
                         other.begin() + long(from + n));
            break;
        }
        case 6: { // a run of this input, repeated
            if (input.empty())
                break;
            const size_t from = pick(input.size());
            const size_t n = std::min(input.size() - from, 1 + pick(32));
            const Bytes run(input.begin() + long(from), input.begin() + long(from + n));
            input.insert(input.begin() + long(at), run.begin(), run.end());
            break;
        }
        case 7: { // a word in place of a number
            size_t begin = at;
            while (begin < input.size() && !std::isdigit(input[begin]))
                ++begin;
            size_t end = begin;
            while (end < input.size() && (std::isdigit(input[end]) || input[end] == '.'))
                ++end;
            const Bytes& word = m_words[pick(m_words.size())];
            input.erase(input.begin() + long(begin), input.begin() + long(end));
            input.insert(input.begin() + long(begin), word.begin(), word.end());
            break;
        }
        default: { // a word inserted
            const Bytes& word = m_words[pick(m_words.size())];
            input.insert(input.begin() + long(at), word.begin(), word.end());
            break;
        }
        }
    }

    std::mt19937 m_random;
    const std::vector<Bytes>& m_corpus;
    std::vector<Bytes> m_words;
};

void run(const Bytes& input)
{
    g_current = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    g_current = nullptr;
}

bool option(const char* arg, const char* name, std::string& value)
{
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0)
        return false;
    value = arg + n;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    long seconds = 0;
    long runs = -1;
    unsigned seed = 1;
    std::string dictionary;
    std::string prefix;
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (option(argv[i], "-max_total_time=", value))
            seconds = std::stol(value);
        else if (option(argv[i], "-runs=", value))
            runs = std::stol(value);
        else if (option(argv[i], "-seed=", value))
            seed = unsigned(std::stoul(value));
        else if (option(argv[i], "-dict=", value))
            dictionary = value;
        else if (option(argv[i], "-artifact_prefix=", value))
            prefix = value;
        else if (argv[i][0] == '-')
            std::fprintf(stderr, "%s: option %s not used here\n", argv[0], argv[i]);
        else if (std::filesystem::is_directory(argv[i]))
            folders.emplace_back(argv[i]);
        else
            files.emplace_back(argv[i]);
    }
    g_crashPath = prefix + "crash-input";
    // The sanitizers report faults of memory and arithmetic, and call this at the end; a trap
    // and an abort are the driver's to catch, on a stack of their own in case the stack ran out.
    __sanitizer_set_death_callback(writeCurrent);
    static std::vector<char> altStack(1 << 16);
    stack_t stack{};
    stack.ss_sp = altStack.data();
    stack.ss_size = altStack.size();
    sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = onSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int s : {SIGILL, SIGABRT})
        sigaction(s, &action, nullptr);

    // Given files alone: run them once, as libFuzzer does.
    for (const auto& file : files)
        run(readFile(file));
    if (folders.empty()) {
        std::printf("%zu inputs: no failure\n", files.size());
        return 0;
    }

    std::vector<Bytes> corpus;
    for (const auto& folder : folders) {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths)
            corpus.push_back(readFile(path));
    }
    if (corpus.empty())
        corpus.emplace_back();
    for (const Bytes& input : corpus)
        run(input);

    Mutator mutator(seed, corpus, dictionary.empty() ? std::vector<Bytes>{} : readDictionary(dictionary));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long done = 0;
    // Whichever bound is given ends the run, the first one reached when both are.
    const auto more = [&] {
        if (runs >= 0 && done >= runs)
            return false;
        return seconds > 0 ? std::chrono::steady_clock::now() < end : runs >= 0;
    };
    while (more()) {
        run(mutator.next());
        ++done;
    }
    std::printf("%zu seeds and %ld mutations, seed %u: no failure\n", corpus.size(), done, seed);
    return 0;
}
