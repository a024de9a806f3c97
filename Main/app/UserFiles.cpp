/*
 * Decides where the settings file and the local database go. The tool's folder is used when a
 * probe shows a file can be made there; otherwise a per-user XDG folder, built from the
 * environment and made on demand, is used. SettingsFileToWrite and LocalDatabaseFile share that
 * choice through InFolderOrUser. SettingsFileToRead reuses the writing choice and falls back to
 * the defaults beside the tool.
 */
#include "app/UserFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kToolFolder = "gravlin";
constexpr const char* kSettingsName = "config.xml";
constexpr const char* kDatabaseName = "Gravlin.db";

// An absolute variable wins; an unset, empty or relative one falls back to HOME plus the given
// subpath, so XDG_CONFIG_HOME=rel gives $HOME/.config/gravlin.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    std::string base;
    if (value != nullptr && value[0] == '/') {
        base = value;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/" + fallbackUnderHome;
    }
    return base + "/" + kToolFolder;
}

std::string InFolderOrUser(const std::string& appDir, const std::string& userFolder, const char* name) {
    if (FolderIsWritable(appDir)) return appDir + "/" + name;
    // A folder the XDG rules want made on first use, readable by the user alone; a failure
    // shows when the file is written.
    std::error_code error;
    // Permissions are set only when this call made the folder; an existing folder keeps its own
    // mode.
    if (std::filesystem::create_directories(userFolder, error))
        std::filesystem::permissions(userFolder, std::filesystem::perms::owner_all, error);
    return userFolder + "/" + name;
}

}  // namespace

bool FolderIsWritable(const std::string& folder) {
    if (folder.empty()) return false;
    // mkstemp replaces the X's with a unique name and creates the file exclusively, so a leftover
    // probe never collides; the probe is removed at once.
    std::string probe = folder + "/.write-probe-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string SettingsFileToWrite(const std::string& appDir) {
    return InFolderOrUser(appDir, UserConfigFolder(), kSettingsName);
}

std::string SettingsFileToRead(const std::string& appDir) {
    // Asking for the writer's choice can create the user config folder as a side effect; when that
    // file does not exist yet, the defaults beside the tool are read instead.
    const std::string written = SettingsFileToWrite(appDir);
    std::error_code error;
    if (std::filesystem::exists(written, error)) return written;
    return appDir + "/" + kSettingsName;
}

std::string LocalDatabaseFile(const std::string& appDir) {
    return InFolderOrUser(appDir, UserDataFolder(), kDatabaseName);
}
