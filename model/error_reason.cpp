/*
 * Turns an errno value into a short Russian reason that callers append to their own sentence about
 * the failed operation.
 */
#include "model/error_reason.h"

#include <cerrno>
#include <system_error>

namespace kovl {

std::string ErrorReason(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return "нет такого файла или папки";
    case EACCES:
    case EPERM:
        return "доступ запрещён";
    case EISDIR:
        return "это папка, а не файл";
    case ENOSPC:
        return "на диске нет свободного места";
    case EROFS:
        return "файловая система доступна только для чтения";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case ELOOP:
    case EMLINK:
        return "слишком много ссылок";
    // Every other number, including 0, still yields text, here in the standard library's wording.
    default:
        return std::generic_category().message(errorNumber);
    }
}

} // namespace kovl
