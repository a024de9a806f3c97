/*
 * Replaces a workbook file by writing a temporary file in the same folder and renaming it over the
 * target, after refusing a missing or unwritable folder, a lock file left by an office program, or
 * a target that is read-only or not a regular file. ReplaceFile passes the temporary file's
 * descriptor to the caller's write callback, then sets the mode, flushes to disk, closes and
 * renames; on any failure the temporary file is unlinked and the target is left as it was.
 */
#include "WorkbookImpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace excel {

namespace {

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    // "/a.xlsx" gives folder "/", and a bare "a.xlsx" gives folder ".".
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat rather than stat: a lock file that is a dangling symbolic link still counts as
    // present.
    return lstat(path.c_str(), &st) == 0;
}

// The mode new files get: 0666 less the process's umask, read without changing it.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The Umask field is octal, so "0022" gives 0666 & ~0022 = 0644.
        if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    // Used when the status file cannot be read or has no Umask line.
    return 0644;
}

}  // namespace

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // An interrupted write is retried; a write of zero bytes is treated as a failure so the
        // loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string HeldByAnotherProgram(const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "the folder of the workbook does not exist";
    // Root passes every access(2) test, so the mode bits decide for root.
    const bool folderWritable = geteuid() == 0 ? (st.st_mode & S_IWUSR) && (st.st_mode & S_IXUSR)
                                               : access(folder.c_str(), W_OK | X_OK) == 0;
    if (!folderWritable) return "the folder of the workbook is not writable";
    // The lock files the office programs keep beside an open workbook. The spreadsheet shortens
    // long names by their first one or two characters.
    std::vector<std::string> locks = {"~$" + name, ".~lock." + name + "#"};
    // For "abc.xlsx" the names checked are "~$abc.xlsx", ".~lock.abc.xlsx#", "~$bc.xlsx" and
    // "~$c.xlsx".
    if (name.size() > 1) locks.push_back("~$" + name.substr(1));
    if (name.size() > 2) locks.push_back("~$" + name.substr(2));
    for (const auto& lock : locks) {
        if (Exists(folder + "/" + lock)) return "the workbook is open in another program (" + lock + ")";
    }
    if (stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return "the path is not a regular file";
        // The owner write bit is required even for root, whom access(2) would pass.
        if (!(st.st_mode & S_IWUSR) || (geteuid() != 0 && access(path.c_str(), W_OK) != 0))
            return "the workbook file is read-only";
    }
    return {};
}

bool ReplaceFile(const std::string& path, const std::function<bool(int fd, std::string& error)>& write,
                 std::string& error) {
    std::string held = HeldByAnotherProgram(path);
    if (!held.empty()) {
        error = held;
        return false;
    }
    std::string folder, name;
    SplitPath(path, folder, name);
    struct stat st;
    // An existing target keeps all of its permission bits, setuid and sticky bits included; a new
    // file gets the umask's default.
    const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();

    // Created in the target's own folder so the final rename stays within one file system; the dot
    // prefix hides it, and mkstemp fills in the X's.
    std::string temp = folder + "/." + name + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    std::string why;
    bool ok = write(fd, why);
    // errno is kept right after the callback, because fchmod, fsync and close may overwrite it.
    int savedErrno = errno;
    if (ok && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) {
        ok = false;
        savedErrno = errno;
    }
    // The descriptor is closed even when writing failed, and a failing close fails the save.
    ok = (close(fd) == 0) && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
    // The callback's own message wins; otherwise the errno of the step that failed, or the
    // rename's errno when everything before it succeeded.
    error = !why.empty() ? why : std::string("cannot write the workbook: ") + std::strerror(ok ? errno : savedErrno);
    unlink(temp.c_str());
    return false;
}

}  // namespace excel
