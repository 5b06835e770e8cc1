// Name filters of the file dialogs that several dialogs offer, in the user's language.
#pragma once

#include <QString>

namespace tvm {

QString CsvFilesFilter();  // "カンマ区切りファイル (*.CSV *.csv)"
QString TextFilesFilter(); // "テキスト ファイル (*.TXT *.txt)"
QString XmlFilesFilter();  // "XMLファイル (*.xml)"
QString AllFilesFilter();  // "すべてのファイル (*)"
// The text entry as the memo and text report dialogs word it: "テキストファイル (*.TXT *.txt)".
QString MemoTextFilesFilter();

} // namespace tvm
