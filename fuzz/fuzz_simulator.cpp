// The simulated device as its TCP server drives it: three clients send read events (raw bytes,
// or requests whose header CRC the harness writes), close, and the clocks step and the ticks
// run in between. A flags byte first: bit 0 switches the simulation on, bits 1-2 the mode.
// Then operations, each a byte (operation, and which client) and its fields.
//
// What must hold whatever arrives: a page of the image changes only in a read event that
// reported it written and acknowledged it (never in a tick, a close or a switch); every reply
// is one of the protocol's (529-byte page reply, 8-byte clock reply, 64-byte status reply, each
// with its CRC-8, or the acknowledgement AA BB C5), at most one per piece of the receive
// buffer; a page read with nothing pending is answered with exactly that page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "protocol/crc8.h"
#include "protocol/replies.h"
#include "protocol/request_frames.h"
#include "simulator/device_simulator.h"
#include "tools/sample/sample_generator.h"

namespace {

using namespace kovl;
using kovl::fuzz::FuzzInput;
using kovl::fuzz::TakeByte;
using kovl::fuzz::TakeBytes;
using kovl::fuzz::TakeU16;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kClients = 3;
constexpr std::size_t kMaxOperations = 256;
constexpr std::size_t kLongestEvent = 3 * kReceiveBufferSize;
constexpr std::size_t kLongestPayload = kPageWithNameSize + kDataBlockOverhead;

enum class Operation : std::uint8_t {
    RawEvent,
    Request,
    Close,
    MonotonicStep,
    DateTime,
    SensorTick,
    ModelTick,
    Switch,
    Mode,
    TrackBar,
    Ptk,
    Count
};

// Request flags.
constexpr std::uint8_t kAsDataBlock = 1;      // the payload gets its CRC-8 and CR LF
constexpr std::uint8_t kSplit = 2;            // header and payload in two read events
constexpr std::uint8_t kSensorsCrc = 4;       // byte 8 of the payload: CRC-8 of bytes 0..7
constexpr std::uint8_t kPayloadFromImage = 8; // the payload starts with the page it names

struct Bench {
    RecorderImage& image;
    RecorderImage before;
    DeviceSimulator simulator;
    std::int64_t monotonicMs = 1'000'000;
    ClockDateTime dateTime{2024, 3, 15, 14, 27, 9};

    explicit Bench(RecorderImage& served) : image(served), before(served), simulator(served) {}

    WireClock clock() {
        return {monotonicMs, [this] { return dateTime; }};
    }
};

const RecorderImage& Sample() {
    static const std::unique_ptr<RecorderImage> sample = NewSampleImage({1, false});
    return *sample;
}

bool CrcClosed(ConstBytes reply) {
    return Crc8(reply.data(), reply.size() - 1) == reply.back();
}

// One reply of the protocol at the start of `bytes`, of this length.
bool ReplyOfLength(ConstBytes bytes, std::size_t length) {
    if (bytes.size() < length)
        return false;
    const ConstBytes reply = bytes.first(length);
    switch (length) {
    case kAcknowledgementSize:
        return reply[0] == 0xAA && reply[1] == 0xBB && reply[2] == 0xC5;
    case kClockReplySize:
        return CrcClosed(reply) && reply[6] == 0; // the simulator's day of week
    case kStatusReplySize:
    case kPageReplySize:
        return CrcClosed(reply);
    default:
        return false;
    }
}

// The fewest whole replies that make up `replies`, or none when they cannot.
std::size_t RepliesIn(ConstBytes replies) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    constexpr std::size_t kLengths[] = {kAcknowledgementSize, kClockReplySize, kStatusReplySize,
                                        kPageReplySize};
    std::vector<std::size_t> fewest(replies.size() + 1, kNone);
    fewest[0] = 0;
    for (std::size_t at = 0; at < replies.size(); ++at) {
        if (fewest[at] == kNone)
            continue;
        for (const std::size_t length : kLengths)
            if (ReplyOfLength(replies.subspan(at), length))
                fewest[at + length] = std::min(fewest[at + length], fewest[at] + 1);
    }
    return fewest.back();
}

bool HoldsAcknowledgement(ConstBytes replies) {
    const Bytes ack = {0xAA, 0xBB, 0xC5};
    return std::search(replies.begin(), replies.end(), ack.begin(), ack.end()) != replies.end();
}

// Pages that differ from the copy taken before, brought up to date.
struct Changes {
    bool any = false;
    std::size_t first = 0;
    std::size_t last = 0;
};

Changes TakeChanges(Bench& bench) {
    Changes changes;
    for (std::size_t page = 0; page < kPageCount; ++page) {
        const ConstBytes now = bench.image.page(page);
        MutableBytes was = bench.before.page(page);
        if (std::memcmp(now.data(), was.data(), kPageSize) == 0)
            continue;
        if (!changes.any)
            changes.first = page;
        changes.any = true;
        changes.last = page;
        std::copy(now.begin(), now.end(), was.begin());
    }
    return changes;
}

void ReadEvent(Bench& bench, ClientId client, ConstBytes event) {
    const bool quiet = !bench.simulator.HasPendingWrite();
    Bytes replies;
    const WireEffects effects =
        bench.simulator.HandleReadEvent(client, event, bench.clock(), replies);

    const std::size_t pieces = (event.size() + kReceiveBufferSize - 1) / kReceiveBufferSize;
    KOVL_FUZZ_CHECK(RepliesIn(replies) <= pieces);

    const Changes changes = TakeChanges(bench);
    if (changes.any) {
        KOVL_FUZZ_CHECK(effects.imageChanged);
        KOVL_FUZZ_CHECK(effects.firstWrittenPage <= changes.first);
        KOVL_FUZZ_CHECK(changes.last <= effects.lastWrittenPage);
    }
    if (effects.imageChanged) {
        KOVL_FUZZ_CHECK(effects.lastWrittenPage < kPageCount);
        KOVL_FUZZ_CHECK(HoldsAcknowledgement(replies)); // the writer was told
    }

    // A whole-image page read, alone in its event, with no write waiting for data.
    const auto request = ParseRequestHeader(event);
    if (quiet && request && event.size() <= kReceiveBufferSize &&
        request->function == kFunctionRead && request->subCode == kReadPage) {
        if (IsImagePage(request->page)) {
            const auto expected = PageReply(bench.image.page(request->page));
            KOVL_FUZZ_CHECK(
                std::equal(replies.begin(), replies.end(), expected.begin(), expected.end()));
        } else {
            KOVL_FUZZ_CHECK(replies.empty());
        }
    }
}

// Whatever is not a read event leaves the image alone: a change the next read event did not
// report fails there.
void CheckImageUntouched(Bench& bench) {
    KOVL_FUZZ_CHECK(!TakeChanges(bench).any);
}

void Request(Bench& bench, ClientId client, FuzzInput& input) {
    const std::uint8_t function = TakeByte(input);
    const std::uint16_t page = TakeU16(input);
    const std::uint8_t subCode = TakeByte(input);
    const std::uint16_t length = TakeU16(input);
    const std::uint8_t flags = TakeByte(input);
    const ConstBytes given = TakeBytes(input, TakeU16(input) % (kLongestPayload + 1));

    Bytes payload;
    if ((flags & kPayloadFromImage) != 0 && IsImagePage(page)) {
        const ConstBytes current = bench.image.page(page);
        payload.assign(current.begin(), current.end());
        // The given bytes patch it from its start.
        std::copy_n(given.begin(), std::min(given.size(), payload.size()), payload.begin());
        if (given.size() > payload.size())
            payload.insert(payload.end(), given.begin() + payload.size(), given.end());
    } else {
        payload.assign(given.begin(), given.end());
    }
    if ((flags & kSensorsCrc) != 0 && payload.size() >= 9)
        payload[8] = Crc8(payload.data(), 8);
    if ((flags & kAsDataBlock) != 0)
        payload = BuildDataBlock(payload);

    const RequestHeader header = BuildRequestHeader(function, page, subCode, length);
    if ((flags & kSplit) != 0) {
        ReadEvent(bench, client, header);
        ReadEvent(bench, client, payload);
        return;
    }
    Bytes event(header.begin(), header.end());
    event.insert(event.end(), payload.begin(), payload.end());
    ReadEvent(bench, client, event);
}

void Run(Bench& bench, FuzzInput& input) {
    for (std::size_t done = 0; done < kMaxOperations && input.left() > 0; ++done) {
        const std::uint8_t code = TakeByte(input);
        constexpr auto kOperations = static_cast<std::uint8_t>(Operation::Count);
        const auto operation = static_cast<Operation>(code % kOperations);
        const ClientId client = 1 + (code / kOperations) % kClients;
        switch (operation) {
        case Operation::RawEvent:
            ReadEvent(bench, client, TakeBytes(input, TakeU16(input) % (kLongestEvent + 1)));
            break;
        case Operation::Request:
            Request(bench, client, input);
            break;
        case Operation::Close:
            bench.simulator.ClientClosed(client);
            break;
        case Operation::MonotonicStep: {
            // Fine steps around the write deadline, or coarse ones.
            const std::uint16_t step = TakeU16(input);
            bench.monotonicMs += (step & 1) != 0 ? step : std::int64_t{step} * 64;
            break;
        }
        case Operation::DateTime:
            // Any bytes: the clock may name no moment at all.
            bench.dateTime = {2000 + TakeByte(input), TakeByte(input), TakeByte(input),
                              TakeByte(input),        TakeByte(input), TakeByte(input)};
            break;
        case Operation::SensorTick:
            bench.simulator.SensorTick();
            break;
        case Operation::ModelTick:
            (void)bench.simulator.ModelTick();
            break;
        case Operation::Switch:
            bench.simulator.SwitchSimulation((TakeByte(input) & 1) != 0);
            break;
        case Operation::Mode:
            bench.simulator.setCurrentMode(static_cast<std::int8_t>(TakeByte(input)));
            break;
        case Operation::TrackBar: {
            const std::size_t sensor = TakeByte(input) % (kSensorCount + 1); // 4: no such one
            SetTrackBarPosition(bench.simulator.model(), sensor,
                                static_cast<std::int16_t>(TakeU16(input)) * 2);
            break;
        }
        case Operation::Ptk: {
            PtkSetup& ptk = bench.simulator.ptk();
            const std::uint8_t board = TakeByte(input) % kPtkBoardCount;
            const std::uint8_t switches = TakeByte(input);
            ptk.power[board] = (switches & 1) != 0;
            ptk.boards[board].addressIndex = static_cast<std::uint8_t>((switches >> 1) & 7);
            ptk.boards[board].summing = (switches & 16) != 0;
            ptk.boards[board].secondChannel = (switches & 32) != 0;
            break;
        }
        case Operation::Count:
            break;
        }
    }
    // What came after the last read event; a change before it is caught there.
    CheckImageUntouched(bench);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<RecorderImage> image = std::make_unique<RecorderImage>();
    *image = Sample();
    const auto bench = std::make_unique<Bench>(*image);
    FuzzInput input{ConstBytes(data, size)};
    const std::uint8_t flags = TakeByte(input);
    bench->simulator.setCurrentMode((flags >> 1) & 3);
    if ((flags & 1) != 0)
        bench->simulator.SwitchSimulation(true);
    CheckImageUntouched(*bench);
    Run(*bench, input);
    return 0;
}
