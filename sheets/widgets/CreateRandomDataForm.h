// The random parts data dialog: a thin form over TRandomDataModel.
#pragma once

#include "sheets/RandomData.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace tvm {

class IMessageService;
class ISaveQuestion;

class TCreateRandomDataForm : public QDialog {
    Q_OBJECT
public:
    // The random source is the clock-seeded one unless a test gives its own.
    TCreateRandomDataForm(TSheetBook& book, QWidget* parent = nullptr, IRandomSource* random = nullptr);
    ~TCreateRandomDataForm() override;

    TRandomDataModel& Model() { return *FModel; }
    // Asks whether to enter the sample stock when there is none usable; without them the
    // dialog is not shown then.
    void SetMessages(IMessageService* messages) { FMessages = messages; }
    // Asked before the parts list is replaced; false (Cancel) closes the dialog unchanged.
    // Without it the list is replaced.
    void SetSaveQuestion(ISaveQuestion* question) { FSaveQuestion = question; }

    // Runs the preparation of a showing; false when the dialog should not be shown.
    bool Prepare();

signals:
    // The parts list was filled.
    void PartsChanged();

private:
    void ToControls();
    void FromControls();
    void UpdateClicked();
    void CreateClicked();

    std::unique_ptr<IRandomSource> FOwnRandom;
    std::unique_ptr<TRandomDataModel> FModel;
    TSheetBook& Book;
    IMessageService* FMessages = nullptr;
    ISaveQuestion* FSaveQuestion = nullptr;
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
