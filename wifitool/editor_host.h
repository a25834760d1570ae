#pragma once
// What a sheet of the parameter editor asks of its window: the block exchanges, the shared page
// buffers, the locale, the test-monitor labels, and the window's reaction to a read or a write
// (its caption, the sheets it hides, the messages it shows).

#include <QString>

#include "analysis/format.h"
#include "model/outcome.h"

class QWidget;

namespace kovl {

class BlockLink;
struct DeviceBlocks;

class EditorHost {
  public:
    virtual ~EditorHost() = default;

    virtual BlockLink& link() = 0;
    virtual DeviceBlocks& blocks() = 0;
    virtual const LocaleFormat& locale() const = 0;
    virtual void SendLabel(const QString& label) = 0;
    // The parent of the messages and questions.
    virtual QWidget* dialogParent() = 0;
    // A refusal or a failure, in a warning box titled with the window's name.
    virtual void Warn(const QString& text) = 0;

    // After a block read: true when it came. A CRC error hides every sheet, puts both CRCs into
    // the caption, clears the last operations and shows `crcMessage` (if any); a read that did
    // not come shows `message` and changes nothing else; a lost link is said by the main window.
    virtual bool ReadDone(const Status& read, const QString& message,
                          const QString& crcMessage = {}) = 0;
    // After a block write: true when it was stored. A failure shows its message with the
    // block's name (and a CRC error of the read-back also in the caption); a write the user
    // did not confirm shows nothing.
    virtual bool WriteDone(const Status& written) = 0;

    // A sheet became the one shown.
    virtual void ShowSheet(QWidget* sheet) = 0;
    // The write of the options disables "Записать режим в КОВЛ".
    virtual void DisableModeWrite() = 0;
};

} // namespace kovl
