#include "workstation/service_write_back.h"

#include <QDialog>

#include <utility>
#include <vector>

#include "config/service_image_file.h"
#include "protocol/qt/serial_reading_device.h"
#include "protocol/reading_device_texts.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "workstation/dialogs/operator_dialog.h"
#include "workstation/pages/operations_page.h"
#include "workstation/reading_device_runner.h"
#include "workstation/session_model.h"

namespace kovl {

ServiceWriteBack::ServiceWriteBack(ServiceWriteBackParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("ServiceWriteBack"));
}

Outcome<ServicePages> ServiceWriteBack::Assemble() {
    SessionModel& session = *parts_.session;
    ServiceForm form = ServiceFormFromResults(session.results(), session.locale());
    form.checks = parts_.operations->checks();
    form.RTCDate = parts_.operations->clockDate();
    form.rtcHour = parts_.operations->clockHour();
    form.rtcMinute = parts_.operations->clockMinute();

    ServiceAssemblyPrompts prompts;
    prompts.identify = [this, &session]() -> std::optional<OperatorIdentity> {
        parts_.ident->Prepare(Q(session.results().eRegNum), parts_.adjusterName());
        if (parts_.ident->exec() != QDialog::Accepted)
            return std::nullopt;
        return OperatorIdentity{Utf8(parts_.ident->operatorName()),
                                Utf8(parts_.ident->accessCode())};
    };
    prompts.confirm = [this](std::string_view question) {
        return CurrentPrompt().Confirm(parts_.window, Q(question));
    };

    Outcome<ServicePages> assembled = AssembleServicePages(
        session.image().pages(0, kServicePageCount), form, prompts, session.locale());
    if (!assembled) {
        if (assembled.kind() != FailureKind::Cancelled)
            ShowFailure(parts_.window, Q(assembled.message()));
        return assembled;
    }
    const ServicePages& pages = assembled.value();
    const Outcome<PageRange> committed =
        session.ApplyEdit({ImageEdit{0, 0, std::vector<std::uint8_t>(pages.begin(), pages.end())}});
    if (!committed) {
        ShowFailure(parts_.window, Q(committed.message()));
        return committed.failure();
    }
    return assembled;
}

void ServiceWriteBack::WriteToReadingDevice() {
    std::optional<ReadingDeviceRunner::WritePort> port = parts_.device->OpenForWrite();
    if (!port)
        return;
    const Outcome<ServicePages> assembled = Assemble();
    if (!assembled) {
        if (assembled.kind() != FailureKind::Cancelled)
            parts_.installationDateClosed();
        return; // the port closes with `port`
    }
    parts_.installationDateClosed();
    if (!port->identified)
        return;
    // The pages as assembled: nothing that happens in the window meanwhile changes what goes.
    const Status written = parts_.device->Write(*port->port, assembled.value());
    port.reset();
    if (!written) {
        // Pages that were taken but read back otherwise are named: they are the ones to check.
        ShowFailure(parts_.window, written.kind() == FailureKind::Verify
                                       ? Q(written.message())
                                       : Q(kWriteBackFailedMessage));
        return;
    }
    CurrentPrompt().ShowMessage(parts_.window, Q(kWriteBackDoneMessage));
    parts_.operations->ClearOperations();
}

void ServiceWriteBack::SaveToFile() {
    if (!Assemble())
        return;
    const Results& results = parts_.session->results();
    const std::optional<QString> chosen = CurrentPrompt().AskSaveFile(
        parts_.window, Q(kServiceImageSaveTitle), FromPath(parts_.dataFolder()),
        Q(ProposedServiceImageName(results.eDateCheck, results.eRegNum)), Q(kServiceImageFilter),
        QStringLiteral("bbe"));
    if (!chosen)
        return;
    const Status saved =
        SaveServiceImage(WithServiceImageExtension(ToPath(*chosen)), parts_.session->image());
    if (!saved) {
        ShowFailure(parts_.window, Q(saved.message()));
        return;
    }
    parts_.operations->ClearOperations();
}

} // namespace kovl
