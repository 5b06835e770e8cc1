// Shared helpers of the fuzz harnesses: a private scratch folder and whole-file writes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tvm::fuzz {

// A folder of this process, removed at its end; the settings go below it too.
inline const QString& ScratchFolder() {
    static QTemporaryDir dir;
    static const bool configured = [] {
        qputenv("TAVELMORIN_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
        return true;
    }();
    (void)configured;
    static const QString path = dir.path();
    return path;
}

inline QString ScratchFile(const char* name) {
    return ScratchFolder() + u'/' + QString::fromLatin1(name);
}

inline void WriteFile(const QString& fileName, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace tvm::fuzz
