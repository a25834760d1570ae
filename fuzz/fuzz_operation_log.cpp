// The operation log on a small ring (the input's bytes): the index must answer every search
// exactly as the literal backward and forward searches do, for the stamps in the log, stamps
// one byte away from them and stamps taken from the input. Samples decode and re-encode to the
// same bytes, and a header written into the log is found again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "model/Structu.h"
#include "model/operation_log.h"
#include "model/statistics_header.h"

namespace {

using namespace kovl;
using kovl::fuzz::FuzzInput;

// Each literal search walks the whole ring: a few queries per run keep a run short.
constexpr std::size_t kMaxQueries = 3;

NumberedTimestamp StampAt(ConstBytes log, std::size_t marker) {
    NumberedTimestamp stamp{};
    for (std::size_t i = 0; i < stamp.size(); ++i)
        stamp[i] = log[(marker + 1 + i) % log.size()];
    return stamp;
}

void CheckQuery(const OperationLogIndex& index, ConstBytes log, std::size_t pointer,
                const NumberedTimestamp& stamp) {
    const auto found = index.Find(stamp);
    // Stamps the index does not hold go to the literal searches themselves: comparing the two
    // would only run each search twice.
    if (NumberedTimestampValid(stamp)) {
        KOVL_FUZZ_CHECK(found == FindOperationLiteral(log, pointer, stamp));
        KOVL_FUZZ_CHECK(index.Has(stamp) == HasOperationLiteral(log, stamp));
    } else {
        (void)index.Has(stamp);
    }
    if (!found)
        return;
    KOVL_FUZZ_CHECK(*found < log.size());
    const std::size_t marker =
        (*found + log.size() - kOperationHeaderSize % log.size()) % log.size();
    KOVL_FUZZ_CHECK(IsMarkerAt(log, marker) && StampAt(log, marker) == stamp);
    const std::vector<OperationSample> samples = ReadOperationSamples(log, *found);
    KOVL_FUZZ_CHECK(samples.size() <= log.size() / kOperationSampleSize + 1);
}

// Decoding a sample and encoding it over the same bytes changes nothing.
void CheckSample(ConstBytes log, std::size_t position) {
    std::vector<std::uint8_t> copy(log.begin(), log.end());
    EncodeOperationSample(DecodeOperationSample(log, position), copy, position);
    KOVL_FUZZ_CHECK(std::equal(copy.begin(), copy.end(), log.begin()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{ConstBytes(data, size)};
    RingPointer pointer;
    pointer.page = static_cast<std::int16_t>(kovl::fuzz::TakeU16(input));
    pointer.offset = static_cast<std::int16_t>(kovl::fuzz::TakeU16(input));
    const NumberedTimestamp extra = [&] {
        NumberedTimestamp stamp{};
        for (std::uint8_t& b : stamp)
            b = kovl::fuzz::TakeByte(input);
        return stamp;
    }();
    const ConstBytes log = kovl::fuzz::TakeRest(input);

    const std::size_t position = OperationLogPosition(pointer, log.size());
    KOVL_FUZZ_CHECK(log.empty() ? position == 0 : position < log.size());
    const OperationLogIndex index = OperationLogIndex::Build(log, position);
    CheckQuery(index, log, position, extra);
    if (log.empty())
        return 0;

    // The stamps behind the markers, newest first, and each with its last byte changed.
    std::size_t queries = 0;
    for (std::size_t n = 0; n < log.size() && queries < kMaxQueries; ++n) {
        const std::size_t marker = (position + log.size() - 1 - n) % log.size();
        if (!IsMarkerAt(log, marker))
            continue;
        NumberedTimestamp stamp = StampAt(log, marker);
        CheckQuery(index, log, position, stamp);
        stamp.back() = static_cast<std::uint8_t>(stamp.back() + 1);
        CheckQuery(index, log, position, stamp);
        ++queries;
    }
    CheckSample(log, position);
    CheckSample(log, NextSamplePosition(position, log.size()));

    // A header written anywhere is found again once it cannot overlap itself.
    if (log.size() >= kOperationHeaderSize) {
        std::vector<std::uint8_t> written(log.begin(), log.end());
        WriteOperationHeader(written, position, extra);
        const auto found = FindOperationLiteral(written, position, extra);
        KOVL_FUZZ_CHECK(found.has_value());
        const OperationLogIndex rebuilt = OperationLogIndex::Build(written, position);
        KOVL_FUZZ_CHECK(rebuilt.Find(extra) == found);
    }
    return 0;
}
