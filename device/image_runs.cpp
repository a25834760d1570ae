#include "device/image_runs.h"

#include <algorithm>
#include <utility>

#include "device/page_repeats.h"
#include "device/session_texts.h"
#include "protocol/link_failures.h"
#include "protocol/page_exchanges.h"
#include "protocol/read_back.h"
#include "protocol/surplus_input.h"

namespace kovl::device {

namespace {

// The pause after a page read of a run, in which a byte that shifted the page would show; a
// little longer after the last page, which no next request follows.
Milliseconds PauseAfter(bool lastPage) {
    return lastPage ? kAfterLastPageWindow : kPauseBetweenPages;
}

// What every run shares: the repeats of a page, the progress, the end.
class PageRun : public Operation {
  public:
    PageRun(const PageRunOptions& options, RunSinks sinks)
        : options_(options), sinks_(std::move(sinks)), attempts_(options.maxRepeats) {}

    void Abandon(const Failure& why, const Poster& post) override {
        if (sinks_.done)
            post([done = sinks_.done, why] { done(Outcome<SharedImage>(why)); });
    }

  protected:
    void Report(StepContext& context, std::size_t done, std::size_t total, std::string repeat,
                bool verifying) {
        if (!sinks_.progress)
            return;
        context.Post(
            [progress = sinks_.progress,
             value = RunProgress{done, total, std::move(repeat), verifying}] { progress(value); });
    }
    void Finish(StepContext& context, Outcome<SharedImage> outcome) {
        if (sinks_.done)
            context.Post([done = sinks_.done, outcome = std::move(outcome)] { done(outcome); });
    }
    // After a failed request for `page`: again at once, or the end of the run.
    Next Failed(StepContext& context, const char* what, std::size_t page, std::size_t done,
                std::size_t total, bool verifying, const Failure& failure) {
        if (EndsThePageRun(failure.kind) || !attempts_.MayRepeat()) {
            Finish(context, EndsThePageRun(failure.kind)
                                ? failure
                                : PageRunGaveUp(what, page, attempts_.requests(), failure));
            return std::nullopt;
        }
        // More came than was asked for: the repeat starts once the line is quiet again.
        if (failure.kind == FailureKind::Protocol)
            context.exchanges().LetTheLineFallQuiet();
        Report(context, done, total,
               PageRepeatText(page, attempts_.repeat(), attempts_.maxRepeats()), verifying);
        return context.Now();
    }

    PageRunOptions options_;
    RunSinks sinks_;
    PageAttempts attempts_;
};

class WholeRead final : public PageRun {
  public:
    using PageRun::PageRun;

    Next Step(StepContext& context) override {
        if (!ready_) {
            if (Status ready = context.exchanges().Readiness(options_.timings); !ready) {
                Finish(context, ready.failure());
                return std::nullopt;
            }
            ready_ = true;
            image_ = std::make_shared<RecorderImage>();
            return context.Now() + kPauseAfterReadiness;
        }
        // A page counts once the pause after it passed with nothing more coming: a byte that
        // shifted it would be left over.
        if (unconfirmed_) {
            unconfirmed_ = false;
            if (Status clean = context.exchanges().NothingWaiting(PageContext(page_)); !clean)
                return Failed(context, kImageNotReadMessage, page_, page_, kPageCount, false,
                              clean.failure());
            ++page_;
            attempts_.NewPage();
            Report(context, page_, kPageCount, {}, false);
            if (page_ == kPageCount) {
                Finish(context, SharedImage(std::move(image_)));
                return std::nullopt;
            }
        }
        attempts_.Requested();
        auto bytes = context.exchanges().ReadImagePage(page_, options_.timings);
        if (!bytes)
            return Failed(context, kImageNotReadMessage, page_, page_, kPageCount, false,
                          bytes.failure());
        std::copy(bytes.value().begin(), bytes.value().end(), image_->page(page_).begin());
        unconfirmed_ = true;
        return context.Now() + PauseAfter(page_ + 1 == kPageCount);
    }

  private:
    bool ready_ = false;
    bool unconfirmed_ = false;
    std::size_t page_ = 0;
    std::shared_ptr<RecorderImage> image_;
};

class ImageWrite final : public PageRun {
  public:
    ImageWrite(SharedImage image, std::size_t firstPage, std::size_t pageCount,
               const PageRunOptions& options, RunSinks sinks)
        : PageRun(options, std::move(sinks)), image_(std::move(image)), first_(firstPage),
          count_(pageCount) {}

    Next Step(StepContext& context) override {
        if (!image_ || !PagesInsideImage(first_, count_)) {
            Finish(context,
                   WithContext(Failure{FailureKind::InvalidInput, kPageOutsideImageMessage},
                               PageContext(std::max(first_, kPageCount))));
            return std::nullopt;
        }
        const std::size_t page = first_ + index_;
        if (unconfirmed_) {
            unconfirmed_ = false;
            if (Status clean = context.exchanges().NothingWaiting(PageContext(page)); !clean)
                return Failed(context, kWrittenDataNotReadMessage, page, index_, count_, true,
                              clean.failure());
            // A device that acknowledged a page but stored something else must not pass.
            if (Status same = ComparePages(image_->page(page), stored_, page); !same) {
                Finish(context, same.failure());
                return std::nullopt;
            }
            return Advance(context);
        }
        attempts_.Requested();
        if (!verifying_) {
            const Status written =
                context.exchanges().WritePage(page, image_->page(page), options_.timings);
            if (!written)
                return Failed(context, kImageNotWrittenMessage, page, index_, count_, false,
                              written.failure());
            return Advance(context);
        }
        auto stored = context.exchanges().ReadImagePage(page, options_.timings);
        if (!stored)
            return Failed(context, kWrittenDataNotReadMessage, page, index_, count_, true,
                          stored.failure());
        stored_ = stored.value();
        unconfirmed_ = true;
        return context.Now() + PauseAfter(index_ + 1 == count_);
    }

  private:
    Operation::Next Advance(StepContext& context) {
        ++index_;
        attempts_.NewPage();
        Report(context, index_, count_, {}, verifying_);
        if (index_ < count_)
            return context.Now();
        if (verifying_) {
            Finish(context, image_);
            return std::nullopt;
        }
        verifying_ = true;
        index_ = 0;
        Report(context, 0, count_, {}, true);
        return context.Now();
    }

    SharedImage image_;
    std::size_t first_;
    std::size_t count_;
    std::size_t index_ = 0;
    bool verifying_ = false;
    bool unconfirmed_ = false;
    PageBytes stored_{};
};

} // namespace

std::unique_ptr<Operation> MakeWholeRead(const PageRunOptions& options, RunSinks sinks) {
    return std::make_unique<WholeRead>(options, std::move(sinks));
}

std::unique_ptr<Operation> MakeImageWrite(SharedImage image, std::size_t firstPage,
                                          std::size_t pageCount, const PageRunOptions& options,
                                          RunSinks sinks) {
    return std::make_unique<ImageWrite>(std::move(image), firstPage, pageCount, options,
                                        std::move(sinks));
}

} // namespace kovl::device
