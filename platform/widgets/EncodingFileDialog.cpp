#include "platform/widgets/EncodingFileDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace tvm {

TEncodingFileDialog::TEncodingFileDialog(TKind kind, QWidget* parent, const QString& title,
                                         const QString& folder, const QStringList& nameFilters,
                                         const QString& defaultSuffix)
    : QFileDialog(parent, title, QFileInfo(folder).isDir() ? folder : QDir::homePath()), FKind(kind) {
    setObjectName(kind == TKind::Save ? QStringLiteral("SaveTextFileDialog")
                                      : QStringLiteral("OpenTextFileDialog"));
    // The encoding box needs Qt's own dialog; the platform's offers no place for it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(kind == TKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(kind == TKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    setNameFilters(nameFilters);
    setDefaultSuffix(defaultSuffix);

    FBox = new QComboBox(this);
    FBox->setObjectName(QStringLiteral("EncodingComboBox"));
    const int last =
        kind == TKind::Save ? static_cast<int>(TTextEncoding::Utf7) : static_cast<int>(TTextEncoding::ByBom);
    for (int i = 0; i <= last; ++i)
        FBox->addItem(EncodingDialogText(static_cast<TTextEncoding>(i)), i);
    auto* label = new QLabel(tr("文字コード(&E):"), this);
    label->setBuddy(FBox);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(FBox, row, 1);
    }
    SetEncodingIndex(-1);
}

void TEncodingFileDialog::SetEncodingIndex(int index) {
    if (index < 0 || index >= FBox->count())
        index = FKind == TKind::Save ? 0 : static_cast<int>(TTextEncoding::ByBom);
    FBox->setCurrentIndex(index);
}

int TEncodingFileDialog::EncodingIndex() const {
    return FBox->currentIndex();
}

TTextEncoding TEncodingFileDialog::Encoding() const {
    return FKind == TKind::Save ? ExportEncodingFromIndex(EncodingIndex())
                                : ImportEncodingFromIndex(EncodingIndex());
}

QString TEncodingFileDialog::Run() {
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return {};
    return selectedFiles().front();
}

} // namespace tvm
