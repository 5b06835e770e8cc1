/*
 * Looks up each dialog filter in the translation context "FileFilters" at every call, so a
 * translator installed later still takes effect; without a translation the Japanese source text is
 * returned.
 */
#include "platform/FileFilters.h"

#include <QCoreApplication>

namespace tvm {

QString CsvFilesFilter() {
    return QCoreApplication::translate("FileFilters", "カンマ区切りファイル (*.CSV *.csv)");
}

QString TextFilesFilter() {
    return QCoreApplication::translate("FileFilters", "テキスト ファイル (*.TXT *.txt)");
}

QString MemoTextFilesFilter() {
    return QCoreApplication::translate("FileFilters", "テキストファイル (*.TXT *.txt)");
}

QString XmlFilesFilter() {
    return QCoreApplication::translate("FileFilters", "XMLファイル (*.xml)");
}

QString AllFilesFilter() {
    return QCoreApplication::translate("FileFilters", "すべてのファイル (*)");
}

} // namespace tvm
