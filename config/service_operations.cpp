/*
 * Links the operation boxes of the service page with the request bits on page 7. The table
 * kServiceOperationBoxes pairs each operation with its bit and label; showing, selecting and
 * clearing all work from it, while Checked and Set map an operation to its flag.
 * ShowServiceOperations turns bits into flags, and SelectOperation turns a click into bits.
 */
#include "config/service_operations.h"

namespace kovl {

const ServiceOperationBox& BoxOf(ServiceOperation operation) {
    // The enumerator's value is the index, so the table must list the operations in the order of
    // the enum; otherwise another operation's bit would be set.
    return kServiceOperationBoxes[static_cast<std::size_t>(operation)];
}

bool ServiceOperationChecks::Checked(ServiceOperation operation) const {
    switch (operation) {
    case ServiceOperation::SetClock:
        return chbSetRTC;
    case ServiceOperation::EditPassport:
        return chbEditPKR;
    case ServiceOperation::Erase:
        return chbErase;
    case ServiceOperation::Program:
        return chbProgram;
    case ServiceOperation::Normalisation:
        return chbNormir;
    }
    // Reached only with a value outside the enum. Leaving out a default label lets compilers warn
    // when a new enumerator is not handled.
    return false;
}

void ServiceOperationChecks::Set(ServiceOperation operation, bool checked) {
    switch (operation) {
    case ServiceOperation::SetClock:
        chbSetRTC = checked;
        break;
    case ServiceOperation::EditPassport:
        chbEditPKR = checked;
        break;
    case ServiceOperation::Erase:
        chbErase = checked;
        break;
    case ServiceOperation::Program:
        chbProgram = checked;
        break;
    case ServiceOperation::Normalisation:
        chbNormir = checked;
        break;
    }
}

ServiceOperationChecks ShowServiceOperations(ConstBytes page7) {
    const std::uint8_t requested = ReadU8(page7, kRequestedOperationsOffset);
    ServiceOperationChecks checks;
    for (const ServiceOperationBox& box : kServiceOperationBoxes)
        checks.Set(box.operation, GetBit(requested, box.bit));
    return checks;
}

std::string_view SelectOperation(MutableBytes page7, ServiceOperation operation, bool checked) {
    const ServiceOperationBox& box = BoxOf(operation);
    // The new value is built from the first byte alone: one bit changes, the other seven are kept,
    // and whatever the copy held is overwritten.
    const std::uint8_t requested =
        WithBit(ReadU8(page7, kRequestedOperationsOffset), box.bit, checked);
    WriteU8(page7, kRequestedOperationsOffset, requested);
    WriteU8(page7, kRequestedOperationsCopyOffset, requested);
    return box.event;
}

// Flags and page are cleared together, so both agree afterwards. Bits of the request byte that
// belong to no box keep their values, and the returned labels are dropped.
void ClearServiceOperations(MutableBytes page7, ServiceOperationChecks& checks) {
    for (const ServiceOperationBox& box : kServiceOperationBoxes) {
        checks.Set(box.operation, false);
        SelectOperation(page7, box.operation, false);
    }
}

ServiceGroupStates GroupStatesOf(const ServiceOperationChecks& checks) {
    // Filled by position, in the member order of ServiceGroupStates. Erase and Normalisation
    // enable no group.
    return {checks.chbSetRTC, checks.chbEditPKR, checks.chbProgram};
}

std::optional<ServiceOperation> AltClickOperation(std::string_view activePageCaption,
                                                  bool altAndLeftButtonOnly) {
    if (!altAndLeftButtonOnly)
        return std::nullopt;
    // The caption must match exactly, so renaming a page tab means changing the text here as well.
    if (activePageCaption == "Главная")
        return ServiceOperation::EditPassport;
    if (activePageCaption == "Режимы")
        return ServiceOperation::Program;
    return std::nullopt;
}

} // namespace kovl
