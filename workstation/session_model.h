#pragma once
// The window's session as a Qt object. The pages read the reading through it and subscribe to
// its two notifications instead of being refreshed one by one by the main window: every change
// of the image bytes and every new run of the pipeline goes through here.

#include <QObject>

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "analysis/session.h"

namespace kovl {

// A page of the image in a buffer of its own, for an edit to work on before it is applied.
using PageBuffer = std::array<std::uint8_t, kPageSize>;

class SessionModel : public QObject {
    Q_OBJECT

  public:
    explicit SessionModel(LocaleFormat locale, QObject* parent = nullptr);

    const Session& session() const { return session_; }
    const RecorderImage& image() const { return session_.image(); }
    PageBuffer CopyOfPage(std::size_t page) const;
    bool valid() const { return session_.valid(); }
    const Results& results() const { return session_.results(); }
    Results& results() { return session_.results(); }
    const LocaleFormat& locale() const { return session_.locale(); }
    void SetBandWidths(int cycles, int mechanisms, int winches);

    // As in Session; a load whose data version is refused has still replaced the image.
    Status Load(const std::filesystem::path& path, bool skipVersionCheck);
    Status LoadBytes(ConstBytes reading, bool skipVersionCheck);
    Outcome<PageRange> Combine(const std::filesystem::path& previousPath, bool skipVersionCheck);
    Outcome<PageRange> ApplyEdit(const std::vector<ImageEdit>& edits);
    // The image the simulated device serves and writes in place; a new reading lands in it too.
    RecorderImage& deviceImage() { return session_.imageInPlace(); }
    // The device wrote pages firstPage .. firstPage + pageCount - 1: the pages that show the
    // image follow, as after an edit. A range outside the image is cut to it.
    void PagesWritten(int firstPage, int pageCount);
    // An editor's apply: the edit as ApplyEdit, then the results that follow the settings
    // pages (mode summary, monitoring switches) are made again and announced.
    Outcome<PageRange> ApplySettingsEdit(const std::vector<ImageEdit>& edits);
    void Reanalyse();
    // The window changed the results itself (a dialog's accept): the pages show them again.
    void NotifyResultsEdited() { emit resultsChanged(); }

    // The service operation "Изменить параметры программы": the editors change the image only
    // while it is selected. Off until the operation boxes or an editor's apply select it.
    bool programParametersSelected() const { return programParameters_; }
    void SetProgramParametersSelected(bool selected);

  signals:
    // Pages firstPage .. firstPage + pageCount - 1 hold new bytes; a new reading changes all
    // kPageCount pages.
    void imageChanged(int firstPage, int pageCount);
    // The pipeline made new results of the image.
    void resultsChanged();
    void programParametersSelectedChanged(bool selected);

  private:
    // Notifies what a load did: the new image, and the new results when it was accepted.
    Status Announce(Status loaded);
    void AnnounceImage(PageRange pages);

    Session session_;
    bool programParameters_ = false;
};

} // namespace kovl
