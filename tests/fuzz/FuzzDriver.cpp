// Runs a fuzz target without libFuzzer: a bounded number of random inputs and mutations of
// well-formed replies, from a fixed seed so that a failure can be repeated.
//   FuzzDriver [iterations] [seed]

#include "link/FrameCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

// The driver ignores the return value: a target reports a failure by ending the process, so
// reaching the last line of main means that no input failed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// Command, mask, model, then a reply frame with a correct CRC.
Bytes seed(uint8_t command, uint8_t mask, uint8_t model, const Bytes& payload)
{
    // The fourth byte is LEN, which counts the payload and the two CRC bytes: a payload of 1 byte
    // gives 3. It is a single byte, so a payload may have at most 253.
    Bytes frame = {0xE0, 0xE1, 0xE2, static_cast<uint8_t>(payload.size() + 2)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    quint8 crc[2];
    // The CRC starts at LEN, after the three header bytes, hence the payload size plus 1.
    FrameCodec::Crc16(frame.data() + 3, static_cast<int>(payload.size() + 1), crc);
    frame.push_back(crc[0]);
    frame.push_back(crc[1]);
    Bytes input = {command, mask, model};
    input.insert(input.end(), frame.begin(), frame.end());
    return input;
}

Bytes text(const char* s)
{
    Bytes b;
    while (*s)
        b.push_back(static_cast<uint8_t>(*s++));
    // The ending zero is kept, as it separates one text from the next in the payload: "22" takes
    // three bytes.
    b.push_back(0);
    return b;
}

std::vector<Bytes> seeds()
{
    Bytes masked = {0x03, 0x00, 0x00, 0x01, 0x00};
    for (const char* t : {"Ketel\t", "21.5\xf8", "22", "AI:00:01", "DI:01:02", "L", "R"}) {
        const Bytes b = text(t);
        masked.insert(masked.end(), b.begin(), b.end());
    }
    Bytes trend(68, 0);
    trend[0] = 1;
    Bytes alarmA(64, 0);
    alarmA[0] = 0x02;
    alarmA[12] = '0';
    alarmA[13] = '3';
    alarmA[55] = 1;
    Bytes alarmB(52, 'x');
    alarmB[0] = 0x02;
    return {seed(2, 0xFF, 0, masked),  seed(31, 0xFE, 1, masked), seed(13, 0, 0, trend),
            seed(24, 5, 0, alarmA),    seed(24, 5, 4, alarmB),    seed(24, 5, 0, {0x15}),
            seed(12, 0, 1, text("T \xf8")), seed(27, 0, 0, text("QM8A-5.00-1")),
            seed(2, 4, 0, {0x00, 0x07}),
            // Request side: fields split by 0x01.
            Bytes{1, 0x3E, 0, 'K', 'L', ':', '0', '0', ':', '0', '1', 1, 'O', 1, 'a', 'a', 'n',
                  1, '1', '2', ',', '5', 1, 'a', 'i', ':', '0', '0', ':', '0', '1'}};
}

// Takes its own copy, so the corpus stays as it was, and applies 1 to 8 steps, each on the result
// of the one before.
Bytes mutate(Bytes input, std::mt19937& random)
{
    std::uniform_int_distribution<int> kind(0, 5);
    const int steps = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < steps; ++i) {
        // Recomputed at each step because the size changes; an empty input gives 0, where only an
        // insert has an effect.
        const size_t at = input.empty() ? 0 : random() % input.size();
        switch (kind(random)) {
        case 0: // flip a bit
            if (!input.empty())
                input[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        case 1: // any byte
            if (!input.empty())
                input[at] = static_cast<uint8_t>(random());
            break;
        case 2: // insert
            input.insert(input.begin() + static_cast<long>(at), static_cast<uint8_t>(random()));
            break;
        case 3: // erase
            if (!input.empty())
                input.erase(input.begin() + static_cast<long>(at));
            break;
        case 4: // cut short
            // The position is below the size, so this drops at least one byte and may leave none.
            input.resize(at);
            break;
        default: // another LEN
            // LEN is at index 6: three bytes of command, mask and model, then three of header. The
            // CRC is not recomputed.
            if (input.size() > 6)
                input[6] = static_cast<uint8_t>(random());
            break;
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    const unsigned long seedValue = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    // The same seed and at least as many iterations reach a failing input again, provided the
    // standard library is the same, as uniform_int_distribution may differ between libraries.
    std::mt19937 random(static_cast<std::mt19937::result_type>(seedValue));
    const std::vector<Bytes> corpus = seeds();
    for (const Bytes& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());
    for (long i = 0; i < iterations; ++i) {
        Bytes input;
        // One input in four is pure noise of 0 to 319 bytes; the other three start from a seed.
        if (i % 4 == 0) {
            input.resize(random() % 320);
            for (uint8_t& b : input)
                b = static_cast<uint8_t>(random());
        } else {
            input = mutate(corpus[random() % corpus.size()], random);
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    // The seeds count too: 20000 iterations print 20010.
    std::printf("%ld inputs, seed %lu: no failure\n", iterations + long(corpus.size()), seedValue);
    return 0;
}
