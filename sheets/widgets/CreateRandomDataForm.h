// The random parts data dialog: a thin form over TRandomDataModel.
#pragma once

#include "sheets/RandomData.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace tvm {

class TCreateRandomDataForm : public QDialog {
    Q_OBJECT
public:
    // The random source is the clock-seeded one unless a test gives its own.
    TCreateRandomDataForm(TSheetBook& book, QWidget* parent = nullptr, TRandomSource* random = nullptr);
    ~TCreateRandomDataForm() override;

    TRandomDataModel& Model() { return *FModel; }
    // Asked before the parts list is replaced; false (Cancel) closes the dialog unchanged.
    std::function<bool()> AskFileSave;
    // Asked when there is no usable stock; true enters the sample.
    std::function<bool(const QString& question)> AskSampleStock;
    // Called after the parts list was filled (the frame relays its columns).
    std::function<void()> PartsChanged;
    std::function<void(const QString& page)> OpenHelp;

    // Runs the preparation of a showing; false when the dialog should not be shown.
    bool Prepare();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ToControls();
    void FromControls();
    void UpdateClicked();
    void CreateClicked();

    std::unique_ptr<TRandomSource> FOwnRandom;
    std::unique_ptr<TRandomDataModel> FModel;
    TSheetBook& Book;
    QLineEdit* MinXEdit = nullptr;
    QLineEdit* MaxXEdit = nullptr;
    QLineEdit* MinYEdit = nullptr;
    QLineEdit* MaxYEdit = nullptr;
    QLabel* YLabel = nullptr;
    QLabel* MinimumSizeLabel2 = nullptr;
    QLabel* MaximumSizeLabel2 = nullptr;
    QSpinBox* MaxAmountUpDown = nullptr;
    QSpinBox* DataCountUpDown = nullptr;
};

} // namespace tvm
