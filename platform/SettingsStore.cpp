/*
 * Keeps a tree of named keys with typed values in memory and in one text file that several
 * processes may share. Stores on the same folder share one state object in this process. Reads
 * take its mutex and reload the tree if the file's identity has changed; a write outside a batch
 * also takes the folder lock, changes the tree, queues the change and rewrites the whole file. An
 * open batch holds queued changes back until the outermost batch ends. Where both locks are
 * needed, the mutex comes first. Above the store lie ini-style access with type conversions and an
 * export and import as ini text.
 */
#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/TextEncoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tvm {

// ---------------------------------------------------------------- values

TSettingValue TSettingValue::FromString(const QString& text) {
    TSettingValue v;
    v.Type = TSettingType::String;
    v.Text = text;
    return v;
}

TSettingValue TSettingValue::FromInteger(std::int32_t value) {
    TSettingValue v;
    v.Type = TSettingType::Integer;
    v.Integer = value;
    return v;
}

TSettingValue TSettingValue::FromBinary(const QByteArray& bytes) {
    TSettingValue v;
    v.Type = TSettingType::Binary;
    v.Bytes = bytes;
    return v;
}

// Compares the type first and then just the field that belongs to it, so the text "1" and the
// integer 1 differ. SetValue relies on this to tell whether a write changes anything.
bool TSettingValue::operator==(const TSettingValue& other) const {
    if (Type != other.Type) return false;
    switch (Type) {
    case TSettingType::String:
        return Text == other.Text;
    case TSettingType::Integer:
        return Integer == other.Integer;
    case TSettingType::Binary:
        return Bytes == other.Bytes;
    }
    return false;
}

// ---------------------------------------------------------------- tree

struct TSettingsStore::TKey {
    // Spelt as when the key was first created; later lookups in another letter case do not change
    // it. The root's name stays empty.
    QString Name;
    std::vector<std::pair<QString, TSettingValue>> Values; // in creation order
    std::vector<TKey> SubKeys;                             // sorted by name, no case
};

namespace {

using TKey = TSettingsStore::TKey;

// The same comparison that orders SubKeys in FindOrCreateKey. Both have to agree, or the binary
// search there could miss a key that exists and insert it twice.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList SplitPath(const QString& path) {
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// The length is that of the joined path, separators included: A\BC counts 1 + 2 characters and 1
// separator, 4 in all. The root, with no parts, passes.
bool WithinKeyLimits(const QStringList& parts) {
    if (parts.size() > kMaxKeyDepth) return false;
    qsizetype length = parts.isEmpty() ? 0 : parts.size() - 1;
    for (const QString& part : parts)
        length += part.size();
    return length <= kMaxKeyPathLength;
}

// Goes down one level per part and gives null at the first part that is missing. With no parts it
// returns the root itself.
const TKey* FindKey(const TKey& root, const QStringList& parts) {
    const TKey* key = &root;
    for (const QString& part : parts) {
        auto it = std::find_if(key->SubKeys.begin(), key->SubKeys.end(),
                               [&](const TKey& k) { return SameName(k.Name, part); });
        if (it == key->SubKeys.end()) return nullptr;
        key = &*it;
    }
    return key;
}

// The cast gives back the access the caller already had, since root came in as a non-const
// reference.
TKey* FindKey(TKey& root, const QStringList& parts) {
    return const_cast<TKey*>(FindKey(static_cast<const TKey&>(root), parts));
}

// Creates whatever is missing along the path, not just the last key. Sets created to true when it
// adds something but does not clear it, so the caller must start it at false. An insertion can
// move neighbouring keys in their vector, so pointers to them from before the call must not be
// used afterwards.
TKey& FindOrCreateKey(TKey& root, const QStringList& parts, bool* created = nullptr) {
    TKey* key = &root;
    for (const QString& part : parts) {
        auto it = std::lower_bound(
            key->SubKeys.begin(), key->SubKeys.end(), part,
            [](const TKey& k, const QString& n) { return k.Name.compare(n, Qt::CaseInsensitive) < 0; });
        if (it == key->SubKeys.end() || !SameName(it->Name, part)) {
            TKey fresh;
            fresh.Name = part;
            // Inserting at the lower bound keeps the sub-keys sorted. The iterator is taken anew
            // because the insertion may have moved the vector's contents.
            it = key->SubKeys.insert(it, std::move(fresh));
            if (created) *created = true;
        }
        key = &*it;
    }
    return *key;
}

auto FindValue(const TKey& key, const QString& name) {
    return std::find_if(key.Values.begin(), key.Values.end(),
                        [&](const std::pair<QString, TSettingValue>& v) { return SameName(v.first, name); });
}

using TValueList = std::vector<std::pair<QString, TSettingValue>>;

// An existing value keeps its position and the spelling of its name; a new one goes to the end.
// This keeps Values in creation order and free of names that differ just in letter case.
void PutValue(TValueList& values, const QString& name, const TSettingValue& value) {
    auto it = std::find_if(values.begin(), values.end(), [&](const std::pair<QString, TSettingValue>& v) {
        return SameName(v.first, name);
    });
    if (it == values.end())
        values.emplace_back(name, value);
    else
        it->second = value;
}

// ---------------------------------------------------------------- the store's file
//
//   TavelmorinSettings 1
//   K <key path>
//   S <name> <text>      string value of the key above
//   I <name> <decimal>   32-bit integer
//   B <name> <hex>       binary
//   END
//
// Fields are UTF-8 with '%', controls and spaces written as %XX.

constexpr const char* kStoreFileName = "settings.store";
// ParseStore compares the whole first line with this, so a file with any other header is refused.
constexpr const char* kStoreHeader = "TavelmorinSettings 1";

// The result has no space or line feed, the two characters ParseStore splits at. For example "50%
// off" becomes 50%25%20off. Bytes above 0x7F pass unchanged, and an empty text gives an empty
// field, which the split still counts.
QByteArray EscapeField(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || u == '%') {
            static const char* digits = "0123456789ABCDEF";
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of EscapeField. Gives nothing for a '%' without two hexadecimal digits after it and
// for bytes that are not valid UTF-8, which makes ParseStore refuse the file.
std::optional<QString> UnescapeField(const QByteArray& field) {
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            bytes += field[i];
            continue;
        }
        // Both digits must lie inside the field: %41 has size 3 and passes at i = 0, %4 has size 2
        // and fails.
        if (i + 2 >= field.size()) return std::nullopt;
        const int hi = HexDigit(field[i + 1]), lo = HexDigit(field[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would wait for
    // the rest in a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The K line is written even for a key without values, so empty keys survive saving and loading.
// The root gets "K " with an empty path, which ParseStore splits into two fields and resolves to
// the root again.
void WriteValues(QByteArray& out, const TKey& key, const QString& path) {
    out += "K ";
    out += EscapeField(path);
    out += '\n';
    for (const auto& [name, value] : key.Values) {
        switch (value.Type) {
        case TSettingType::String:
            out += "S " + EscapeField(name) + ' ' + EscapeField(value.Text) + '\n';
            break;
        case TSettingType::Integer:
            out += "I " + EscapeField(name) + ' ' + QByteArray::number(value.Integer) + '\n';
            break;
        case TSettingType::Binary:
            out += "B " + EscapeField(name) + ' ' + value.Bytes.toHex() + '\n';
            break;
        }
    }
}

// Calls visit(key, path) for `base` and every key below it, in pre-order with
// the sub-keys in their sorted order; `path` is relative to `base`.
template <class Visit> void WalkKeys(const TKey& base, Visit&& visit) {
    struct TFrame {
        const TKey* Key;
        QString Path;
    };
    // A stack of its own takes the place of recursion. The frames hold pointers into the tree, so
    // the tree must not change during the walk.
    std::vector<TFrame> pending{{&base, QString()}};
    while (!pending.empty()) {
        TFrame frame = std::move(pending.back());
        pending.pop_back();
        visit(*frame.Key, frame.Path);
        const auto& subs = frame.Key->SubKeys;
        // Pushed from last to first, because the stack hands back the last one pushed: the first
        // sub-key and everything below it is visited before the second.
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            pending.push_back({&*it, frame.Path.isEmpty() ? it->Name : frame.Path + u'\\' + it->Name});
    }
}

// The closing END line lets ParseStore tell a complete file from one that was cut short.
QByteArray SerializeStore(const TKey& root) {
    QByteArray out = kStoreHeader;
    out += '\n';
    WalkKeys(root, [&](const TKey& key, const QString& path) { WriteValues(out, key, path); });
    out += "END\n";
    return out;
}

// All or nothing: one malformed line gives null, and the caller keeps the tree it has. Keys and
// values go through the same helpers as normal changes, so sorting and unique names hold for a
// loaded tree as well.
std::unique_ptr<TKey> ParseStore(const QByteArray& data) {
    const QList<QByteArray> lines = data.split('\n');
    if (lines.isEmpty() || lines.front() != kStoreHeader) return nullptr;
    auto root = std::make_unique<TKey>();
    TKey* current = nullptr;
    bool ended = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (ended) {
            // The text ends in a line feed after END, so the split yields one empty last element.
            // Anything beyond that is refused.
            if (!line.isEmpty() || i + 1 != lines.size()) return nullptr;
            continue;
        }
        if (line == "END") {
            ended = true;
            continue;
        }
        const QList<QByteArray> fields = line.split(' ');
        if (fields.front() == "K" && fields.size() == 2) {
            const auto path = UnescapeField(fields[1]);
            if (!path || !IsValidKeyPath(*path)) return nullptr;
            // Set again at each K line; the pointer is not used across an insertion, which could
            // have moved the key it points to.
            current = &FindOrCreateKey(*root, SplitPath(*path));
            continue;
        }
        // Refuses a value ahead of the first K line and makes sure that fields.front()[0] below
        // exists. A blank line also ends here, as it has one field.
        if (!current || fields.size() != 3 || fields.front().size() != 1) return nullptr;
        const auto name = UnescapeField(fields[1]);
        if (!name) return nullptr;
        TSettingValue value;
        switch (fields.front()[0]) {
        case 'S': {
            const auto text = UnescapeField(fields[2]);
            if (!text) return nullptr;
            value = TSettingValue::FromString(*text);
            break;
        }
        case 'I': {
            bool ok = false;
            const int n = fields[2].toInt(&ok);
            if (!ok) return nullptr;
            value = TSettingValue::FromInteger(n);
            break;
        }
        case 'B': {
            const QByteArray& hex = fields[2];
            // Checked beforehand because QByteArray::fromHex skips characters that are not
            // hexadecimal instead of reporting them. An empty field passes and gives an empty
            // binary value.
            if (hex.size() % 2 != 0 ||
                !std::all_of(hex.begin(), hex.end(), [](char c) { return HexDigit(c) >= 0; }))
                return nullptr;
            value = TSettingValue::FromBinary(QByteArray::fromHex(hex));
            break;
        }
        default:
            return nullptr;
        }
        PutValue(current->Values, *name, value);
    }
    return ended ? std::move(root) : nullptr;
}

// Made of inode, size and modification time to the nanosecond, such as 131:2048:1700000000.5. A
// file renamed into place normally brings another inode, so the change shows even if size and time
// agree. A failing stat gives "none"; the result is not empty in either case, which leaves the
// empty text free to mean "not looked at yet".
QByteArray FileIdentity(const QString& fileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return QByteArrayLiteral("none");
    return QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_size)) + ':' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec));
}

// 64 times 1048576, that is 67108864 bytes. Import files are read under the same limit.
constexpr std::uint64_t kMaxSettingsFileSize = 64u << 20;

// Turns an exception from reading into an empty result, so callers see just that there is no data
// and not why.
std::optional<QByteArray> ReadSettingsFile(const QString& fileName) {
    try {
        const std::string data = ReadWholeFile(FsPath(fileName), kMaxSettingsFileSize);
        return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Writes `data` through a temporary file renamed over `fileName`; an empty
// text on success, else what went wrong.
QString WriteSettingsFile(const QString& fileName, const QByteArray& data) {
    // Exceptions end here and become the returned text; SaveLocked turns it into false, while
    // ReplaceSubKeys and the export raise it as ESettingsError.
    try {
        AtomicWriteFile(FsPath(fileName),
                        std::string_view(data.constData(), static_cast<size_t>(data.size())),
                        TWriteFlush::ToDisk, TFileAccess::OwnerOnly);
        return {};
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

// Holds an exclusive lock on the folder's lock file, so that processes
// sharing the store write one after another.
class TFolderLock {
public:
    explicit TFolderLock(const QString& folder) {
        // A file of its own, because saving replaces the store file by a rename: a lock on that
        // file would stay with the replaced one, and the next process would lock the new one
        // without waiting.
        const QByteArray name = QFile::encodeName(folder + QStringLiteral("/settings.lock"));
        // O_CLOEXEC keeps the descriptor out of programs this process starts; an inherited copy
        // would hold the lock after it is closed here.
        FFd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (FFd >= 0) {
            // flock waits until the lock is free, but a signal can break off the wait with EINTR,
            // so it is tried again.
            while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~TFolderLock() {
        // Closing the descriptor releases the lock. The lock file stays in place, since after a
        // removal two processes could hold locks on two different files of that name.
        if (FFd >= 0) ::close(FFd);
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int FFd = -1;
};

// Returns early for an existing folder, so a save does not go through the permissions of its files
// again.
void EnsureFolder(const QString& folder) {
    if (QDir(folder).exists()) return;
    MakeSettingsFolderPrivate(folder);
}

} // namespace

void MakeSettingsFolderPrivate(const QString& folder) {
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    // lstat does not follow links, so a folder that is itself a link is left alone, as is one that
    // belongs to another user.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
    ::chmod(path.constData(), 0700);
    // Covers the files directly in the folder. The mask drops the group and other bits and keeps
    // the owner's: 0644 becomes 0600.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray name = QFile::encodeName(file.filePath());
        // Links and the files of others are left as they are.
        if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 077) != 0)
            ::chmod(name.constData(), st.st_mode & 0700);
    }
}

// The program's own variable wins and is taken as it stands. XDG_CONFIG_HOME counts if it is
// absolute, as the XDG rules ask, and gets a sub-folder: /home/u/cfg gives /home/u/cfg/Tavelmorin.
// Otherwise the folder lies under .config in the home folder.
QString SettingsFolder() {
    const QString own = qEnvironmentVariable("TAVELMORIN_CONFIG_DIR");
    if (!own.isEmpty()) return own;
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg + QStringLiteral("/Tavelmorin");
    return QDir::homePath() + QStringLiteral("/.config/Tavelmorin");
}

// The empty path is valid and names the root.
bool IsValidKeyPath(const QString& path) {
    return WithinKeyLimits(SplitPath(path));
}

// ---------------------------------------------------------------- TSettingsStore

// What every store on one folder shares in this process.
struct TSettingsStore::TState {
    QString Folder;
    // Guards the members below. It is taken before the folder lock, and that order must be kept so
    // that two threads do not wait for each other.
    std::mutex Mutex;
    std::unique_ptr<TKey> Root = std::make_unique<TKey>();
    // The file's identity when it was last looked at; empty until the first look, which
    // ReloadIfChangedLocked uses to recognise that first time.
    QByteArray FileIdentity;
    // Counts the open batches of all stores on this folder, so a change through one store is also
    // held back by a batch opened on another.
    int BatchDepth = 0;
    bool FlushWanted = false;   // a Flush inside the batch
    bool FileHoldsRoot = false; // the file at FileIdentity is Root, as last read or saved
    // The changes made since the last save, laid again over a file that
    // another process replaced in the meantime.
    std::vector<std::function<bool(TKey&)>> Pending;

    QString FileName() const { return Folder + u'/' + QLatin1String(kStoreFileName); }
    // Both methods expect the caller to hold Mutex; SaveLocked also expects the folder lock.
    void ReloadIfChangedLocked();
    bool SaveLocked();
};

namespace {

// Finds or makes the state for a folder. The registry holds weak pointers, so a state lives as
// long as some store or batch uses it. The cleaned absolute path is the key: "x/../cfg" and "cfg"
// meet in one state.
std::shared_ptr<TSettingsStore::TState> SharedState(const QString& folder) {
    static std::mutex registryMutex;
    static std::map<QString, std::weak_ptr<TSettingsStore::TState>> registry;
    const QString key = QDir::cleanPath(QDir(folder).absolutePath());
    std::lock_guard guard(registryMutex);
    for (auto it = registry.begin(); it != registry.end();)
        it = it->second.expired() ? registry.erase(it) : std::next(it);
    // The mutex stays held from this lookup until the new state is registered, so two threads
    // opening the same folder cannot end up with two states.
    if (auto state = registry[key].lock()) return state;
    auto state = std::make_shared<TSettingsStore::TState>();
    state->Folder = folder;
    // The first store on a folder in this process mends what an earlier version left open to others.
    MakeSettingsFolderPrivate(folder);
    registry[key] = state;
    return state;
}

} // namespace

void TSettingsStore::TState::ReloadIfChangedLocked() {
    // Inside a batch the tree is not swapped for a newer file. The first look still goes ahead,
    // since nothing has been loaded yet at that point.
    if (BatchDepth > 0 && !FileIdentity.isEmpty()) return; // looked at again when the batch ends
    const QString fileName = FileName();
    const QByteArray identity = tvm::FileIdentity(fileName);
    if (identity == FileIdentity) return;
    const bool first = FileIdentity.isEmpty();
    // Noted before reading. If the file is replaced between the two steps, the next call sees a
    // different identity and reads again; a file that cannot be read or parsed is not tried again
    // until it changes.
    FileIdentity = identity;
    FileHoldsRoot = false;
    // With the file gone, the tree in memory is the remaining copy, and the next save writes it
    // out again.
    if (identity == "none") return; // keep what we have
    const auto data = ReadSettingsFile(fileName);
    if (!data) return;
    if (auto root = ParseStore(*data)) {
        // The other process's file becomes the base, and the unsaved changes are applied again in
        // their original order. Where both touched the same value, ours wins; the rest of the
        // other process's work is kept.
        Root = std::move(root);
        for (const auto& change : Pending)
            change(*Root);
        // With changes laid over it the tree is ahead of the file, so Flush must still write.
        FileHoldsRoot = Pending.empty();
    } else if (first) {
        // A damaged file is kept aside rather than overwritten by the next write.
        const QString aside = fileName + QStringLiteral(".damaged");
        // QFile::copy does not overwrite, so an older copy set aside has to go first.
        QFile::remove(aside);
        QFile::copy(fileName, aside);
    }
}

// Writes the whole tree. On failure the queued changes stay in Pending and go out with the next
// save that succeeds.
bool TSettingsStore::TState::SaveLocked() {
    EnsureFolder(Folder);
    const QString error = WriteSettingsFile(FileName(), SerializeStore(*Root));
    // Taken after the write, so that the next look does not mistake our own file for one from
    // another process and read it back.
    FileIdentity = tvm::FileIdentity(FileName());
    FileHoldsRoot = error.isEmpty();
    if (!error.isEmpty()) return false;
    Pending.clear();
    return true;
}

TSettingsStore::TSettingsStore() : TSettingsStore(SettingsFolder()) {}

// Loads the file at once when this is the first store on the folder; later stores find the tree in
// the shared state and reload it just when the file has changed.
TSettingsStore::TSettingsStore(const QString& folder) : FFolder(folder), FState(SharedState(folder)) {
    EnsureFolder(FFolder);
    std::lock_guard guard(FState->Mutex);
    FState->ReloadIfChangedLocked();
}

TSettingsStore::~TSettingsStore() = default;

QString TSettingsStore::FileName() const {
    return FState->FileName();
}

// Applies `fn` (which says whether it changed anything) and saves, or keeps
// the change for the end of the open batch.
template <class Fn> bool TSettingsStore::Mutate(Fn&& fn) {
    // The common path of the single changes. False means that the save failed; within a batch the
    // result is true as soon as the change is in the tree, with nothing written yet. A change that
    // alters nothing is not queued.
    std::lock_guard guard(FState->Mutex);
    if (FState->BatchDepth > 0) {
        FState->ReloadIfChangedLocked();
        if (!fn(*FState->Root)) return true;
        FState->Pending.emplace_back(std::forward<Fn>(fn));
        return true;
    }
    // Locked before the reload: reading the newest file, changing it and writing it back must be
    // one step for other processes, or a save of theirs in between would be lost.
    TFolderLock folderLock(FFolder);
    FState->ReloadIfChangedLocked();
    // Nothing changed this time, but changes left over from a failed save get another try.
    if (!fn(*FState->Root)) return FState->Pending.empty() || FState->SaveLocked();
    // Queued before saving, so that a failed save does not lose it. Since it may run again later
    // on a freshly read tree, the function must own copies of its arguments, as the lambdas below
    // do.
    FState->Pending.emplace_back(std::forward<Fn>(fn));
    return FState->SaveLocked();
}

// Like the other reads, this takes no folder lock: the file is replaced by a rename, so a reader
// gets either the old or the new one whole.
bool TSettingsStore::KeyExists(const QString& path) const {
    std::lock_guard guard(FState->Mutex);
    FState->ReloadIfChangedLocked();
    return FindKey(*FState->Root, SplitPath(path)) != nullptr;
}

// An existing key counts as success and causes no write. A path beyond the limits gives false
// before the tree is touched.
bool TSettingsStore::CreateKey(const QString& path) {
    const QStringList parts = SplitPath(path);
    if (!WithinKeyLimits(parts)) return false;
    return Mutate([parts](TKey& root) {
        bool created = false;
        FindOrCreateKey(root, parts, &created);
        return created;
    });
}

// Removes the key with everything below it. The root cannot be deleted and gives false; a key that
// does not exist counts as success, because the change then reports that nothing was altered.
bool TSettingsStore::DeleteKey(const QString& path) {
    const QStringList parts = SplitPath(path);
    if (parts.isEmpty()) return false;
    return Mutate([parts](TKey& root) {
        // The search stops at the parent, since the key has to be erased from the parent's own
        // list.
        TKey* parent = FindKey(root, parts.mid(0, parts.size() - 1));
        if (!parent) return false;
        auto it = std::find_if(parent->SubKeys.begin(), parent->SubKeys.end(),
                               [&](const TKey& k) { return SameName(k.Name, parts.back()); });
        if (it == parent->SubKeys.end()) return false;
        parent->SubKeys.erase(it);
        return true;
    });
}

// The key itself and its values stay. With an empty path this clears everything below the root and
// keeps the root's values.
bool TSettingsStore::DeleteSubKeys(const QString& path) {
    const QStringList parts = SplitPath(path);
    return Mutate([parts](TKey& root) {
        TKey* key = FindKey(root, parts);
        if (!key || key->SubKeys.empty()) return false;
        key->SubKeys.clear();
        return true;
    });
}

// Names of the next level down, in sorted order. A missing key and one without sub-keys both give
// an empty list; KeyExists tells them apart.
QStringList TSettingsStore::SubKeyNames(const QString& path) const {
    std::lock_guard guard(FState->Mutex);
    FState->ReloadIfChangedLocked();
    QStringList names;
    if (const TKey* key = FindKey(*FState->Root, SplitPath(path)))
        for (const TKey& sub : key->SubKeys)
            names << sub.Name;
    return names;
}

QStringList TSettingsStore::ValueNames(const QString& path) const {
    std::lock_guard guard(FState->Mutex);
    FState->ReloadIfChangedLocked();
    QStringList names;
    if (const TKey* key = FindKey(*FState->Root, SplitPath(path)))
        for (const auto& value : key->Values)
            names << value.first;
    return names;
}

// Hands out a copy, because the tree may be changed or replaced as soon as the mutex is released.
std::optional<TSettingValue> TSettingsStore::Value(const QString& path, const QString& name) const {
    std::lock_guard guard(FState->Mutex);
    FState->ReloadIfChangedLocked();
    const TKey* key = FindKey(*FState->Root, SplitPath(path));
    if (!key) return std::nullopt;
    auto it = FindValue(*key, name);
    if (it == key->Values.end()) return std::nullopt;
    return it->second;
}

// Creates the missing keys of the path along with the value. The value may change its type, as
// PutValue replaces it whole.
bool TSettingsStore::SetValue(const QString& path, const QString& name, const TSettingValue& value) {
    const QStringList parts = SplitPath(path);
    if (!WithinKeyLimits(parts)) return false;
    return Mutate([parts, name, value](TKey& root) {
        TKey& key = FindOrCreateKey(root, parts);
        auto it = FindValue(key, name);
        // An equal value of the same type reports no change, which spares rewriting the file. A
        // key created just above has no values yet, so this cannot hide its creation.
        if (it != key.Values.end() && it->second == value) return false;
        PutValue(key.Values, name, value);
        return true;
    });
}

// The key stays even when its last value goes. A missing key or value counts as success.
bool TSettingsStore::DeleteValue(const QString& path, const QString& name) {
    const QStringList parts = SplitPath(path);
    return Mutate([parts, name](TKey& root) {
        TKey* key = FindKey(root, parts);
        if (!key) return false;
        auto it = FindValue(*key, name);
        if (it == key->Values.end()) return false;
        key->Values.erase(it);
        return true;
    });
}

void TSettingsStore::Flush() {
    std::lock_guard guard(FState->Mutex);
    if (FState->BatchDepth > 0) {
        // Leaves the writing to the end of the outermost batch, so a Flush inside a batch does not
        // throw.
        FState->FlushWanted = true;
        return;
    }
    TFolderLock folderLock(FFolder);
    // Under the folder lock, so that what is compared and written below is the latest file.
    FState->ReloadIfChangedLocked();
    // Every change is saved when it is made: a file that holds the store is not written again.
    if (FState->FileHoldsRoot && FState->Pending.empty()) return;
    // Here a failed write is raised as an exception, unlike the single changes, which return
    // false.
    if (!FState->SaveLocked())
        throw ESettingsError(
            QCoreApplication::translate("TSettingsStore", "Cannot write %1").arg(FileName()).toStdString());
}

// Replaces everything below the key in one write. The key's own values stay, apart from those that
// rootValues overwrites. Unlike Mutate it does not look at the batch depth and writes at once.
void TSettingsStore::ReplaceSubKeys(const QString& path,
                                    const std::vector<std::pair<QString, TSettingValue>>& rootValues,
                                    const std::vector<TImportedKey>& keys) {
    const QStringList baseParts = SplitPath(path);
    // The limits apply to the joined path, so a path that is short enough in the import can still
    // be too deep under this key. Checked before locking, with nothing altered yet.
    for (const TImportedKey& imported : keys)
        if (!WithinKeyLimits(baseParts + SplitPath(imported.Path)))
            throw ESettingsError(
                QCoreApplication::translate("TSettingsStore", "Key path too deep or too long: %1")
                    .arg(imported.Path.left(80) + QStringLiteral("..."))
                    .toStdString());
    if (!WithinKeyLimits(baseParts))
        throw ESettingsError(
            QCoreApplication::translate("TSettingsStore", "Key path too deep or too long").toStdString());
    std::lock_guard guard(FState->Mutex);
    TFolderLock folderLock(FFolder);
    FState->ReloadIfChangedLocked();
    // The work is done on a copy: if the write fails, the exception leaves the tree in memory as
    // it was.
    auto copy = std::make_unique<TKey>(*FState->Root);
    TKey& base = FindOrCreateKey(*copy, baseParts);
    base.SubKeys.clear();
    for (const auto& [name, value] : rootValues)
        PutValue(base.Values, name, value);
    for (const TImportedKey& imported : keys) {
        // A key without values is not created by itself; it can still come into being as the
        // parent of another one.
        if (imported.Values.empty()) continue;
        TKey& key = FindOrCreateKey(base, SplitPath(imported.Path));
        for (const auto& [name, value] : imported.Values)
            PutValue(key.Values, name, value);
    }
    EnsureFolder(FFolder);
    const QString error = WriteSettingsFile(FileName(), SerializeStore(*copy));
    FState->FileIdentity = FileIdentity(FileName());
    if (!error.isEmpty())
        throw ESettingsError(QCoreApplication::translate("TSettingsStore", "Cannot write %1: %2")
                                 .arg(FileName(), error)
                                 .toStdString());
    FState->Root = std::move(copy);
    // The queued changes were already part of the tree that was copied, so the file just written
    // contains them.
    FState->Pending.clear();
    FState->FileHoldsRoot = true;
}

// Copies the key and everything below it into a flat list, parents before children. The first
// entry is the key itself with an empty path; a missing key gives nothing.
std::optional<std::vector<TSettingsStore::TImportedKey>> TSettingsStore::Snapshot(const QString& path) const {
    std::lock_guard guard(FState->Mutex);
    FState->ReloadIfChangedLocked();
    const TKey* base = FindKey(*FState->Root, SplitPath(path));
    if (!base) return std::nullopt;
    std::vector<TImportedKey> out;
    WalkKeys(*base, [&](const TKey& key, const QString& relative) { out.push_back({relative, key.Values}); });
    return out;
}

// ---------------------------------------------------------------- TSettingsBatch

TSettingsBatch::TSettingsBatch(TSettingsStore& store) : FState(store.FState) {
    std::lock_guard guard(FState->Mutex);
    // Batches may nest; the count lets just the last one to end do the saving.
    ++FState->BatchDepth;
}

TSettingsBatch::TSettingsBatch(TSettingsIniFile& ri) : TSettingsBatch(ri.Store()) {}

// Ends one level; the outermost one saves. The destructor reports no failure: changes that could
// not be written stay in Pending for a later save.
TSettingsBatch::~TSettingsBatch() {
    std::lock_guard guard(FState->Mutex);
    if (--FState->BatchDepth > 0) return;
    // Cleared while it is read, so a Flush asked for in this batch does not carry over to the next
    // one.
    const bool wanted = std::exchange(FState->FlushWanted, false);
    if (FState->Pending.empty() && !wanted) return;
    TFolderLock folderLock(FState->Folder);
    FState->ReloadIfChangedLocked(); // what another process wrote meanwhile, with ours laid over it
    // A Flush was asked for without any change, and the file already holds the tree.
    if (FState->Pending.empty() && FState->FileHoldsRoot) return;
    FState->SaveLocked();
}

// ---------------------------------------------------------------- dates

namespace {
constexpr qint64 kMsecsPerDay = 86400000;
// Day 0 of the serial dates, which makes 1900-01-01 day 2.
const QDate kSerialEpoch(1899, 12, 30);
} // namespace

// Whole days since the epoch in local time, with the time of day as a fraction. Noon on 1900-01-01
// is 2.5. Before the epoch the fraction is taken away instead, so that its size still tells the
// time: 06:00 on 1899-12-29 is -1 - 0.25 = -1.25.
double DateTimeToSerial(const QDateTime& value) {
    const QDateTime local = value.toLocalTime();
    const auto days = static_cast<double>(kSerialEpoch.daysTo(local.date()));
    const double fraction = static_cast<double>(local.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

std::optional<QDateTime> SerialToDateTime(double serial) {
    // Turns away infinities, NaN and anything more than 3 million days, about 8200 years, from the
    // epoch, before the conversion to integers below.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) return std::nullopt;
    const double days = std::trunc(serial);
    // The size of the fraction is the time of day on either side of the epoch: -1.25 gives day -1
    // and 0.25 * 86400000 = 21600000 ms, which is 06:00.
    qint64 msecs = std::llround(std::fabs(serial - days) * kMsecsPerDay);
    QDate date = kSerialEpoch.addDays(static_cast<qint64>(days));
    // Rounding can fill up the day, which QTime cannot hold: 1.9999999999 rounds to 86400000 ms
    // and becomes midnight of day 2.
    if (msecs >= kMsecsPerDay) {
        msecs -= kMsecsPerDay;
        date = date.addDays(days >= 0 ? 1 : -1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

// ---------------------------------------------------------------- TSettingsIniFile

TSettingsIniFile::TSettingsIniFile() = default;
TSettingsIniFile::TSettingsIniFile(const QString& folder) : FStore(folder) {}

// An integer is given as decimal text; a binary value counts as missing and gives the default.
QString TSettingsIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const {
    const auto value = FStore.Value(section, ident);
    if (!value) return def;
    switch (value->Type) {
    case TSettingType::String:
        return value->Text;
    case TSettingType::Integer:
        return QString::number(value->Integer);
    case TSettingType::Binary:
        return def;
    }
    return def;
}

// Text is read as a decimal number. Text that is no number or does not fit 32 bits gives the
// default, as a binary value does.
std::int32_t TSettingsIniFile::ReadInteger(const QString& section, const QString& ident,
                                           std::int32_t def) const {
    const auto value = FStore.Value(section, ident);
    if (!value) return def;
    switch (value->Type) {
    case TSettingType::Integer:
        return value->Integer;
    case TSettingType::String: {
        bool ok = false;
        const int n = value->Text.toInt(&ok, 10);
        return ok ? n : def;
    }
    case TSettingType::Binary:
        return def;
    }
    return def;
}

// Goes through ReadInteger and so accepts both integers and the texts "1" and "0" that WriteBool
// stores. Other numbers than 0 are true; a word such as "yes" gives the default.
bool TSettingsIniFile::ReadBool(const QString& section, const QString& ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

// Expects the form WriteFloat stores: 8 bytes of binary, little-endian on every machine. A number
// held as text, such as "1.5", is not parsed and gives the default.
double TSettingsIniFile::ReadFloat(const QString& section, const QString& ident, double def) const {
    const auto value = FStore.Value(section, ident);
    if (!value || value->Type != TSettingType::Binary || value->Bytes.size() != 8) return def;
    return qFromLittleEndian<double>(value->Bytes.constData());
}

// The same 8 bytes as a float, read as a serial date; a serial out of range also gives the
// default.
QDateTime TSettingsIniFile::ReadDateTime(const QString& section, const QString& ident,
                                         const QDateTime& def) const {
    const auto value = FStore.Value(section, ident);
    if (!value || value->Type != TSettingType::Binary || value->Bytes.size() != 8) return def;
    return SerialToDateTime(qFromLittleEndian<double>(value->Bytes.constData())).value_or(def);
}

// Gives nothing both for a missing value and for one of another type.
std::optional<QByteArray> TSettingsIniFile::ReadBinaryStream(const QString& section,
                                                             const QString& ident) const {
    const auto value = FStore.Value(section, ident);
    if (!value || value->Type != TSettingType::Binary) return std::nullopt;
    return value->Bytes;
}

void TSettingsIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
    FStore.SetValue(section, ident, TSettingValue::FromString(value));
}

// Keeps a value that is text as text: writing 7 over the text "5" stores the text "7". Without an
// existing text the value becomes an integer.
void TSettingsIniFile::WriteInteger(const QString& section, const QString& ident, std::int32_t value) {
    const auto existing = FStore.Value(section, ident);
    if (existing && existing->Type == TSettingType::String)
        FStore.SetValue(section, ident, TSettingValue::FromString(QString::number(value)));
    else
        FStore.SetValue(section, ident, TSettingValue::FromInteger(value));
}

// Stored as text, even over a value that was an integer before.
void TSettingsIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    WriteBinaryStream(section, ident, bytes);
}

// Stored in local time, because DateTimeToSerial converts to it and SerialToDateTime reads it back
// as such.
void TSettingsIniFile::WriteDateTime(const QString& section, const QString& ident, const QDateTime& value) {
    WriteFloat(section, ident, DateTimeToSerial(value));
}

void TSettingsIniFile::WriteBinaryStream(const QString& section, const QString& ident,
                                         const QByteArray& value) {
    FStore.SetValue(section, ident, TSettingValue::FromBinary(value));
}

bool TSettingsIniFile::SectionExists(const QString& section) const {
    return FStore.KeyExists(section);
}

bool TSettingsIniFile::ValueExists(const QString& section, const QString& ident) const {
    return FStore.Value(section, ident).has_value();
}

QStringList TSettingsIniFile::ReadSections(const QString& section) const {
    return FStore.SubKeyNames(section);
}

QStringList TSettingsIniFile::ReadSection(const QString& section) const {
    return FStore.ValueNames(section);
}

// The root cannot be deleted, so for an empty section its sub-keys are cleared instead and its own
// values stay.
void TSettingsIniFile::EraseSection(const QString& section) {
    if (SplitPath(section).isEmpty())
        FStore.DeleteSubKeys(section);
    else
        FStore.DeleteKey(section);
}

// Despite the name this removes a single value; a whole key goes through EraseSection.
void TSettingsIniFile::DeleteKey(const QString& section, const QString& ident) {
    FStore.DeleteValue(section, ident);
}

void TSettingsIniFile::UpdateFile() {
    try {
        FStore.Flush();
    } catch (const ESettingsError&) {
        // The adapter reports no failure; the values stay in memory.
    }
}

// ---------------------------------------------------------------- tvmini export and import

namespace {

bool StartsWithHex(const QString& text) {
    return text.startsWith(QStringLiteral("HEX:"), Qt::CaseInsensitive);
}

// Keeps the text on one line by writing line breaks as \r and \n, and marks backslashes and quotes
// so that Unquote can undo it: a"b becomes "a\"b".
QString Quote(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            out += c;
        }
    }
    out += u'"';
    return out;
}

// The quoted text when `text` is one whole quoted text, else nothing.
std::optional<QString> Unquote(QStringView text) {
    // The size is checked first, as a lone quote would otherwise serve as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != u'"' || text.back() != u'"') return std::nullopt;
    QString out;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text[i];
        // A bare quote inside means that the text is not one whole quoted text, as in "a"b".
        if (c == u'"') return std::nullopt;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash right before the last quote escapes that quote, which leaves the text
        // without an end.
        if (i + 2 >= text.size()) return std::nullopt;
        switch (text[++i].unicode()) {
        case '\\':
            out += u'\\';
            break;
        case '"':
            out += u'"';
            break;
        case 'r':
            out += u'\r';
            break;
        case 'n':
            out += u'\n';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Quotes just what the import would otherwise read differently: line breaks, a leading quote and a
// leading HEX:. Backslashes alone need no quoting, because unquoted text is taken as it stands.
bool NeedsQuotedValue(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.startsWith(u'"') || StartsWithHex(text);
}

// An unquoted name ends at the first '=', and the import looks for '[' and ';' after trimming,
// hence the trimmed tests here. An empty name stays unquoted and gives a line that starts with
// '='.
bool NeedsQuotedName(const QString& name) {
    return name.contains(u'=') || name.contains(u'\r') || name.contains(u'\n') || name.startsWith(u'"') ||
           name.trimmed().startsWith(u'[') || name.trimmed().startsWith(u';') ||
           (!name.isEmpty() && name.trimmed().isEmpty());
}

// The text form carries two types: an integer is written as plain digits and comes back as text,
// which ReadInteger still understands.
QString ExportText(const TSettingValue& value) {
    switch (value.Type) {
    case TSettingType::String:
        return NeedsQuotedValue(value.Text) ? Quote(value.Text) : value.Text;
    case TSettingType::Integer:
        return QString::number(value.Integer);
    case TSettingType::Binary:
        return QStringLiteral("HEX:") + QString::fromLatin1(value.Bytes.toHex().toUpper());
    }
    return {};
}

// Lines count from 1; the import passes 0 when the text as a whole cannot be decoded.
[[noreturn]] void ThrowMalformed(const QString& fileName, qsizetype lineNumber, const char* what) {
    throw ESettingsError(QStringLiteral("%1, line %2: %3")
                             .arg(fileName)
                             .arg(lineNumber)
                             .arg(QLatin1String(what))
                             .toStdString());
}

} // namespace

// Returns false just for a missing base key; a failed write is thrown. An existing file of that
// name is replaced.
bool ExportRegIniToIni(TSettingsStore& store, const QString& baseKey, const QString& iniFileName) {
    const auto keys = store.Snapshot(baseKey);
    if (!keys) return false;
    QString text;
    for (const auto& key : *keys) {
        // Keys without values get no heading either; the import would not create them from one.
        if (key.Path.isEmpty() || key.Values.empty()) continue; // the base key's own values stay out
        text += u'[' + key.Path + QStringLiteral("]\r\n");
        for (const auto& [name, value] : key.Values)
            text += (NeedsQuotedName(name) ? Quote(name) : name) + u'=' + ExportText(value) +
                    QStringLiteral("\r\n");
    }
    // The import picks the encoding by the byte order mark, so the file has to start with one.
    const QByteArray data = ByteOrderMark(TTextEncoding::Utf8) + text.toUtf8();
    const QString error = WriteSettingsFile(iniFileName, data);
    if (!error.isEmpty())
        throw ESettingsError(QCoreApplication::translate("TSettingsStore", "Cannot write %1: %2")
                                 .arg(iniFileName, error)
                                 .toStdString());
    return true;
}

// Reads and checks the whole file before the store is touched, so a malformed line throws and
// leaves the settings as they were.
void ImportIniToRegIni(TSettingsStore& store, const QString& baseKey, const QString& iniFileName) {
    const auto file = ReadSettingsFile(iniFileName);
    if (!file)
        throw ESettingsError(
            QCoreApplication::translate("TSettingsStore", "Cannot read %1").arg(iniFileName).toStdString());
    QString text;
    try {
        text = DecodeText(*file, TTextEncoding::ByBom);
    } catch (const ETextEncodingError& e) {
        ThrowMalformed(iniFileName, 0, e.what());
    }

    std::vector<std::pair<QString, TSettingValue>> rootValues;
    std::vector<TSettingsStore::TImportedKey> keys;
    // Points to the list that takes the values of the section being read; null until the first
    // heading.
    std::vector<std::pair<QString, TSettingValue>>* current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line(lines[i]);
        if (line.endsWith(u'\r')) line.chop(1);
        // Used to recognise blank lines, comments and headings. Names and values are cut from the
        // untrimmed line, so their spaces are kept.
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']')) ThrowMalformed(iniFileName, i + 1, "section heading without ']'");
            const QString section = trimmed.mid(1, trimmed.size() - 2).trimmed().toString();
            if (!IsValidKeyPath(section))
                ThrowMalformed(iniFileName, i + 1, "section path deeper or longer than a setting can be");
            // "Root" in any letter case and an empty heading both stand for the base key, whose
            // values are added to the existing ones.
            if (SameName(section, QStringLiteral("Root")) || SplitPath(section).isEmpty()) {
                current = &rootValues;
            } else {
                // Joined again from its parts, so that A\\B and A\B are found as one section. The
                // values of a section that appears twice are merged.
                const QString path = SplitPath(section).join(u'\\');
                auto it = std::find_if(keys.begin(), keys.end(),
                                       [&](const auto& k) { return SameName(k.Path, path); });
                if (it == keys.end()) {
                    keys.push_back({path, {}});
                    it = keys.end() - 1;
                }
                // Set anew at each heading, because adding a section can move the earlier entries.
                // The list does not grow between headings, so the pointer holds until the next
                // one.
                current = &it->Values;
            }
            continue;
        }
        if (!current) ThrowMalformed(iniFileName, i + 1, "value outside a section");
        QString name;
        QStringView valueText;
        if (line.startsWith(u'"')) {
            // A quoted name runs to the first unescaped quote.
            qsizetype end = 1;
            // A backslash is skipped together with the character after it. In "a\"b"=1 the loop
            // passes the quote at 3 and stops at 5, with '=' at 6 and the value from 7. The skip
            // can overshoot the line, which the next test catches.
            while (end < line.size() && line[end] != u'"')
                end += line[end] == u'\\' ? 2 : 1;
            if (end >= line.size() || end + 1 >= line.size() || line[end + 1] != u'=')
                ThrowMalformed(iniFileName, i + 1, "quoted name without '='");
            const auto unquoted = Unquote(line.left(end + 1));
            if (!unquoted) ThrowMalformed(iniFileName, i + 1, "bad quoted name");
            name = *unquoted;
            valueText = line.mid(end + 2);
        } else {
            // Split at the first '=', so a=b=c gives the name a and the value b=c.
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0) ThrowMalformed(iniFileName, i + 1, "line without '='");
            name = line.left(eq).toString();
            valueText = line.mid(eq + 1);
        }
        // Tested before unquoting: a text that merely begins with HEX: was exported in quotes, so
        // its line has a quote here and stays text.
        if (valueText.startsWith(QStringLiteral("HEX:"), Qt::CaseInsensitive)) {
            const QStringView digits = valueText.mid(4);
            QByteArray bytes;
            for (qsizetype d = 0; d + 1 < digits.size(); d += 2) {
                // Characters beyond ASCII are sorted out before the cast to char, which would cut
                // them down: U+0141 would turn into 0x41, the digit A.
                const int hi =
                    digits[d].unicode() < 128 ? HexDigit(static_cast<char>(digits[d].unicode())) : -1;
                const int lo =
                    digits[d + 1].unicode() < 128 ? HexDigit(static_cast<char>(digits[d + 1].unicode())) : -1;
                if (hi < 0 || lo < 0) ThrowMalformed(iniFileName, i + 1, "bad hexadecimal digit");
                bytes += static_cast<char>(hi * 16 + lo);
            }
            // The loop above takes pairs, so a single last digit is left over. It must be a valid
            // digit but adds no byte: HEX:0A1 gives the one byte 0A.
            if (digits.size() % 2 != 0 &&
                (digits.back().unicode() >= 128 || HexDigit(static_cast<char>(digits.back().unicode())) < 0))
                ThrowMalformed(iniFileName, i + 1, "bad hexadecimal digit");
            // HEX: without a byte after it adds no value.
            if (!bytes.isEmpty()) PutValue(*current, name, TSettingValue::FromBinary(bytes));
            continue;
        }
        // Text that is not one whole quoted text is taken literally, quotes and backslashes
        // included. A name that appears again in the section replaces the earlier value.
        const auto unquoted = Unquote(valueText);
        PutValue(*current, name, TSettingValue::FromString(unquoted ? *unquoted : valueText.toString()));
    }
    store.ReplaceSubKeys(baseKey, rootValues, keys);
}

} // namespace tvm
