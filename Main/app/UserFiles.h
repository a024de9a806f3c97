// Where the tool keeps the files it writes (its settings and its local database): in its own
// folder while the user may write there (a build tree, an install in the user's own prefix),
// otherwise in the user's XDG folders (an install under /usr is read-only for the user).
#pragma once

#include <string>

// True when a file can be made in the folder now; a probe rather than the permission bits, so
// that a read-only mount or a missing folder counts as not writable for every user.
bool FolderIsWritable(const std::string& folder);

// $XDG_CONFIG_HOME (or ~/.config) and $XDG_DATA_HOME (or ~/.local/share), each with the tool's
// own subfolder "gravlin"; a relative variable is ignored, as the XDG rules say.
std::string UserConfigFolder();
std::string UserDataFolder();

// The settings file the tool writes: config.xml in its folder, or in the user's config folder
// (made, private to the user, when it is missing).
std::string SettingsFileToWrite(const std::string& appDir);
// The settings file the tool reads: the one it writes when that exists, else the defaults in its
// own folder.
std::string SettingsFileToRead(const std::string& appDir);
// The local device database: in the tool's folder, or in the user's data folder (made likewise).
std::string LocalDatabaseFile(const std::string& appDir);
