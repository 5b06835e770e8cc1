#include "EnvironmentVariable.h"
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/UpdateCheck.h"
#include "app/widgets/HelpCommands.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tvm {
namespace {

using test::TEnvironment;

// With no browser to start, the help command says so and names the address instead of doing nothing.
TEST(HelpWithoutBrowserTest, TheUserLearnsThatTheHelpAddressCouldNotBeOpened) {
    test::TestApplication();
    test::TFreshConfig config;
    QTemporaryDir emptyFolder;
    const QByteArray noPrograms = emptyFolder.path().toUtf8();
    const TEnvironment path("PATH", &noPrograms);
    const TEnvironment browser("BROWSER", nullptr);
    const TEnvironment defaultBrowser("DEFAULT_BROWSER", nullptr);
    test::TRecordingMessages messages;
    auto form = std::make_unique<TMainForm>(QStringList{QStringLiteral("tavelmorin")}, nullptr, &messages);
    const QString address = QStringLiteral("https://help.example/online-help/");
    form->RI()->WriteString(QString::fromLatin1(InternetSection), QStringLiteral("OnlineHelpAddress"),
                            address);
    auto* help = form->findChild<THelpCommands*>(QStringLiteral("HelpCommands"));
    ASSERT_NE(help, nullptr);
    help->HelpOn->trigger();
    ASSERT_EQ(messages.Records.size(), 1u);
    EXPECT_EQ(messages.Records[0].Icon, TMessageIcon::Error);
    EXPECT_TRUE(messages.Records[0].Text.contains(address)) << messages.Records[0].Text.toStdString();
    EXPECT_TRUE(
        messages.Records[0].Text.startsWith(QStringLiteral("ブラウザーでアドレスを開けませんでした.")));
}

} // namespace
} // namespace tvm
