#include "cli/output_target.h"

#include <unistd.h>

#include <cctype>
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

std::string LowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The folder the new file is made in (next to the file a link leads to) is there and takes it.
int CheckFolder(const fs::path& target, const fs::path& resolved) {
    const fs::path folder = resolved.has_parent_path() ? resolved.parent_path() : fs::path(".");
    const auto state = InspectPath(folder);
    if (!state)
        return CannotLookAt(target, "папка «" + folder.string() + "»: " + state.message());
    if (state.value().kind == PathKind::Missing)
        return CannotLookAt(target, "нет папки «" + folder.string() + "»");
    if (state.value().kind != PathKind::Directory)
        return CannotLookAt(target, "«" + folder.string() + "» — не папка");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return CannotLookAt(target, "папка «" + folder.string() + "»: " + ErrorReason(errno));
    return kExitOk;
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
    // A link whose file has another extension than its own name: what is replaced is not
    // what the name says, whatever the command writes.
    if (resolved.value() != target && LowerExtension(resolved.value()) != LowerExtension(target)) {
        std::string reason = "это ссылка на файл с другим расширением, «";
        reason += resolved.value().string();
        reason += "»";
        return Refuse(target, reason);
    }
    if (!force && !HasFileExtension(target, extension))
        return WrongExtension(extension);
    return CheckFolder(target, resolved.value());
}

} // namespace kovl::cli
