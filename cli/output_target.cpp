#include "cli/output_target.h"

#include <cerrno>
#include <string>

#include "cli/cli_support.h"
#include "model/data_file.h"
#include "model/error_reason.h"
#include "model/file_type.h"

namespace kovl::cli {
namespace {

namespace fs = std::filesystem;

int Refuse(const fs::path& target, std::string_view reason) {
    std::string message = "Нельзя записать результат в «";
    message += target.string();
    message += "»: ";
    message += reason;
    message += '.';
    return PrintError(message, kExitUsage);
}

int CannotLookAt(const fs::path& target, const std::string& reason) {
    std::string message = "Не удалось записать файл «";
    message += target.string();
    message += "»: ";
    message += reason;
    return PrintError(message, kExitFileError);
}

int WrongExtension(std::string_view extension) {
    std::string message =
        extension == kDataFileExtension
            ? std::string(kWrongExtensionMessage)
            : (extension == kTableExtension ? "Файл таблицы должен быть с расширением *"
                                            : "Файл документа должен быть с расширением *") +
                  std::string(extension);
    message += " (другое расширение — только с --force).";
    return PrintError(message, kExitUsage);
}

} // namespace

void AddForceOption(CLI::App& command, bool& force) {
    command.add_flag("--force", force, "Write the output even with another extension");
}

int CheckOutputTarget(const fs::path& target, const std::vector<fs::path>& inputs,
                      std::string_view extension, bool force) {
    const auto resolved = FollowLinks(target);
    if (!resolved)
        return CannotLookAt(target, resolved.message());
    const auto state = InspectPath(resolved.value());
    if (!state)
        return CannotLookAt(target, state.message());
    if (state.value().kind == PathKind::Directory)
        return Refuse(target, ErrorReason(EISDIR));
    if (state.value().kind == PathKind::Other)
        return Refuse(target, kNotRegularFileReason);
    if (state.value().kind == PathKind::Regular) {
        for (const fs::path& input : inputs) {
            const auto inputState = InspectPath(input);
            if (inputState && inputState.value().kind != PathKind::Missing &&
                inputState.value().identity == state.value().identity)
                return Refuse(target, "это входной файл команды");
        }
    }
    // The name typed and, behind a link, the name of the file that is really replaced.
    if (!force &&
        (!HasFileExtension(target, extension) || !HasFileExtension(resolved.value(), extension)))
        return WrongExtension(extension);
    return kExitOk;
}

} // namespace kovl::cli
