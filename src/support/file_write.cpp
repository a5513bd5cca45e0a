// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_write.h"

#include "support/translate.h"
#include "visible_text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <streambuf>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {

namespace {

bool UnnamedAllowed = true;
constexpr int MaxLinkHops = 40;
int LockTimeoutMs = 5000;

// For fault tests: the process kills itself at its Nth write into a file being saved (counted from
// 1; 0 is off). Taken from KELVO_TEST_KILL_AT_WRITE when no test set it.
long KillAtWrite = -1;
long WritesDone = 0;
bool CountingWrites = false;

void CountWrite() {
    if (!CountingWrites) return;
    if (KillAtWrite < 0) {
        const char* E = std::getenv("KELVO_TEST_KILL_AT_WRITE");
        KillAtWrite = E ? std::strtol(E, nullptr, 10) : 0;
    }
    if (KillAtWrite > 0 && ++WritesDone >= KillAtWrite) ::raise(SIGKILL);
}

std::string Join(const std::string& Dir, const std::string& Name) {
    return Dir == "/" ? "/" + Name : Dir + "/" + Name;
}

std::string DirName(const std::string& P) {
    const size_t Slash = P.find_last_of('/');
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : P.substr(0, Slash);
}

std::string BaseName(const std::string& P) {
    const size_t Slash = P.find_last_of('/');
    return Slash == std::string::npos ? P : P.substr(Slash + 1);
}

// Temporaries of Base are "." + Base + ".tmp" + digits; the name is cut so that the whole stays
// within the file-name limit.
std::string TempPrefix(const std::string& Base) {
    return "." + Base.substr(0, 200) + ".tmp";
}

bool IsTempOf(const std::string& Name, const std::string& Prefix) {
    if (Name.size() <= Prefix.size() || Name.compare(0, Prefix.size(), Prefix) != 0) return false;
    for (size_t I = Prefix.size(); I < Name.size(); ++I)
        if (Name[I] < '0' || Name[I] > '9') return false;
    return true;
}

std::string WriteErrorText(int E) {
    switch (E) {
    case ENOSPC:
        return Translate("FileWrite", "ошибка записи: на диске нет места");
    case EFBIG:
        return Translate("FileWrite", "ошибка записи: файл превысил допустимый размер");
    case EDQUOT:
        return Translate("FileWrite", "ошибка записи: превышена дисковая квота");
    default:
        return Translate("FileWrite", "ошибка записи (") + ErrnoText(E) + ")";
    }
}

bool WriteAll(int Fd, const char* P, size_t N, int& Error) {
    while (N > 0) {
        CountWrite();
        const ssize_t W = ::write(Fd, P, N);
        if (W < 0) {
            if (errno == EINTR) continue;
            Error = errno;
            return false;
        }
        if (W == 0) {
            Error = EIO;
            return false;
        }
        P += W;
        N -= static_cast<size_t>(W);
    }
    return true;
}

// An output buffer over a descriptor; the first failed write keeps its errno and fails the stream.
class TFdBuf : public std::streambuf {
  public:
    explicit TFdBuf(int Fd) : FFd(Fd), FBuf(1 << 16) { setp(FBuf.data(), FBuf.data() + FBuf.size()); }
    int Error = 0;

  protected:
    int_type overflow(int_type C) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(C, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(C);
            pbump(1);
        }
        return traits_type::not_eof(C);
    }
    int sync() override { return Drain() ? 0 : -1; }

  private:
    bool Drain() {
        if (Error) return false;
        if (!WriteAll(FFd, pbase(), static_cast<size_t>(pptr() - pbase()), Error)) return false;
        setp(FBuf.data(), FBuf.data() + FBuf.size());
        return true;
    }
    int FFd;
    std::vector<char> FBuf;
};

bool RunWriter(int Fd, const std::function<void(std::ostream&)>& Write, std::string& Why) {
    TFdBuf Buf(Fd);
    std::ostream Out(&Buf);
    try {
        Write(Out);
        Out.flush();
    } catch (const std::exception& E) {
        Why = E.what();
        return false;
    }
    if (Buf.Error || !Out) {
        Why = WriteErrorText(Buf.Error ? Buf.Error : EIO);
        return false;
    }
    return true;
}

// Copies all of Src over Dst from the start and cuts Dst to that length; answers 0 or the errno.
int CopyFd(int Src, int Dst) {
    std::vector<char> Buf(1 << 16);
    off_t Off = 0;
    for (;;) {
        const ssize_t R = ::pread(Src, Buf.data(), Buf.size(), Off);
        if (R < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (R == 0) break;
        for (ssize_t Done = 0; Done < R;) {
            CountWrite();
            const ssize_t W = ::pwrite(Dst, Buf.data() + Done, static_cast<size_t>(R - Done), Off + Done);
            if (W < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (W == 0) return EIO;
            Done += W;
        }
        Off += R;
    }
    return ::ftruncate(Dst, Off) == 0 ? 0 : errno;
}

// A temporary file, locked while this process writes it so that no other save takes it for a
// stale one. Unnamed (O_TMPFILE) until linked; removed on scope exit unless Name was cleared.
struct TTemp {
    int Fd = -1;
    std::string Name;
    bool Keep = false;
    TTemp() = default;
    TTemp(const TTemp&) = delete;
    TTemp& operator=(const TTemp&) = delete;
    ~TTemp() {
        if (!Name.empty() && !Keep) ::unlink(Name.c_str());
        if (Fd >= 0) ::close(Fd);
    }
};

bool CreateNamedTemp(const std::string& Dir, const std::string& Base, TTemp& T, std::string& Why) {
    std::random_device Rd;
    for (int Try = 0; Try < 100; ++Try) {
        const std::string Name = Join(Dir, TempPrefix(Base) + std::to_string(Rd()));
        T.Fd = ::open(Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (T.Fd >= 0) {
            T.Name = Name;
            ::flock(T.Fd, LOCK_EX);
            return true;
        }
        if (errno != EEXIST) break;
    }
    Why = Translate("FileWrite", "не удалось создать временный файл (") + ErrnoText(errno) + ")";
    return false;
}

bool CreateTemp(const std::string& Dir, const std::string& Base, TTemp& T, std::string& Why) {
#ifdef O_TMPFILE
    if (UnnamedAllowed) {
        T.Fd = ::open(Dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (T.Fd >= 0) {
            ::flock(T.Fd, LOCK_EX);
            return true;
        }
    }
#endif
    return CreateNamedTemp(Dir, Base, T, Why);
}

// Gives an unnamed temporary a name beside the target, so that it can be renamed over it.
bool NameTemp(const std::string& Dir, const std::string& Base, TTemp& T, std::string& Why) {
    if (!T.Name.empty()) return true;
    std::random_device Rd;
    const std::string FdPath = "/proc/self/fd/" + std::to_string(T.Fd);
    for (int Try = 0; Try < 100; ++Try) {
        const std::string Name = Join(Dir, TempPrefix(Base) + std::to_string(Rd()));
        if (::linkat(AT_FDCWD, FdPath.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(T.Fd, "", AT_FDCWD, Name.c_str(), AT_EMPTY_PATH) == 0) {
            T.Name = Name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    // No way to link it here: copy it into a named one.
    TTemp Named;
    if (!CreateNamedTemp(Dir, Base, Named, Why)) return false;
    if (int E = CopyFd(T.Fd, Named.Fd); E != 0 || ::fsync(Named.Fd) != 0) {
        Why = WriteErrorText(E != 0 ? E : errno);
        return false;
    }
    std::swap(T.Fd, Named.Fd);
    std::swap(T.Name, Named.Name);
    return true;
}

// Backups of Base (the old content of an in-place save) are "." + Base + ".bak" + digits.
std::string BackupPrefix(const std::string& Base) {
    return "." + Base.substr(0, 200) + ".bak";
}

// Removes the temporaries (or the backups) of Base in Dir that no living save holds: what killed
// saves left. A temporary is never the only copy of anything and goes before a save; a backup goes
// only once a complete write of the target is on disk, so that a backup made after the target's
// last complete write is never lost.
void RemoveStaleTemporaries(const std::string& Dir, const std::string& Base, bool Backups) {
    DIR* D = ::opendir(Dir.c_str());
    if (!D) return;
    const std::string Prefix = Backups ? BackupPrefix(Base) : TempPrefix(Base);
    while (dirent* E = ::readdir(D)) {
        const std::string Name = E->d_name;
        if (!IsTempOf(Name, Prefix)) continue;
        const std::string Path = Join(Dir, Name);
        const int Fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0) continue;
        struct stat St {};
        if (::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && ::flock(Fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(Path.c_str());
        ::close(Fd);
    }
    ::closedir(D);
}

void SyncDir(const std::string& Dir) {
    const int Fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) return;
    ::fsync(Fd);
    ::close(Fd);
}

// Follows symbolic links from P to the final target, which may not exist yet.
bool FinalTarget(std::string P, std::string& Final, struct stat& St, bool& Exists, std::string& Why) {
    for (int Hop = 0;; ++Hop) {
        if (::lstat(P.c_str(), &St) != 0) {
            if (errno == ENOENT) {
                Exists = false;
                Final = P;
                return true;
            }
            Why = Translate("FileWrite", "не удалось открыть (") + ErrnoText(errno) + ")";
            return false;
        }
        if (!S_ISLNK(St.st_mode)) {
            Exists = true;
            Final = P;
            return true;
        }
        if (Hop >= MaxLinkHops) {
            Why = Translate("FileWrite", "символьные ссылки образуют петлю");
            return false;
        }
        std::vector<char> Buf(4096);
        const ssize_t N = ::readlink(P.c_str(), Buf.data(), Buf.size());
        if (N <= 0 || static_cast<size_t>(N) >= Buf.size()) {
            Why = Translate("FileWrite", "не удалось прочитать символьную ссылку (") +
                  ErrnoText(N < 0 ? errno : ENAMETOOLONG) + ")";
            return false;
        }
        const std::string Link(Buf.data(), static_cast<size_t>(N));
        P = Link[0] == '/' ? Link : Join(DirName(P), Link);
    }
}

// An exclusive lock on an existing target for the whole of a save, so that two saves of one file
// take turns. A save that replaced the file while this one waited leaves the lock on the old inode:
// the new one is then locked in turn.
class TTargetLock {
  public:
    TTargetLock() = default;
    TTargetLock(const TTargetLock&) = delete;
    TTargetLock& operator=(const TTargetLock&) = delete;
    ~TTargetLock() {
        if (FFd >= 0) ::close(FFd);
    }
    int Fd() const { return FFd; }
    // False with Why set when the lock was not had in time; true (without a lock) for a target
    // that does not exist or cannot be opened to be locked.
    bool Take(const std::string& Target, bool ReadWrite, std::string& Why) {
        const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockTimeoutMs);
        for (;;) {
            if (FFd < 0) {
                FFd = ::open(Target.c_str(), (ReadWrite ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK |
                                                 O_NOCTTY | O_CLOEXEC);
                if (FFd < 0) {
                    if (errno == ENOENT) return true;
                    if (ReadWrite) {
                        Why = Translate("FileWrite", "не удалось открыть файл (") + ErrnoText(errno) + ")";
                        return false;
                    }
                    return true;
                }
            }
            if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) {
                struct stat Held {
                }, Now{};
                if (::fstat(FFd, &Held) == 0 && ::lstat(Target.c_str(), &Now) == 0 &&
                    Held.st_dev == Now.st_dev && Held.st_ino == Now.st_ino)
                    return true;
                ::close(FFd); // replaced meanwhile: lock the file that is there now
                FFd = -1;
                continue;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return true; // a file system without locks
            if (std::chrono::steady_clock::now() >= Until) {
                Why = Translate("FileWrite", "файл занят: его сохраняет другая программа");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

  private:
    int FFd = -1;
};

bool Replace(const std::string& Target, const struct stat* Old,
             const std::function<void(std::ostream&)>& Write, std::string& Why) {
    const std::string Dir = DirName(Target), Base = BaseName(Target);
    TTargetLock Lock;
    if (Old && !Lock.Take(Target, false, Why)) return false;
    struct stat Now {};
    if (Old && ::stat(Target.c_str(), &Now) == 0) Old = &Now; // as it is after any save it waited for
    RemoveStaleTemporaries(Dir, Base, false);
    TTemp T;
    if (!CreateTemp(Dir, Base, T, Why) || !RunWriter(T.Fd, Write, Why)) return false;
    if (Old) {
        ::fchmod(T.Fd, Old->st_mode & 07777);
        if (::fchown(T.Fd, Old->st_uid, Old->st_gid) != 0) {
            // Only root may give a file away; otherwise the saving user owns it, as with any new file.
        }
    }
    if (::fsync(T.Fd) != 0) {
        Why = WriteErrorText(errno);
        return false;
    }
    if (!NameTemp(Dir, Base, T, Why)) return false;
    if (::rename(T.Name.c_str(), Target.c_str()) != 0) {
        Why = Translate("FileWrite", "не удалось заменить файл (") + ErrnoText(errno) + ")";
        return false;
    }
    T.Name.clear();
    SyncDir(Dir);
    RemoveStaleTemporaries(Dir, Base, true);
    return true;
}

// A file with several names: replacing it would split them, so its content is rewritten in place.
// The new content is written whole to a temporary first, so that a failing writer never touches the
// file; the old content is then copied to a named backup beside it, and only then is the new
// content copied over the file. A save killed during that copy leaves the backup, which is kept
// until a later save of the file is complete.
bool WriteInPlace(const std::string& Target, const std::function<void(std::ostream&)>& Write,
                  std::string& Why) {
    const std::string Dir = DirName(Target), Base = BaseName(Target);
    TTargetLock Lock;
    if (!Lock.Take(Target, true, Why)) return false;
    if (Lock.Fd() < 0) {
        Why = Translate("FileWrite", "не удалось открыть файл (") + ErrnoText(ENOENT) + ")";
        return false;
    }
    const int Fd = Lock.Fd();
    RemoveStaleTemporaries(Dir, Base, false);
    TTemp New;
    if (!CreateTemp(Dir, Base, New, Why) || !RunWriter(New.Fd, Write, Why)) return false;
    TTemp Backup;
    {
        std::random_device Rd;
        for (int Try = 0; Try < 100 && Backup.Fd < 0; ++Try) {
            const std::string Name = Join(Dir, BackupPrefix(Base) + std::to_string(Rd()));
            Backup.Fd = ::open(Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (Backup.Fd >= 0) {
                Backup.Name = Name;
                ::flock(Backup.Fd, LOCK_EX);
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (Backup.Fd < 0) {
            Why =
                Translate("FileWrite", "не удалось сохранить прежнее содержимое (") + ErrnoText(errno) + ")";
            return false;
        }
    }
    if (int E = CopyFd(Fd, Backup.Fd); E != 0 || ::fsync(Backup.Fd) != 0) {
        Why = Translate("FileWrite", "не удалось сохранить прежнее содержимое (") +
              ErrnoText(E != 0 ? E : errno) + ")";
        return false;
    }
    SyncDir(Dir);
    int E = CopyFd(New.Fd, Fd);
    if (E == 0 && ::fsync(Fd) != 0) E = errno;
    if (E == 0) {
        RemoveStaleTemporaries(Dir, Base, true);
        return true;
    }
    Why = WriteErrorText(E);
    if (CopyFd(Backup.Fd, Fd) == 0 && ::fsync(Fd) == 0) {
        Why += Translate("FileWrite", "; прежнее содержимое восстановлено");
    } else {
        Backup.Keep = true;
        Why += Translate("FileWrite", "; прежнее содержимое сохранено в ") + Backup.Name;
    }
    return false;
}

bool WriteThroughFd(int Fd, const std::function<void(std::ostream&)>& Write, std::string& Why);

// Whether FileName leads to this process's standard output when that is no file (a pipe, a socket,
// a terminal).
bool IsStandardOutput(const std::string& FileName) {
    struct stat Named {
    }, Out{};
    if (::stat(FileName.c_str(), &Named) != 0 || S_ISREG(Named.st_mode) || S_ISDIR(Named.st_mode))
        return false;
    return ::fstat(STDOUT_FILENO, &Out) == 0 && Named.st_dev == Out.st_dev && Named.st_ino == Out.st_ino;
}

// A FIFO or a device: there is nothing to replace, the data goes through.
bool WriteThrough(const std::string& Target, const std::function<void(std::ostream&)>& Write,
                  std::string& Why) {
    const int Fd = ::open(Target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        Why = errno == ENXIO ? std::string(Translate("FileWrite", "из канала никто не читает"))
                             : Translate("FileWrite", "не удалось открыть (") + ErrnoText(errno) + ")";
        return false;
    }
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags >= 0) ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK);
    return WriteThroughFd(Fd, Write, Why);
}

// Writes to an open descriptor of a FIFO, device or socket, and closes it.
bool WriteThroughFd(int Fd, const std::function<void(std::ostream&)>& Write, std::string& Why) {
    if (Fd < 0) {
        Why = Translate("FileWrite", "не удалось открыть (") + ErrnoText(errno) + ")";
        return false;
    }
    // A reader that goes away must fail the write, not end the program.
    struct sigaction Ignore {
    }, Old{};
    Ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &Ignore, &Old);
    const bool Ok = RunWriter(Fd, Write, Why);
    ::sigaction(SIGPIPE, &Old, nullptr);
    if (::close(Fd) != 0 && Ok) {
        Why = WriteErrorText(errno);
        return false;
    }
    return Ok;
}

} // namespace

std::string ErrnoText(int E) {
    return std::error_code(E, std::generic_category()).message();
}

void SetUnnamedTemporariesAllowed(bool Allowed) {
    UnnamedAllowed = Allowed;
}

void SetKillAtWrite(long N) {
    KillAtWrite = N;
    WritesDone = 0;
}

void SetSaveLockTimeout(int Milliseconds) {
    LockTimeoutMs = Milliseconds;
}

std::vector<std::string> BackupsOf(const std::string& FileName) {
    std::string Target = FileName, Why;
    struct stat St {};
    bool Exists = false;
    if (!FinalTarget(FileName, Target, St, Exists, Why)) Target = FileName;
    const std::string Dir = DirName(Target), Prefix = BackupPrefix(BaseName(Target));
    std::vector<std::pair<long long, std::string>> Found;
    if (DIR* D = ::opendir(Dir.c_str())) {
        while (dirent* E = ::readdir(D)) {
            const std::string Name = E->d_name;
            if (!IsTempOf(Name, Prefix)) continue;
            struct stat B {};
            const std::string Path = Join(Dir, Name);
            if (::lstat(Path.c_str(), &B) == 0 && S_ISREG(B.st_mode))
                Found.emplace_back(
                    static_cast<long long>(B.st_mtim.tv_sec) * 1000000000LL + B.st_mtim.tv_nsec, Path);
        }
        ::closedir(D);
    }
    std::sort(Found.begin(), Found.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
    std::vector<std::string> Names;
    for (auto& F : Found)
        Names.push_back(std::move(F.second));
    return Names;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {
bool WriteAtomically(const std::string& FileName, const std::string& FailurePrefix,
                     const std::function<void(std::ostream&)>& Write, std::string& ErrorText) {
    // The name as a message may show it: bounded, control bytes and bytes that are not UTF-8 escaped.
    const std::string Prefix = FailurePrefix + VisibleText(FileName, 1000) + ": ";
    std::string Why;
    auto Fail = [&]() {
        ErrorText = Prefix + Why;
        return false;
    };
    struct TCounting {
        TCounting() { CountingWrites = true; }
        ~TCounting() { CountingWrites = false; }
    } Counting;
    try {
        if (FileName.empty()) {
            Why = Translate("FileWrite", "не указано имя файла");
            return Fail();
        }
        // Standard output named by a path (/dev/stdout, /proc/self/fd/1): a pipe, socket or terminal
        // there is written through the descriptor itself, since such a link leads to no file name.
        if (IsStandardOutput(FileName)) return WriteThroughFd(::dup(STDOUT_FILENO), Write, Why) || Fail();
        std::string Target;
        struct stat St {};
        bool Exists = false;
        if (!FinalTarget(FileName, Target, St, Exists, Why)) return Fail();
        if (Exists && S_ISDIR(St.st_mode)) {
            Why = Translate("FileWrite", "это папка, а не файл");
            return Fail();
        }
        if (Exists && S_ISSOCK(St.st_mode)) {
            Why = Translate("FileWrite", "это сокет, а не файл");
            return Fail();
        }
        if (Exists && !S_ISREG(St.st_mode)) return WriteThrough(Target, Write, Why) || Fail();
        // Renaming over a file needs only the folder's permission; a write-protected file must
        // stay protected, as it would with a plain write.
        if (Exists && ::access(Target.c_str(), W_OK) != 0) {
            Why = Translate("FileWrite", "нет доступа на запись (") + ErrnoText(errno) + ")";
            return Fail();
        }
        const bool Ok = Exists && St.st_nlink > 1 ? WriteInPlace(Target, Write, Why)
                                                  : Replace(Target, Exists ? &St : nullptr, Write, Why);
        return Ok || Fail();
    } catch (const std::exception& E) {
        Why = E.what();
        return Fail();
    }
}
} // namespace

std::string WriteFileAtomically(const std::string& FileName, const std::string& FailurePrefix,
                                const std::function<void(std::ostream&)>& Write) {
    std::string Error;
    return WriteAtomically(FileName, FailurePrefix, Write, Error) ? "Ok" : Error;
}

std::string CreateNewFile(const std::string& FileName, const std::string& Text, bool& Existed) {
    Existed = false;
    const int Fd =
        ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (Fd < 0) {
        Existed = errno == EEXIST;
        return "Cannot open file \"" + FileName + "\". " + ErrnoText(errno);
    }
    int Error = 0;
    bool Ok = WriteAll(Fd, Text.data(), Text.size(), Error);
    if (::close(Fd) != 0 && Ok) {
        Ok = false;
        Error = errno;
    }
    if (Ok) return "Ok";
    // A file that could not take its first lines is not left behind empty.
    ::unlink(FileName.c_str());
    return "Cannot write file \"" + FileName + "\". " + ErrnoText(Error);
}

std::string AppendToRegularFile(const std::string& FileName, const std::string& Text, bool Truncate) {
    struct stat St {};
    if (::stat(FileName.c_str(), &St) == 0 && !S_ISREG(St.st_mode))
        return "\"" + FileName + "\" is not a regular file";
    const int Fd = ::open(
        FileName.c_str(),
        O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (Truncate ? O_TRUNC : 0), 0666);
    if (Fd < 0) return "Cannot open file \"" + FileName + "\". " + ErrnoText(errno);
    int Error = 0;
    bool Ok = ::fstat(Fd, &St) == 0 && S_ISREG(St.st_mode);
    if (!Ok) Error = EINVAL;
    Ok = Ok && WriteAll(Fd, Text.data(), Text.size(), Error);
    if (::close(Fd) != 0 && Ok) {
        Ok = false;
        Error = errno;
    }
    return Ok ? "Ok" : "Cannot write file \"" + FileName + "\". " + ErrnoText(Error);
}

} // namespace kelvo
