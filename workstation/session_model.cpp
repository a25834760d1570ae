/*
 * Wraps one analysis session and turns its changes into Qt signals for image bytes and for
 * results. Loads, combines and edits run in the session first, and their outcome decides what is
 * announced before it goes back to the caller unaltered. Where both signals are due, the image one
 * goes out first.
 */
#include "workstation/session_model.h"

#include <algorithm>
#include <utility>

namespace kovl {

SessionModel::SessionModel(LocaleFormat locale, QObject* parent)
    : QObject(parent), session_(std::move(locale)) {}

// Emits nothing, so the pages do not learn of new widths from this call.
void SessionModel::SetBandWidths(int cycles, int mechanisms, int winches) {
    session_.SetBandWidths(cycles, mechanisms, winches);
}

PageBuffer SessionModel::CopyOfPage(std::size_t page) const {
    PageBuffer bytes{};
    const ConstBytes stored = image().page(page);
    std::copy(stored.begin(), stored.end(), bytes.begin());
    return bytes;
}

Status SessionModel::Load(const std::filesystem::path& path, bool skipVersionCheck) {
    return Announce(session_.Load(path, skipVersionCheck));
}

Status SessionModel::LoadBytes(ConstBytes reading, bool skipVersionCheck) {
    return Announce(session_.LoadBytes(reading, skipVersionCheck));
}

Status SessionModel::Announce(Status loaded) {
    // A refused data version replaced the bytes all the same; anything else changed nothing.
    if (loaded || loaded.kind() == FailureKind::DataVersion)
        AnnounceImage(kWholeImage);
    // After a refused data version the pages get the whole image but no resultsChanged.
    if (loaded)
        emit resultsChanged();
    return loaded;
}

Outcome<PageRange> SessionModel::Combine(const std::filesystem::path& previousPath,
                                         bool skipVersionCheck) {
    Outcome<PageRange> combined = session_.Combine(previousPath, skipVersionCheck);
    if (combined) {
        // An empty range silences only the image signal; resultsChanged still follows.
        AnnounceImage(combined.value());
        emit resultsChanged();
    }
    return combined;
}

Outcome<PageRange> SessionModel::ApplyEdit(const std::vector<ImageEdit>& edits) {
    Outcome<PageRange> applied = session_.ApplyEdit(edits);
    // No resultsChanged here: a plain edit leaves the results as they were, and ApplySettingsEdit
    // adds that step.
    if (applied)
        AnnounceImage(applied.value());
    return applied;
}

void SessionModel::PagesWritten(int firstPage, int pageCount) {
    const long long first = std::max(firstPage, 0);
    // The end is taken from the uncut firstPage, so pages before 0 are dropped, not shifted:
    // firstPage -2 with pageCount 5 gives first 0 and end 3, pages 0..2. The sum is made in long
    // long because it could overflow an int.
    const long long end = std::min(static_cast<long long>(firstPage) + std::max(pageCount, 0),
                                   static_cast<long long>(kPageCount));
    // A start past the image leaves end below first; without this test the difference would wrap
    // to a huge count.
    if (end > first)
        AnnounceImage({static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)});
}

Outcome<PageRange> SessionModel::ApplySettingsEdit(const std::vector<ImageEdit>& edits) {
    Outcome<PageRange> applied = ApplyEdit(edits);
    if (applied && !applied.value().empty() && session_.valid()) {
        session_.RefreshSettingsResults();
        emit resultsChanged();
    }
    return applied;
}

void SessionModel::SetProgramParametersSelected(bool selected) {
    if (programParameters_ == selected)
        return;
    // Stored before the signal, so a slot that reads the flag sees the new value, and one that
    // sets the same value again ends at the test above.
    programParameters_ = selected;
    emit programParametersSelectedChanged(selected);
}

void SessionModel::Reanalyse() {
    if (!session_.valid())
        return;
    session_.Reanalyse();
    emit resultsChanged();
}

void SessionModel::AnnounceImage(PageRange pages) {
    if (!pages.empty())
        emit imageChanged(static_cast<int>(pages.first), static_cast<int>(pages.count));
}

} // namespace kovl
