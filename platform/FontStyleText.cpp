/*
 * Converts between a bit set of font styles and a bracketed list of names. Both directions use one
 * table, so a name that can be written can also be read back.
 */
#include "platform/FontStyleText.h"

#include "engine/Records.h"

#include <QStringList>
#include <utility>

namespace tvm {

namespace {

// The order here is the order of the names in the written text.
constexpr std::pair<std::uint32_t, const char*> FontStyleNames[] = {
    {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};

} // namespace

QString FontStylesToText(std::uint32_t styles) {
    QStringList names;
    for (auto [flag, name] : FontStyleNames) {
        if (styles & flag) names << QString::fromLatin1(name);
    }
    return u'[' + names.join(u',') + u']';
}

std::optional<std::uint32_t> TextToFontStyles(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(u'[') || !t.endsWith(u']')) return std::nullopt;
    std::uint32_t styles = 0;
    const QString inner = t.mid(1, t.size() - 2).trimmed();
    // "[]" is a valid empty set, not a failure.
    if (inner.isEmpty()) return styles;
    for (const QString& part : inner.split(u',')) {
        const QString name = part.trimmed();
        bool known = false;
        for (auto [flag, member] : FontStyleNames) {
            if (name.compare(QLatin1String(member), Qt::CaseInsensitive) == 0) {
                styles |= flag;
                known = true;
            }
        }
        // A trailing comma fails too: "[fsBold,]" leaves an empty part.
        if (!known) return std::nullopt;
    }
    return styles;
}

} // namespace tvm
