#pragma once
// The splash window shown while the program starts.

#include <QTimer>
#include <QWidget>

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

} // namespace tvm
