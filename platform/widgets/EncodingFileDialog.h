#pragma once
// Save and open dialogs for text files with the choice of text encoding: the
// box "文字コード(&E):" below the file name, items 0 to 5 when saving and 0 to 6
// (with "BOMで判定") when opening.

#include "platform/TextEncoding.h"

#include <QFileDialog>

class QComboBox;

namespace tvm {

class TEncodingFileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class TKind { Save, Open };
    TEncodingFileDialog(TKind kind, QWidget* parent, const QString& title, const QString& folder,
                        const QStringList& nameFilters, const QString& defaultSuffix);

    // The encoding box's index; outside the offered items the first item (saving) or
    // "BOMで判定" (opening) is selected.
    void SetEncodingIndex(int index);
    int EncodingIndex() const;
    TTextEncoding Encoding() const;
    QComboBox* EncodingBox() const { return FBox; }
    // The chosen file, empty when the dialog was cancelled.
    QString Run();

private:
    TKind FKind;
    QComboBox* FBox = nullptr;
};

} // namespace tvm
