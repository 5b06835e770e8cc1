#pragma once
// The Help menu: online help, the update check, the about box; and the
// automatic update check when the main window is activated.

#include "app/UpdateCheck.h"

#include <QDialog>
#include <QObject>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;

namespace tvm {

class TSettingsIniFile;

// The about box's version line: "Version " + the version as a number with two
// decimals in the user's number format (the text itself when it is no
// number) + " x64" (or the processor family the program was built for).
QString AboutVersionText(const QString& productVersion);

// "バージョン情報": title, copyright, version, logo, the maker's web site and
// support mail address, "OK".
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(IMessageService& messages, IBrowser& browser, const TSettingsIniFile& ri, QWidget* parent);

    QLabel* ProductName;
    QLabel* Copyright;
    QLabel* VersionNumLabel;
    QLabel* WebSiteLabel;
    QLabel* SupportMailLabel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    IMessageService& FMessages;
    IBrowser& FBrowser;
    const TSettingsIniFile& FRI;
};

// The browser through QDesktopServices; the front is the given window's.
class TDesktopBrowser : public IBrowser {
public:
    explicit TDesktopBrowser(QWidget* window) : FWindow(window) {}
    bool OpenUrl(const QUrl& url) override;
    void BringToFront() override;

private:
    QWidget* FWindow;
};

class THelpCommands : public QObject {
    Q_OBJECT
public:
    // Makes the Help menu, owned by main, which places it. presence tells whether the program
    // runs without the user (no automatic check then). browser null: the desktop's.
    THelpCommands(QMainWindow& main, TSettingsIniFile& ri, const IUserPresence& presence,
                  IMessageService& messages, IBrowser* browser = nullptr);
    ~THelpCommands() override;

    QAction* HelpOn;                 // "ヘルプ(&H)...", F1 anywhere in the program
    QAction* HelpVersionCheckAction; // "最新バージョンをチェック(&V)"
    QAction* HelpAbout;              // "バージョン情報(&A)"

    // "ヘルプ(&H)": the three commands.
    QMenu* Menu() const { return FMenu; }
    TVersionCheck& VersionCheck() { return *FVersionCheck; }
    // Created on the first HelpAbout.
    TAboutBox* AboutBox() const { return FAboutBox; }

    void HelpOnExecute();
    void HelpAboutExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& FMain;
    TSettingsIniFile& FRI;
    const IUserPresence& FPresence;
    IMessageService& FMessages;
    std::unique_ptr<TDesktopBrowser> FOwnBrowser;
    IBrowser& FBrowser;
    TVersionCheck* FVersionCheck;
    QMenu* FMenu = nullptr;
    TAboutBox* FAboutBox = nullptr;
};

} // namespace tvm
