#include "device/block_operations.h"

#include <utility>

namespace kovl::device {

namespace {

class InformationWrite final : public Operation {
  public:
    InformationWrite(const LimiterInformationBytes& text, StatusDone done)
        : text_(text), done_(std::move(done)) {}

    Next Step(StepContext& context) override {
        const std::size_t page = kLimiterInformationFirstPage + half_;
        const ConstBytes bytes = ConstBytes(text_).subspan(half_ * kPageSize, kPageSize);
        Status written = context.exchanges().WriteBlock(page, bytes, {});
        if (!written || half_ == 1) {
            Finish(context, std::move(written));
            return std::nullopt;
        }
        half_ = 1;
        // The device takes its time over the first page.
        return context.Now() + kLimiterInformationPagePause;
    }
    void Abandon(const Failure& why, const Poster& post) override {
        if (done_)
            post([done = done_, why] { done(Status(why)); });
    }

  private:
    void Finish(StepContext& context, Status status) {
        if (done_)
            context.Post([done = done_, status = std::move(status)] { done(status); });
    }

    LimiterInformationBytes text_;
    StatusDone done_;
    std::size_t half_ = 0;
};

} // namespace

std::unique_ptr<Operation> MakeBlockRead(std::size_t page, PageDone done) {
    return std::make_unique<SingleStep<PageBytes>>(
        [page](Exchanges& exchanges) { return exchanges.ReadBlock(page); }, std::move(done));
}

std::unique_ptr<Operation> MakeBlockWrite(std::size_t page, const PageBytes& bytes,
                                          std::string adjusterName, StatusDone done) {
    return std::make_unique<SingleStep<Done>>(
        [page, bytes, name = std::move(adjusterName)](Exchanges& exchanges) {
            return exchanges.WriteBlock(page, bytes, name);
        },
        std::move(done));
}

std::unique_ptr<Operation>
MakeInformationRead(std::function<void(const Outcome<LimiterInformationBytes>&)> done) {
    return std::make_unique<SingleStep<LimiterInformationBytes>>(
        [](Exchanges& exchanges) -> Outcome<LimiterInformationBytes> {
            LimiterInformationBytes text{};
            for (std::size_t half = 0; half < 2; ++half) {
                auto page = exchanges.ReadBlock(kLimiterInformationFirstPage + half);
                if (!page)
                    return FailureOf(page);
                std::copy(page.value().begin(), page.value().end(),
                          text.begin() + static_cast<std::ptrdiff_t>(half * kPageSize));
            }
            return text;
        },
        std::move(done));
}

std::unique_ptr<Operation> MakeInformationWrite(const LimiterInformationBytes& text,
                                                StatusDone done) {
    return std::make_unique<InformationWrite>(text, std::move(done));
}

std::unique_ptr<Operation> MakeClockRead(std::function<void(const Outcome<ClockDateTime>&)> done) {
    return std::make_unique<SingleStep<ClockDateTime>>(
        [](Exchanges& exchanges) { return exchanges.ReadClock(); }, std::move(done));
}

std::unique_ptr<Operation> MakeClockWrite(const ClockDateTime& value, int dayOfWeek,
                                          std::string adjusterName, StatusDone done) {
    return std::make_unique<SingleStep<Done>>(
        [value, dayOfWeek, name = std::move(adjusterName)](Exchanges& exchanges) -> Status {
            Status written = exchanges.WriteClock(value, dayOfWeek, name);
            if (!written) {
                Failure failure = written.failure();
                failure.message = kClockNotSetMessage + failure.message;
                return failure;
            }
            return written;
        },
        std::move(done));
}

} // namespace kovl::device
