// Writes the display board's alert: a short two-tone beep as 16-bit mono PCM in a WAV file.
// Run at build time, so the program carries a sound of our own making.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Low byte first, as WAV requires, whatever the byte order of the building machine: 0x1234 becomes
// 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// The terminating zero is not written, since chunk names in the file are exactly four characters.
void PutText(std::vector<std::uint8_t>& out, const char* text) {
    for (const char* c = text; *c; ++c)
        out.push_back(static_cast<std::uint8_t>(*c));
}

// 80 ms at 1400 Hz, 40 ms of silence, 80 ms at 1800 Hz; short fades keep it from clicking.
std::vector<std::int16_t> Samples() {
    std::vector<std::int16_t> samples;
    auto tone = [&](double frequency, double seconds) {
        const auto count = static_cast<std::size_t>(seconds * kRate);
        // A fade lasts 110 samples, about 5 ms.
        const std::size_t fade = kRate / 200;
        for (std::size_t i = 0; i < count; ++i) {
            const auto at = static_cast<double>(i);
            const auto fadeLength = static_cast<double>(fade);
            double envelope = 1.0;
            // The gain climbs from 0 at the first sample through 0.5 at sample 55, and falls to
            // 1/110 at the last one.
            if (i < fade)
                envelope = at / fadeLength;
            else if (count - i < fade)
                envelope = static_cast<double>(count - i) / fadeLength;
            // The factor 0.6 limits the peak to about 19660, well inside the 16-bit range.
            const double value = std::sin(2 * kPi * frequency * at / kRate) * envelope * 0.6;
            samples.push_back(static_cast<std::int16_t>(value * 32767));
        }
    };
    tone(1400, 0.08);
    // Multiplying before dividing keeps the integer result exact: 882 zero samples.
    samples.insert(samples.end(), kRate * 40 / 1000, 0);
    tone(1800, 0.08);
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.wav\n", argv[0]);
        return 2;
    }
    const std::vector<std::int16_t> samples = Samples();
    // Two bytes per sample: 1764 + 882 + 1764 samples make 8820 bytes.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    PutText(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    Put32(out, 36 + dataSize);
    PutText(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kRate);
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
    // change together with the sample format.
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, dataSize);
    for (const std::int16_t sample : samples)
        Put16(out, static_cast<std::uint16_t>(sample));

    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file)
        return 1;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // The file is closed first, so that happens after a short write too, and an error that only
    // shows when buffers are flushed also ends in exit code 1.
    return std::fclose(file) == 0 && written ? 0 : 1;
}
