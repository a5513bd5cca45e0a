#include "file_write.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelvo {

namespace fs = std::filesystem;

std::string ErrnoText(int E) {
    return std::error_code(E, std::generic_category()).message();
}

bool WriteFileAtomically(const std::string& FileName, const std::string& FailurePrefix,
                         const std::function<void(std::ostream&)>& Write, std::string& ErrorText) {
    std::error_code EC;
    fs::path Target(FileName);
    // Replace the file a link points to, not the link.
    if (fs::is_symlink(Target, EC)) {
        fs::path Resolved = fs::canonical(Target, EC);
        if (!EC) Target = Resolved;
    }
    fs::path Dir = Target.parent_path();
    std::random_device Rd;
    std::string TempName(".");
    TempName.append(Target.filename().string()).append(".tmp").append(std::to_string(Rd()));
    const fs::path Temp = Dir / TempName;
    std::string Prefix(FailurePrefix);
    Prefix.append(FileName).append(": ");
    auto Fail = [&](const std::string& Why) {
        fs::remove(Temp, EC);
        ErrorText = Prefix + Why;
        return false;
    };
#if defined(__unix__) || defined(__APPLE__)
    // Renaming over a file needs only the folder's permission; a write-protected file must
    // stay protected, as it would with a plain write.
    if (fs::exists(Target, EC) && ::access(Target.c_str(), W_OK) != 0) {
        ErrorText = Prefix + "нет доступа на запись (" + ErrnoText(errno) + ")";
        return false;
    }
#endif
    try {
        {
            std::vector<char> Buffer(1 << 20); // outlives F
            std::ofstream F;
            F.rdbuf()->pubsetbuf(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
            errno = 0;
            F.open(Temp, std::ios::binary | std::ios::trunc);
            if (!F) return Fail("не удалось создать временный файл (" + ErrnoText(errno) + ")");
            errno = 0;
            Write(F);
            F.flush();
            if (!F) return Fail("ошибка записи (" + ErrnoText(errno) + ")");
            F.close();
            if (F.fail()) return Fail("ошибка записи (" + ErrnoText(errno) + ")");
        }
#if defined(__unix__) || defined(__APPLE__)
        // Make the new content durable before it replaces the old file.
        int Fd = ::open(Temp.c_str(), O_RDONLY);
        if (Fd >= 0) {
            bool Synced = ::fsync(Fd) == 0;
            int E = errno;
            ::close(Fd);
            if (!Synced) return Fail("ошибка записи (" + ErrnoText(E) + ")");
        }
#endif
        fs::file_status Old = fs::status(Target, EC);
        if (!EC && fs::exists(Old)) fs::permissions(Temp, Old.permissions(), EC);
        fs::rename(Temp, Target, EC);
        if (EC) return Fail("не удалось заменить файл (" + EC.message() + ")");
    } catch (const std::exception& E) {
        return Fail(E.what());
    }
    return true;
}

} // namespace kelvo
