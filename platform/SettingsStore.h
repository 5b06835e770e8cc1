#pragma once
// The per-user settings store: a tree of keys holding typed values, saved
// atomically in the user's config folder, with an INI-style adapter over it
// (RI) and the export and import of the whole store as a tvmini file.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tvm {

// Raised by the export and import, and by Flush when the store cannot be written.
class ESettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TSettingType { String, Integer, Binary };

struct TSettingValue {
    TSettingType Type = TSettingType::String;
    QString Text;
    std::int32_t Integer = 0;
    QByteArray Bytes;

    static TSettingValue FromString(const QString& text);
    static TSettingValue FromInteger(std::int32_t value);
    static TSettingValue FromBinary(const QByteArray& bytes);
    bool operator==(const TSettingValue& other) const;
};

// The folder of the settings: TAVELMORIN_CONFIG_DIR when set, else
// $XDG_CONFIG_HOME/Tavelmorin, else ~/.config/Tavelmorin.
QString SettingsFolder();

// Creates folder when it is missing and makes it and the files directly in it
// the user's alone (0700 and 0600), also when they allowed more.
void MakeSettingsFolderPrivate(const QString& folder);

// Key paths are backslash separated ("Option\Font"); empty parts are ignored,
// so a leading backslash still names a key below the root, and "" is the
// root itself. Key and value names compare without regard to case and keep
// the case they were first written with. The empty value name is a key's
// unnamed default value. Value names are never split: a backslash in one is
// part of the name.
//
// A key path has at most kMaxKeyDepth parts and kMaxKeyPathLength characters
// (without the empty parts); a longer one is refused and changes nothing.
//
// Every change is visible at once to every store on the same folder in this
// process and is written to the folder's file (a temporary file renamed over
// the old one), once per change or, while a TSettingsBatch is open on the
// folder, once when the outermost batch ends. Changes made by another process
// are picked up before the next read or write (while a batch is open, when it
// ends), with the changes still waiting to be saved laid over them. All
// members are safe to call from several threads.
inline constexpr int kMaxKeyDepth = 32;
inline constexpr int kMaxKeyPathLength = 1024;

// True when `path` names a key within the limits above.
bool IsValidKeyPath(const QString& path);

class TSettingsStore {
public:
    struct TKey;

    TSettingsStore(); // in SettingsFolder()
    explicit TSettingsStore(const QString& folder);
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    const QString& Folder() const { return FFolder; }
    QString FileName() const;

    bool KeyExists(const QString& path) const;
    // Creates the key and its parents; false when the path is refused or the
    // store cannot be saved.
    bool CreateKey(const QString& path);
    // Deletes the key with everything below it; the root keeps its sub-keys
    // and values when asked to delete itself (use DeleteSubKeys).
    bool DeleteKey(const QString& path);
    bool DeleteSubKeys(const QString& path);
    // Names of the sub-keys, sorted without regard to case.
    QStringList SubKeyNames(const QString& path) const;
    // Names of the values, in the order they were created.
    QStringList ValueNames(const QString& path) const;

    std::optional<TSettingValue> Value(const QString& path, const QString& name) const;
    // Writes the value, creating the key; false when the path is refused
    // (nothing changes) or the store cannot be saved (the value is kept in
    // memory all the same and saved with the next write).
    bool SetValue(const QString& path, const QString& name, const TSettingValue& value);
    bool DeleteValue(const QString& path, const QString& name);

    // Writes the store to disk and waits until it is there; a file that
    // already holds the store as it is (read or saved, nothing waiting) is
    // left alone. Throws ESettingsError when it cannot be written. Inside a
    // batch the write waits for the batch's end.
    void Flush();

    // Replaces every sub-key of `path` by `keys` and sets `rootValues` in the
    // key itself, in one step: the store is changed only when the result could
    // be saved. Throws ESettingsError otherwise, or when a path is refused.
    struct TImportedKey {
        QString Path; // below `path`
        std::vector<std::pair<QString, TSettingValue>> Values;
    };
    void ReplaceSubKeys(const QString& path, const std::vector<std::pair<QString, TSettingValue>>& rootValues,
                        const std::vector<TImportedKey>& keys);

    // A depth-first copy of the tree below `path` (pre-order, sub-keys sorted):
    // each entry is a key's path relative to `path` and its values.
    std::optional<std::vector<TImportedKey>> Snapshot(const QString& path) const;

    struct TState;

private:
    friend class TSettingsBatch;
    template <class Fn> bool Mutate(Fn&& fn);

    QString FFolder;
    std::shared_ptr<TState> FState; // shared by every store on the folder
};

// The INI-style adapter over the store: section = key path, ident = value
// name. Every read gives its default when the value is missing or of a type
// it cannot be read as; no read or write reports a failure.
class TSettingsIniFile {
public:
    TSettingsIniFile(); // in SettingsFolder()
    explicit TSettingsIniFile(const QString& folder);

    TSettingsStore& Store() { return FStore; }
    const TSettingsStore& Store() const { return FStore; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    std::int32_t ReadInteger(const QString& section, const QString& ident, std::int32_t def) const;
    bool ReadBool(const QString& section, const QString& ident, bool def) const;
    double ReadFloat(const QString& section, const QString& ident, double def) const;
    QDateTime ReadDateTime(const QString& section, const QString& ident, const QDateTime& def) const;
    // The bytes of a binary value; nothing when missing or not binary.
    std::optional<QByteArray> ReadBinaryStream(const QString& section, const QString& ident) const;

    void WriteString(const QString& section, const QString& ident, const QString& value);
    // Kept as decimal text when the value already exists as a string.
    void WriteInteger(const QString& section, const QString& ident, std::int32_t value);
    void WriteBool(const QString& section, const QString& ident, bool value);
    void WriteFloat(const QString& section, const QString& ident, double value);
    void WriteDateTime(const QString& section, const QString& ident, const QDateTime& value);
    void WriteBinaryStream(const QString& section, const QString& ident, const QByteArray& value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    QStringList ReadSections(const QString& section = {}) const;  // sub-key names
    QStringList ReadSection(const QString& section) const;        // value names
    void EraseSection(const QString& section);                    // the key and all below
    void DeleteKey(const QString& section, const QString& ident); // one value

    void UpdateFile();

private:
    TSettingsStore FStore;
};

// Defers the saves of every store on the folder of `store` until the
// outermost batch on it ends, then writes the store once (when anything
// changed). Reads see each write at once as before. A failed final save keeps
// the changes in memory; the next write or Flush saves them.
class TSettingsBatch {
public:
    explicit TSettingsBatch(TSettingsStore& store);
    explicit TSettingsBatch(TSettingsIniFile& ri);
    ~TSettingsBatch();
    TSettingsBatch(const TSettingsBatch&) = delete;
    TSettingsBatch& operator=(const TSettingsBatch&) = delete;

private:
    std::shared_ptr<TSettingsStore::TState> FState;
};

// Days since 30 December 1899 with the time of day as the fraction, in local
// time; the form in which dates and times are stored.
double DateTimeToSerial(const QDateTime& value);
std::optional<QDateTime> SerialToDateTime(double serial);

// `baseKey` is a key path inside the store. The store's root is the program's
// own key, so the program passes an empty text; a key below it exports or
// replaces only that part.
//
// The settings file (tvmini): one [section] per key below `baseKey` that
// holds values, "name=value" lines; integers as decimal text, binary values as
// "HEX:" and upper-case digits. A text that would not survive the line format
// (line breaks, a leading double quote, a leading "HEX:") is written in
// double quotes with \\, \", \r and \n escapes; names likewise when they hold
// '=' or would read as a section, comment or quoted text. The file is UTF-8
// with a byte-order mark, written to a temporary file and renamed.
// Returns false when `baseKey` does not exist (nothing is written).
bool ExportRegIniToIni(TSettingsStore& store, const QString& baseKey, const QString& iniFileName);

// Replaces the sub-keys of `baseKey` by the sections of the file; the section
// "Root" stands for the base key itself, whose other values stay. "HEX:" values
// become binary values (nothing when no digit pair follows), all others
// strings. The file is read by its byte-order mark, else as UTF-8 when valid,
// else as CP932. The whole file is read and checked first: an unreadable or malformed
// file throws ESettingsError and changes nothing.
void ImportIniToRegIni(TSettingsStore& store, const QString& baseKey, const QString& iniFileName);

// The settings file's extension.
inline constexpr const char* kSettingsFileExtension = "tvmini";

} // namespace tvm
