#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

// The user's settings: one `tarvello.ini` beside the program (or in the user's
// configuration folder for an installed program), in sections of
// `key=value` lines. An environment variable overrides a key for tests and
// scripted runs: `TARVELLO_` followed by the key in upper case with an
// underscore before each inner capital (ServerUrl -> TARVELLO_SERVER_URL).
class CSettings {
public:
    // Reads `path` when it exists; a missing or unreadable file gives defaults.
    // An empty path keeps the settings in memory only: nothing is read, and a
    // save writes nothing (as a script's own session wants).
    explicit CSettings(std::string path);

    // The default file: $TARVELLO_INI when set; else for an installed program
    // (IsInstalledProgram) "$XDG_CONFIG_HOME/tarvello/tarvello.ini"; else
    // "tarvello.ini" in `folder`.
    static std::string DefaultPath(const std::string& folder);
    static std::string EnvName(const std::string& key);

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def = "") const;
    int GetInt(const std::string& section, const std::string& key, int def) const;
    bool GetBool(const std::string& section, const std::string& key, bool def) const;

    void SetString(const std::string& section, const std::string& key, const std::string& value);
    void SetInt(const std::string& section, const std::string& key, int value);
    void SetBool(const std::string& section, const std::string& key, bool value);

    // Writes the keys set since this object read the file or last saved it
    // into the file as it is now, so that two programs sharing the file keep
    // each other's keys: under an exclusive lock on "<path>.lock" it reads
    // the file again, puts this object's changed keys over it and writes the
    // result through a temporary and a rename (a crash never leaves half a
    // file). Afterwards this object holds the file as written. Returns false
    // (and the reason in *error) on failure; the changes are then kept for
    // the next try.
    bool Save(std::string* error = nullptr);

    const std::string& Path() const { return m_strPath; }

private:
    // The file's value, without the environment's override.
    const std::string* Find(const std::string& section, const std::string& key) const;

    std::string m_strPath;
    std::map<std::string, std::map<std::string, std::string>> m_mapSections;
    // Keys set since the file was read or saved: the ones a save writes.
    std::set<std::pair<std::string, std::string>> m_setChanged;
};
