/*
 * Plays the device in one loop on the caller's thread: Serve reads a header, takes in the page
 * behind a write, then delays, alters or withholds the answer as the faults ask. The helpers share
 * one descriptor, and waits for input or for time are cut into short slices so that the stop flag
 * is noticed. A pending stray byte is kept in strayAt_ between answers and leaves either from the
 * idle wait in ReadFully or just before the next answer.
 */
#include "tools/psi-emu/emulator.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "model/bytes.h"
#include "protocol/reading_device_header.h"
#include "protocol/request_frames.h"

namespace kovl::emu {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollSlice = 50; // ms: how often a wait looks at the stop flag

// A page write is answered with six bytes that the host does not examine.
std::array<std::uint8_t, kReadingDeviceWriteReplySize> WriteAnswer(std::size_t page) {
    // The page number goes low byte first: page 258 (0x0102) is sent as 02 01.
    return {0x0B,
            kFunctionWrite,
            static_cast<std::uint8_t>(page & 0xFF),
            static_cast<std::uint8_t>(page >> 8),
            'O',
            'K'};
}

// Serve relies on this check: the page bound lets it index the image directly, and the length
// field must equal the fixed page buffer it reads into. Bytes 4 and 5 are not examined.
bool WellFormed(const ReadingDeviceHeader& header) {
    const std::size_t page = ReadU16(header, 2);
    return header[0] == 0x0B && (header[1] == kFunctionRead || header[1] == kFunctionWrite) &&
           page < kPageCount && ReadU16(header, 6) == kPageSize && header[8] == 0xFF &&
           header[9] == 0x00;
}

} // namespace

// The descriptor and the log are borrowed, so the caller closes them once Serve has returned; the
// image is owned.
Emulator::Emulator(int master, std::unique_ptr<RecorderImage> image, const Faults& faults,
                   std::FILE* log)
    : master_(master), image_(std::move(image)), faults_(faults), log_(log) {}

// Returns true only with all count bytes in place. The limit covers the whole read, not the gap
// between bytes; without one, only the stop flag can end the wait early.
bool Emulator::ReadFully(std::uint8_t* destination, std::size_t count,
                         const std::atomic<bool>& stop, std::optional<Milliseconds> limit) {
    const auto deadline = limit ? Clock::now() + *limit : Clock::time_point::max();
    std::size_t filled = 0;
    while (filled < count) {
        if (stop.load() || Clock::now() >= deadline)
            return false;
        SendStrayWhenDue(false, stop);
        int slice = kPollSlice;
        // Shortens the wait so that the stray byte leaves on time: with 12 ms to go, poll gets 12
        // instead of 50. Rounding up matters, since 0.4 ms cut down to 0 would make the loop spin.
        if (strayAt_)
            slice = static_cast<int>(std::clamp<Clock::rep>(
                std::chrono::ceil<Milliseconds>(*strayAt_ - Clock::now()).count(), 0, kPollSlice));
        pollfd descriptor{master_, POLLIN, 0};
        const int ready = ::poll(&descriptor, 1, slice);
        if (ready <= 0)
            continue;
        const ssize_t got = ::read(master_, destination + filled, count - filled);
        if (got > 0)
            filled += static_cast<std::size_t>(got);
        else if (got < 0 && errno != EAGAIN && errno != EINTR)
            std::this_thread::sleep_for(Milliseconds{kPollSlice}); // no host on the line
    }
    return true;
}

bool Emulator::InputPending() {
    pollfd descriptor{master_, POLLIN, 0};
    // A hang-up alone also makes poll return a positive count, hence the test for POLLIN.
    return ::poll(&descriptor, 1, 0) > 0 && (descriptor.revents & POLLIN) != 0;
}

// Called after a malformed header, whose length cannot be relied on: whatever is waiting is
// discarded and the next byte to arrive is taken as the start of a header.
void Emulator::DropPendingInput() {
    std::array<std::uint8_t, 4096> scrap{};
    while (InputPending() && ::read(master_, scrap.data(), scrap.size()) > 0) {
    }
}

void Emulator::Send(const std::uint8_t* bytes, std::size_t count) {
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t done = ::write(master_, bytes + sent, count - sent);
        if (done > 0) {
            sent += static_cast<std::size_t>(done);
        } else if (done < 0 && errno != EAGAIN && errno != EINTR) {
            // Any other error gives up the rest of the answer.
            return;
        } else {
            // A full terminal buffer yields EAGAIN on the non-blocking descriptor; wait for room,
            // then go on from the first unsent byte.
            pollfd descriptor{master_, POLLOUT, 0};
            ::poll(&descriptor, 1, kPollSlice);
        }
    }
}

void Emulator::SendStrayWhenDue(bool wait, const std::atomic<bool>& stop) {
    if (!strayAt_)
        return;
    while (wait && !stop.load() && Clock::now() < *strayAt_)
        std::this_thread::sleep_for(
            std::min<Clock::duration>(Milliseconds{1}, *strayAt_ - Clock::now()));
    // Still early if the caller did not ask to wait or if stop cut the wait short; the byte then
    // stays pending.
    if (Clock::now() < *strayAt_)
        return;
    const std::uint8_t stray = 0xA5;
    Send(&stray, 1);
    strayAt_.reset();
}

void Emulator::Wait(std::size_t page, const std::atomic<bool>& stop) {
    // An unset slowPage means that every page is slow.
    if (faults_.slow.count() <= 0 || (faults_.slowPage && *faults_.slowPage != page))
        return;
    const auto until = Clock::now() + faults_.slow;
    while (!stop.load() && Clock::now() < until)
        std::this_thread::sleep_for(
            std::min<Clock::duration>(Milliseconds{5}, until - Clock::now()));
}

void Emulator::Log(const std::uint8_t* header, const char* note) {
    if (log_ == nullptr)
        return;
    for (std::size_t i = 0; i < kReadingDeviceHeaderSize; ++i)
        std::fprintf(log_, i == 0 ? "%02X" : " %02X", header[i]);
    if (note != nullptr && *note != '\0')
        std::fprintf(log_, " %s", note);
    std::fputc('\n', log_);
    std::fflush(log_);
}

void Emulator::Serve(const std::atomic<bool>& stop) {
    ReadingDeviceHeader header{};
    std::array<std::uint8_t, kPageSize> page{};
    while (!stop.load()) {
        if (!ReadFully(header.data(), header.size(), stop, std::nullopt))
            continue;
        ++headersServed_;
        if (!WellFormed(header)) {
            DropPendingInput();
            Log(header.data(), "bad-header");
            continue;
        }
        const std::size_t number = ReadU16(header, 2);
        const bool reading = header[1] == kFunctionRead;
        // silentPage only narrows the two switches: without silentReads or silentWrites it
        // silences nothing.
        const bool silent = (reading ? faults_.silentReads : faults_.silentWrites) &&
                            (!faults_.silentPage || *faults_.silentPage == number);
        std::string note;
        // The data goes into a separate buffer first, so an incomplete page leaves the image as it
        // was.
        if (!reading) {
            // The page follows the header at once; one that does not come whole is not stored.
            if (!ReadFully(page.data(), page.size(), stop, Milliseconds{2000})) {
                Log(header.data(), "short-data");
                continue;
            }
            // With storeNothing set and storeNothingPage 7, a write to page 7 is dropped and one
            // to page 8 is kept; with no page given, all writes are dropped.
            const bool stored = !faults_.storeNothing ||
                                (faults_.storeNothingPage && *faults_.storeNothingPage != number);
            if (stored)
                std::copy(page.begin(), page.end(), image_->page(number).begin());
            else
                note = "not-stored";
        }
        // Comes after the storing, so a silent write still changes the image.
        if (silent) {
            Log(header.data(), "silent");
            continue;
        }
        Wait(number, stop);
        auto mark = [&note](const char* what) {
            if (!note.empty())
                note += ' ';
            note += what;
        };
        // Checked after Wait, so that bytes sent during a slow answer count as early too.
        if (InputPending())
            mark("early"); // the host went on without waiting for the answer
        // Holds the answer until a pending stray byte has gone: if it is due in 25 ms, the answer
        // waits those 25 ms.
        SendStrayWhenDue(true, stop);
        // The surplus goes out in the same write as the answer, so a host sees it at once.
        std::vector<std::uint8_t> answer;
        if (reading) {
            const bool cut = faults_.shortPage && *faults_.shortPage == number;
            const std::size_t count = cut ? std::min(faults_.shortBytes, kPageSize) : kPageSize;
            answer.assign(image_->page(number).begin(),
                          image_->page(number).begin() + static_cast<std::ptrdiff_t>(count));
            if (cut)
                mark("short");
        } else {
            const auto written = WriteAnswer(number);
            answer.assign(written.begin(), written.end());
        }
        if (faults_.surplusPage && *faults_.surplusPage == number) {
            answer.insert(answer.end(), faults_.surplusBytes, 0x5A);
            mark("surplus");
        }
        Send(answer.data(), answer.size());
        // strayAt_ is cleared once the byte is sent, so strayDone_ is what keeps a later answer to
        // the same page from arming it again.
        if (faults_.strayAfterPage && *faults_.strayAfterPage == number && !strayDone_) {
            strayDone_ = true;
            strayAt_ = Clock::now() + faults_.strayDelay;
            mark("stray");
        }
        Log(header.data(), note.c_str());
    }
}

} // namespace kovl::emu
