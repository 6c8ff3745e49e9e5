#pragma once
// Where the program keeps its files on a desktop, after the XDG base directory conventions. None
// of these aborts without HOME, the XDG variables or a working folder: each falls back in turn.
#include <filesystem>

namespace grocer {

/// $HOME, else the account's home from the user database; empty when neither is known.
std::filesystem::path HomeDir();
/// $XDG_DATA_HOME/grocer, else ~/.local/share/grocer, else ./grocer-data, else a folder in /tmp.
std::filesystem::path DataDir();
/// $XDG_STATE_HOME/grocer, else ~/.local/state/grocer, else the data folder: logs and crash logs.
std::filesystem::path StateDir(const std::filesystem::path& dataDir);
/// $XDG_CONFIG_HOME/grocer, else ~/.config/grocer, else the data folder: the desktop settings.
std::filesystem::path ConfigDir(const std::filesystem::path& dataDir);
/// The assets of an installed game (<prefix>/share/grocer/assets beside <prefix>/bin/grocer),
/// else the folder the game was built from.
std::filesystem::path AssetsDir();
/// The pictures folder (`xdg-user-dir PICTURES`), else <data dir>/screenshots.
std::filesystem::path PicturesDir(const std::filesystem::path& dataDir);

}  // namespace grocer
