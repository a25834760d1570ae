// Writes the seed corpus of every target: real pages, frames, settings, logs and arguments,
// taken from the sample generator and the protocol constructors. The seeds in fuzz/corpus are
// its output: `fuzz_seed_corpus fuzz/corpus` writes them again.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/faulty_devices.h"
#include "model/bytes.h"
#include "model/cp1251.h"
#include "model/operation_log.h"
#include "model/recorder_image.h"
#include "protocol/clock_record.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"
#include "tools/sample/sample_generator.h"

namespace {

using namespace kovl;
using Bytes = std::vector<std::uint8_t>;

// Keeps one file per seed at root/target/name. Failures are not reported one by one: they collect
// in ok_, which main reads once after the last seed, so a file that cannot be written does not
// stop the others.
class SeedWriter {
  public:
    explicit SeedWriter(std::filesystem::path root) : root_(std::move(root)) {}

    // Builds the path, makes the target's folder when it is absent and replaces a file of the same
    // name. Two seeds of one target must therefore have different names, or the later one
    // overwrites the earlier.
    void Write(std::string_view target, std::string_view name, const Bytes& bytes) {
        const auto folder = root_ / target;
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        // The stream takes char, so the bytes are viewed as such. Binary mode keeps 0x0A and 0x0D
        // as they are on every platform, which the frames and pages need.
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The flag is sticky: once false it stays false. A file that failed to open counts too,
        // because a stream that did not open is not good().
        ok_ = ok_ && out.good();
    }
    bool ok() const { return ok_; }

  private:
    std::filesystem::path root_;
    bool ok_ = true;
};

// Concatenates the parts in order, with nothing between them. The parts are views, so a temporary
// such as One(0) is fine as an argument: it lives until the call's full expression ends, and the
// result is a copy of its own.
Bytes Join(std::initializer_list<ConstBytes> parts) {
    Bytes out;
    for (const ConstBytes part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The braces matter: Bytes{byte} is one element of that value, while Bytes(byte) would be that
// many zeros.
Bytes One(std::uint8_t byte) {
    return Bytes{byte};
}

// Selector codec + 11 * variant, as fuzz_pages reads it.
void PageSeeds(SeedWriter& out, const RecorderImage& sample) {
    struct Seed {
        const char* name;
        std::uint8_t codec;
        std::uint8_t variant;
        std::size_t page;
    };
    // Must equal the number of codecs, 0 to 10 in the table below. It is the stride of the
    // selector, so another value would send each seed with a variant to a different codec.
    constexpr std::uint8_t kCodecs = 11;
    const Seed seeds[] = {
        {"normalisation", 0, 0, kNormalisationPage},
        {"mode1", 1, 1, kFirstModePage},
        {"mode2", 1, 2, kFirstModePage + 1},
        {"options", 2, 0, kOptionsPage},
        {"identification", 3, 0, kIdentificationPage},
        {"service", 4, 0, kServicePage},
        {"statistics", 5, 0, kStatisticsPage},
        {"statistics_cycles", 5, 1, kStatisticsPage},
        {"load_crane", 6, 0, kFirstLoadSpectrumPage},
        {"load_winch1", 6, 1, kFirstLoadSpectrumPage + 1},
        {"time_mechanism1", 7, 0, kFirstTimeSpectrumPage},
        {"time_winch1", 8, 0, kFirstTimeSpectrumPage + 4},
        {"stops", 9, 0, kStopRingPage},
        {"cycles", 9, 1, kCycleRingPage + 7},
        {"info_text", 10, 0, kInfoTextPage},
    };
    for (const Seed& seed : seeds) {
        // For example "mode2" is codec 1, variant 2: 1 + 11 * 2 = 23, and back again 23 % 11 = 1
        // and 23 / 11 = 2. The sum has to stay within a byte.
        const auto selector = static_cast<std::uint8_t>(seed.codec + kCodecs * seed.variant);
        out.Write("fuzz_pages", seed.name, Join({One(selector), sample.page(seed.page)}));
    }
}

// Selector, flags (bit 0: the harness writes the CRC), frame.
void FrameSeeds(SeedWriter& out, const RecorderImage& sample) {
    // Bit 0 is clear, so each frame below is used with the CRC its constructor gave it.
    const Bytes keep = One(0);
    out.Write("fuzz_frames", "request_header",
              Join({One(0), keep, ReadWholeImagePageRequest(kStatisticsPage)}));
    out.Write("fuzz_frames", "simulated_sensors",
              Join({One(1), keep, SimulatedSensorsRequest({100, 2000, 30000, 65535})}));
    out.Write("fuzz_frames", "page_reply", Join({One(2), keep, PageReply(sample.page(6))}));
    // Fields not set here keep the defaults of StatusRecord. The loads run from a negative value
    // to 10000, so that the signed side is covered as well.
    StatusRecord status;
    status.bits[kStatusErrors1] = 0x04;
    status.currentMode = 1;
    status.adc = {512, 1024, 2048, 4095};
    status.indicator1 = 1250;
    status.errorNumber = 7;
    status.sensorLoad = {-150, 0, 9999, 10000};
    out.Write("fuzz_frames", "status_reply",
              Join({One(3), keep, StatusReply(EncodeStatusRecord(status))}));
    // The 4 is the weekday, counted from Sunday as 1: 17 May 2023 is a Wednesday.
    out.Write("fuzz_frames", "clock_reply",
              Join({One(4), keep, ClockReply(EncodeClockRecord({2023, 5, 17, 10, 30, 15}, 4))}));
    // The name is converted first because CP1251 has one byte a letter: it takes 11 bytes here and
    // would take 19 in UTF-8.
    out.Write("fuzz_frames", "data_block",
              Join({One(5), keep, One(200), sample.page(kOptionsPage).first(199),
                    TextBytes(Utf8ToCp1251("Петров П.П."))}));
    out.Write("fuzz_frames", "commands", Join({One(6), keep, Bytes{8, 0, 2, 1, 0x05}}));
}

// Choice (bit 7: write a value), length-prefixed value to write, then the file.
void IniSeeds(SeedWriter& out) {
    // The file is stored in CP1251 with CRLF line ends. The conversion has to cover the whole
    // text, as the section names and the values share one encoding.
    const std::string file = Utf8ToCp1251("[Main]\r\n"
                                          "Naladchik=1\r\n"
                                          "ServiceCode=5f4dcc3b5aa765d61d8327deb882cf99\r\n"
                                          "\r\n"
                                          "[Naladchik]\r\n"
                                          "FIO=Иванов Иван Иванович\r\n"
                                          "MestoR=ООО «Кран-Сервис»\r\n"
                                          "Nomer=123-45\r\n"
                                          "Srok=01.01.2030\r\n");
    // Stays in UTF-8, unlike the file. Its size() counts bytes, not letters: 9 Cyrillic letters of
    // two bytes and 3 ASCII characters give 21. The prefix is one byte, so a value may have at
    // most 255.
    const std::string value = "Сидоров С.С.";
    // 0x83 is bit 7, which asks for a write, plus choice 3. The length byte tells where the value
    // ends and the file begins, so the two must change together.
    out.Write("fuzz_ini", "settings",
              Join({One(0x83), One(static_cast<std::uint8_t>(value.size())), TextBytes(value),
                    TextBytes(file)}));
    // Gathers the awkward cases of the format: a key ahead of any section, spaces inside the
    // brackets and around the equals sign, a key repeated in another case, a header without its
    // closing bracket, a line without a key, an empty value and bare LF line ends.
    const std::string odd = Utf8ToCp1251("; comment\n"
                                         "orphan=before any section\n"
                                         "[ naladchik ]\n"
                                         "fio = first\n"
                                         "FIO=second\n"
                                         "[Main\n"
                                         "=no key\n"
                                         "[main]\n"
                                         "Naladchik=\n");
    // 0x81 asks for a write with choice 1, and the value is a single space, a value that trimming
    // would empty.
    out.Write("fuzz_ini", "odd", Join({One(0x81), One(1), TextBytes(" "), TextBytes(odd)}));
    // Bit 7 is clear, so nothing is written. The zero length still has to be there, or the first
    // byte of the file would be taken for it.
    out.Write("fuzz_ini", "odd_read_only", Join({One(2), One(0), TextBytes(odd)}));
}

// Current base, previous base, flags, length of the current's edits, edits, previous's edits.
void CombinationSeeds(SeedWriter& out) {
    // Flags of the third byte, combined by OR: kSame | kDayEarlier | kCopy is 1 + 4 + 16 = 21.
    constexpr std::uint8_t kSame = 1, kDayEarlier = 4, kStamp = 8, kCopy = 16;
    out.Write("fuzz_combination", "copy_a_day_earlier",
              Bytes{0, 0, kSame | kDayEarlier | kCopy, 0});
    // The fourth byte is the length of the current image's edits. At 0, whatever follows it
    // belongs to the previous image.
    out.Write("fuzz_combination", "same_sample", Bytes{1, 1, kSame | kDayEarlier, 0});
    out.Write("fuzz_combination", "other_seeds", Bytes{2, 3, kSame | kDayEarlier | kStamp, 0});
    out.Write("fuzz_combination", "refused", Bytes{4, 4, 0, 0});
    // The previous statistics header patched: 4 bytes at page 8 offset 0.
    out.Write("fuzz_combination", "patched_header",
              Bytes{0, 0, kSame | kDayEarlier | kCopy, 0, 0, 8, 0, 0, 0, 3, 1, 2, 3, 4});
    // Full samples of two seeds, two cycle slots of the current marked as erased.
    out.Write("fuzz_combination", "full_erased",
              Bytes{3, 4, kSame | kDayEarlier, 8, 1, kCycleRingPage, 0, 0, 0, 44, 0, 0xFE});
}

// Pointer (page, offset), extra stamp, log.
void OperationLogSeeds(SeedWriter& out, const RecorderImage& sample) {
    const ConstBytes log = OperationLog(sample);
    // Skips to the first operation marker, so the part begins at a record and not in the middle of
    // one. Without a marker the scan stops at log.size() and the part is empty.
    std::size_t first = 0;
    while (first < log.size() && log[first] != kOperationMarker)
        ++first;
    // The smaller of the two lengths keeps subspan inside the log: with the marker 100 bytes
    // before the end, the part is 100 bytes and not 600.
    const ConstBytes part = log.subspan(first, std::min<std::size_t>(600, log.size() - first));
    // Offset 1 steps over the marker byte to the 7-byte numbered stamp behind it, so the part must
    // hold at least 8 bytes. The stamp given to the harness is then one that occurs in the log
    // itself.
    const NumberedTimestamp stamp = ReadNumberedTimestamp(part, 1);
    // Read low byte first, 0x2C 0x01 is offset 300, the middle of a part of 600 bytes.
    out.Write("fuzz_operation_log", "sample_part", Join({Bytes{0, 0, 0x2C, 0x01}, stamp, part}));

    // Three operations in a 64-byte ring, the last one wrapping past the end.
    Bytes ring(64, 0);
    // The arguments run from day to minute, but the stamp is stored from the minute up: 30, 10,
    // 17, 5, 23.
    const Timestamp when = MakeTimestamp(17, 5, 2023, 10, 30);
    WriteOperationHeader(ring, 0, MakeNumberedTimestamp(1, when));
    WriteOperationHeader(ring, 19, MakeNumberedTimestamp(2, when));
    WriteOperationHeader(ring, 50, MakeNumberedTimestamp(3, when));
    // The extra stamp repeats that of the third operation, the one with the highest sequence
    // number in the ring.
    out.Write("fuzz_operation_log", "wrapping_ring",
              Join({Bytes{0, 0, 40, 0}, MakeNumberedTimestamp(3, when), ring}));
    // Erased memory reads as 0xFF: 7 bytes for the stamp, the size of a numbered timestamp, and a
    // log of 40 bytes without any operation.
    out.Write("fuzz_operation_log", "erased",
              Join({Bytes{0, 0, 0, 0}, Bytes(7, 0xFF), Bytes(40, 0xFF)}));
}

// Selector, then the argument (format choice first for the dates).
void ArgumentSeeds(SeedWriter& out) {
    // Puts the selector first, then the choice bytes, then the text with no length, which
    // therefore runs to the end of the file. An empty head, as for the row limits, puts the text
    // right after the selector.
    const auto text = [](std::uint8_t selector, Bytes head, std::string_view body) {
        Bytes bytes{selector};
        bytes.insert(bytes.end(), head.begin(), head.end());
        const ConstBytes tail = TextBytes(body);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    out.Write("fuzz_arguments", "short_date", text(0, {0}, "17.05.2023"));
    out.Write("fuzz_arguments", "short_date_iso", text(0, {3}, " 2023-05-17 "));
    out.Write("fuzz_arguments", "short_date_own_format", text(0, {6, 10}, "yyyy/d/MM2023/7/05"));
    out.Write("fuzz_arguments", "moment", text(1, {0}, "01.01.2022 10:00"));
    // 29 February exists in 2024, so this two-digit year gives a real date on the edge of the
    // calendar.
    out.Write("fuzz_arguments", "moment_seconds", text(1, {5}, "29.02.24 23:59:59"));
    out.Write("fuzz_arguments", "row_limit", text(2, {}, " +25\t"));
    // One more than 2147483647, the largest signed 32-bit value. The normalisation seed below
    // likewise uses -32768, the smallest signed 16-bit one.
    out.Write("fuzz_arguments", "row_limit_beyond", text(2, {}, "2147483648"));
    out.Write("fuzz_arguments", "normalisation", text(3, {}, " -32768 "));
    std::string codePage;
    // The counter is an int on purpose: an 8-bit one would wrap from 0xFF to 0 and the loop would
    // not end. It yields the 128 codes from 0x80 to 0xFF.
    for (int b = 0x80; b <= 0xFF; ++b)
        codePage += static_cast<char>(b);
    out.Write("fuzz_arguments", "cp1251_upper_half", text(4, {}, codePage));
    out.Write("fuzz_arguments", "utf8", text(4, {}, "Протокол № 1\u202F000\xC3"));
}

// Sample choice, flags, row of the viewer, edits.
void ImageSeeds(SeedWriter& out) {
    out.Write("fuzz_image", "sample", Bytes{0, 0, 0});
    // Sample choice 3 is the first of the full samples, as choices 0 to 2 are seeds 1 to 3.
    out.Write("fuzz_image", "full_combined", Bytes{3, 2, 7});
    out.Write("fuzz_image", "from_start", Bytes{3, 1, 200});
    // Markup in the recorder number, the crane owner and the info text.
    Bytes markup{0, 0, 0};
    for (const std::size_t offset :
         {PageOffset(kIdentificationPage) + 32, PageOffset(kIdentificationPage) + 281,
          PageOffset(kInfoTextPage)}) {
        // The patch operation wants page and offset apart, so the absolute offset is divided
        // again.
        const std::size_t page = offset / kPageSize;
        const std::size_t at = offset % kPageSize;
        // Operation 0, page and offset as two bytes each, low byte first, then the length less
        // one. Offset 281 becomes 0x19, 0x01. The high byte of the page is a fixed 0, so this
        // holds for pages below 256.
        const Bytes patch{0,
                          static_cast<std::uint8_t>(page),
                          0,
                          static_cast<std::uint8_t>(at),
                          static_cast<std::uint8_t>(at >> 8),
                          8}; // 1 + 8 bytes

        markup.insert(markup.end(), patch.begin(), patch.end());
        // The text must be exactly 9 bytes, to match the 8 above. With another length, the bytes
        // of the next operation would be read from the wrong place.
        const ConstBytes text = TextBytes("<kovl>&\"x");
        markup.insert(markup.end(), text.begin(), text.end());
    }
    out.Write("fuzz_image", "markup_in_texts", markup);
    // Pointer of the cycle ring moved, then an operation header for cycle slot 5.
    out.Write("fuzz_image", "edited",
              Bytes{1, 0, 1, 2, 1, 0x30, 0x00, 0x10, 0x00, 3, 0, 5, 0, 0x10, 0x27, 0});
}

// The operations of fuzz_simulator: a flags byte, then operation + 11 * (client - 1) and the
// operation's fields.
class SimulatorOps {
  public:
    // The order is the numbering the harness reads, from 0 to 10. kOperationCount has to stay
    // last, because its value, 11, is also the stride between clients.
    enum Operation : std::uint8_t {
        kRaw,
        kRequest,
        kClose,
        kMonotonicStep,
        kDateTime,
        kSensorTick,
        kModelTick,
        kSwitch,
        kMode,
        kTrackBar,
        kPtk,
        kOperationCount
    };
    // Request flags.
    static constexpr std::uint8_t kAsDataBlock = 1, kSplit = 2, kSensorsCrc = 4;

    explicit SimulatorOps(std::uint8_t flags) : bytes_{flags} {}

    // Appends one operation and returns the builder for chaining. Clients count from 1: kClose for
    // client 2 is 2 + 11 * 1 = 13.
    SimulatorOps& Op(Operation operation, std::initializer_list<std::uint8_t> fields = {},
                     int client = 1) {
        bytes_.push_back(static_cast<std::uint8_t>(operation + kOperationCount * (client - 1)));
        bytes_.insert(bytes_.end(), fields.begin(), fields.end());
        return *this;
    }
    // Sends an event as it is, behind a 16-bit length with the low byte first: 300 bytes are
    // announced as 0x2C, 0x01. An event must be shorter than 65536 bytes, or the length no longer
    // matches what follows.
    SimulatorOps& Raw(ConstBytes event, int client = 1) {
        Op(kRaw, {Low(event.size()), High(event.size())}, client);
        bytes_.insert(bytes_.end(), event.begin(), event.end());
        return *this;
    }
    // Writes nine field bytes and then the payload, whose length is the last of the fields. The
    // length parameter is a field of the request and is independent of the payload's size.
    SimulatorOps& Request(std::uint8_t function, std::uint16_t page, std::uint8_t subCode,
                          std::uint16_t length, std::uint8_t flags = 0, ConstBytes payload = {},
                          int client = 1) {
        Op(kRequest,
           {function, Low(page), High(page), subCode, Low(length), High(length), flags,
            Low(payload.size()), High(payload.size())},
           client);
        bytes_.insert(bytes_.end(), payload.begin(), payload.end());
        return *this;
    }
    // Returns a reference into the builder. The seeds below use it inside the expression that
    // creates the builder, which is what keeps it valid.
    const Bytes& bytes() const { return bytes_; }

  private:
    static std::uint8_t Low(std::size_t value) { return static_cast<std::uint8_t>(value); }
    static std::uint8_t High(std::size_t value) { return static_cast<std::uint8_t>(value >> 8); }

    Bytes bytes_;
};

void SimulatorSeeds(SeedWriter& out, const RecorderImage& sample) {
    using Ops = SimulatorOps;
    // What KOVL_WIFI does to read the recorder, with a page beyond the image among them.
    out.Write("fuzz_simulator", "read_image",
              Ops(0)
                  .Raw(ReadinessRequest())
                  .Request(kFunctionRead, 0, 0, 529)
                  .Request(kFunctionRead, 745, 0, 529)
                  .Request(kFunctionRead, 746, 0, 529)
                  .Raw(ReadClockRequest())
                  .Raw(StatusRequestMonitoring())
                  .Raw(StatusRequestService())
                  .bytes());
    // Neighbouring bytes differ by 13 modulo 256, and since 13 is odd the values repeat only after
    // 256 bytes: 5, 18, 31 and so on. Data shifted by a few bytes thus differs from the original.
    Bytes pattern(kPageSize);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(i * 13 + 5);
    // The write and the read name the same page, 200, so the read comes after data for it was
    // sent.
    out.Write("fuzz_simulator", "write_two_events",
              Ops(1)
                  .Request(kFunctionWrite, 200, 0, 529, Ops::kAsDataBlock | Ops::kSplit, pattern)
                  .Request(kFunctionRead, 200, 0, 529)
                  .bytes());
    // The normalisation block with a name, its data split over two events of another kind.
    Bytes page0(sample.page(kNormalisationPage).begin(), sample.page(kNormalisationPage).end());
    page0[8] = 0x10;
    // The page is lengthened to the size that includes the name, and the added bytes are all 'N'.
    // This has to precede BuildDataBlock, which is given the page and the name as one.
    page0.resize(kPageWithNameSize, 'N');
    const Bytes block = BuildDataBlock(page0);
    // The write request comes first and its data after it, in pieces of 300 bytes and the rest,
    // which together are the whole block. The ticks follow the complete write.
    out.Write("fuzz_simulator", "normalisation_split",
              Ops(3)
                  .Raw(WriteNormalisationRequest())
                  .Raw(ConstBytes(block).first(300))
                  .Raw(ConstBytes(block).subspan(300))
                  .Op(Ops::kSensorTick)
                  .Op(Ops::kModelTick)
                  .bytes());
    // The order tells a story: the switch and the track bar are set and a sensor tick passes
    // before the zero and nominal points are taken. The status is asked for before service mode is
    // left.
    out.Write("fuzz_simulator", "service_mode",
              Ops(4)
                  .Op(Ops::kSwitch, {1})
                  .Op(Ops::kTrackBar, {1, 0x20, 0x1F})
                  .Op(Ops::kSensorTick)
                  .Raw(ServiceModeCommand(1, ServiceAction::TakeZeroPoint, 0x0F))
                  .Raw(ServiceModeCommand(1, ServiceAction::TakeNominalPoint, 0x0F))
                  .Op(Ops::kModelTick)
                  .Raw(StatusRequestService())
                  .Raw(LeaveServiceModeCommand())
                  .bytes());
    // Four 16-bit values, low byte first, and a last byte of 0: 10000, 20000, 30000 and 8000. The
    // flag kSensorsCrc goes with them in the request.
    const Bytes sensors = {0x10, 0x27, 0x20, 0x4E, 0x30, 0x75, 0x40, 0x1F, 0};
    out.Write("fuzz_simulator", "simulated_sensors",
              Ops(1)
                  .Request(kFunctionSimulatedSensors, 0, kSimulatedSensorsSubCode, 0,
                           Ops::kSensorsCrc, sensors)
                  .Op(Ops::kPtk, {1, 0x00})
                  .Op(Ops::kSensorTick)
                  .Op(Ops::kModelTick)
                  .Raw(StatusRequestMonitoring())
                  .bytes());
    const auto clock = EncodeClockWrite({2031, 12, 31, 23, 59, 58}, 4, "Иванов");
    // The clock is read twice: after a step of 0x03E9 = 1001, and after a date-time that cannot
    // exist, 30 February with 25 hours, 61 minutes and 61 seconds.
    out.Write("fuzz_simulator", "clock_write",
              Ops(0)
                  .Request(kFunctionWrite, 0, 4, 40, Ops::kAsDataBlock, clock)
                  .Op(Ops::kMonotonicStep, {0xE9, 0x03})
                  .Raw(ReadClockRequest())
                  .Op(Ops::kDateTime, {24, 2, 30, 25, 61, 61})
                  .Raw(ReadinessRequest())
                  .Raw(ReadClockRequest())
                  .bytes());
    // A write left waiting by one client while the others talk, close and the deadline passes.
    const Bytes junk(600, 0x44);
    // The steps are 0x07D1 = 2001 and then 1, with a partial block of 100 bytes from client 1
    // between them. Client 3 closes right after its own write request, so that request gets no
    // data.
    out.Write("fuzz_simulator", "pending_across_clients",
              Ops(0)
                  .Raw(WritePageRequest(300), 1)
                  .Request(kFunctionRead, 300, 0, 529, 0, {}, 2)
                  .Raw(junk, 2)
                  .Op(Ops::kClose, {}, 2)
                  .Op(Ops::kMonotonicStep, {0xD1, 0x07})
                  .Raw(ConstBytes(pattern).first(100), 1)
                  .Op(Ops::kMonotonicStep, {0x01, 0x00})
                  .Raw(junk, 1)
                  .Raw(WritePageRequest(301), 3)
                  .Op(Ops::kClose, {}, 3)
                  .Raw(pattern, 1)
                  .bytes());
    const RequestHeader read5 = ReadWholeImagePageRequest(5);
    Bytes longEvent(read5.begin(), read5.end());
    // One event of four pages' length that starts with a well-formed read request and goes on with
    // filler, so the request is not alone in its event.
    longEvent.resize(kPageSize * 4, 0x55);
    out.Write("fuzz_simulator", "junk_and_keep_alive",
              Ops(1)
                  .Raw(KeepAliveRequest())
                  .Raw(longEvent)
                  .Raw(Bytes(3000, 0x0B))
                  .Op(Ops::kMode, {0xFE})
                  .Op(Ops::kSwitch, {0})
                  .Raw(StatusRequestMonitoring())
                  .bytes());
}

// One fault of a scripted device, as FaultScript reads it.
Bytes F(kovl::fuzz::FaultKind kind, std::uint16_t value = 0, std::uint8_t extra = 0) {
    // Four bytes a fault: kind, value with the low byte first, extra. A Late of 650 has the value
    // bytes 0x8A, 0x02.
    return Bytes{static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(value & 0xFF),
                 static_cast<std::uint8_t>(value >> 8), extra};
}

// The faults follow the head without a count or separators, so each must keep its four bytes.
// Their position alone decides which request they meet.
Bytes Script(std::initializer_list<std::uint8_t> head, std::initializer_list<Bytes> faults) {
    Bytes out(head);
    for (const Bytes& fault : faults)
        out.insert(out.end(), fault.begin(), fault.end());
    return out;
}

// The client runs: the options, then the faults of the device, request by request.
void RunSeeds(SeedWriter& out) {
    using kovl::fuzz::FaultKind;
    const Bytes proper = F(FaultKind::Proper);
    // ProperRun v: (v + 1) * 8 requests answered properly.
    const Bytes skip48 = F(FaultKind::ProperRun, 5), skip200 = F(FaultKind::ProperRun, 24),
                skip512 = F(FaultKind::ProperRun, 63), skip232 = F(FaultKind::ProperRun, 28);
    const Bytes stray30 = F(FaultKind::StrayAfter, 0xA5, 30),
                surplus = F(FaultKind::StrayAfter, 0x5A, 0);

    out.Write("fuzz_serial_read", "clean", Bytes{5});
    // 48 + 1 + 1 requests cover pages 0 to 49, so the stray bytes come with the reply for page 50.
    out.Write("fuzz_serial_read", "stray_after_page_50",
              Script({5}, {skip48, proper, proper, stray30}));
    // 512 + 232 + 1 = 745 proper replies cover pages 0 to 744, and the fault meets page 745, the
    // last one.
    out.Write("fuzz_serial_read", "stray_after_the_last_page",
              Script({5}, {skip512, skip232, proper, F(FaultKind::StrayAfter, 0xA5, 10)}));
    out.Write("fuzz_serial_read", "surplus_every_time",
              Script({5}, {proper, proper, proper, surplus, surplus, surplus, surplus}));
    out.Write("fuzz_serial_read", "late_within", Script({5}, {F(FaultKind::Late, 300)}));
    out.Write("fuzz_serial_read", "late_beyond",
              Script({5}, {proper, proper, F(FaultKind::Late, 650)}));
    out.Write("fuzz_serial_read", "cut", Script({5}, {proper, F(FaultKind::Cut, 300)}));
    out.Write("fuzz_serial_read", "closed", Script({5}, {skip200, F(FaultKind::Close, 100)}));

    // Options: two repeats a page. The first fault is the readiness's.
    out.Write("fuzz_wifi_read", "clean", Bytes{2, 9});
    out.Write("fuzz_wifi_read", "garbled_then_good",
              Script({2, 9}, {proper, F(FaultKind::Garble, 17, 0x40)}));
    // The readiness takes the first fault here, so the same run of 48 and one more end at page 48.
    // The stray bytes follow page 49 and lie ahead of page 50.
    out.Write("fuzz_wifi_read", "stray_ahead_of_page_50",
              Script({2, 9}, {proper, skip48, proper, stray30}));
    // Two repeats allow three tries of a page, hence three surplus faults in a row after the
    // readiness and page 0.
    out.Write("fuzz_wifi_read", "surplus_every_time",
              Script({2, 9}, {proper, proper, surplus, surplus, surplus}));
    out.Write("fuzz_wifi_read", "late_beyond_the_time_out",
              Script({3, 9}, {proper, proper, F(FaultKind::Silent), F(FaultKind::Late, 700)}));
    // One repeat gives the first page two tries, and both are cut.
    out.Write("fuzz_wifi_read", "cut_twice",
              Script({1, 9}, {proper, F(FaultKind::Cut, 400), F(FaultKind::Cut, 10)}));
    out.Write("fuzz_wifi_read", "not_ready", Script({2, 9}, {F(FaultKind::Garble, 1, 1)}));
    // No repeats are allowed. The 200 proper replies cover pages 0 to 199, so the link closes
    // during page 200.
    out.Write("fuzz_wifi_read", "closed",
              Script({0, 9}, {proper, skip200, F(FaultKind::Close, 30)}));
    // Head 2, 9 and then four zeros, which are one whole fault of kind 0 and go to the readiness.
    // The ten strays after it meet the page requests.
    Bytes strays{2, 9, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        const Bytes stray = F(FaultKind::StrayAfter, static_cast<std::uint16_t>(i), 40);
        strays.insert(strays.end(), stray.begin(), stray.end());
    }
    out.Write("fuzz_wifi_read", "strays_beyond_the_budget", strays);

    // Page selector (0..8: pages 0-6, 22, 23), seed, the write's fault, the read-back's.
    out.Write("fuzz_block_write", "clean_mode", Bytes{1, 3});
    out.Write("fuzz_block_write", "stored_wrongly_in_the_devices_own",
              Script({0, 3}, {F(FaultKind::StoreWrongly, 66, 1)}));
    out.Write("fuzz_block_write", "stored_wrongly",
              Script({2, 3}, {F(FaultKind::StoreWrongly, 100, 0x10)}));
    // The first fault goes to the write and the second to the read-back, so the proper one here is
    // a placeholder that moves the surplus to the read-back.
    out.Write("fuzz_block_write", "stray_ahead_of_the_read_back",
              Script({5, 3}, {proper, surplus}));
    out.Write("fuzz_block_write", "garbled_acknowledgement",
              Script({6, 3}, {F(FaultKind::Garble, 1, 1)}));
    out.Write("fuzz_block_write", "late_acknowledgement",
              Script({7, 3}, {F(FaultKind::Late, 500)}));
    out.Write("fuzz_block_write", "read_back_cut",
              Script({8, 3}, {proper, F(FaultKind::Cut, 200)}));
}

} // namespace

// Exit codes: 2 for a wrong call, 1 when a seed could not be written, 0 when all were.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus FOLDER\n");
        return 2;
    }
    SeedWriter out(argv[1]);
    // The sample is owned here and passed by reference, so it outlives the views of its pages that
    // the seed functions take.
    const auto sample = NewSampleImage({1, false});
    PageSeeds(out, *sample);
    FrameSeeds(out, *sample);
    IniSeeds(out);
    CombinationSeeds(out);
    OperationLogSeeds(out, *sample);
    ArgumentSeeds(out);
    ImageSeeds(out);
    SimulatorSeeds(out, *sample);

    RunSeeds(out);
    if (!out.ok()) {
        std::fprintf(stderr, "fuzz_seed_corpus: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
