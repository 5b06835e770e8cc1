#pragma once
// The splash window and the long-lived dialogs created at start-up after the
// main window. The dialogs are first forms with their captions; the layers
// that own them (sheets, results) replace each by their full dialog.

#include <QDialog>
#include <QTimer>

class QLabel;

namespace tvm {

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
    QTimer* Timer = nullptr; // 500 ms, disabled at creation; closes the window
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
};

class TSheetPropertyForm : public QDialog {
    Q_OBJECT
public:
    explicit TSheetPropertyForm(QWidget* Parent);
};

class TPrintSetUpForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintSetUpForm(QWidget* Parent);
};

class TPrintPreViewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintPreViewForm(QWidget* Parent);
};

class TSetPartsColorForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetPartsColorForm(QWidget* Parent);
};

extern TSheetPropertyForm* SheetPropertyForm;
extern TPrintSetUpForm* PrintSetUpForm;
extern TPrintPreViewForm* PrintPreViewForm;
extern TSetPartsColorForm* SetPartsColorForm;

} // namespace tvm
