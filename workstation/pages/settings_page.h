#pragma once
// What the workstation's editor pages have in common: they show the image in memory when they
// become visible and after every new reading, they are read-only without valid data (and,
// where the operation rules it, without "Изменить параметры программы"), and an apply writes
// its page buffer into the image through the session.

#include <QWidget>

#include <cstddef>

#include "model/outcome.h"
#include "workstation/session_model.h"

namespace kovl {

class SettingsPage : public QWidget {
    Q_OBJECT
  public:
    // `needsProgramParameters`: editable only while the operation is selected.
    SettingsPage(SessionModel& session, bool needsProgramParameters, QWidget* parent = nullptr);

    // The operation "Изменить параметры программы" of the session.
    void SetProgramParametersSelected(bool selected);

  protected:
    // Fills the form from the image (only called with valid data).
    virtual void ShowImage() = 0;
    virtual void SetFormEditable(bool editable) = 0;

    bool CanEdit() const;
    // The form editable exactly when CanEdit(); derived pages call it once built.
    void UpdateEditable();
    // A page whose controls another page's apply reads shows every new reading, seen or not.
    void FollowReadingsWhileHidden() { followWhileHidden_ = true; }
    // Writes an applied buffer into the image; the results that follow the settings are
    // announced by the session.
    void WritePage(std::size_t page, const PageBuffer& bytes);
    // The whole apply of a form: nothing without CanEdit(), `apply` works on a copy of `page`
    // and only an accepted copy is written. True when it was written.
    template <class Apply> bool ApplyToPage(std::size_t page, Apply&& apply) {
        if (!CanEdit())
            return false;
        PageBuffer bytes = session_.CopyOfPage(page);
        if (!apply(bytes).ok())
            return false;
        WritePage(page, bytes);
        return true;
    }

    void showEvent(QShowEvent* event) override;

    SessionModel& session_;

  private:
    void ImageChanged(int firstPage, int pageCount);

    bool needsProgramParameters_;
    bool followWhileHidden_ = false;
};

} // namespace kovl
