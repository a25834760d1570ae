#pragma once
// The reading device as the workstation sees it, on the master side of a pseudo-terminal:
// serves the pages of its image to read headers, stores written pages and answers each with six
// bytes. Faults on request: a short page, a slow answer, no answer, a stray byte on the line,
// surplus bytes after a page, written pages not stored. Every header is logged, with a mark
// when the host sent more before it got its answer.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "model/recorder_image.h"

namespace kovl::emu {

using Milliseconds = std::chrono::milliseconds;

struct Faults {
    std::optional<std::size_t> shortPage; // this page is answered with its first shortBytes
    std::size_t shortBytes = 300;
    Milliseconds slow{0}; // every answer (or only slowPage's) this much later
    std::optional<std::size_t> slowPage;
    bool silentReads = false;              // read headers get no answer
    bool silentWrites = false;             // written pages get no six bytes
    std::optional<std::size_t> silentPage; // only this page is silent
    // One stray byte strayDelay after the first answer to this page; the next answer waits
    // until it has gone, so the host reads it in front of that answer.
    std::optional<std::size_t> strayAfterPage;
    Milliseconds strayDelay{30};
    std::optional<std::size_t> surplusPage; // every answer to it carries surplusBytes more
    std::size_t surplusBytes = 1;
    bool storeNothing = false;                   // written pages are answered, not stored
    std::optional<std::size_t> storeNothingPage; // only this page is not stored
};

class Emulator {
  public:
    // `master`: the master side of the pty; `log` may be null.
    Emulator(int master, std::unique_ptr<RecorderImage> image, const Faults& faults,
             std::FILE* log);

    // Serves headers until `stop` is set.
    void Serve(const std::atomic<bool>& stop);

    const RecorderImage& image() const { return *image_; }
    std::size_t headersServed() const { return headersServed_; }

  private:
    bool ReadFully(std::uint8_t* destination, std::size_t count, const std::atomic<bool>& stop,
                   std::optional<Milliseconds> limit);
    void DropPendingInput();
    bool InputPending();
    void Send(const std::uint8_t* bytes, std::size_t count);
    // Sends the stray byte once it is due; with `wait`, waits for it first.
    void SendStrayWhenDue(bool wait, const std::atomic<bool>& stop);
    void Wait(std::size_t page, const std::atomic<bool>& stop);
    void Log(const std::uint8_t* header, const char* note);

    int master_;
    std::unique_ptr<RecorderImage> image_;
    Faults faults_;
    std::FILE* log_;
    std::size_t headersServed_ = 0;
    std::optional<std::chrono::steady_clock::time_point> strayAt_;
    bool strayDone_ = false;
};

} // namespace kovl::emu
