#pragma once
// The two ways of writing the service operations: "Записать в ПСИ" (the port of the reading
// device opened first, then the identification and the assembly of pages 0..7, then the eight
// pages written and read back) and "Записать в файл" (the assembly, then the whole image saved as
// .bbe). The assembly is config/service_assembly.h; it changes the image only when every step
// passed.

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

#include "config/service_assembly.h"
#include "model/outcome.h"

class QWidget;

namespace kovl {

class OperationsPage;
class ReadingDeviceRunner;
class SessionModel;
class OperatorDialog;

struct ServiceWriteBackParts {
    QWidget* window = nullptr;
    SessionModel* session = nullptr;
    OperationsPage* operations = nullptr;
    OperatorDialog* ident = nullptr;
    ReadingDeviceRunner* device = nullptr;
    std::function<QString()> adjusterName; // "Ф.И.О." of "Наладчик"
    // A write through the reading device got past the identification: the installation date
    // may no longer be typed.
    std::function<void()> installationDateClosed;
    std::function<std::filesystem::path()> dataFolder; // the save dialog starts here
};

class ServiceWriteBack : public QObject {
    Q_OBJECT
  public:
    explicit ServiceWriteBack(ServiceWriteBackParts parts, QObject* parent = nullptr);

    void WriteToReadingDevice();
    void SaveToFile();

  private:
    // Steps 1..10 committed into the image; the pages assembled, or the failure (shown here,
    // a cancelled identification silently).
    Outcome<ServicePages> Assemble();

    ServiceWriteBackParts parts_;
};

} // namespace kovl
