/*
 * Wraps sleeping, desktop opening of files and web links, shared-library loading and the lookup of
 * a module's folder in static calls. ModulePath turns a dlopen handle into a path through dlinfo,
 * or the executable's path from /proc/self/exe for null. GetModuleDirectory trims that path to its
 * folder.
 */
#include "SFSystem.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace SF_SOFT_BASE {

namespace {

bool EndsWith(const std::string& text, const char* suffix) {
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

std::string ExecutablePath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink does not terminate the text; a result that fills the whole buffer may be cut off
    // and is refused.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return std::string();
    return std::string(path, static_cast<size_t>(length));
}

std::string ModulePath(void* module) {
    if (!module) return ExecutablePath();
    link_map* map = nullptr;
    // Asks the loader for the handle's link map, whose name is the path the module was loaded
    // from.
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return std::string();
    // The main program's entry carries no name.
    return map->l_name[0] ? std::string(map->l_name) : ExecutablePath();
}

}  // namespace

void CSFSystem::Sleep(int32_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int32_t CSFSystem::ShellOpen(const char* path) {
    if (!path || !*path) return 0;
    const QString text = QString::fromUtf8(path);
    QUrl url;
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        url = QUrl(text, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
            url.host().isEmpty())
            return 0;
    } else {
        const QFileInfo file(text);
        // Directories and missing paths are refused; QFileInfo resolves a relative path against
        // the current directory.
        if (!file.exists() || !file.isFile()) return 0;
        url = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url) ? 1 : 0;
}

void* CSFSystem::LoadLibrary(const char* path) {
    if (!path) return nullptr;
    const std::string name(path);
    // "libx.so.1", and "x.so" without a leading '/', are both refused.
    if (name.empty() || name[0] != '/' || !EndsWith(name, ".so")) return nullptr;
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than at a
    // later call. RTLD_LOCAL keeps the module's symbols out of lookups made for modules loaded
    // later.
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* CSFSystem::GetProcAddress(void* module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

int32_t CSFSystem::FreeLibrary(void* module) {
    if (!module) return 0;
    return dlclose(module) == 0 ? 1 : 0;
}

void CSFSystem::GetModuleDirectory(void* module, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return;
    // Cleared first, so every early return leaves an empty string.
    std::memset(buffer, 0, static_cast<size_t>(size));
    const std::string path = ModulePath(module);
    const size_t slash = path.find_last_of('/');
    // The folder and a terminator must fit: for "/opt/t/bin" the slash is at 6, so 7 bytes are
    // copied and size must be at least 8.
    if (slash == std::string::npos || slash + 1 >= static_cast<size_t>(size)) return;
    std::memcpy(buffer, path.data(), slash + 1);
}

}  // namespace SF_SOFT_BASE
